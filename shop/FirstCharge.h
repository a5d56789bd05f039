#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// The first-charge offer: shown only, it grants nothing.
class FirstCharge : public PopBase {
  public:
    // Null when its layout lacks its close button.
    static FirstCharge* create();

    bool init() override;
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
};
