#pragma once

#include "engine/scene/Layer.h"

// Base of the full-screen sub-screens of the home scene: once in the running scene it slides in
// from the left over a backdrop "touch" that swallows the touches its own widgets leave, except
// in the strip of 100 units at the bottom of the screen.
class LayerBase : public engine::Layer {
  public:
    static constexpr float SLIDE_SECONDS = 0.33f;
    // The bottom strip the backdrop leaves free for the home scene's tabs.
    static constexpr float FREE_STRIP_HEIGHT = 100.0f;

    LayerBase() = default;
    ~LayerBase() override = default;

    void onEnterTransitionDidFinish() override;

    // Slides out to the right and then removes the sub-screen from its parent. From the first
    // call on its widgets take no touch (the backdrop still swallows until it is gone), and
    // later calls do nothing.
    void moveOut();

  private:
    bool movingOut_ = false;
};
