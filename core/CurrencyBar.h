#pragma once

#include <string>

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace custom {
class Event;
}

// A screen's currency bar: the texts of the three balances (gold, stamina, yuanbao) kept to the
// player record. Each screen names its own three texts; the bar fills them from the record and,
// once following its owner's listeners, sets each on its balance's change event.
class CurrencyBar {
  public:
    struct Names {
        const char* gold;
        const char* stamina;
        const char* yuanbao;
    };

    // Finds the three texts under `root`; false when one is missing or not a text, so that the
    // screen's init() refuses the layout.
    bool init(engine::Node* root, const Names& names);

    // "gold", "fold" (stamina) or "yuanbao" shows `value` in its text; another kind does nothing.
    void show(const std::string& kind, int value) const;
    // All three from the player record.
    void refresh() const;
    // The screens' refresh: with `one`, show(kind, value); without, refresh().
    void update(const std::string& kind, int value, bool one) const;
    // Registers the three change-event listeners on `owner`, which must own this bar (the
    // listeners end with it).
    void follow(custom::Event& owner) const;

  private:
    engine::Text* gold_ = nullptr;
    engine::Text* stamina_ = nullptr;
    engine::Text* yuanbao_ = nullptr;
};
