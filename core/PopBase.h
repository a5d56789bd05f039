#pragma once

#include "engine/scene/Layer.h"

// Base of the pop-ups: once in the running scene it drops in from the top over a black veil
// "black" that darkens to 178 and a backdrop "touch" that swallows every touch below it.
class PopBase : public engine::Layer {
  public:
    static constexpr float DROP_SECONDS = 0.33f;
    static constexpr uint8_t VEIL_OPACITY = 178;

    PopBase() = default;
    ~PopBase() override = default;

    void onEnterTransitionDidFinish() override;

    // Lifts the pop-up out while the veil lightens, then removes it from its parent. A pop-up
    // that never entered the scene has nothing to animate and is removed at once. From the
    // first call on its widgets take no touch (the backdrop still swallows until it is gone),
    // and later calls do nothing, so a confirm tapped again during the slide acts once.
    void moveOut();

  private:
    bool movingOut_ = false;
};
