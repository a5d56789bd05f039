#include "engine/scene/MenuItem.h"

#include "engine/base/Create.h"

namespace engine {

MenuItem* MenuItem::create(const Callback& callback) {
    return createWithInit<MenuItem>(callback);
}

bool MenuItem::init(const Callback& callback) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = callback;
    return true;
}

void MenuItem::activate() {
    if (enabled_ && callback_) {
        // The callback may remove the menu: keep the item until it returns.
        retain();
        callback_(this);
        release();
    }
}

}  // namespace engine
