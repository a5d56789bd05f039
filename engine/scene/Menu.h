#pragma once

#include <initializer_list>

#include "engine/scene/Layer.h"

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// A layer of menu items, centred in the visible area by default (its position names its
// bottom-left corner, so a menu at (0, 0) places items in screen coordinates). A touch that
// begins on an enabled, visible item is claimed (and swallowed); the item is selected while
// the touch stays on it and activated when it ends there.
class Menu : public Layer {
  public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItem(MenuItem* item);

    bool init() override;
    bool init(std::initializer_list<MenuItem*> items);
    ~Menu() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void onEnter() override;

  private:
    MenuItem* itemAt(const Touch* touch);

    EventListenerTouchOneByOne* listener_ = nullptr;
    MenuItem* selected_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
