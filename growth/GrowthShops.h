#pragma once

#include "engine/ui/Widget.h"

namespace custom {
class Event;
}  // namespace custom

namespace engine {
class Node;
}  // namespace engine

// The shops a growth screen opens from its currency bar and its shortage prompts: the same on
// each such screen but for its two source numbers. `shortage` is the number of the screen's own
// gold prompt, whose confirmation opens the gold shop, whose yuanbao shortage opens the yuanbao
// shop; `goldButton` is the number of the bar's gold shop, whose yuanbao shortage opens the
// yuanbao prompt, whose confirmation opens the yuanbao shop. The shops go into `screen`.
class GrowthShops {
  public:
    // The `shortage` of a screen without a gold prompt of its own (the catalogue: its detail
    // pop-up owns the compose's number); no event carries it.
    static constexpr int NO_SHORTAGE = -1;

    GrowthShops(engine::Node* screen, int shortage, int goldButton)
        : screen_(screen), shortage_(shortage), goldButton_(goldButton) {}

    // Registers on `owner` (the screen) the listeners of the two numbers, and of "BUY_FOLD_FAILED"
    // while the screen's own stamina pop-up is open (the home scene below answers for its own).
    void follow(custom::Event& owner) const;

    // The bar's "+" buttons: `picture` takes the press look; on release effect 1 and the gold
    // shop (depth 100), the stamina pop-up (depth 2, "buytili") or the yuanbao shop (depth 2).
    void goldButton(engine::Node* picture, engine::Widget::TouchEventType type) const;
    void staminaButton(engine::Node* picture, engine::Widget::TouchEventType type) const;
    void yuanbaoButton(engine::Node* picture, engine::Widget::TouchEventType type) const;

  private:
    engine::Node* screen_;
    int shortage_;
    int goldButton_;
};
