#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// A unit's stat raised or lowered by timed casts: its base with each active cast's change applied
// in cast order, every change to the value the earlier ones left (two +50 % casts on 100 give
// 150, then 225). Taking a cast's change off recomputes from the base, so overlapping casts that
// end in any order leave the base.
template <class T>
class Stacked {
  public:
    using Change = std::function<T(T)>;

    explicit Stacked(T base = T()) : base_(base), value_(base) {}

    // Sets the base; active changes stay on it.
    void setBase(T base) {
        base_ = base;
        recompute();
    }
    T base() const { return base_; }
    T value() const { return value_; }

    // Applies a cast's change; the id takes it off again.
    int add(Change change) {
        const int id = nextId_++;
        changes_.emplace_back(id, std::move(change));
        value_ = changes_.back().second(value_);
        return id;
    }
    // Unknown ids are ignored.
    void remove(int id) {
        auto found = std::find_if(changes_.begin(), changes_.end(),
                                  [id](const auto& change) { return change.first == id; });
        if (found != changes_.end()) {
            changes_.erase(found);
            recompute();
        }
    }

  private:
    void recompute() {
        value_ = base_;
        for (const auto& change : changes_) {
            value_ = change.second(value_);
        }
    }

    T base_;
    T value_;
    int nextId_ = 1;
    std::vector<std::pair<int, Change>> changes_;
};

using StackedStat = Stacked<int>;
