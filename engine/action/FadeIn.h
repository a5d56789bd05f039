#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

// Fades to full opacity from the current one.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    explicit FadeIn(float duration);

    FadeIn* clone() const override;
    // FadeOut.
    ActionInterval* reverse() const override;
};

}  // namespace engine
