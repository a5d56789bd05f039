#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventListenerTouchOneByOne;
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace engine

class NewHandDialogue;

// The scene a new player sees first: the first guide text, and on the first touch a draw that
// gives the player general 1 as main general and marks the first-run part of the guide done,
// then a confirm button on to the home scene.
//
// Only the first touch starts the draw, the general is granted in one database unit (a start cut
// off meanwhile leaves the player as before the draw, or with the draw done), and the confirm
// opens the home scene once.
class NewHand : public engine::Layer {
  public:
    static constexpr char LAYOUT[] = "choujiangdonghua.csb";
    static constexpr char PARTICLE[] = "wujiangchouqu.plist";
    static constexpr int FIRST_GENERAL = 1;
    static constexpr int FIRST_GENERAL_SOLDIER = 7;
    static constexpr int GUIDE_TEXT = 1;
    static constexpr int GUIDE_DEPTH = 20;
    static constexpr int DRAW_DEPTH = 3;
    static constexpr int GENERAL_DEPTH = 3;
    static constexpr int PARTICLE_DEPTH = 4;
    // One turn of a ring.
    static constexpr float TURN_SECONDS = 2.0f;
    // From the touch to the general, and from the general to the particles' end.
    static constexpr float GENERAL_DELAY = 1.5f;
    static constexpr float PARTICLE_SECONDS = 2.0f;
    static constexpr float GENERAL_SCALE = 1.5f;
    static constexpr float GENERAL_SCALE_SECONDS = 0.3f;
    static constexpr float GENERAL_RAISE = 15.0f;

    static engine::Scene* createScene();
    // Null when the guide overlay cannot be set up.
    static NewHand* create();

    bool init() override;

    // "skipbuttonjia": on touch began, the home scene replaces this one.
    void confirmButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    // The first touch: the draw layout and its animation.
    void startDraw();
    void showGeneral();
    // Grants general 1 as main general and ends the first-run guide, all or nothing.
    void grantFirstGeneral();

    NewHandDialogue* guide_ = nullptr;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    engine::Node* drawLayout_ = nullptr;
    engine::Sprite* shownGeneral_ = nullptr;
    // A child until the animation takes it away.
    engine::ParticleSystem* particle_ = nullptr;
    // The shown general's tag.
    int generalTag_ = 0;
    bool confirmed_ = false;
};
