#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/action/BezierConfig.h"

namespace engine {

// Moves along a cubic curve whose points are relative to the start position.
class BezierBy : public ActionInterval {
  public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy(float duration, const BezierConfig& config);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    BezierConfig config_;

  private:
    Vec2 start_;
    Vec2 previous_;
};

}  // namespace engine
