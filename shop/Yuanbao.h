#pragma once

#include "core/Event.h"
#include "core/LayerBase.h"
#include "engine/ui/Widget.h"

// The shop's yuanbao tab: three packs, each press credited at once and reported as a payment,
// with no payment step. Its back button closes the shop.
class Yuanbao : public LayerBase, public custom::Event {
  public:
    // Null when its layout lacks a name it needs.
    static Yuanbao* create();
    bool init() override;

    // "goumai1jia" to "goumai3jia": 75, 195 and 335 yuanbao.
    void buy1Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void buy2Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void buy3Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "gobackjia".
    void closeCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    // `pack` is 0 to 2.
    void buy(engine::Ref* sender, engine::Widget::TouchEventType type, int pack);

    engine::Node* root_ = nullptr;
    engine::Widget* packs_[3] = {};
};
