#pragma once

#include "core/Event.h"
#include "core/PopBase.h"
#include "engine/ui/Widget.h"

namespace engine {
class Button;
}  // namespace engine

// The skill preview of a chariot on sale: its quality-5 model, name and the two descriptions
// (plain attack, chariot skill), and "lookskilljia", which plays a demonstration of the skill's
// effect at points drawn around a spot right of the middle. Fire, ice and lightning fall in
// three bursts, and the button takes no touch until 1.3 s later; wind and ghosts appear at once,
// and each tap starts another. Closes on its background.
class Checkskill : public PopBase, public custom::Event {
  public:
    // The demonstration that runs while the button takes no touch.
    static constexpr int DEMONSTRATION_TAG = 39001;

    // Null when its layout lacks a name it needs.
    static Checkskill* create(int cid);
    bool init(int cid);

    // On release of "lookskilljia": the demonstration of chariot `cid`'s skill; nothing for a
    // chariot without one.
    void checkskillCallback(engine::Ref* sender, engine::Widget::TouchEventType type, int cid);
    // "beijing": on release, the slide out (no sound).
    void closeCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    engine::Node* root_ = nullptr;
    engine::Button* look_ = nullptr;
};
