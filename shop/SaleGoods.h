#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"
#include "home/SaleCount.h"

// Sells pieces of one goods for gold: two step buttons (held, they repeat from 0.8 s on) set a
// count from 0 to what the player held when the pop-up opened, the total follows, and the
// confirm sells through the data model and closes at once.
class SaleGoods : public PopBase {
  public:
    // Null when its layout lacks a name it needs.
    static SaleGoods* create(int goodsId, int owned);

    bool init(int goodsId, int owned);

    void fragmentNumberAddCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void fragmentNumberAbstractCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The hold timers, every 0.2 s while a step button is held.
    void judgeStatusAdd(float dt);
    void judgeStatusAbstract(float dt);
    void okCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
    int goodsId_ = 0;
    SaleCount count_;
};
