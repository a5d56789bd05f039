#pragma once

#include "engine/scene/LayerColor.h"

namespace engine {
class Scene;
}  // namespace engine

// The first scene: the logo fades in, holds and fades out on a black screen, and the loading
// scene takes over as the fade-out ends.
class Logo : public engine::LayerColor {
  public:
    static constexpr float FADE_IN_SECONDS = 0.5f;
    static constexpr float HOLD_SECONDS = 0.7f;
    static constexpr float FADE_OUT_SECONDS = 0.3f;
    // When the loading scene replaces this one.
    static constexpr float HANDOVER_SECONDS = 1.5f;
    // Of the visible area the logo may fill, on its tighter side.
    static constexpr float LOGO_SHARE = 0.6f;

    static engine::Scene* createScene();
    static Logo* create();

    bool init() override;
};
