/*
 * Passes work to one thread through a mutex-guarded queue and results back through the scheduler.
 * The mutex covers the queue and the stop flag; the shared alive flag lets a result that outlives
 * the worker notice this and do nothing.
 */
#include "engine/platform/BackgroundWorker.h"

#include "engine/sched/Scheduler.h"

namespace engine {

BackgroundWorker::BackgroundWorker(Scheduler* scheduler)
    : scheduler_(scheduler), alive_(std::make_shared<bool>(true)) {}

BackgroundWorker::~BackgroundWorker() {
    *alive_ = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that the thread cannot miss the wake-up between testing the flag
        // and starting to wait.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BackgroundWorker::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    if (!thread_.joinable()) {
        thread_ = std::thread(&BackgroundWorker::work, this);
    }
    wake_.notify_one();
}

void BackgroundWorker::deliver(std::function<void()> result) {
    // Captures the flag by shared pointer instead of this, which may be gone when the function
    // runs.
    scheduler_->performFunctionInMainThread([alive = alive_, result = std::move(result)] {
        if (*alive) {
            result();
        }
    });
}

void BackgroundWorker::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Tested before the queue, so stopping drops waiting tasks.
            if (stopping_) {
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs unlocked, so post() does not block during a long task.
        task();
    }
}

}  // namespace engine
