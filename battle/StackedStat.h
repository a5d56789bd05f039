#pragma once

#include <functional>
#include <utility>
#include <vector>

// A unit's stat raised by timed casts: its base with each active cast's change applied in cast
// order, every change to the value the earlier ones left (two +50 % casts on 100 give 150, then
// 225). Taking a cast's change off recomputes from the base, so overlapping casts that end in
// any order leave the base.
class StackedStat {
  public:
    using Change = std::function<int(int)>;

    explicit StackedStat(int base = 0) : base_(base), value_(base) {}

    // Sets the base; active changes stay on it.
    void setBase(int base);
    int value() const { return value_; }

    // Applies a cast's change; the id takes it off again.
    int add(Change change);
    // Unknown ids are ignored.
    void remove(int id);

  private:
    void recompute();

    int base_;
    int value_;
    int nextId_ = 1;
    std::vector<std::pair<int, Change>> changes_;
};
