#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/layout/TimelineData.h"

namespace engine {

// Plays the key frames of a layout file on a node loaded from it: run it on the node
// (runAction), then choose what to play. Frames advance at the file's frame rate times the
// time speed, in the scheduler's scaled time, and show whole frames. A timeline is never done:
// it stays on its node, playing, paused or holding a frame, until the node stops it.
//
// Tracks find their nodes by name below the node (the first match depth-first, the node
// itself included; "" is the node itself) when the timeline starts on it; tracks whose node is
// absent do nothing. The last-frame callback runs each time play reaches the end frame (every
// round of a loop); a looping range of a single frame only holds that frame and never calls it.
class Timeline : public Action {
  public:
    // Plays nothing until told.
    static Timeline* create(std::shared_ptr<const TimelineData> data);

    explicit Timeline(std::shared_ptr<const TimelineData> data);
    ~Timeline() override;

    // From `start` to the last frame; looping unless told otherwise.
    void gotoFrameAndPlay(int start);
    void gotoFrameAndPlay(int start, bool loop);
    void gotoFrameAndPlay(int start, int end, bool loop);
    void gotoFrameAndPause(int frame);
    // The named frame range; an unknown name logs one line and changes nothing.
    void play(const std::string& animationName, bool loop);
    void pause() { playing_ = false; }
    void resume() { playing_ = true; }
    bool isPlaying() const { return playing_; }

    void setTimeSpeed(float speed) { timeSpeed_ = speed; }
    float getTimeSpeed() const { return timeSpeed_; }
    int getCurrentFrame() const { return currentFrame_; }
    int getStartFrame() const { return startFrame_; }
    int getEndFrame() const { return endFrame_; }
    int getDuration() const { return data_->duration; }
    float getFrameRate() const { return data_->frameRate; }
    bool isAnimationInfoExists(const std::string& animationName) const;

    void setLastFrameCallFunc(std::function<void()> callback) {
        lastFrameCallback_ = std::move(callback);
    }
    void clearLastFrameCallFunc() { lastFrameCallback_ = nullptr; }

    Timeline* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Shows the frame at progress t of the whole length.
    void update(float t) override;
    bool isDone() const override { return false; }

  private:
    struct Binding {
        Node* node;
        // The key frame last applied, so pictures load only when they change.
        int lastKeyFrame;
    };

    void showFrame(int frame);
    void releaseBindings();

    std::shared_ptr<const TimelineData> data_;
    std::vector<Binding> bindings_;
    int startFrame_ = 0;
    int endFrame_ = 0;
    int currentFrame_ = 0;
    // Play position in frames, fractions included.
    float position_ = 0.0f;
    float timeSpeed_ = 1.0f;
    bool playing_ = false;
    bool loop_ = false;
    std::function<void()> lastFrameCallback_;
};

}  // namespace engine
