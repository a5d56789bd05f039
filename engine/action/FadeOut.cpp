/*
 * Fixes the end opacity of FadeTo at 0 and leaves the interpolation to it.
 */
#include "engine/action/FadeOut.h"

#include "engine/action/FadeIn.h"
#include "engine/base/Create.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

FadeOut::FadeOut(float duration) : FadeTo(duration, 0) {}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

// The reverse fades to 255, even if the node was half transparent before this action.
ActionInterval* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

}  // namespace engine
