#pragma once

#include <functional>

#include "engine/action/ActionInstant.h"

namespace engine {

// Calls a function once. The function may stop this action or remove its node.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);
    explicit CallFunc(std::function<void()> function);

    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }
    void update(float t) override;

  private:
    std::function<void()> function_;
};

}  // namespace engine
