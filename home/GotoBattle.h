#pragma once

#include "core/Event.h"
#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// Starts one normal stage from outside the stage selection (a general's fragment stage). The
// confirm starts it only with the selected chariot bought and more than 5 stamina, otherwise it
// does nothing and the pop-up stays; the battle scene then replaces the running scene. Acts once:
// after a start further confirms do nothing.
class GotoBattle : public PopBase, public custom::Event {
  public:
    // Null when its layout cannot be set up.
    static GotoBattle* create(int stageId);

    bool init(int stageId);

    // "Button_1": starts `stageId` on normal difficulty.
    void gotobattleCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int stageId);
    // "Button_2": closes.
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
    bool started_ = false;
};
