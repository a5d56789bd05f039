/*
 * Sizes and places a fresh engine layout, then turns on both touch flags, without attaching it to
 * a parent.
 */
#include "core/SwallowingLayout.h"

#include "engine/ui/Layout.h"

engine::Layout* createSwallowingLayout(const engine::Size& size, const engine::Vec2& position) {
    engine::Layout* layout = engine::Layout::create();
    layout->setContentSize(size);
    layout->setPosition(position);
    layout->setTouchEnabled(true);
    layout->setSwallowTouches(true);
    return layout;
}
