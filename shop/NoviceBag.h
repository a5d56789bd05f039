#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// The novice pack: one general and an amount of gold, taken once, as one unit of the data model.
class NoviceBag : public PopBase {
  public:
    // Null when its layout lacks a name it needs.
    static NoviceBag* create();

    bool init() override;
    void buyCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    void showState();

    engine::Node* root_ = nullptr;
};
