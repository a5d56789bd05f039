#pragma once

#include "engine/action/ActionInstant.h"

namespace engine {

// Removes the node from its parent, with clean-up unless asked otherwise.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup);

    RemoveSelf* clone() const override;
    void update(float t) override;

  private:
    bool cleanup_;
};

}  // namespace engine
