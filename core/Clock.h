#pragma once

#include <cstdint>
#include <optional>

namespace custom {

// The game's one source of "now" (wall-clock time of day), so tests can fix the time.
class Clock {
  public:
    struct TimeOfDay {
        int64_t seconds;       // since 1970
        int64_t microseconds;  // 0 to 999999
    };

    static TimeOfDay now();
    static int64_t nowSeconds() { return now().seconds; }

    // Test control: a fixed moment that only moves when advanced; reset() returns to the system
    // clock.
    static void setFixed(int64_t seconds, int64_t microseconds = 0);
    static void advance(int64_t seconds);
    static void reset();

  private:
    static std::optional<TimeOfDay> fixed_;
};

}  // namespace custom
