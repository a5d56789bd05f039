#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// Sells 25 battle tokens for 200 yuanbao over a paused battle, which every way out resumes
// with "GAME_GOON". Short of yuanbao it hands over to the yuanbao pack offer Buy15YuanBao, which
// hands back to a new BuyLing. Nothing opens it yet.
class BuyLing : public PopBase {
  public:
    static constexpr int PRICE = 200;
    static constexpr int TOKENS_GOODS_ID = 5;
    static constexpr int TOKENS = 25;

    // Null when its layout cannot be set up.
    static BuyLing* create();

    bool init() override;

    // "okbutton": buys the tokens, or offers yuanbao when short; then closes.
    void okCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "cancelbutton": resumes the battle and closes.
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
};
