#pragma once

#include <deque>

namespace custom {

// The game's one random generator: the C library's process-wide lrand48/srand48.
// Tests may script the next draws; scripted values are returned before the generator is asked.
class Random {
  public:
    // lrand48(): a value from 0 to 2^31 - 1.
    static long next();
    // next() % n, the form every game draw takes; 0 when n is not positive.
    static long below(long n);

    static void seed(long value);
    // srand48(seconds * 1000 + microseconds / 1000) of the clock's time of day.
    static void seedFromClock();

    static void script(std::deque<long> values);
    static void clearScript();

  private:
    static std::deque<long> scripted_;
};

}  // namespace custom
