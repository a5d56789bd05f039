/*
 * Reads the time of day from gettimeofday, or from one stored moment shared by the process while
 * one is set; advance() moves that moment and does nothing on the system clock.
 */
#include "core/Clock.h"

#include <sys/time.h>

namespace custom {

std::optional<Clock::TimeOfDay> Clock::fixed_;

Clock::TimeOfDay Clock::now() {
    if (fixed_) {
        return *fixed_;
    }
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int64_t>(tv.tv_usec)};
}

void Clock::setFixed(int64_t seconds, int64_t microseconds) {
    fixed_ = TimeOfDay{seconds, microseconds};
}

void Clock::advance(int64_t seconds) {
    if (fixed_) {
        fixed_->seconds += seconds;
    }
}

void Clock::reset() {
    fixed_.reset();
}

}  // namespace custom
