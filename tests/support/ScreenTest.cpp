/*
 * Gives screen tests a running game without a player: SetUp builds a fresh director, scene and
 * touch input on top of the data fixture, and TearDown takes them apart in the order their links
 * demand. Tests then drive the screen through touches, keys and whole frames, all passing through
 * the current director and its dispatcher. Input is delivered at once, but the scene only moves on
 * when frames are stepped. Results come back from the recorded audio and analytics calls, or from
 * a frame read back as pixels.
 */
#include "support/ScreenTest.h"

#include <SDL_image.h>

#include <cmath>
#include <filesystem>

#include "core/SceneTools.h"
#include "core/SearchPaths.h"
#include "engine/event/EventDispatcher.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/AudioSilent.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/render/SdlRenderer.h"
#include "home/QuitPop.h"
#include "support/GlLibraries.h"

namespace screen_test {

namespace {

constexpr int TOUCH_ID = 7;
constexpr int DRAG_STEPS = 4;

engine::Director* director() {
    return engine::Director::getInstance();
}

bool writePng(const std::string& path, int width, int height, std::vector<uint8_t>& rgba) {
    // The surface borrows the caller's pixels instead of copying them, so the vector must stay
    // alive and unresized until the surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return false;
    }
    const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return written;
}

}  // namespace

engine::Color4B Screenshot::at(const engine::Vec2& point) const {
    const int x = static_cast<int>(point.x * scale);
    // Design y runs up while rows run down. With 720 rows at scale 0.75, y = 0 gives row 719, y =
    // 959 gives row 0, and y = 960 gives -1, which counts as outside.
    const int y = height - 1 - static_cast<int>(point.y * scale);
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return engine::Color4B(0, 0, 0, 0);
    }
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return engine::Color4B(p[0], p[1], p[2], p[3]);
}

void ScreenTest::SetUp() {
    DataFixture::SetUp();
    engine::Director::reset();
    useVisible(Visible::GAME);
    addSearchPaths();
    // As start-up does: the scene layers' back key opens the quit pop-up.
    SceneTools::setQuitPopMaker([] { return QuitPop::create(); });
    scene_ = engine::Scene::create();
    director()->runWithScene(scene_);
    // Built after the reset, because it holds on to the dispatcher of the director now in place.
    touches_ = new engine::TouchInput(director()->getEventDispatcher());
}

void ScreenTest::TearDown() {
    // The recorder's listeners are on the director's dispatcher, which the reset destroys.
    events.stopListening();
    // Owned by this class, and deleted before the reset takes away the dispatcher it was built on.
    // The scene is only forgotten, not deleted here.
    delete touches_;
    touches_ = nullptr;
    scene_ = nullptr;
    engine::Director::reset();
    engine::LayoutLoader::purgeCache();
    DataFixture::TearDown();
}

void ScreenTest::useVisible(Visible visible) {
    director()->setFrameSize(1280, 720);
    if (visible == Visible::GAME) {
        director()->setDesignResolutionSize(1280, 960);
    } else {
        director()->setDesignResolutionSize(1280, 720);
    }
}

void ScreenTest::step(float seconds) {
    // Rounding keeps float error from losing a frame: 0.5 s is 30 frames even if the division
    // lands just below 30. Anything shorter than half a frame runs none.
    stepFrames(static_cast<int>(std::lround(seconds / FRAME)));
}

void ScreenTest::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        director()->mainLoop(FRAME);
    }
}

engine::Vec2 ScreenTest::worldCentre(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

void ScreenTest::tap(engine::Node* node) {
    // Worked out once, before the press, so the release lands on the same point even if the press
    // moves or removes the node.
    const engine::Vec2 at = worldCentre(node);
    touches_->began(TOUCH_ID, at);
    touches_->ended(TOUCH_ID, at);
}

void ScreenTest::drag(engine::Node* node, const engine::Vec2& to) {
    const engine::Vec2 from = worldCentre(node);
    touches_->began(TOUCH_ID, from);
    for (int i = 1; i <= DRAG_STEPS; ++i) {
        // The cast avoids integer division, which would give 0 until the last step. From x = 100
        // to 300 the moves go to 150, 200, 250 and 300, so the touch is already at its target when
        // released. No frame runs in between.
        touches_->moved(TOUCH_ID, from + (to - from) * (static_cast<float>(i) / DRAG_STEPS));
    }
    touches_->ended(TOUCH_ID, to);
}

void ScreenTest::key(engine::EventKeyboard::KeyCode code, bool pressed) {
    engine::EventKeyboard event(code, pressed);
    director()->getEventDispatcher()->dispatchEvent(&event);
}

void ScreenTest::back() {
    key(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    key(engine::EventKeyboard::KeyCode::KEY_BACK, false);
}

std::vector<std::string> ScreenTest::effectsPlayed() {
    std::vector<std::string> files;
    for (const auto& request : audio()->requests()) {
        if (request.operation == "effect") {
            files.push_back(request.file);
        }
    }
    return files;
}

int ScreenTest::analyticsCalls(const std::string& name) const {
    int count = 0;
    for (const auto& call : analytics()) {
        count += call.name == name;
    }
    return count;
}

std::vector<std::string> ScreenTest::analyticsFirstArgs(const std::string& name) const {
    std::vector<std::string> firsts;
    for (const auto& call : analytics()) {
        if (call.name == name) {
            // A call without arguments still adds an empty string, so the list stays as long as
            // analyticsCalls counts for the same name.
            firsts.push_back(call.args.empty() ? "" : call.args.front());
        }
    }
    return firsts;
}

engine::Scene* ScreenTest::runningScene() {
    return director()->getRunningScene();
}

Screenshot ScreenTest::screenshot(const std::string& name) {
    Screenshot shot;
    if (!director()->getOpenGLView()) {
        engine::GLView* view = engine::GLView::create("brimel");
        if (!view) {
            ADD_FAILURE() << "no offscreen window (SDL_VIDEODRIVER=offscreen?): " << SDL_GetError();
            // The failure does not stop the test. The caller gets a shot of zero size, whose at()
            // answers transparent black everywhere.
            return shot;
        }
        engine_test::keepGlLibrariesLoaded();
        director()->setOpenGLView(view);
    }
    // The new view has nothing to read until a frame is drawn. This also moves the game on by 1/60
    // s.
    stepFrames(1);
    engine::SdlRenderer::Frame frame = director()->getOpenGLView()->getRenderer()->readFrame();
    if (frame.rgba.empty()) {
        ADD_FAILURE() << "the frame could not be read back: " << SDL_GetError();
        return shot;
    }
    std::filesystem::create_directories(BRIMEL_SCREENSHOT_DIR);
    shot.path = std::string(BRIMEL_SCREENSHOT_DIR) + "/" + name + ".png";
    shot.width = frame.width;
    shot.height = frame.height;
    // For the game's visible size this is 720 / 960 = 0.75, the factor at() uses to turn design
    // points into pixels.
    shot.scale = frame.height / director()->getVisibleSize().height;
    shot.rgba = std::move(frame.rgba);
    EXPECT_TRUE(writePng(shot.path, shot.width, shot.height, shot.rgba))
        << shot.path << ": " << SDL_GetError();
    return shot;
}

}  // namespace screen_test
