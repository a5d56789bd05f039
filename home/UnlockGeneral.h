#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// Offers to open an assistant slot for 1000 yuanbao. Nothing opens it yet, and the purchase
// desk sells no slot, so a confirmed unlock changes nothing; short of yuanbao it opens the
// yuanbao prompt with number 100, which no screen answers.
class UnlockGeneral : public PopBase {
  public:
    static constexpr int PRICE = 1000;
    // BuyYuanbao number of this pop-up.
    static constexpr int SOURCE = 100;

    // Null when its layout cannot be set up.
    static UnlockGeneral* create();

    bool init() override;

    // "Button_1".
    void UnlockCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "Image_6": closes.
    void clickbgCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
};
