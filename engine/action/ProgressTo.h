#pragma once

#include "engine/action/ProgressFromTo.h"

namespace engine {

// Drives the percentage from the one the node has at the start.
class ProgressTo : public ProgressFromTo {
  public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo(float duration, float percentage);

    ProgressTo* clone() const override;
    ProgressTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
};

}  // namespace engine
