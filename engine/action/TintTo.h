#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Color3B.h"

namespace engine {

// Changes the node's colour from the one it has at the start.
class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    TintTo(float duration, const Color3B& color);

    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Color3B to_;
    Color3B from_;
};

}  // namespace engine
