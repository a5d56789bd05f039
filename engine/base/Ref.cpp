#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

void Ref::release() {
    if (--refCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::clear() {
    std::vector<Ref*> batch;
    while (!objects_.empty()) {
        batch.swap(objects_);
        for (Ref* object : batch) {
            object->release();
        }
        batch.clear();
    }
    // The next frame pools about as many: keep the storage rather than grow it again.
    if (batch.capacity() > objects_.capacity()) {
        objects_.swap(batch);
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
