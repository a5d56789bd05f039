#pragma once

#include <functional>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

// Owns the frame: runs one scene at a time and steps the scheduler (with the actions), the
// scene switch, drawing and the autorelease pool. Coordinates are in design units: the design
// resolution (1280 x 960 unless set) keeps its height and the visible width follows the
// frame's aspect.
class Director {
  public:
    static Director* getInstance();
    // Tears everything down (scenes, timers, actions, pooled objects); the next getInstance()
    // makes a fresh director. Nodes must not outlive the director they were made under.
    static void reset();

    // Enters the scene at once when none runs; otherwise it replaces the running one.
    void runWithScene(Scene* scene);
    // The switch happens at the end of the current frame, without a transition.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height);
    Size getWinSize() const { return visibleSize_; }
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    // Frame pixels per design unit.
    float getFrameScale() const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // While stopped, frames deliver input and drain the pool but advance nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Asks the application to quit; frames do nothing from now on.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    // The central dispatcher: input and the game's named events.
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // The view (retained): its renderer draws the frames and its input starts them.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }

    // Drawing target; frames skip drawing while there is none (headless).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Delivers pending input at the start of each frame.
    void setInputPoller(std::function<void()> poller) { inputPoller_ = std::move(poller); }

    // One frame: input, scheduler (actions included) at the global time scale, scene switch,
    // drawing, pool drain.
    void mainLoop(float dt);
    unsigned getTotalFrames() const { return totalFrames_; }

  private:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void setNextScene();
    void updateVisibleSize();

    Scheduler* scheduler_;
    ActionManager* actionManager_;
    EventDispatcher* eventDispatcher_;
    GLView* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    std::function<void()> inputPoller_;

    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;

    Size frameSize_{1280.0f, 720.0f};
    Size designSize_{1280.0f, 960.0f};
    Size visibleSize_;

    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool ended_ = false;
    unsigned totalFrames_ = 0;
};

}  // namespace engine
