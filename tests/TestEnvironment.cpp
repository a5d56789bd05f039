// Linked into every test program: SDL's headless drivers unless the caller chose others, so
// a test program behaves the same run by ctest, by test.sh or by hand.
#include <cstdlib>

namespace {

const bool headlessDrivers = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace
