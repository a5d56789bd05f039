#pragma once

#include <array>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}  // namespace engine

// A spinning warrior thrown onto the field by a skill of either side. Each step (the skill pass
// calls update() once a frame) it moves 50 x the speed factor in a random heading of 30 to 59
// degrees within its current quadrant, turning back at the edges of the visible field, and its
// four followers show where it was one to four trail shifts ago (the trail shifts every third
// step). It hurts nothing itself: the skill passes test its rectangle against the other side,
// whose units guard themselves by their Dravik flag.
class Dravik : public engine::Layer {
  public:
    static constexpr int FOLLOWERS = 4;

    static Dravik* create();

    bool init() override;

    // One movement step.
    using engine::Layer::update;
    void update();
    // A trail sprite on the battlefield, retained; the creators hand four, faintest first.
    void setFollower(engine::Sprite* follower);
    // The picture's full size around the position, in battlefield coordinates.
    engine::Rect getRect() const;
    // 0.1 while a chariot skill is aimed, so a step moves 5 and turns 3 degrees.
    void slowDown(float factor) { speedFactor_ = factor; }
    void slowRecovery() { speedFactor_ = 1.0f; }
    // Removes the followers, then the unit, from the battlefield.
    void destroy();

    ~Dravik() override;

  private:
    struct TrailPoint {
        float x = 0.0f;
        float y = 0.0f;
        int rotation = 0;
    };

    void pickHeading();

    float speedFactor_ = 1.0f;
    int rotation_ = 0;
    engine::Sprite* sprite_ = nullptr;
    float vx_ = 0.0f;
    float vy_ = 0.0f;
    int xDirection_ = 1;
    int yDirection_ = 1;
    // Oldest first.
    std::array<TrailPoint, FOLLOWERS> trail_;
    int stepCounter_ = -1;
    std::vector<engine::Sprite*> followers_;
};
