#pragma once

#include <cstdint>

#include "engine/action/ActionInterval.h"

namespace engine {

// Changes the opacity from the one the node has at the start.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    uint8_t to_;

  private:
    uint8_t from_ = 255;
};

}  // namespace engine
