/*
 * An interval action that keeps signed channel offsets and the colour they are applied to.
 */
#pragma once

#include <cstdint>

#include "engine/action/ActionInterval.h"
#include "engine/base/Color3B.h"

namespace engine {

// Shifts each colour channel by a signed amount, clamped to 0..255.
class TintBy : public ActionInterval {
  public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    TintBy(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    // Signed and wider than a channel, since a full shift can be anything from -255 to 255.
    int16_t deltaR_;
    int16_t deltaG_;
    int16_t deltaB_;
    // Valid once startWithTarget has read it from the node.
    Color3B from_;
};

}  // namespace engine
