/*
 * Declares an instant action without fields; its reverse is another type, hence reverse() returns
 * ActionInstant.
 */
#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
  public:
    static Show* create();

    Show* clone() const override;
    // Hide.
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace engine
