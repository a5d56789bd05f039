/*
 * Moves a spinning picture across the field and lets its followers replay where it has been. The
 * order inside update() matters: the trail is recorded and handed to the followers from the old
 * position, then a new heading is drawn, the edges set the direction signs, and the move comes
 * last. pickHeading() yields positive components, so the signs alone decide the quadrant.
 * stepCounter_ times the trail and starts at -1 to mark the first step.
 */
#include "battle/Dravik.h"

#include <cmath>

#include "core/Random.h"
#include "engine/action/Actions.h"
#include "engine/base/Create.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float STEP_LENGTH = 50.0f;
constexpr float SPIN_PER_STEP = 30.0f;
constexpr int TRAIL_SHIFT_STEPS = 3;

}  // namespace

Dravik* Dravik::create() {
    return engine::initOrDelete(new Dravik());
}

Dravik::~Dravik() {
    // Balances the retain() in setFollower().
    for (engine::Sprite* follower : followers_) {
        follower->release();
    }
}

bool Dravik::init() {
    if (!Layer::init()) {
        return false;
    }
    pickHeading();
    xDirection_ = 1;
    // It starts towards the right; an odd random number sends it down, an even one up.
    yDirection_ = custom::Random::next() % 2 == 1 ? -1 : 1;

    sprite_ = engine::Sprite::create("dravik.png");
    addChild(sprite_);
    sprite_->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.1f, 360)));
    setTag(static_cast<int>(-sprite_->getTextureRect().getMaxY() * 0.5f));
    return true;
}

void Dravik::pickHeading() {
    const long a = custom::Random::below(30);
    // A draw of 0 gives 30/90 of a right angle, 30 degrees, so vx_ is about 43.3 and vy_ 25; a
    // draw of 29 gives 59 degrees.
    const double angle = static_cast<float>((a + 30) / 90.0f) * 1.5707963267948966;
    vx_ = static_cast<float>(std::cos(angle) * STEP_LENGTH);
    vy_ = static_cast<float>(std::sin(angle) * STEP_LENGTH);
}

void Dravik::setFollower(engine::Sprite* follower) {
    follower->retain();
    followers_.push_back(follower);
}

void Dravik::update() {
    const TrailPoint here{getPositionX(), getPositionY(), rotation_};
    // The first call fills the trail with the starting point, so no follower jumps to 0,0. The
    // counter then climbs from 0 to 3, the first shift falls on the fifth call, and later ones
    // follow three calls apart.
    if (stepCounter_ == TRAIL_SHIFT_STEPS) {
        for (int k = 0; k + 1 < FOLLOWERS; ++k) {
            trail_[k] = trail_[k + 1];
        }
        trail_[FOLLOWERS - 1] = here;
        stepCounter_ = 0;
    } else if (stepCounter_ == -1) {
        trail_.fill(here);
    }
    for (size_t k = 0; k < followers_.size() && k < trail_.size(); ++k) {
        followers_[k]->setPosition(trail_[k].x, trail_[k].y);
        followers_[k]->setRotation(static_cast<float>(trail_[k].rotation));
    }

    pickHeading();
    rotation_ = static_cast<int>(rotation_ + speedFactor_ * SPIN_PER_STEP);
    ++stepCounter_;

    const engine::Rect box = getRect();
    const engine::Size field = engine::Director::getInstance()->getVisibleSize();
    const float halfWidth = box.size.width * 0.5f;
    const float halfHeight = box.size.height * 0.5f;
    const engine::Vec2 position = getPosition();
    // The signs are set outright, not flipped, so a unit still past an edge on the next step keeps
    // heading back instead of turning out again.
    if (position.y + halfHeight > field.height) {
        yDirection_ = -1;
    }
    if (position.y - halfHeight < 0) {
        yDirection_ = 1;
    }
    if (position.x + halfWidth > field.width) {
        xDirection_ = -1;
    }
    if (position.x - halfWidth < 0) {
        xDirection_ = 1;
    }
    // pickHeading() has just rewritten both components, so the speed factor does not build up from
    // step to step.
    vx_ = xDirection_ * vx_ * speedFactor_;
    vy_ = yDirection_ * vy_ * speedFactor_;
    sprite_->setRotation(static_cast<float>(rotation_));
    setPosition(position + engine::Vec2(vx_, vy_));
}

engine::Rect Dravik::getRect() const {
    const engine::Rect picture = sprite_->getTextureRect();
    const float width = picture.getMaxX();
    const float height = picture.getMaxY();
    const engine::Vec2 centre = getPosition();
    return engine::Rect(centre.x - width / 2, centre.y - height / 2, width, height);
}

void Dravik::destroy() {
    for (engine::Sprite* follower : followers_) {
        follower->removeFromParent();
    }
    removeFromParent();
}
