#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Pulls back before it starts and overshoots before it ends; symmetric.
class EaseBackInOut : public ActionEase {
  public:
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut(ActionInterval* action);

    EaseBackInOut* clone() const override;
    EaseBackInOut* reverse() const override;

  protected:
    float ease(float t) const override;
};

}  // namespace engine
