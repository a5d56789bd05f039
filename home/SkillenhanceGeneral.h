#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// An information card of a general: portrait in his quality's frame, quality stars, name and
// skill. Touching it closes it.
class SkillenhanceGeneral : public PopBase {
  public:
    // Null when its layout cannot be set up.
    static SkillenhanceGeneral* create(int gid);

    bool init(int gid);

    // "zhezhao": closes.
    void clickBeijingCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
};
