/*
 * An instant action that puts its node at a stored position; it keeps no record of the earlier
 * one.
 */
#pragma once

#include "engine/action/ActionInstant.h"
#include "engine/base/Vec2.h"

namespace engine {

class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    explicit Place(const Vec2& position);

    Place* clone() const override;
    void update(float t) override;

  private:
    Vec2 position_;
};

}  // namespace engine
