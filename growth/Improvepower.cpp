/*
 * Holds the tab bar of the growth hub and swaps the growth screen shown with it. A tapped tab goes
 * through tabCallback(), which raises a loading cover, removes the old screen once the cover has
 * faded in, and adds the new one. The new screen reports being built by an event, and liftCover()
 * answers it. The open...() methods make the same swap at once, without a cover. Screens are
 * children found by the names in TAB, so adding and removing must use the same names. A new player
 * may also get a veil and finger pointing at the third tab.
 */
#include "growth/Improvepower.h"

#include <string>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/action/Actions.h"
#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "growth/GeneralBook.h"
#include "growth/GeneralCollect.h"
#include "growth/GeneralDevelop.h"
#include "growth/chariotDevelop.h"

using engine::Node;
using engine::Vec2;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr int TABS = 4;
constexpr int ROOT_DEPTH = 1;
constexpr int SCREEN_DEPTH = 1;
// A first visit's screen, added before the tab bar.
constexpr int FIRST_SCREEN_DEPTH = 2;
constexpr int COVER_DEPTH = 1000;
constexpr int VEIL_DEPTH = 4;
constexpr int FINGER_DEPTH = 201;
constexpr int CATCHER_DEPTH = 200;
constexpr float FADE_SECONDS = 0.5f;

struct Tab {
    const char* childName;
    Improvepower::Screens::Maker Improvepower::Screens::*maker;
};
// Entry 0 is a placeholder, so that tab numbers 1 to 4 index the table directly. The names must
// match those that deletePreInterface() looks for, or an old screen would stay under the new one.
const Tab TAB[TABS + 1] = {{"", nullptr},
                           {"generaldev", &Improvepower::Screens::generaldev},
                           {"chariotdev", &Improvepower::Screens::chariotdev},
                           {"skilldev", &Improvepower::Screens::skilldev},
                           {"generalbook", &Improvepower::Screens::generalbook}};

std::string part(int tab, const char* suffix) {
    return "button_" + std::to_string(tab) + suffix;
}

// Takes tabs 1 to 4 only: entry 0 holds a null member pointer, which must not be applied.
bool isBuilt(int tab) {
    return static_cast<bool>(Improvepower::screens().*TAB[tab].maker);
}

}  // namespace

// The makers are filled in on the first call and shared by reference, so a maker replaced by a
// caller counts from then on for every hub.
Improvepower::Screens& Improvepower::screens() {
    static Screens makers = [] {
        Screens built;
        built.generaldev = [] { return GeneralDevelop::create(); };
        built.chariotdev = [] { return chariotDevelop::create(); };
        built.skilldev = [] { return GeneralCollect::create(); };
        built.generalbook = [] { return GeneralBook::create(); };
        return built;
    }();
    return makers;
}

