#pragma once

#include "core/Event.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

// An item tab built like the gold tab, offering two packs of army tokens (goods 5) for 100 and
// 200 yuanbao, with the count held shown in "propnumber". The purchase desk grants nothing for
// them, so no purchase is ever claimed. No screen opens it; it does not slide (a plain layer).
// Short of yuanbao it opens the shortage prompt with source number 8, whose confirmation opens
// the yuanbao shop.
class Prop : public engine::Layer, public custom::Event {
  public:
    static constexpr int SOURCE = 8;

    // Null when its layout lacks a name it needs.
    static Prop* create();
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
