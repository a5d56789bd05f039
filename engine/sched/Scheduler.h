#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Runs per-frame updates (by priority, lowest first, then registration order) and keyed
// timers for targets, scaled by a global time scale. Callbacks may schedule, unschedule,
// pause or resume anything, themselves included, while the scheduler is running them:
// removals take effect at once, the storage is reclaimed after the pass.
class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;
    // Entries at this priority run before every other update (the action manager is one).
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A timer fires after `delay` (or after `interval` when delay is 0), then every
    // `interval` seconds (every frame for 0), `repeat` + 1 times in all. Scheduling a key the
    // target already has changes only its interval. `paused` applies when the target has
    // nothing scheduled yet; otherwise the target keeps its state.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(Callback callback, const void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // One per-frame update per target; a second call while one is scheduled does nothing.
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    // pauseTarget() leaves this target running from now on.
    void setTargetNeverPaused(const void* target);

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Thread-safe: queues a function that runs on the main thread at the start of the next
    // update, in the order queued.
    void performFunctionInMainThread(std::function<void()> function);

    void update(float dt);

  private:
    struct Timer;
    struct Entry;

    Entry* find(const void* target) const;
    Entry& obtain(const void* target, bool paused);
    Timer* findTimer(const Entry& entry, const std::string& key) const;
    void insertUpdate(Entry& entry);
    void sortUpdates();
    void runTimers(Entry& entry, float dt);
    void runMainThreadFunctions();
    void collectGarbage();

    std::unordered_map<const void*, std::unique_ptr<Entry>> entries_;
    // Entries in the order their targets were first scheduled; the pass walks this.
    std::vector<Entry*> order_;
    // Entries with a per-frame update, sorted by priority then registration.
    std::vector<Entry*> updates_;
    // Updates scheduled during a pass join the list after it.
    std::vector<Entry*> pendingUpdates_;
    std::vector<const void*> neverPaused_;
    float timeScale_ = 1.0f;
    bool garbage_ = false;
    bool resort_ = false;
    bool updating_ = false;
    unsigned long long updateSerial_ = 0;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queued_;
    std::vector<std::function<void()>> running_;
};

}  // namespace engine
