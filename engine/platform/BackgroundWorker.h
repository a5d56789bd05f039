#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class Scheduler;

// One worker thread (started by the first task) that runs tasks in the order posted, and
// hands their results back to the main thread through the scheduler.
class BackgroundWorker {
  public:
    explicit BackgroundWorker(Scheduler* scheduler);
    // Waits for the task under way; tasks not started and results not yet delivered are
    // dropped (destroyed on the main thread, unrun).
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // Main thread. The task runs and is destroyed on the worker thread: what it holds for the
    // main thread it moves into its result.
    void post(std::function<void()> task);
    // From a task: runs `result` on the main thread at the start of a later frame, unless
    // this worker is gone by then. The result is destroyed on the main thread either way, so
    // it may own objects whose count only the main thread touches.
    void deliver(std::function<void()> result);

  private:
    void work();

    Scheduler* scheduler_;
    // Read and cleared on the main thread only.
    std::shared_ptr<bool> alive_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
