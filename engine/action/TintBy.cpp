/*
 * Shifts a node's colour by signed amounts over a duration. The start colour is captured in
 * startWithTarget, and each update works from it rather than from the current colour, so rounding
 * does not build up.
 */
#include "engine/action/TintBy.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return autoreleased(new TintBy(duration, deltaRed, deltaGreen, deltaBlue));
}

TintBy::TintBy(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
    : ActionInterval(duration), deltaR_(deltaRed), deltaG_(deltaGreen), deltaB_(deltaBlue) {}

TintBy* TintBy::clone() const {
    return create(duration_, deltaR_, deltaG_, deltaB_);
}

TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-deltaR_), static_cast<int16_t>(-deltaG_),
                  static_cast<int16_t>(-deltaB_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    auto shift = [t](uint8_t from, int16_t delta) {
        // From 200 with a delta of 100, t = 0.5 gives 250 and t = 1 gives 300, cut to 255. Without
        // the clamp the cast would wrap to 44.
        return static_cast<uint8_t>(std::clamp(std::lround(from + delta * t), 0L, 255L));
    };
    target_->setColor(
        Color3B(shift(from_.r, deltaR_), shift(from_.g, deltaG_), shift(from_.b, deltaB_)));
}

}  // namespace engine
