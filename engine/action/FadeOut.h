#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

// Fades to transparent from the current opacity.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    explicit FadeOut(float duration);

    FadeOut* clone() const override;
    // FadeIn.
    ActionInterval* reverse() const override;
};

}  // namespace engine
