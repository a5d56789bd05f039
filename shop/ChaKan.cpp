/*
 * Lays out copies of prize widgets as a grid inside a scroll view. create clones the prizes first,
 * then init loads the layout and has initPrize fill the grid, and the destructor releases the
 * clones. A full-window layer behind the layout closes the view on release.
 */
#include "shop/ChaKan.h"

#include <algorithm>

#include "core/Random.h"
#include "core/SwallowingLayout.h"
#include "core/UIHelpers.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "home/PopUpSetUp.h"

using engine::Widget;

namespace {

constexpr int PER_ROW = 5;
constexpr float CELL = 125.7f;
constexpr float MIN_INNER_HEIGHT = 450;
constexpr float INNER_WIDTH = 615;
constexpr float FIRST_ROW_BELOW_TOP = 112;

}  // namespace

ChaKan* ChaKan::create(const std::vector<Widget*>& prizes) {
    auto* view = new ChaKan();
    for (Widget* prize : prizes) {
        Widget* copy = prize->clone();
        // The list holds plain pointers, so each clone needs its own reference; the destructor
        // gives it back.
        copy->retain();
        view->prizes_.push_back(copy);
    }
    // The prizes must be in place by now because init lays them out. On failure, delete runs the
    // destructor, which releases the clones.
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ChaKan::~ChaKan() {
    for (Widget* prize : prizes_) {
        prize->release();
    }
}

bool ChaKan::init() {
    if (!PopBase::init()) {
        return false;
    }
    custom::Random::seedFromClock();
    setTag(PAUSE_EXEMPT_TAG);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Layout* closer = createSwallowingLayout(visible, engine::Vec2());
    onTouch(closer, this, &ChaKan::cancelCallback);
    // Below the layout's depth of 2, so it gets the touches that the layout does not take.
    addChild(closer, 1);
    root_ = engine::LayoutLoader::createNode("chakanbaowu.csb");
    if (!seekChildByNameWithRetType<engine::ScrollView>(root_, "ScrollView_1") ||
        !seekChildByNameWithRetType<Widget>(root_, "Panel_1")) {
        return false;
    }
    centreInWindow(root_);
    addChild(root_, 2);
    engine::LayoutLoader::doLayout(root_);
    initPrize();
    return true;
}

void ChaKan::initPrize() {
    auto* scroll = seekChildByNameWithRetType<engine::ScrollView>(root_, "ScrollView_1");
    auto* cell = seekChildByNameWithRetType<Widget>(root_, "Panel_1");
    // "Panel_1" serves as the template for the boxes. Removing it drops its parent's reference, so
    // this one keeps it alive until the last clone is made.
    cell->retain();
    cell->removeFromParent();
    const int n = static_cast<int>(prizes_.size());
    // Rounds up: 11 prizes give (11 + 4) / 5 = 3 rows, and none give 0.
    const int rows = (n + PER_ROW - 1) / PER_ROW;
    // Three rows need 377.1 and get the minimum of 450; four rows need 502.8 and make the view
    // scroll further.
    const float height = std::max(MIN_INNER_HEIGHT, rows * CELL);
    scroll->setInnerContainerSize(engine::Size(INNER_WIDTH, height));
    for (int i = 0; i < n; ++i) {
        Widget* prize = prizes_[i];
        // Set before cloning, so the shown copy is visible and opaque even if the source widget
        // was hidden or faded.
        prize->setVisible(true);
        prize->setOpacity(255);
        Widget* box = cell->clone();
        Widget* shown = prize->clone();
        const engine::Size size = box->getContentSize();
        shown->setPosition(engine::Vec2(size.width / 2, size.height / 2 + 10));
        box->addChild(shown);
        // Height counts from the bottom, so rows are measured down from the top. Prize 7 is in
        // column 2, row 1: x is 251.4 and, with height 450, y is 450 - 112 - 125.7 = 212.3.
        box->setPosition(engine::Vec2(CELL * (i % PER_ROW),
                                      height - FIRST_ROW_BELOW_TOP - CELL * (i / PER_ROW)));
        scroll->addChild(box);
    }
    cell->release();
}

void ChaKan::cancelCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED) {
        moveOut();
    }
}
