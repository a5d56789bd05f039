#pragma once

#include "core/Event.h"
#include "core/LayerBase.h"
#include "engine/ui/Widget.h"

// The shop's gold tab: two gold packs bought with yuanbao at the purchase desk (10,000 gold for
// 50, 100,000 for 450). Short of yuanbao it sends "YUANBAO_SHAO", and the shop switches to its
// yuanbao tab. A purchase is shown and reported only once the desk has taken the price. Its back
// button closes the shop.
class Coin : public LayerBase, public custom::Event {
  public:
    // Null when its layout lacks a name it needs.
    static Coin* create();
    bool init() override;

    // "goumai1jia", "goumai2jia".
    void buy1Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void buy2Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "gobackjia".
    void closeCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    // `pack` is the desk's pack number, 1 or 2.
    void buy(engine::Widget::TouchEventType type, int pack);

    engine::Node* root_ = nullptr;
    engine::Widget* packs_[2] = {};
};
