#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

// A grey full-screen overlay that swallows touches while "loading.png" fades in, for waiting
// states.
class WebPop : public engine::Layer {
  public:
    static WebPop* create();

    bool init() override;

    // Touches on the overlay are taken and ignored.
    void pause_quit(engine::Ref* sender, engine::Widget::TouchEventType touchType);
};
