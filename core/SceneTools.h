#pragma once

#include <functional>

#include "engine/scene/Layer.h"

// Base of the layers of the home, stage-selection and battle scenes: the back key opens the quit
// pop-up "quit", once.
class SceneTools : public engine::Layer {
  public:
    // Above everything else a scene layer holds.
    static constexpr int QUIT_DEPTH = 1215752192;

    // Makes the quit pop-up (null when it cannot be set up). The pop-up is a screen, which core
    // does not know: start-up sets the maker once; until then the back key opens nothing.
    using QuitPopMaker = std::function<engine::Node*()>;
    static void setQuitPopMaker(QuitPopMaker maker);

    SceneTools();
    ~SceneTools() override = default;

    // Binds the back-key listener to this layer: it is paused and removed with the layer.
    void outKeyInit();
};
