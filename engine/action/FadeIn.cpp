/*
 * Fixes the end opacity of FadeTo at 255 and leaves the interpolation to it.
 */
#include "engine/action/FadeIn.h"

#include "engine/action/FadeOut.h"
#include "engine/base/Create.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

FadeIn::FadeIn(float duration) : FadeTo(duration, 255) {}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

// The reverse fades to 0, not back to the opacity the node had before this action.
ActionInterval* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

}  // namespace engine
