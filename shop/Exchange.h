#pragma once

#include "core/Event.h"
#include "core/PopBase.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

// The exchange-code pop-up: the code typed is sent to the game server through the data model;
// the reply's message floats up above the OK button, and the gold and yuanbao the reply lists
// are credited before the pop-up closes. One request at a time: OK and the background wait for
// the reply, which the data model always announces.
class Exchange : public PopBase, public custom::Event {
  public:
    // Null when its layout lacks a name it needs.
    static Exchange* create();

    bool init() override;
    void textFieldEvent(engine::Ref* sender, engine::TextField::EventType type);
    void clickBeijingCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void okCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Credits the reply's gold and yuanbao and closes; nothing, and stays open, without items.
    void getPrize();

  private:
    engine::Node* root_ = nullptr;
    engine::TextField* field_ = nullptr;
    bool keyboardClosed_ = true;
    bool pending_ = false;
};
