/*
 * Plays key-framed animation on a node tree. startWithTarget binds each track to a node; step or
 * update then turns time into a whole frame, and showFrame applies each track's value at that
 * frame. The goto and play calls may come before or after the start: without bindings showFrame
 * just records the frame, which startWithTarget shows later. bindings_ runs parallel to the tracks
 * of the shared data, and each bound node is retained until a stop, a restart or destruction.
 */
#include "engine/layout/Timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace engine {

namespace {

// Slack for play positions summed from float frame times, in frames: ten frames of 1/60 s at
// 60 frames a second must reach frame 10, not stop a hair short of it.
constexpr float kFrameEpsilon = 1e-3f;

int wholeFrame(float position) {
    // Within ± 2^30 whatever time scale made the position (a float holds no int's end exactly).
    constexpr float kLimit = 1073741824.0f;
    // Floor and not truncation, so -0.5 is frame -1. The clamp precedes the cast because
    // converting a float outside int's range is undefined.
    return static_cast<int>(
        std::min(kLimit, std::max(-kLimit, std::floor(position + kFrameEpsilon))));
}

Node* findByName(Node* node, const std::string& name) {
    if (node->getName() == name) {
        return node;
    }
    for (Node* child : node->getChildren()) {
        if (Node* found = findByName(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// On a button the normal picture alone changes; a node of another type is left as it is.
void showPicture(Node* node, const std::string& file) {
    if (auto* image = dynamic_cast<ImageView*>(node)) {
        image->loadTexture(file);
    } else if (auto* button = dynamic_cast<Button*>(node)) {
        button->loadTextureNormal(file);
    } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        sprite->setTexture(file);
    }
}

}  // namespace

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    return autoreleased(new Timeline(std::move(data)));
}

// The end frame is read from data_, since the parameter has been moved from; this relies on data_
// being declared before endFrame_. The data must not be null.
Timeline::Timeline(std::shared_ptr<const TimelineData> data)
    : data_(std::move(data)), endFrame_(data_->duration) {}

Timeline::~Timeline() {
    releaseBindings();
}

void Timeline::gotoFrameAndPlay(int start) {
    gotoFrameAndPlay(start, true);
}

void Timeline::gotoFrameAndPlay(int start, bool loop) {
    gotoFrameAndPlay(start, data_->duration, loop);
}

void Timeline::gotoFrameAndPlay(int start, int end, bool loop) {
    startFrame_ = start;
    // An end before the start gives a range of one frame: 20 to 10 becomes 20 to 20.
    endFrame_ = std::max(start, end);
    loop_ = loop;
    playing_ = true;
    position_ = static_cast<float>(start);
    showFrame(start);
}

// The range is kept, so resume() goes on from this frame towards the earlier end.
void Timeline::gotoFrameAndPause(int frame) {
    playing_ = false;
    position_ = static_cast<float>(frame);
    showFrame(frame);
}

void Timeline::play(const std::string& animationName, bool loop) {
    for (const TimelineData::Animation& animation : data_->animations) {
        if (animation.name == animationName) {
            gotoFrameAndPlay(animation.start, animation.end, loop);
            return;
        }
    }
    log("Timeline: no animation \"%s\"", animationName.c_str());
}

bool Timeline::isAnimationInfoExists(const std::string& animationName) const {
    return std::any_of(
        data_->animations.begin(), data_->animations.end(),
        [&](const TimelineData::Animation& animation) { return animation.name == animationName; });
}

// Shares the data and copies the speed. Range, position, callback and bindings start afresh, so
// the copy is paused at frame 0.
Timeline* Timeline::clone() const {
    Timeline* copy = Timeline::create(data_);
    copy->timeSpeed_ = timeSpeed_;
    return copy;
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    releaseBindings();
    for (const TimelineData::Track& track : data_->tracks) {
        Node* node = track.node.empty() ? target : findByName(target, track.node);
        if (node) {
            node->retain();
        }
        // Pushed even when the node is absent, to keep the indexes equal to those of the tracks.
        // No key frame has index -1, so the first picture gets loaded.
        bindings_.push_back({node, -1});
    }
    // The frame chosen before the timeline ran (else frame 0) shows at once.
    showFrame(currentFrame_);
}

void Timeline::stop() {
    releaseBindings();
    Action::stop();
}

void Timeline::releaseBindings() {
    for (const Binding& binding : bindings_) {
        if (binding.node) {
            binding.node->release();
        }
    }
    bindings_.clear();
}

void Timeline::step(float dt) {
    if (!playing_ || !target_) {
        return;
    }
    position_ += dt * timeSpeed_ * data_->frameRate;
    if (wholeFrame(position_) < endFrame_) {
        showFrame(wholeFrame(position_));
        return;
    }
    if (loop_ && endFrame_ > startFrame_) {
        const float length = static_cast<float>(endFrame_ - startFrame_);
        // With a range of 10 to 20, position 23.4 becomes 13.4. The slack goes in before fmod so
        // that 19.9995, which already counts as frame 20, wraps to the start.
        position_ = startFrame_ + std::fmod(position_ + kFrameEpsilon - startFrame_, length) -
                    kFrameEpsilon;
        showFrame(wholeFrame(position_));
    } else if (loop_) {
        // A range of one frame holds it.
        position_ = static_cast<float>(startFrame_);
        showFrame(startFrame_);
        return;
    } else {
        position_ = static_cast<float>(endFrame_);
        // Cleared before the callback, which may then start another range.
        playing_ = false;
        showFrame(endFrame_);
    }
    // Last: the callback may stop this timeline or remove its node.
    if (lastFrameCallback_) {
        // A copy, because the callback may clear or replace the stored one while it runs.
        const std::function<void()> callback = lastFrameCallback_;
        callback();
    }
}

void Timeline::update(float t) {
    // Halves round away from zero: 0.5 of 45 frames shows frame 23. position_ stays as it was.
    showFrame(static_cast<int>(std::lround(t * static_cast<float>(data_->duration))));
}

void Timeline::showFrame(int frame) {
    currentFrame_ = frame;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Node* node = bindings_[i].node;
        if (!node) {
            continue;
        }
        const TimelineData::Track& track = data_->tracks[i];
        const std::vector<TimelineData::KeyFrame>& frames = track.frames;
        // The last key frame at or before the frame; the first one before it starts.
        size_t k = 0;
        // Relies on ascending key frames and at least one per track. With keys at 0, 10 and 20,
        // frame 15 stops at the second, and the tween below gets t = 5 / 10, halfway to the third.
        while (k + 1 < frames.size() && frames[k + 1].frame <= frame) {
            ++k;
        }
        const TimelineData::KeyFrame& key = frames[k];
        Vec2 value = key.value;
        // Frames before the first key or after the last take that key's value unblended.
        if (key.tween && k + 1 < frames.size() && frame > key.frame) {
            const TimelineData::KeyFrame& next = frames[k + 1];
            // In 64 bits: frames the game asks for may lie far from the key frames.
            const float t = static_cast<float>(int64_t{frame} - key.frame) /
                            static_cast<float>(int64_t{next.frame} - key.frame);
            value = key.value + (next.value - key.value) * t;
        }
        switch (track.property) {
            case TimelineData::Property::POSITION:
                node->setPosition(value);
                break;
            case TimelineData::Property::SCALE:
                node->setScale(value.x, value.y);
                break;
            case TimelineData::Property::ROTATION:
                node->setRotation(value.x);
                break;
            case TimelineData::Property::OPACITY:
                node->setOpacity(static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, value.x))));
                break;
            case TimelineData::Property::VISIBLE:
                node->setVisible(value.x != 0.0f);
                break;
            case TimelineData::Property::PICTURE:
                if (bindings_[i].lastKeyFrame != static_cast<int>(k)) {
                    showPicture(node, key.picture);
                }
                break;
        }
        bindings_[i].lastKeyFrame = static_cast<int>(k);
    }
}

}  // namespace engine
