#pragma once

#include "engine/action/BezierBy.h"

namespace engine {

// Moves along a cubic curve given in the parent's space.
class BezierTo : public BezierBy {
  public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo(float duration, const BezierConfig& config);

    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

  private:
    BezierConfig absolute_;
};

}  // namespace engine
