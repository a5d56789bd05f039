#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Ends slowly along a quarter sine wave.
class EaseSineOut : public ActionEase {
  public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut(ActionInterval* action);

    EaseSineOut* clone() const override;

  protected:
    float ease(float t) const override;
};

}  // namespace engine
