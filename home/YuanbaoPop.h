#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// The yuanbao shop: three packs credited at once and reported as payments, with no payment
// step. It stays open after each purchase and closes on its background.
class YuanbaoPop : public PopBase {
  public:
    // The yuanbao packs, by button from 1 (the shop's yuanbao tab sells the same): the yuanbao
    // credited and the cash reported as paid for them.
    struct Pack {
        int yuanbao;
        double cash;
    };
    static constexpr Pack PACKS[] = {{75, 5.0}, {195, 10.0}, {335, 15.0}};
    // A pressed pack (0 to 2), wherever it is sold: the effect, the credit and, once stored,
    // "购买成功" rising from `button` in `screen` and the payment report.
    static void sellPack(engine::Node* screen, engine::Node* button, int pack);

    // Null when its layout cannot be set up.
    static YuanbaoPop* create();

    bool init() override;

    // "goumai1jia" to "goumai3jia": 75, 195 and 335 yuanbao.
    void buy1Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void buy2Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void buy3Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "Image_20": closes.
    void clickBeijingCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    // `pack` is 0 to 2.
    void buy(engine::Ref* sender, engine::Widget::TouchEventType type, int pack);

    engine::Node* root_ = nullptr;
};
