#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// The prompt that gold is short: confirming sends "JINBI_GOUMAI_TIAOZHUAN" with the opener's
// source number, and the screen that owns the number opens the gold shop.
class BuyCoin : public PopBase {
  public:
    // Null when its layout cannot be set up.
    static BuyCoin* create(int source);

    bool init(int source);

    // "Button_1": sends the source number on, then closes.
    void okCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "Button_2": closes.
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
    int source_ = 0;
};
