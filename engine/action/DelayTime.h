/*
 * An interval whose update does nothing, so it only fills time, for instance between two steps of
 * a Sequence.
 */
#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    explicit DelayTime(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }
    void update(float) override {}
};

}  // namespace engine
