#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// What a stage can drop, one icon each: on a normal stage its generals and gold, on a hard stage
// its chariot part and gold. Closes on the first touch anywhere.
class Tips : public PopBase {
  public:
    // The picture of each hard-stage goods kind, 1 to 4.
    static const char* goodsPicture(int goodsId);

    // `difficulty` 0 normal, 1 hard. Null when its layout cannot be set up.
    static Tips* create(int stageId, int difficulty);

    bool init() override;

    // The full-screen "beijing": closes.
    void close(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    Tips(int stageId, int difficulty) : stageId_(stageId), difficulty_(difficulty) {}

    int stageId_;
    int difficulty_;
};
