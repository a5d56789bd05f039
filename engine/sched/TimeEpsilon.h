#pragma once

namespace engine {

// Slack when comparing accumulated frame times with a duration: sums of float frame deltas
// land a hair short of the exact value, and a timer or action due at 1.5 s must end in the
// frame that reaches 1.5 s, not one frame later.
inline constexpr double kTimeEpsilon = 1e-5;

}  // namespace engine
