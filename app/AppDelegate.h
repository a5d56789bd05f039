#pragma once

#include "engine/base/Size.h"
#include "engine/platform/Application.h"

// The game's application object: the engine tells it that the game has launched, gone to the
// background or come back. The launch starts the analytics session, makes the window where none
// exists yet (the desktop), fixes the design resolution and the frame rate, adds the resource
// search paths and runs the logo scene; everything after that is driven by the scenes.
class AppDelegate : public engine::Application {
  public:
    static constexpr char WINDOW_NAME[] = "brimel";
    static constexpr float WINDOW_WIDTH = 1280.0f;
    static constexpr float WINDOW_HEIGHT = 720.0f;
    static constexpr float DESIGN_WIDTH = 1280.0f;
    static constexpr float DESIGN_HEIGHT = 960.0f;
    // A visible area of at least 1024 x 768 design units runs at 60 frames a second, a smaller
    // one at 30.
    static constexpr float SMOOTH_AREA = 1024.0f * 768.0f;

    void initGLContextAttrs() override;
    // False only when the window the desktop needs cannot be opened: there would be nothing to
    // play in and no way to quit.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The frame interval for a visible size in design units.
    static double frameIntervalFor(const engine::Size& visible);
    // Appends the game's resource search paths, in their order, behind the packaged root.
    static void addResourcesSearchPath();
};
