#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// Asks whether to leave the game; the back key of a scene layer opens it. Exempt from
// pauseAllChildren, so it also works over a paused battle.
class QuitPop : public PopBase {
  public:
    // Null when its layout cannot be set up.
    static QuitPop* create();

    bool init() override;

    // "quedingjia": ends the analytics session, then the application.
    void QuitGameCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "quxiaojia": closes the pop-up.
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
};
