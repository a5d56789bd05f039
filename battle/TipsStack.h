#pragma once

#include <vector>

#include "engine/base/Vec2.h"

class BattleTips;

namespace engine {
class Node;
}  // namespace engine

// The badges a unit shows over itself, in four slots stacked upwards; each badge is retained
// while listed. The unit adds the badge as its child; the stack places it and takes it away.
class TipsStack {
  public:
    static constexpr int SLOTS = 4;

    TipsStack() = default;
    TipsStack(const TipsStack&) = delete;
    TipsStack& operator=(const TipsStack&) = delete;
    ~TipsStack();

    // Gives `tip` the lowest slot no listed badge holds (slot k at base + (k - 1) × step) and
    // lists it; with all four held it takes slot 1 at (0, 0).
    void place(BattleTips* tip, const engine::Vec2& base, const engine::Vec2& step);
    // The unit's child with that tag, when it is a badge: removed from the unit and the list.
    void removeTagged(engine::Node* unit, int tag);
    // A listed badge: removed from its unit and the list.
    void remove(BattleTips* tip);

    const std::vector<BattleTips*>& tips() const { return tips_; }

  private:
    std::vector<BattleTips*> tips_;
};
