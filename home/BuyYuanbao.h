#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// The prompt that yuanbao is short: confirming sends "YUANBAO_GOUMAI_TIAOZHUAN" with the opener's
// source number, and the screen that owns the number opens the yuanbao shop.
class BuyYuanbao : public PopBase {
  public:
    // Null when its layout cannot be set up.
    static BuyYuanbao* create(int source);

    bool init(int source);

    // "okbuttonjia": sends the source number on, then closes.
    void okCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "cancelbuttonjia": closes.
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
    int source_ = 0;
};
