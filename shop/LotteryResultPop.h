#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// The detail of one draw result: the general, or the general whose fragments they are, with his
// quality, name and skill. An index outside the stored results shows an empty card. Touching it
// closes it.
class LotteryResultPop : public PopBase {
  public:
    static constexpr int LAYOUT_DEPTH = 6;

    // `index` into the stored results; null when its layout lacks a name it needs.
    static LotteryResultPop* create(int index);

    bool init(int index);

    // "zhezhao": closes.
    void clickBeijingCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
};
