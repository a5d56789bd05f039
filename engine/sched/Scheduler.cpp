/*
 * Runs per-frame updates and keyed timers for targets, which are identified by address alone. Each
 * update() first runs functions queued by other threads, then the updates in priority order, then
 * the timers target by target. Callbacks may schedule and unschedule freely during this, so
 * removal only sets marks, and new updates wait in a list; both are settled once the pass is over.
 * Entries are owned by the map, while the other lists hold plain pointers to them, valid until
 * collectGarbage() drops them.
 */
#include "engine/sched/Scheduler.h"

#include <algorithm>

#include "engine/sched/TimeEpsilon.h"

namespace engine {

struct Scheduler::Timer {
    std::string key;
    Callback callback;
    double elapsed = 0.0;
    float interval = 0.0f;
    float delay = 0.0f;
    // Firings after the first: 2 means three calls, 0 means one.
    unsigned repeat = 0;
    unsigned fired = 0;
    bool waiting = false;  // the first firing waits for `delay`
    bool removed = false;
    unsigned long long pass = 0;  // made during this update pass: first runs in the next one
};

struct Scheduler::Entry {
    const void* target = nullptr;
    bool paused = false;
    std::vector<std::unique_ptr<Timer>> timers;
    // Timers not marked removed. Each place that sets `removed` must also adjust this, since
    // empty() decides by it whether the entry can go.
    size_t liveTimers = 0;
    // Heap-held so that replacing it from inside the running callback is safe.
    std::unique_ptr<Callback> update;
    // Callbacks replaced since the last clean-up, kept because one of them may still be running.
    std::vector<std::unique_ptr<Callback>> retiredUpdates;
    int priority = 0;
    bool hasUpdate = false;
    bool inUpdates = false;
    bool pendingUpdate = false;

