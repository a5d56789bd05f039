/*
 * These tests launch the application delegate and check what the launch leaves behind: the view
 * and its design resolution, the frame interval, the analytics calls, the search paths and the
 * running logo scene. Most first install a headless view, which the launch then uses; one installs
 * none and gets a window. The director, the file utilities and the analytics recorder are shared
 * objects, so tests compare with values they set, cleared or read just before.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Logo.h"
#include "core/SearchPaths.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "support/GlLibraries.h"
#include "support/ScreenTest.h"

namespace {

using Call = umeng::MobClickCpp::Call;

engine::Director* director() {
    return engine::Director::getInstance();
}

// The delegate is a member, so it is made after the base fixture's constructor has run and
// destroyed before the base is.
class StartUpTest : public screen_test::ScreenTest {
  protected:
    // A view already there, as on a phone: headless, with this frame.
    engine::GLView* useExistingView(float width, float height) {
        // Call this before the launch, which opens a window when it finds no view. The visible
        // height is fixed at 960 and the width follows the frame: 1280 x 720 gives 960 * 1280 /
        // 720, about 1707.
        engine::GLView* view = engine::GLView::createHeadless("phone");
        director()->setOpenGLView(view);
        view->setFrameSize(width, height);
        return view;
    }

    // True only when the running scene holds exactly one child and that is the Logo. The launch
    // only asks for the scene, so callers step a frame first.
    bool logoRuns() const {
        engine::Scene* running = director()->getRunningScene();
        return running && running->getChildrenCount() == 1 &&
               dynamic_cast<Logo*>(running->getChildren().front());
    }

    AppDelegate app;
};

TEST_F(StartUpTest, FrameIntervalFollowsTheVisibleArea) {
    struct Case {
        engine::Size visible;
        double interval;
    };
    // The bound is an area, 1024 * 768 = 786,432, and reaching it exactly gives 60 frames a
    // second. At height 960 it falls at width 819.2, since 819 * 960 = 786,240 is just too small.
    const Case cases[] = {
        {{1024, 768}, 1.0 / 60},      // exactly 786,432 square units
        {{1024, 767.99f}, 1.0 / 30},  // just below
        {{1707, 960}, 1.0 / 60},      // 16:9
        {{819.2f, 960}, 1.0 / 60},    // the narrowest width at the fixed height
        {{819, 960}, 1.0 / 30},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(AppDelegate::frameIntervalFor(c.visible), c.interval)
            << c.visible.width << " x " << c.visible.height;
    }
    // The launch sets it from the visible size its design resolution gives.
    struct Frame {
        float width;
        double interval;
    };
    // At a frame height of 960 the visible width equals the frame width, so 820 and 819 lie on the
    // two sides of 819.2.
    for (const Frame& frame : {Frame{820, 1.0 / 60}, Frame{819, 1.0 / 30}}) {
        useExistingView(frame.width, 960);
        // Clearing the interval first proves that the launch set it, not the case before.
        director()->setAnimationInterval(0);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), frame.interval) << frame.width;
    }
}

TEST_F(StartUpTest, AnExistingViewGetsNoWindowButTheDesignResolution) {
    engine::GLView* view = useExistingView(1000, 750);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(director()->getOpenGLView(), view);
    EXPECT_FALSE(view->hasWindow());
    EXPECT_EQ(director()->getFrameSize(), engine::Size(1000, 750));
    // 1280 x 960, fixed height: a 4:3 frame shows exactly the design width.
    EXPECT_EQ(director()->getVisibleSize(), engine::Size(1280, 960));
    stepFrames(1);
    EXPECT_TRUE(logoRuns());
}

TEST_F(StartUpTest, WithoutAViewTheLaunchOpensTheWindow) {
    // The test means something only when no view has been left over from elsewhere, so it stops
    // here otherwise.
    ASSERT_EQ(director()->getOpenGLView(), nullptr);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine_test::keepGlLibrariesLoaded();
    engine::GLView* view = director()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->hasWindow());
    EXPECT_EQ(view->getViewName(), "brimel");
    EXPECT_EQ(director()->getFrameSize(), engine::Size(1280, 720));
    // The window is 16:9, so the visible width is 960 * 16 / 9, about 1707, instead of the
    // design's 1280.
    EXPECT_EQ(director()->getVisibleSize(), engine::Size(1707, 960));
    stepFrames(1);
    EXPECT_TRUE(logoRuns());
}

TEST_F(StartUpTest, TheLaunchStartsTheAnalyticsSessionFirst) {
    useExistingView(1280, 720);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    const std::vector<Call> started = {
        {"setLogEnabled", {"false"}},
        {"doNotCallItFromYourCode", {"configured key", "null"}},
        {"updateOnlineConfig", {"null", "null"}},
    };
    // Comparing the whole list checks the order and also that the launch makes no other analytics
    // call.
    EXPECT_EQ(analytics(), started);
    // Its main loop runs every frame.
    const int before = umeng::MobClickCpp::mainloopCount();
    stepFrames(3);
    EXPECT_EQ(umeng::MobClickCpp::mainloopCount(), before + 3);
}

TEST_F(StartUpTest, SearchPathsComeInOrderBehindTheRoot) {
    const std::string root = writablePath() + "res/";
    auto put = [&root](const std::string& file) {
        std::filesystem::create_directories(std::filesystem::path(root + file).parent_path());
        std::ofstream(root + file) << file;
    };
    // Each file stands where a different rule decides: "shared.png" in the root and in a search
    // path, "twice.png" in two search paths, "once.png" only in the later of those two.
    for (const char* file : {"shared.png", "sql/shared.png", "studioRes/twice.png",
                             "studioRes/ui/twice.png", "studioRes/ui/once.png"}) {
        put(file);
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(root);
    // Starts from an empty list, so the comparison below sees only what addResourcesSearchPath()
    // adds.
    files->setSearchPaths({});
    AppDelegate::addResourcesSearchPath();

    std::vector<std::string> expected;
    for (const char* path : SEARCH_PATHS) {
        // The file utilities hold the paths with the root in front and a closing slash, so the
        // expected ones are built the same way.
        expected.push_back(root + path + "/");
    }
    EXPECT_EQ(files->getSearchPaths(), expected);
    // The root is searched before all added paths, so its copy hides the one in "sql". Among the
    // added paths the first match wins: "studioRes" comes before "studioRes/ui".
    EXPECT_EQ(files->fullPathForFilename("shared.png"), root + "shared.png");
    EXPECT_EQ(files->fullPathForFilename("twice.png"), root + "studioRes/twice.png");
    EXPECT_EQ(files->fullPathForFilename("once.png"), root + "studioRes/ui/once.png");
}

TEST_F(StartUpTest, BackgroundStopsTheFramesAndForegroundRestartsThem) {
    useExistingView(1280, 720);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // Drops the launch's calls, so the lists below hold only those of the background and
    // foreground changes.
    umeng::MobClickCpp::clearCalls();

    app.applicationDidEnterBackground();
    // A second call reports again and leaves the frames stopped; one return to the foreground is
    // still enough to restart them.
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_EQ(analytics(), (std::vector<Call>{{"applicationDidEnterBackground", {}},
                                              {"applicationDidEnterBackground", {}}}));

    app.applicationWillEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_EQ(analytics().back(), (Call{"applicationWillEnterForeground", {}}));
}

}  // namespace