void Improvepower::backButton(Node* picture, TouchType type, bool guideStep) {
    pressLook(picture, type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    if (guideStep) {
        custom::send(NEWHAND_SECOND_BATTLE_DEVELOPER);
    }
    // The closing event goes last: the hub removes itself on it, and the growth screen whose
    // button was tapped is a child of the hub.
    custom::send(GOTO_MAIN);
    custom::send(CLOSE_QIANGHUA_DILAN);
}

Improvepower* Improvepower::create() {
    return engine::createWithInit<Improvepower>();
}

Node* Improvepower::find(const std::string& name) const {
    return seekChildByName(root_, name);
}

bool Improvepower::init() {
    if (!LayerBase::init()) {
        return false;
    }
    root_ = engine::LayoutLoader::createNode("qianghuadilan.csb");
    // The size is set before doLayout(), which arranges the children by it.
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    centreInWindow(root_);
    engine::LayoutLoader::doLayout(root_);

    // Checks the three nodes of each tab, the two pictures and the touch area, because
    // updateButton() later uses them without a null test. A missing one makes init() fail.
    for (int tab = 1; tab <= TABS; ++tab) {
        if (!find(part(tab, "_on")) || !find(part(tab, "_off")) ||
            !attachTouch(root_, part(tab, "_jia"),
                         [this, tab](engine::Ref*, TouchType type) { tabCallback(tab, type); })) {
            return false;
        }
    }

    // The listeners are registered before the first screen is added below, since a screen may
    // report being built while it is still being created. With no cover up, such a report does
    // nothing.
    addListener(LOAD_QIANGHUAINTERFACE_OVER, [this] { liftCover(); });
    // A flag left at 1 by an interrupted run makes general development report to the home scene.
    addListener(LOAD_INTERFACE_OVER, [this] { liftCover(); });
    addListener(CLOSE_QIANGHUA_DILAN, [this] { removeFromParent(); });

    // The first screen is added here only while this flag is 1. Otherwise the hub comes up with
    // its bar alone and an open...() call or a tab brings the screen.
    if (data::User::getInstance()->getUserFirstInqianghua() == 1) {
        addScreen(1, FIRST_SCREEN_DEPTH);
    }
    addChild(root_, ROOT_DEPTH);
    data::User* user = data::User::getInstance();
    // The skill guide needs its own mark still set and the marks of the two development guides
    // cleared, so it does not run together with either.
    if (user->getNewHandbyMark(data::User::gamefirstcollect) != 0 &&
        user->getNewHandbyMark(data::User::firstgeneraluprade) == 0 &&
        user->getNewHandbyMark(data::User::firstchariotdeveloper) == 0) {
        NewHandGuideSkill();
    }
    updateButton(1);
    return true;
}

// The "_on" picture belongs to a tab that can be chosen and "_off" to the selected one. For tab 2,
// button_2_off shows while tabs 1, 3 and 4 show "_on". The selected tab takes no touch, so it
// cannot be loaded again over itself.
void Improvepower::updateButton(int tab) {
    for (int n = 1; n <= TABS; ++n) {
        const bool selected = n == tab;
        find(part(n, "_on"))->setVisible(!selected);
        find(part(n, "_off"))->setVisible(selected);
        static_cast<Widget*>(find(part(n, "_jia")))->setTouchEnabled(!selected && isBuilt(n));
    }
}

// Stops after the first screen found, which is enough because the switches remove the old screen
// before they add another.
void Improvepower::deletePreInterface() {
    for (const char* name : {"generalbook", "generaldev", "chariotdev", "skilldev"}) {
        if (Node* screen = getChildByName(name)) {
            screen->removeFromParent();
            return;
        }
    }
}

// The maker is called before anything is added, so on false the hub's children are unchanged. The
// child name given here is how the screen is found again for removal.
bool Improvepower::addScreen(int tab, int depth) {
    const Screens::Maker& make = screens().*TAB[tab].maker;
    Node* screen = make ? make() : nullptr;
    if (!screen) {
        return false;
    }
    addChild(screen, depth, TAB[tab].childName);
    return true;
}

// An unbuilt tab is replaced by tab 1 before the old screen goes, so that the bar and the screen
// agree.
void Improvepower::open(int tab) {
    if (!isBuilt(tab)) {
        tab = 1;
    }
    deletePreInterface();
    updateButton(tab);
    addScreen(tab, SCREEN_DEPTH);
}

void Improvepower::openGeneralDevInterface() {
    open(1);
}

void Improvepower::openChariotDevInterface() {
    open(2);
}

void Improvepower::openSkilldevInterface() {
    open(3);
}

void Improvepower::openGeneralbookInterface() {
    open(4);
}

void Improvepower::generaldevCallback(engine::Ref*, TouchType type) {
    tabCallback(1, type);
}

void Improvepower::chariotdevCallback(engine::Ref*, TouchType type) {
    tabCallback(2, type);
}

void Improvepower::skilldevCallback(engine::Ref*, TouchType type) {
    tabCallback(3, type);
}

void Improvepower::generalbookCallback(engine::Ref*, TouchType type) {
    tabCallback(4, type);
}

void Improvepower::tabCallback(int tab, TouchType type) {
    pressLook(find(part(tab, "_on")), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::WINDOWS);
    // Marks the tab at once, before the fade, so the same tab cannot be tapped a second time while
    // its screen loads.
    updateButton(tab);

    // A cover still up from an earlier tap is removed first, so no more than one is ever on
    // screen.
    if (cover_) {
        cover_->removeFromParent();
    }
    cover_ = loadingCover();
    addChild(cover_, COVER_DEPTH);
    // The steps run in order: 0.5 s of fading in, then the old screen goes, then the new one is
    // built. The swap and the pause of building thus happen behind the cover.
    cover_->getChildByName("sp")->runAction(
        engine::Sequence::create(engine::FadeIn::create(FADE_SECONDS),
                                 engine::CallFunc::create([this] { deletePreInterface(); }),
                                 engine::CallFunc::create([this, tab] {
                                     if (!addScreen(tab, SCREEN_DEPTH)) {
                                         // Nothing will report being built: do not stay covered.
                                         liftCover();
                                     }
                                 })));
}

// Both loading events and a failed build end here. Setting the pointer to null makes a second
// report harmless and tells tabCallback() that there is no cover to remove.
void Improvepower::liftCover() {
    if (cover_) {
        cover_->removeFromParent();
        cover_ = nullptr;
    }
}

void Improvepower::NewHandGuideSkill() {
    Node* tab = find("button_3_on");
    // Placed in the hub's own space, so finger and hole slide in with it.
    const Vec2 centre = convertToNodeSpace(worldPosition(tab));
    // The finger stands 60 to the right of and 60 above the tab's centre, so it does not hide the
    // hole.
    const Vec2 beside = centre + Vec2(60, 60);

    engine::Sprite* finger = engine::Sprite::create("finger.png");
    finger->setScale(1.2f);
    finger->setPosition(beside);
    // The finger pulses between 1.2 and 0.9 times its size, 1.2 s a round, until it is removed.
    finger->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.7f, 1.2f), engine::ScaleTo::create(0.5f, 0.9f))));
    addChild(finger, FINGER_DEPTH, "fingerlineup");

    engine::ClippingNode* veil = engine::ClippingNode::create();
    addChild(veil, VEIL_DEPTH, "clippnodelineup");
    veil->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150)));
    engine::Sprite* hole = engine::Sprite::create("huangseanniu2.png");
    hole->setScaleX(1.2f);
    hole->setPosition(centre);
    veil->setStencil(hole);
    // Inverted, the stencil marks what is left out: the dark layer is drawn everywhere but in the
    // hole.
    veil->setInverted(true);
    veil->setAlphaThreshold(0);

    engine::Layer* catcher = engine::Layer::create();
    veil->addChild(catcher, CATCHER_DEPTH);
    auto* filter = engine::EventListenerTouchOneByOne::create();
    filter->setSwallowTouches(true);
    // Each touch is claimed by returning true, and while swallowing is on it goes no further,
    // which blocks the rest of the hub. A touch on the tab ends the guide for good: the filter and
    // finger are removed and the veil is hidden.
    filter->onTouchBegan = [tab, finger, veil, filter](engine::Touch* touch, engine::Event*) {
        if (inWorldBox(tab, touch->getLocation())) {
            // The same touch goes on to the tab below.
            filter->setSwallowTouches(false);
            engine::Director::getInstance()->getEventDispatcher()->removeEventListener(filter);
            finger->removeFromParent();
            veil->setVisible(false);
        }
        return true;
    };
    // Priority follows the drawing order, so the filter is tied to the catcher, which lies above
    // the tab bar and thus gets a touch before the tabs do.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        filter, catcher);
}
