#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Starts slowly: t^rate.
class EaseIn : public ActionEase {
  public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn(ActionInterval* action, float rate);

    EaseIn* clone() const override;
    // The same curve with the inverse rate, run over the reversed action.
    EaseIn* reverse() const override;

  protected:
    float ease(float t) const override;

  private:
    float rate_;
};

}  // namespace engine
