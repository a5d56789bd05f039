/*
 * Brings the program from launch to its first scene, then passes background and foreground changes
 * on to analytics and the director. The analytics calls come before the view is made, so they have
 * run even when the launch gives up for lack of a window. After that the order matters: view,
 * design resolution, frame interval, search paths, rules for the lower layers, and the logo scene
 * last.
 */
#include "app/AppDelegate.h"

#include "app/Logo.h"
#include "core/SceneTools.h"
#include "core/SearchPaths.h"
#include "data/PlayTables.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "home/QuitPop.h"
#include "sdk/MobClickCpp.h"
#include "sdk/MobClickCppDelegate.h"

void AppDelegate::initGLContextAttrs() {
    engine::GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8});
}

double AppDelegate::frameIntervalFor(const engine::Size& visible) {
    // At 1280 x 720 the area is 921,600, above the limit of 786,432, so the interval is 1/60; 960
    // x 640 gives 614,400 and so 1/30. An area exactly at the limit gets 1/60.
    const double area = static_cast<double>(visible.width) * static_cast<double>(visible.height);
    return area >= SMOOTH_AREA ? 1.0 / 60 : 1.0 / 30;
}

void AppDelegate::addResourcesSearchPath() {
    addSearchPaths();
}

bool AppDelegate::applicationDidFinishLaunching() {
    umeng::MobClickCpp::setLogEnabled(false);
    umeng::MobClickCppDelegate::installMainLoop();
    umeng::MobClickCpp::doNotCallItFromYourCode(umeng::MobClickCpp::applicationKey(), nullptr);
    umeng::MobClickCpp::updateOnlineConfig(nullptr, nullptr);

    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        engine::GLView* view = engine::GLView::create(WINDOW_NAME);
        if (!view) {
            engine::log("AppDelegate: no window, so the game cannot start");
            return false;
        }
        director->setOpenGLView(view);
        view->setFrameSize(WINDOW_WIDTH, WINDOW_HEIGHT);
    }
    director->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT);
    // Reads the visible size only after the design resolution is set, because the area limit is in
    // design units.
    director->setAnimationInterval(frameIntervalFor(director->getVisibleSize()));
    addResourcesSearchPath();

    // The lower layers learn the game's rules here, before anything uses them.
    data::usePlayTables();
    SceneTools::setQuitPopMaker([] { return QuitPop::create(); });

    // Comes last because the logo scene reads the visible size and loads a picture by its bare
    // name as it is built.
    director->runWithScene(Logo::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    umeng::MobClickCpp::applicationDidEnterBackground();
    engine::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    umeng::MobClickCpp::applicationWillEnterForeground();
    engine::Director::getInstance()->startAnimation();
}
