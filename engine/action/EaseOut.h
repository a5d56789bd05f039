#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Ends slowly: t^(1/rate).
class EaseOut : public ActionEase {
  public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut(ActionInterval* action, float rate);

    EaseOut* clone() const override;
    // The same curve with the inverse rate, run over the reversed action.
    EaseOut* reverse() const override;

  protected:
    float ease(float t) const override;

  private:
    float rate_;
};

}  // namespace engine
