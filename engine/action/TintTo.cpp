/*
 * Blends a node's colour from the one it has at the start to a fixed one. startWithTarget must run
 * before update, which mixes the two stored colours.
 */
#include "engine/action/TintTo.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return autoreleased(new TintTo(duration, Color3B(red, green, blue)));
}

TintTo::TintTo(float duration, const Color3B& color) : ActionInterval(duration), to_(color) {}

TintTo* TintTo::clone() const {
    return autoreleased(new TintTo(duration_, to_));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    auto mix = [t](uint8_t from, uint8_t to) {
        // The channels promote to int, so the difference may be negative: 200 to 100 at t = 0.25
        // gives 175.
        return static_cast<uint8_t>(std::lround(from + (to - from) * t));
    };
    target_->setColor(Color3B(mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)));
}

}  // namespace engine
