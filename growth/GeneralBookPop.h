#pragma once

#include <vector>

#include "core/Event.h"
#include "core/PopBase.h"
#include "engine/base/Variant.h"
#include "engine/ui/Widget.h"

// One general of the catalogue: portrait, fragment picture, name, stars, skill, the stages its
// fragments drop in, the fragments held and needed and the gold of a compose. Composing takes the
// fragments and the gold in one unit of the data model and plays the compose animation; selling
// goes through the fragment sale pop-up; a drop line opens the battle-start pop-up for a stage
// already passed. The fragment count follows every compose and sale while the pop-up is open.
class GeneralBookPop : public PopBase, public custom::Event {
  public:
    // free: a compose costs no gold (the price is still required to be held).
    static GeneralBookPop* create(int gid, bool free);

    // False when the layout lacks a name it needs.
    bool init(int gid, bool free);
    void initEventListener();

    void fragmentComposeCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int gid);
    void fragmentSaleCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int gid);
    // Every drop line: the line's tag is its index in the drop stages.
    void goToBattleCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The panel under the layout: closes.
    void clickBeijingCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    // The drop lines, cloned from the layout's template, in the list's order.
    void addDropLines(const engine::VariantVector& drops);

    engine::Node* root_ = nullptr;
    bool free_ = false;
    std::vector<int> dropStages_;
};
