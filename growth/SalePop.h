#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"
#include "home/SaleCount.h"

// Sells fragments of one general for gold: plus and minus (held, they repeat) choose a count
// from 0 to the fragments held when the pop-up opened, the total follows at the price per
// fragment of the general's quality, and the confirm sells through the data model (fragments
// taken and gold paid in one unit) and closes at once.
class SalePop : public PopBase {
  public:
    // Null when its layout lacks a name it needs.
    static SalePop* create(int gid, int owned);

    bool init(int gid, int owned);

    void fragmentNumberAddCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The gid is not used.
    void fragmentNumberAbstractCallback(engine::Ref* sender, engine::Widget::TouchEventType type,
                                        int gid);
    // The repeats, every 0.2 s while plus or minus is held.
    void judgeStatusAdd(float dt);
    void judgeStatusAbstract(float dt);
    void okCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int gid);
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
    SaleCount count_;
};
