#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The battle's lists of units and projectiles hold a reference to each entry: a unit that leaves
// the battlefield stays valid until its list drops it.

template <class T>
void holdIn(std::vector<T*>& list, T* unit) {
    unit->retain();
    list.push_back(unit);
}

// Drops entry `index`; the next entry takes its index.
template <class T>
void dropAt(std::vector<T*>& list, size_t index) {
    T* unit = list[index];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    unit->release();
}

// Drops `unit` when listed.
template <class T>
void drop(std::vector<T*>& list, T* unit) {
    auto found = std::find(list.begin(), list.end(), unit);
    if (found != list.end()) {
        dropAt(list, static_cast<size_t>(found - list.begin()));
    }
}

template <class T, class Predicate>
void dropIf(std::vector<T*>& list, Predicate predicate) {
    for (size_t i = 0; i < list.size();) {
        if (predicate(list[i])) {
            dropAt(list, i);
        } else {
            ++i;
        }
    }
}

template <class T>
void dropAll(std::vector<T*>& list) {
    std::vector<T*> dropped;
    dropped.swap(list);
    for (T* unit : dropped) {
        unit->release();
    }
}
