/*
 * Drives the game from launch to quit on the calling thread. Each pass of run() measures the time
 * since the previous pass, gives it to the director's mainLoop(), swaps the view's buffers and
 * sleeps out the rest of the interval.
 */
#include "engine/platform/Application.h"

#include <chrono>
#include <thread>

#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"

namespace engine {

namespace {
Application* current = nullptr;
}

Application::Application() {
    current = this;
}

Application::~Application() {
    // An older object's destruction must not clear a newer one's registration.
    if (current == this) {
        current = nullptr;
    }
}

Application* Application::getInstance() {
    return current;
}

int Application::run() {
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) {
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    Director* director = Director::getInstance();
    Clock::time_point last = Clock::now();
    bool animating = director->isAnimating();
    while (!director->isEnded()) {
        const Clock::time_point start = Clock::now();
        const auto interval = std::chrono::duration<double>(director->getAnimationInterval());
        // Time spent stopped (in the background) is not a frame's worth of game time.
        if (director->isAnimating() && !animating) {
            // At an interval of 1/60 s the first frame after a stop therefore gets about 0.0167 s,
            // however long the stop lasted.
            last = start - std::chrono::duration_cast<Clock::duration>(interval);
        }
        animating = director->isAnimating();
        director->mainLoop(std::chrono::duration<float>(start - last).count());
        last = start;
        if (director->isAnimating() && director->getOpenGLView()) {
            director->getOpenGLView()->swapBuffers();
        }
        // Counted from the start of the frame: 5 ms of work at 1/60 s leaves about 11.7 ms of
        // sleep, and an overrun leaves none.
        std::this_thread::sleep_until(start +
                                      std::chrono::duration_cast<Clock::duration>(interval));
    }
    return 0;
}

}  // namespace engine
