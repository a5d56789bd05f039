#pragma once

#include "core/Event.h"
#include "core/LayerBase.h"
#include "engine/ui/Widget.h"

// The shop's chariot tab: the five chariots sold for yuanbao (ids 2 to 6), each on a card with
// its model, name and price. A card opens the chariot's skill preview; its buy button buys it at
// the purchase desk, which marks it bought in the same unit, and the tab then shows the bought
// mark in place of the button. Short of yuanbao it opens the shortage prompt with source number
// 7, whose confirmation opens the yuanbao shop. Its back button closes the shop.
// (Not data::Chariot, the data model's chariots.)
class Chariot : public LayerBase, public custom::Event {
  public:
    static constexpr int SOURCE = 7;
    static constexpr int FIRST = 2;
    static constexpr int COUNT = 5;
    static constexpr int PREVIEW_DEPTH = 100;
    static constexpr int PROMPT_DEPTH = 1;
    static constexpr int SHOP_DEPTH = 100;
    // The models are drawn for the home scene's carousel; a card shows them at this scale.
    static constexpr float MODEL_SCALE = 0.22f;

    // Null when its layout lacks a name it needs.
    static Chariot* create();
    bool init() override;

    // Shows the bought marks; the buy buttons of the chariots not bought take touches, the
    // others are hidden and take none.
    void getcurrentchariotdata();

    // The cards "beijing1" to "beijing5": the preview.
    void zhuqueCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void xuanwuCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void qinglongCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void baihuCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void guitouCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The buy buttons "zhuqueButton" … "guitouButton".
    void buyzhuqueCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void buyxuanwuCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void buyqinglongCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void buybaihuCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void buyguitouCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "gobackjia".
    void closeCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    // `n` is the card, 0 to 4.
    void preview(engine::Widget::TouchEventType type, int n);
    void buy(engine::Widget::TouchEventType type, int n);

    engine::Node* root_ = nullptr;
};
