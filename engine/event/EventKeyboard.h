#pragma once

#include "engine/event/Event.h"

namespace engine {

class EventKeyboard : public Event {
  public:
    // The window maps Escape to the back key; keys the game does not use arrive as KEY_NONE.
    enum class KeyCode { KEY_NONE, KEY_BACK };

    EventKeyboard(KeyCode keyCode, bool pressed)
        : Event(Type::KEYBOARD), keyCode_(keyCode), pressed_(pressed) {}

    KeyCode getKeyCode() const { return keyCode_; }
    bool isPressed() const { return pressed_; }

  private:
    KeyCode keyCode_;
    bool pressed_;
};

}  // namespace engine
