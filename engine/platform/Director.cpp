/*
 * Ties the engine's parts into one frame loop and owns their lifetimes. A scene change is only
 * noted in nextScene_ and carried out by mainLoop() between the scheduler step and drawing, so
 * timers and actions never see the running scene swapped under them. Scenes held in runningScene_
 * and nextScene_ are retained once each, and the autorelease pool is emptied at the end of a
 * frame.
 */
#include "engine/platform/Director.h"

#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/sched/Scheduler.h"

namespace engine {

namespace {
Director* instance = nullptr;
}

Director* Director::getInstance() {
    if (!instance) {
        instance = new Director();
    }
    return instance;
}

void Director::reset() {
    // The pointer is cleared only after the delete, so scene callbacks run by the destructor that
    // call getInstance() reach this director and do not create a second one.
    delete instance;
    instance = nullptr;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()) {
    // Actions have no loop of their own: they advance as one of the scheduler's system-priority
    // updates, and so follow its time.
    scheduler_->scheduleUpdate([this](float dt) { actionManager_->update(dt); }, actionManager_,
                               Scheduler::PRIORITY_SYSTEM, false);
    scheduler_->setTargetNeverPaused(actionManager_);
    updateVisibleSize();
}

Director::~Director() {
    // Worker threads deliver through the scheduler: stop them first.
    HttpClient::destroyInstance();
    TextureCache::destroyInstance();
    if (runningScene_) {
        if (runningScene_->isRunning()) {
            runningScene_->onExit();
        }
        runningScene_->cleanup();
        runningScene_->release();
    }
    if (nextScene_) {
        nextScene_->release();
    }
    // Emptied while the scheduler, the action manager and the dispatcher still exist, so that
    // objects released here can still reach them.
    AutoreleasePool::getInstance().clear();
    delete actionManager_;
    delete scheduler_;
    eventDispatcher_->release();
    // Last: the pictures and labels above held textures of its renderer.
    if (view_) {
        view_->release();
    }
}

void Director::setOpenGLView(GLView* view) {
    if (view == view_) {
        return;
    }
    setRetained(view_, view);
    // The renderer and the poller follow the view: a null view removes both, which leaves frames
    // without input or drawing.
    setRenderer(view ? view->getRenderer() : nullptr);
    setInputPoller(view ? std::function<void()>([view] { view->pollEvents(); }) : nullptr);
}

void Director::runWithScene(Scene* scene) {
    // A scene that only waits to be entered counts as well, so the new one takes its place in the
    // queue.
    if (runningScene_ || nextScene_) {
        replaceScene(scene);
        return;
    }
    if (!scene) {
        return;
    }
    scene->retain();
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == nextScene_) {
        return;
    }
    // The last request before the switch wins; an earlier waiting scene is released without having
    // been entered.
    scene->retain();
    if (nextScene_) {
        nextScene_->release();
    }
    nextScene_ = scene;
}

void Director::setNextScene() {
    Scene* previous = runningScene_;
    // Takes over the reference held by nextScene_, which is emptied before the scene callbacks
    // run, so a replaceScene() made from one of them is kept for the next switch.
    runningScene_ = nextScene_;
    nextScene_ = nullptr;
    if (previous) {
        if (previous->isRunning()) {
            previous->onExit();
        }
        previous->cleanup();
        // Deferred: the frame's callers may still hold it.
        previous->autorelease();
    }
    runningScene_->onEnter();
    runningScene_->onEnterTransitionDidFinish();
}

void Director::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    updateVisibleSize();
}

void Director::setDesignResolutionSize(float width, float height) {
    designSize_ = Size(width, height);
    updateVisibleSize();
}

float Director::getFrameScale() const {
    return frameSize_.height / designSize_.height;
}

void Director::updateVisibleSize() {
    // Fixed height: the design height always fills the frame's height.
    const float scale = getFrameScale();
    // Rounded up so that the width covers the whole frame: 1280 x 720 with a design height of 960
    // has scale 0.75, and 1280 / 0.75 = 1706.7 becomes 1707. A scale of 0, from a frame without
    // height, would divide by zero and takes the design width instead.
    const float width = scale > 0.0f ? std::ceil(frameSize_.width / scale) : designSize_.width;
    visibleSize_ = Size(width, designSize_.height);
}

void Director::mainLoop(float dt) {
    if (ended_) {
        return;
    }
    if (inputPoller_) {
        inputPoller_();
    }
    if (animating_) {
        scheduler_->update(dt);
        // Before drawing, so a scene requested by input or a timer is already shown in this frame.
        if (nextScene_) {
            setNextScene();
        }
        if (renderer_) {
            renderer_->beginFrame();
            if (runningScene_) {
                runningScene_->visit(*renderer_, AffineTransform::IDENTITY);
            }
            renderer_->endFrame();
        }
        ++totalFrames_;
    }
    // Also reached while stopped, since input handlers can fill the pool then too.
    AutoreleasePool::getInstance().clear();
}

}  // namespace engine
