#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen container; its position is that of its bottom-left corner.
class Layer : public Node {
  public:
    static Layer* create();

    bool init() override;
};

}  // namespace engine
