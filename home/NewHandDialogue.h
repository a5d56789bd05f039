#pragma once

#include <string>

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class CallFunc;
class EventListenerTouchOneByOne;
}  // namespace engine

// The new-player guide overlay a screen adds over itself: a guide text in a dialogue bubble,
// the screen darkened but for a hole over one target, a pulsing finger, and a touch filter that
// lets through only the touches the player is meant to make.
//
// With a target: the hole (the stencil picture's opaque area, centred on the target), the
// finger next to the finger target, and every touch claimed: one inside the finger target's box
// goes on to the widgets below in the same touch, any other is swallowed. Without a target:
// a pulsing tap-anywhere hint, and, when there is a tap action, a listener that lets every touch
// through. The tap action runs on the overlay for the first allowed touch only; it never runs
// again, so a guide step it advances is advanced once.
//
// Positions are read in world space when the overlay is made: the creator adds it over a
// full-screen layer at the world origin. The overlay never removes itself.
class NewHandDialogue : public engine::Layer {
  public:
    static constexpr int MASK_DEPTH = 4;
    static constexpr int BUBBLE_DEPTH = 100;
    static constexpr int FINGER_DEPTH = 201;
    // The finger sits this far above and to the right of the finger target's position.
    static inline const engine::Vec2 FINGER_OFFSET{60, 60};

    // `dialogueId` -1 shows no bubble; a null `target` cuts no hole; a null `fingerTarget` is the
    // target; a null `tapAction` does nothing; `scale` 0 keeps the stencil picture's size. The
    // tap action is retained. Null when the bubble's layout cannot be set up.
    static NewHandDialogue* create(int dialogueId, const std::string& stencilImage,
                                   engine::Node* target, engine::Node* fingerTarget,
                                   engine::CallFunc* tapAction, float scale);

    ~NewHandDialogue() override;

    bool init() override;
    // The bubble with its text, and the tap-anywhere hint when there is no target.
    bool initDialogue();
    // The mask with its hole, the finger and the touch filter, when there is a target.
    void initClippingNode();

  private:
    engine::EventListenerTouchOneByOne* addTouchListener();
    // Runs the tap action unless it already ran.
    void tapOnce();

    float scale_ = 0.0f;
    engine::CallFunc* tapAction_ = nullptr;
    int dialogueId_ = -1;
    std::string stencilImage_;
    engine::Node* target_ = nullptr;
    engine::Node* fingerTarget_ = nullptr;
    bool tapped_ = false;
};
