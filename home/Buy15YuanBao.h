#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// The pack of 335 yuanbao that BuyLing offers when yuanbao is short. Either way it leaves, it
// offers the tokens again with a new BuyLing beside it.
class Buy15YuanBao : public PopBase {
  public:
    static constexpr int YUANBAO = 335;

    // Null when its layout cannot be set up.
    static Buy15YuanBao* create();

    bool init() override;

    // "okbutton": credits the pack and leaves at once.
    void okCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "cancelbutton": closes.
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
};
