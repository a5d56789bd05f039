/*
 * Keeps value_ equal to the base passed through the active changes in cast order.
 */
#include "battle/StackedStat.h"

#include <algorithm>

void StackedStat::setBase(int base) {
    base_ = base;
    recompute();
}

int StackedStat::add(Change change) {
    const int id = nextId_++;
    changes_.emplace_back(id, std::move(change));
    // The newest change comes last in the order, so applying it to the current value matches a
    // full recompute.
    value_ = changes_.back().second(value_);
    return id;
}

void StackedStat::remove(int id) {
    auto found = std::find_if(changes_.begin(), changes_.end(),
                              [id](const auto& change) { return change.first == id; });
    if (found != changes_.end()) {
        changes_.erase(found);
        // With base 100, +50 % then +10 gives 160; removing the first leaves 110.
        recompute();
    }
}

void StackedStat::recompute() {
    value_ = base_;
    for (const auto& change : changes_) {
        value_ = change.second(value_);
    }
}
