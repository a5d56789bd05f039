/*
 * Hands out random draws, first from a queue of scripted values and, once that is empty, from the
 * C library's generator.
 */
#include "core/Random.h"

#include <cstdlib>

#include "core/Clock.h"

namespace custom {

std::deque<long> Random::scripted_;

long Random::next() {
    if (!scripted_.empty()) {
        long value = scripted_.front();
        scripted_.pop_front();
        return value;
    }
    return lrand48();
}

long Random::below(long n) {
    // A draw of 17 with n = 5 gives 2. A non-positive n uses up no draw, scripted or generated.
    return n > 0 ? next() % n : 0;
}

void Random::seed(long value) {
    srand48(value);
}

void Random::seedFromClock() {
    const Clock::TimeOfDay t = Clock::now();
    seed(static_cast<long>(t.seconds * 1000 + t.microseconds / 1000));
}

void Random::script(std::deque<long> values) {
    scripted_ = std::move(values);
}

void Random::clearScript() {
    scripted_.clear();
}

}  // namespace custom
