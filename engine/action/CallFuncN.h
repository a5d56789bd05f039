#pragma once

#include <functional>

#include "engine/action/ActionInstant.h"

namespace engine {

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> function);
    explicit CallFuncN(std::function<void(Node*)> function);

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }
    void update(float t) override;

  private:
    std::function<void(Node*)> function_;
};

}  // namespace engine
