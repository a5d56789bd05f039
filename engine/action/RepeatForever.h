#pragma once

#include "engine/action/Action.h"

namespace engine {

class ActionInterval;

// Restarts an action each time it ends, carrying the leftover time over; never done.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(ActionInterval* action);
    explicit RepeatForever(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return false; }

  private:
    ActionInterval* inner_;
};

}  // namespace engine
