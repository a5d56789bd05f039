#pragma once

#include <vector>

namespace engine {

// Intrusive reference count. create() functions hand new objects to the autorelease pool,
// which releases them at the end of the frame unless someone retained them meanwhile.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

  protected:
    Ref() = default;

  private:
    unsigned refCount_ = 1;
};

// Points `slot` at `object` (either may be null). The new object is retained before the old
// one is released, so setting the object already held cannot free it.
template <class T>
void setRetained(T*& slot, T* object) {
    if (object) {
        object->retain();
    }
    if (slot) {
        slot->release();
    }
    slot = object;
}

// Objects whose release waits for the end of the frame.
class AutoreleasePool {
  public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object) { objects_.push_back(object); }
    // Releases every pooled object; objects pooled while draining are released too.
    void clear();
    bool contains(const Ref* object) const;

  private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
