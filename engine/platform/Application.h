#pragma once

namespace engine {

// The process's one application object. The game's delegate derives from it; constructing it
// makes it the instance the platform layer calls back.
class Application {
  public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // Null when no application object exists.
    static Application* getInstance();

    // Launches (context attributes, then the launch hook) and runs frames at the director's
    // animation interval until the director ends. 0 on a normal end, 1 when the launch fails.
    int run();

    // Before the graphics view is made: the place to choose the context attributes.
    virtual void initGLContextAttrs() {}
    // Once the view exists; false aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
