#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager starts it on its target, steps
// it every frame and stops it when done. An action runs on one target at a time: clone() makes
// a fresh copy for another run.
class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // The action played backwards, or null for an action that has no reverse.
    virtual Action* reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds of (scaled) time.
    virtual void step(float dt) = 0;
    // Shows the state at progress t: 0 is the start, 1 the end (eases may go beyond).
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
};

}  // namespace engine