    bool empty() const { return liveTimers == 0 && !hasUpdate; }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Entry* Scheduler::find(const void* target) const {
    auto it = entries_.find(target);
    return it == entries_.end() ? nullptr : it->second.get();
}

// `paused` counts only for a new or empty entry; a target with live work keeps its present state.
Scheduler::Entry& Scheduler::obtain(const void* target, bool paused) {
    auto& slot = entries_[target];
    if (!slot) {
        slot = std::make_unique<Entry>();
        slot->target = target;
        slot->paused = paused;
        order_.push_back(slot.get());
    } else if (slot->empty()) {
        // Nothing of an earlier life of this target is left: start from the caller's state.
        slot->paused = paused;
    }
    return *slot;
}

Scheduler::Timer* Scheduler::findTimer(const Entry& entry, const std::string& key) const {
    for (const auto& timer : entry.timers) {
        // Removed timers stay in the list until the pass ends, so skipping them lets a key be
        // scheduled again at once.
        if (!timer->removed && timer->key == key) {
            return timer.get();
        }
    }
    return nullptr;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    Entry& entry = obtain(target, paused);
    if (Timer* existing = findTimer(entry, key)) {
        // A key already in use only gets the new interval. The new callback, repeat count and
        // delay are dropped, and the time already elapsed is kept.
        existing->interval = std::max(0.0f, interval);
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->waiting = timer->delay > 0.0f;
    timer->pass = updating_ ? updateSerial_ : 0;
    entry.timers.push_back(std::move(timer));
    ++entry.liveTimers;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    Entry* entry = find(target);
    if (!entry) {
        return;
    }
    if (Timer* timer = findTimer(*entry, key)) {
        // Not erased here, as this may be called from the timer's own callback, which must outlive
        // the call.
        timer->removed = true;
        --entry->liveTimers;
        garbage_ = true;
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const Entry* entry = find(target);
    return entry && findTimer(*entry, key);
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    Entry& entry = obtain(target, paused);
    // An update already registered wins: the new callback and priority are ignored until
    // unscheduleUpdate() is called.
    if (entry.hasUpdate) {
        return;
    }
    if (entry.update) {
        entry.retiredUpdates.push_back(std::move(entry.update));
    }
    entry.update = std::make_unique<Callback>(std::move(callback));
    entry.hasUpdate = true;
    // Unscheduled but not yet collected, the entry still has its place in the list and simply
    // takes it up again.
    if (entry.inUpdates && entry.priority == priority) {
        return;
    }
    entry.priority = priority;
    if (entry.inUpdates) {
        // Re-registered at another priority: re-sorted when no pass walks the list.
        resort_ = true;
        if (!updating_) {
            sortUpdates();
        }
        return;
    }
    // Inserting now would shift the list under the index loop in update(), running an entry twice.
    // The flag keeps an entry from being queued more than once.
    if (updating_) {
        if (!entry.pendingUpdate) {
            entry.pendingUpdate = true;
            pendingUpdates_.push_back(&entry);
        }
        return;
    }
    insertUpdate(entry);
}

void Scheduler::insertUpdate(Entry& entry) {
    // Lower numbers run first, and equal ones in order of registration: a new 0 in -1, 0, 0, 5
    // goes just before the 5.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry.priority,
                               [](int priority, const Entry* e) { return priority < e->priority; });
    updates_.insert(at, &entry);
    entry.inUpdates = true;
}

void Scheduler::sortUpdates() {
    resort_ = false;
    std::stable_sort(updates_.begin(), updates_.end(),
                     [](const Entry* a, const Entry* b) { return a->priority < b->priority; });
}

void Scheduler::unscheduleUpdate(const void* target) {
    Entry* entry = find(target);
    if (entry && entry->hasUpdate) {
        entry->hasUpdate = false;
        garbage_ = true;
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    Entry* entry = find(target);
    if (!entry) {
        return;
    }
    for (auto& timer : entry->timers) {
        timer->removed = true;
    }
    entry->liveTimers = 0;
    entry->hasUpdate = false;
    garbage_ = true;
}

// Does nothing for a target without an entry: the pause is not remembered for work scheduled
// later.
void Scheduler::pauseTarget(const void* target) {
    if (std::find(neverPaused_.begin(), neverPaused_.end(), target) != neverPaused_.end()) {
        return;
    }
    if (Entry* entry = find(target)) {
        entry->paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    if (Entry* entry = find(target)) {
        entry->paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    const Entry* entry = find(target);
    return entry && entry->paused;
}

void Scheduler::setTargetNeverPaused(const void* target) {
    neverPaused_.push_back(target);
    resumeTarget(target);
}

// May be called from any thread; the function runs at the start of the next update().
void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queued_.push_back(std::move(function));
}

void Scheduler::runMainThreadFunctions() {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (queued_.empty()) {
            return;
        }
        // Swapped out so that the lock is not held while the functions run. One that queues
        // another does not deadlock, and the new one waits for the next update().
        running_.swap(queued_);
    }
    for (auto& function : running_) {
        function();
    }
    running_.clear();
}

void Scheduler::update(float dt) {
    // Runs before the pass begins, so timers and updates scheduled by these functions already take
    // part in it.
    runMainThreadFunctions();
    dt *= timeScale_;
    updating_ = true;
    ++updateSerial_;
    for (size_t i = 0; i < updates_.size(); ++i) {
        Entry* entry = updates_[i];
        if (entry->hasUpdate && !entry->paused) {
            (*entry->update)(dt);
        }
    }
    // By index, with the size read afresh, because a callback that schedules for a new target
    // appends to this list.
    for (size_t i = 0; i < order_.size(); ++i) {
        Entry* entry = order_[i];
        if (entry->liveTimers > 0 && !entry->paused) {
            runTimers(*entry, dt);
        }
    }
    updating_ = false;
    for (Entry* entry : pendingUpdates_) {
        entry->pendingUpdate = false;
        // An update may have been unscheduled again in the same pass, and then must not enter the
        // list.
        if (entry->hasUpdate && !entry->inUpdates) {
            insertUpdate(*entry);
        }
    }
    pendingUpdates_.clear();
    if (resort_) {
        sortUpdates();
    }
    // Last, because the pending list holds pointers to entries that may be freed here.
    if (garbage_) {
        collectGarbage();
    }
}

void Scheduler::runTimers(Entry& entry, float dt) {
    auto fire = [this, &entry](Timer& timer, float argument) {
        ++timer.fired;
        if (timer.repeat != REPEAT_FOREVER && timer.fired > timer.repeat) {
            // Marked before the call so the callback may schedule the same key afresh.
            timer.removed = true;
            --entry.liveTimers;
            garbage_ = true;
        }
        timer.callback(argument);
    };
    // Callbacks may append timers and so move the vector's storage. The index survives that, and
    // so does the reference below, as each timer is on the heap.
    for (size_t j = 0; j < entry.timers.size() && !entry.paused; ++j) {
        Timer& timer = *entry.timers[j];
        if (timer.removed || timer.pass == updateSerial_) {
            continue;
        }
        // Not reached while the target is paused, so a paused timer later goes on from where it
        // stopped.
        timer.elapsed += dt;
        if (timer.waiting) {
            if (timer.elapsed + kTimeEpsilon < timer.delay) {
                continue;
            }
            // Time beyond the delay counts towards the interval. With delay 1, interval 0.5 and a
            // step of 1.6, the timer fires with 1, then with 0.5, and keeps 0.1.
            timer.elapsed -= timer.delay;
            timer.waiting = false;
            fire(timer, timer.delay);
            if (timer.interval <= 0.0f) {
                continue;  // the next per-frame firing is next frame
            }
        }
        if (timer.interval <= 0.0f) {
            if (!timer.removed) {
                fire(timer, dt);
            }
            continue;
        }
        // Catches up after a long frame: interval 0.1 and a step of 0.35 fire three times and keep
        // 0.05. The conditions are checked again each round because the callback may unschedule
        // the timer or pause the target. The tolerance can leave `elapsed` slightly below zero,
        // which carries over and prevents drift.
        while (!timer.removed && !entry.paused && timer.elapsed + kTimeEpsilon >= timer.interval) {
            timer.elapsed -= timer.interval;
            fire(timer, timer.interval);
        }
    }
}

// Must run outside a pass, since it frees callbacks and entries that the loops there still use.
void Scheduler::collectGarbage() {
    garbage_ = false;
    for (Entry* entry : order_) {
        auto& timers = entry->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [](const std::unique_ptr<Timer>& t) { return t->removed; }),
                     timers.end());
        entry->retiredUpdates.clear();
        if (!entry->hasUpdate) {
            entry->update.reset();
        }
    }
    // Must come before the entries are freed below, as it reads them and drops the pointers to
    // those without an update.
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [](Entry* e) {
                                      if (e->hasUpdate) {
                                          return false;
                                      }
                                      e->inUpdates = false;
                                      return true;
                                  }),
                   updates_.end());
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](Entry* e) {
                                    if (!e->empty()) {
                                        return false;
                                    }
                                    // Frees the entry itself, so `e` must not be used after this.
                                    entries_.erase(e->target);
                                    return true;
                                }),
                 order_.end());
}

}  // namespace engine
