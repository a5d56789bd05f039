#pragma once

#include "engine/action/Action.h"

namespace engine {

// An action with a known duration in seconds; instant actions last 0.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

  protected:
    float duration_ = 0.0f;
};

}  // namespace engine
