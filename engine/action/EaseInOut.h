#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Starts and ends slowly, symmetric about the middle.
class EaseInOut : public ActionEase {
  public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut(ActionInterval* action, float rate);

    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;

  protected:
    float ease(float t) const override;

  private:
    float rate_;
};

}  // namespace engine
