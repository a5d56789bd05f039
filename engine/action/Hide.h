/*
 * An instant action without fields of its own that turns off the visibility of its node.
 */
#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant {
  public:
    static Hide* create();

    Hide* clone() const override;
    // Show.
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace engine
