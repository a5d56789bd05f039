#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

class ProgressTarget;

// Drives the percentage of a ProgressTarget node; on other nodes it only takes time.
class ProgressFromTo : public ActionInterval {
  public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo(float duration, float fromPercentage, float toPercentage);

    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float from_;
    float to_;

  private:
    ProgressTarget* progress_ = nullptr;
};

}  // namespace engine
