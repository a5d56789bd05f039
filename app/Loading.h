#pragma once

#include <array>

#include "engine/scene/Layer.h"

namespace engine {
class EventListenerCustom;
class LoadingBar;
class Scene;
}  // namespace engine

// The loading scene: a backdrop and a progress bar. One second after it is shown it starts the
// loader; the bar appears with the first tick and follows the ticks; when loading completes it
// opens the first-run scene for a new player (guide progress 0), else the home scene.
//
// It keeps its two listeners itself and removes them when loading completes, or when it goes
// away first.
class Loading : public engine::Layer {
  public:
    static constexpr char LAYOUT[] = "loading1.csb";
    // The backdrop's height in the layout; it is stretched to the visible height.
    static constexpr float LAYOUT_HEIGHT = 720.0f;
    static constexpr float LOADER_DELAY_SECONDS = 1.0f;

    static engine::Scene* createScene();
    // Null when the layout lacks "Image_7" or "LoadingBar_1".
    static Loading* create();

    ~Loading() override;
    bool init() override;

    // The bar's percent for a tick count out of a total: the whole part, in single precision.
    static int percentOf(int ticks, int total);

  private:
    void showProgress(const std::array<int, 3>& progress);
    void loadComplete();
    void removeListeners();

    engine::LoadingBar* bar_ = nullptr;
    engine::EventListenerCustom* progressListener_ = nullptr;
    engine::EventListenerCustom* completeListener_ = nullptr;
};
