#pragma once

#include <string>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/base/Vec2.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/TouchInput.h"
#include "engine/scene/Scene.h"
#include "support/DataFixture.h"

namespace screen_test {

// A frame as the player saw it, read back from the window and written as a PNG.
struct Screenshot {
    std::string path;  // where the PNG went
    int width = 0;     // pixels
    int height = 0;
    float scale = 1;  // pixels per design unit
    std::vector<uint8_t> rgba;

    // The pixel under a point in design units (y up); transparent black outside the frame.
    engine::Color4B at(const engine::Vec2& point) const;
};

// A screen test: the data fixture (fresh database, singletons, clock, random script, audio and
// analytics records) with a fresh director running an empty scene at a fixed visible size, set
// up as start-up does (the game's search paths, the quit pop-up's maker), touch input and the
// back key.
//
// Screens are added to scene(). Frames are 1/60 s. Touches go through the engine's touch input at
// a node's world position, so they are hit-tested and swallowed as a player's would be.
class ScreenTest : public data_test::DataFixture {
  protected:
    static constexpr float FRAME = 1.0f / 60;

    // The visible area in design units: the game's on a 16:9 window (1707 x 960, the design
    // height fixed), or the 1280 x 720 of the layouts' own examples.
    enum class Visible { GAME, EXAMPLES };

    void SetUp() override;
    void TearDown() override;

    // Sets the visible size; call before the screen is created (layouts read it once).
    static void useVisible(Visible visible);

    engine::Scene* scene() const { return scene_; }

    // Whole frames covering `seconds`, rounded to the nearest frame.
    static void step(float seconds);
    static void stepFrames(int frames);

    // The centre of a node's content box in world coordinates.
    static engine::Vec2 worldCentre(engine::Node* node);
    // A press and release on the node's centre.
    void tap(engine::Node* node);
    // A press on the node's centre, moves to `to` (world coordinates) in four steps, a release
    // there.
    void drag(engine::Node* node, const engine::Vec2& to);
    // For touches the helpers above do not cover (a press held across frames, a cancel).
    engine::TouchInput& touches() { return *touches_; }

    // The back key (Escape), pressed and released.
    static void back();
    static void key(engine::EventKeyboard::KeyCode code, bool pressed);

    // Effect files played since the case started, in order.
    std::vector<std::string> effectsPlayed();
    // Analytics calls of that name since the case started.
    int analyticsCalls(const std::string& name) const;
    // The first argument of each such call, in order ("startLevel" → "0-101", ...).
    std::vector<std::string> analyticsFirstArgs(const std::string& name) const;

    // The running scene's first layer as that screen; null when it is another (or none). A scene
    // replacement takes effect in the frame after it was asked for.
    template <class Screen>
    static Screen* runningLayer() {
        engine::Scene* running = runningScene();
        if (!running || running->getChildrenCount() == 0) {
            return nullptr;
        }
        return dynamic_cast<Screen*>(running->getChildren().front());
    }

    // Draws one frame into an offscreen window (made on first use; SDL_VIDEODRIVER=offscreen)
    // and writes it to <build>/screenshots/<name>.png. Fails the test when there is no window.
    Screenshot screenshot(const std::string& name);

  private:
    static engine::Scene* runningScene();

    engine::Scene* scene_ = nullptr;
    engine::TouchInput* touches_ = nullptr;
};

}  // namespace screen_test
