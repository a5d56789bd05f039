#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// The prompt that the network cannot be reached. Nothing opens it yet, and retrying only
// sounds.
class NetworkConnect : public PopBase {
  public:
    // Null when its layout cannot be set up.
    static NetworkConnect* create();

    bool init() override;

    // "retrybutton".
    void retryCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "cancelbutton": closes.
    void cancelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
};
