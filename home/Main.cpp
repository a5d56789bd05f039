/*
 * Drives the home scene: a carousel of six chariots, the generals around it, the tabs and buttons
 * that open sub-screens, and the marks for rewards, missions, mail, the flash sale and the
 * beginner's guide. init() builds it from one layout and registers the event listeners through
 * which sub-screens and the data singletons report back. A tab goes through openFromTab(), which
 * fades in a cover, closes the open screen and calls openSubScreen(); GOTO_MAIN is the way back
 * and redraws what may have changed meanwhile. The selected chariot lives in data::Chariot, so
 * arrows, drags and redraws read it from there. getSumZhanli() stores the total it computes and
 * returns the change, so call it once per change.
 */
#include "home/Main.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/EventNames.h"
#include "core/LayerBase.h"
#include "core/PopBase.h"
#include "core/UIHelpers.h"
#include "data/Chariot.h"
#include "data/Game.h"
#include "data/General.h"
#include "data/Level.h"
#include "data/Lineup.h"
#include "data/LoginReward.h"
#include "data/Mail.h"
#include "data/Mission.h"
#include "data/Music.h"
#include "data/NumericalHelp.h"
#include "data/Skillenhance.h"
#include "data/Soldier.h"
#include "data/User.h"
#include "engine/action/Actions.h"
#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemFont.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "growth/Improvepower.h"
#include "home/BuyChariot.h"
#include "home/BuyTili.h"
#include "home/BuyYuanbao.h"
#include "home/CoinPop.h"
#include "home/GeneralPop.h"
#include "home/Level.h"
#include "home/Lineup.h"
#include "home/NewHandDialogue.h"
#include "home/Setting.h"
#include "home/YuanbaoPop.h"
#include "sdk/MobClickCpp.h"
#include "shop/ChargeBenefit.h"
#include "shop/Exchange.h"
#include "shop/FirstCharge.h"
#include "shop/LoginReward.h"
#include "shop/Mail.h"
#include "shop/Mission.h"
#include "shop/NoviceBag.h"
#include "shop/Shop.h"
#include "shop/Warehouse.h"
#include "shop/extractGeneral.h"

using engine::Node;
using engine::Vec2;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr int EFFECT_WINDOWS = data::Music::WINDOWS;
constexpr int EFFECT_TIPS = data::Music::TIPS;
constexpr int EFFECT_BUTTON = data::Music::NONAME;

// Width of one carousel step. It is also the divisor that turns a drag distance into opacity in
// touchListenerMoved.
constexpr float PAGE = 550;
// The resting card sits this far left of the carousel's middle, so each "centre" below subtracts
// it.
constexpr float CARD_OFFSET = 42;
constexpr int CHARIOTS = 6;
// The cover has to lie above the sub-screens (depths 1 to 400) and below the guide layer, which
// must stay visible over it.
constexpr int COVER_DEPTH = 1000;
constexpr int GUIDE_DEPTH = 2000;
constexpr int LABEL_DEPTH = 100;
constexpr int FLASH_SALE_DEPTH = 1000000000;
constexpr int GROWTH_ENTRY_DEPTH = 400;
// Pause between two calls of recoveryFold while the home scene is running.
constexpr float RECOVERY_SECONDS = 300;
// The sprite of every chariot layout that shows the carried general.
constexpr char CARRIED_GENERAL[] = "wujiang";

// Replaces the whole scene, so open sub-screens need no closing first. Does nothing while the
// table has no maker for it.
void openStageSelection() {
    if (const auto& make = Main::screens().stageSelection) {
        engine::Director::getInstance()->replaceScene(make());
    }
}

// The index is the slot: 0 is the main general, 1 to 4 the assistants. updateLineup and
// goumaiwujiang rely on this order.
const char* const SLOT_KEYS[5] = {MAINGENERALID, ASSISTANT1GENERALID, ASSISTANT2GENERALID,
                                  ASSISTANT3GENERALID, ASSISTANT4GENERALID};

// A null node or one that is not a text is skipped, because dynamic_cast gives null for both.
// Callers can therefore pass the result of find() unchecked.
void setText(Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Text*>(node)) {
        label->setString(text);
    }
}

// Skips null and non-widget nodes in the same way as setText.
void setTouchable(Node* node, bool touchable) {
    if (auto* widget = dynamic_cast<Widget*>(node)) {
        widget->setTouchEnabled(touchable);
    }
}

}  // namespace

// The host's buttons as one table: each opens a screen (or does nothing until that screen exists).
struct Main::Opener {
    using Maker = std::function<Node*()>;
    enum class Mode {
        UnderCover,   // the loading cover, then the open sub-screen closes, then this one opens
        ClosesFirst,  // the open sub-screen closes, no cover
        OnTop,        // opens over whatever is open
    };

    // A name looked up in the layout by attachOpener. The table row is skipped when no widget
    // carries it.
    const char* touchArea;
    const char* picture;  // null: no press look, acts on ended only
    int effect;
    Mode mode;
    // deletePreInterface finds an open screen by this name, so a screen with an empty name is not
    // closed when another tab opens.
    const char* childName;  // "" none
    int depth;
    int tab = 0;  // 1 to 5: the tab it selects
    bool disablesDrag = false;
    // A pointer to a member, looked up in screens() at each tap, so the button follows the table
    // as it is then and not as it was in init.
    Maker Screens::*screen = nullptr;        // a sub-screen of the host's table
    Maker pop = nullptr;                     // or a pop-up made directly
    std::function<void()> before = nullptr;  // runs just before the screen is made

    // Empty while the screen does not exist yet.
    const Maker& maker() const;
};

Main::Main(MainName name) : entry_(name) {}

// A listener with fixed priority belongs to no node, so it has to be removed by hand or it would
// go on calling into a deleted layer. The release pairs with the retain in init; the check covers
// an init that failed before the listener was made.
Main::~Main() {
    if (homeTouch_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(homeTouch_);
        homeTouch_->release();
    }
}

// Null when init fails. The layer is deleted directly in that case because it has not yet been
// handed to the autorelease pool.
Main* Main::create(MainName name) {
    Main* layer = new Main(name);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

engine::Scene* Main::createScene(MainName name) {
    return sceneWith(create(name));
}

// Searches the main layout only. The flash-sale corner is a layout of its own beside root_, so its
// nodes are looked up from flashSale_ instead.
Node* Main::find(const std::string& name) const {
    return seekChildByName(root_, name);
}

// The order matters: the layout check comes before any node is used, the cards are loaded before
// updateLineup puts the general on them, and the listeners are registered once the nodes and flags
// they touch are set.
bool Main::init() {
    if (!SceneTools::init()) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    // The scheduler belongs to the director and outlives a scene, so a speed set by an earlier
    // scene would otherwise carry over.
    director->getScheduler()->setTimeScale(1.0f);
    data::User* user = data::User::getInstance();
    // The settings are percentages and the audio calls take fractions: 50 becomes 0.5.
    engine::Audio::getInstance()->setBackgroundMusicVolume(user->getBGM() / 100.0f);
    engine::Audio::getInstance()->setEffectsVolume(user->getSE() / 100.0f);

    root_ = engine::LayoutLoader::createNode("main2.csb");
    // Nodes whose absence makes init fail. Code that uses one of these names without a null check
    // depends on this list, so add a name here before dereferencing a new node.
    static const char* const required[] = {"MainCycle",
                                           "maingeneral",
                                           "turnleftbutton",
                                           "turnrightbutton",
                                           "turnleftjia",
                                           "turnrightjia",
                                           "MainPurchase",
                                           "chuzhengjia",
                                           "GoToBattle",
                                           "ChariotText",
                                           "chariotprice",
                                           "chariotsoldier",
                                           "mainsoldier",
                                           "Assistant1LevelText_Copy",
                                           "CoinSprite",
                                           "yuanbaoSprite",
                                           "FightingCapacity",
                                           "Description",
                                           "Node_1",
                                           "Button_1",
                                           "Button_2",
                                           "new2",
                                           "new",
                                           "NoticeDot"};
    for (const char* name : required) {
        if (!find(name)) {
            return false;
        }
    }
    if (!currencyBar_.init(root_, {"CoinText", "PowerText_Copy", "CoinText_Copy"})) {
        return false;
    }
    // The size has to be set before doLayout, which arranges the children for the size the root
    // has at that moment.
    root_->setContentSize(director->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_, 1, "MainScene");

    rightTurnGuide_ = false;
    leftTurnGuide_ = false;
    homeGuideAllowed_ = true;
    // Guide dialogues and spotlights go into this one layer, so onSkip can drop them together. A
    // null guideLayer_ afterwards tells every guide step to do nothing.
    guideLayer_ = engine::Layer::create();
    addChild(guideLayer_, GUIDE_DEPTH);

    data::Music::getInstance()->playBGM(0);
    turnGuideCount_ = 0;

    // Mark 17 switches the guide on; onSkip sets it to 0, so the next home scene starts without a
    // guide or a skip item.
    guideActive_ = user->getNewHandbyMark(17) != 0;
    firstMainMark_ = user->getNewHandbyMark(1) != 0;
    if (guideActive_) {
        const engine::Size visible = director->getVisibleSize();
        skipItem_ = engine::MenuItemFont::create("跳过引导", [this](engine::Ref*) { onSkip(); });
        skipItem_->setPosition(0.955f * visible.width, 0.955f * visible.height);
        // TintBy is relative, so the tint followed by its reverse takes green and blue out and
        // puts them back, and the colour does not drift as it repeats.
        auto* tint = engine::TintBy::create(0.5f, 0, -255, -255);
        skipItem_->runAction(
            engine::RepeatForever::create(engine::Sequence::create(tint, tint->reverse())));
        // The menu is a child of the scene and not of the guide layer, so onSkip can remove that
        // layer while the item's own callback is still running.
        engine::Menu* menu = engine::Menu::createWithItem(skipItem_);
        menu->setPosition(0, 0);
        addChild(menu, GUIDE_DEPTH);
    }

    // Button_1 is the shape NewHandGuideLottery clones for its hole, so it stays hidden unless a
    // lottery step is on.
    find("Button_1")->setVisible(false);
    // Entry 1 opens the scene with general development on top, entry 2 with chariot development,
    // and entry 3 with the lottery step of the guide. Other values show the plain home scene.
    if (entry_ == 1 || entry_ == 2) {
        // No name: the host's closing never takes it; a growth screen's back button does.
        if (Improvepower* hub = Improvepower::create()) {
            addChild(hub, GROWTH_ENTRY_DEPTH);
            if (entry_ == 2) {
                hub->openChariotDevInterface();
            } else {
                hub->openGeneralDevInterface();
            }
        }
    } else if (entry_ == 3) {
        find("Button_1")->setVisible(true);
        NewHandGuideLottery();
    }
    // The flag goes with the dialogue: the first tap on the right arrow consumes it and sends
    // NEWHAND_LEFT, which brings up the next step.
    if (user->getNewHandProgress() == 1) {
        rightTurnGuide_ = true;
        NewHandGuide();
    }

    // The activity panel starts closed; huodongButtonCallback tests its visibility to decide
    // between opening and closing.
    find("Node_1")->setVisible(false);
    flashSale_ = engine::LayoutLoader::createNode("flashsale.csb");
    flashSale_->setPosition(50, 650);
    addChild(flashSale_, FLASH_SALE_DEPTH);
    if (Node* icon = seekChildByName(flashSale_, "icon")) {
        icon->setVisible(false);
    }

    const int chariot = data::Chariot::getInstance()->getSelectedChariot();
    // Fills carousel_, which card() reads. updateLineup further down needs the cards to be there,
    // or their general would not be updated.
    loadChariotImage(chariot, selectedQuality(chariot));
    updateUserRoleInfo(" ", 0, false);

    // Top and side buttons, tabs and the two activity buttons.
    for (const Opener& opener : openers()) {
        attachOpener(opener);
    }
    if (auto* activity = seekChildByNameWithRetType<Widget>(root_, "huodongjia")) {
        activity->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { huodongButtonCallback(sender, type); });
    }
    clickGeneralToLineup();
    for (const char* name : {"turnleftjia", "turnrightjia"}) {
        auto* area = seekChildByNameWithRetType<engine::Button>(root_, name);
        if (area) {
            area->setPressedActionEnabled(true);
            area->addTouchEventListener(
                [this](engine::Ref* sender, TouchType type) { turnButtonCallback(sender, type); });
        }
    }

    // Also attaches the battle button's handler and sets the purchase button, whose visibility
    // gotoBattle relies on.
    tipDocShow(chariot);
    updateLineup();
    updateLeftRightRow();
    updateLandian(chariot);

    homeTouch_ = engine::EventListenerTouchOneByOne::create();
    // The reference is held for the layer's lifetime, because openSubScreen and the GOTO_MAIN
    // listener switch this listener off and on through the pointer.
    homeTouch_->retain();
    homeTouch_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return touchListenerBegan(t, e);
    };
    homeTouch_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
        touchListenerMoved(t, e);
    };
    homeTouch_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        touchListenerEnded(t, e);
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(homeTouch_, -1);
    // As under the growth tab: a drag would turn the chariot shown under the hub.
    if (entry_ == 1 || entry_ == 2) {
        homeTouch_->setEnabled(false);
    }

    // The returned change is dropped on purpose: this call shows the total and stores the base
    // that the next change is measured from.
    getSumZhanli(chariot);
    initEventListener();
    // The call stands before the delay, so recovery is worked out once on entering and then again
    // after each pause.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([] { data::User::getInstance()->recoveryFold(); }),
        engine::DelayTime::create(RECOVERY_SECONDS))));
    startFlashSale();
    initMission();
    initLoginReward();
    ishaveUnreadMail();
    return true;
}

// Built on first use and shared by every home scene. The reference is writable, so an entry can be
// replaced or filled later; a button whose entry is empty plays its sound and opens nothing.
Main::Screens& Main::screens() {
    static Screens makers = [] {
        Screens built;
        built.settings = [] { return Setting::create(); };
        built.loginReward = [] { return LoginReward::create(); };
        built.exchange = [] { return Exchange::create(); };
        built.warehouse = [] { return Warehouse::create(); };
        built.mail = [] { return Mail::create(); };
        built.mission = [] { return Mission::create(); };
        built.stageSelection = [] { return Level::createScene(); };
        built.lineup = [] { return Lineup::create(); };
        built.lottery = [] { return extractGeneral::create(); };
        built.growth = [] { return Improvepower::create(); };
        built.shop = [] { return Shop::create(); };
        return built;
    }();
    return makers;
}

// The rows are built by three helpers: tab() for the bottom tabs, button() for screens in the
// shared table and pop() for pop-ups made on the spot. To add a button, add a row here; a screen
// that must close when another one opens also needs its name in deletePreInterface.
std::vector<Main::Opener> Main::openers() {
    using S = Screens;
    // n picks both the touch area and the picture, and the empty string at index 0 lets tab
    // numbers start at 1. The lambda fixes the mode and depth, so every tab opens under the cover
    // at depth 1.
    auto tab = [](int n, const char* name, Opener::Maker S::*screen, bool disablesDrag) {
        static const char* const areas[] = {
            "", "button_1_jia", "button_2_jia", "button_3_jia", "button_4_jia", "button_5_jia"};
        static const char* const pictures[] = {
            "", "button_1_on", "button_2_on", "button_3_on", "button_4_on", "button_5_on"};
        Opener opener{areas[n], pictures[n], EFFECT_WINDOWS, Opener::Mode::UnderCover, name, 1};
        opener.tab = n;
        opener.disablesDrag = disablesDrag;
        opener.screen = screen;
        return opener;
    };
    auto button = [](const char* area, const char* picture, Opener::Mode mode, const char* name,
                     int depth, Opener::Maker S::*screen) {
        Opener opener{area, picture, EFFECT_WINDOWS, mode, name, depth};
        opener.screen = screen;
        return opener;
    };
    auto pop = [](const char* area, const char* picture, int effect, const char* name, int depth,
                  Opener::Maker make) {
        Opener opener{area, picture, effect, Opener::Mode::OnTop, name, depth};
        opener.pop = std::move(make);
        return opener;
    };
    Opener growth = tab(3, "improvepower", &S::growth, true);
    // The mark is set just before the growth screen is created and goes back to 0 on
    // LOAD_INTERFACE_OVER, when the cover is taken away.
    growth.before = [] { data::User::getInstance()->setUserFirstInqianghua(1); };
    return {
        tab(1, "shop", &S::shop, true),
        tab(2, "choujiang", &S::lottery, false),
        growth,
        tab(4, "lineupLayer", &S::lineup, true),
        tab(5, "warehouse", &S::warehouse, false),
        button("shezhijia", "settingbutton", Opener::Mode::ClosesFirst, "Setting", 1, &S::settings),
        button("youxiangjia", "mailbutton", Opener::Mode::ClosesFirst, "Mail", 1, &S::mail),
        button("exchangejia", "exchangebutton", Opener::Mode::OnTop, "", 100, &S::exchange),
        button("RewardEverydayButton", nullptr, Opener::Mode::OnTop, "LoginReward", 2,
               &S::loginReward),
        button("PopularActivityButton", nullptr, Opener::Mode::OnTop, "Mission", 2, &S::mission),
        pop("jinbijia", "IncreaseCoinButton", EFFECT_WINDOWS, "", 100,
            [] { return CoinPop::create(40); }),
        pop("tilijia", "IncreasePowerButton", EFFECT_TIPS, "buytili", 1,
            [] { return BuyTili::create(); }),
        pop("yuanbaojia", "IncreaseyuanbaoButton", EFFECT_WINDOWS, "", 2,
            [] { return YuanbaoPop::create(); }),
    };
}

// The line-up opener of the main general and of the open assistant slots.
Main::Opener Main::lineupOpener() {
    // Matches the row of tab 4, so a tap on a general looks and behaves like a tap on that tab.
    // The touch area named here is not used for attaching, since clickGeneralToLineup connects the
    // widgets itself.
    Opener opener{"maingeneral", nullptr, EFFECT_WINDOWS, Opener::Mode::UnderCover,
                  "lineupLayer", 1};
    opener.tab = 4;
    opener.disablesDrag = true;
    opener.screen = &Screens::lineup;
    return opener;
}

// The shared table wins when screen is set. Otherwise the reference points into this opener, so
// the opener must outlive its use.
const std::function<Node*()>& Main::Opener::maker() const {
    return screen ? screens().*screen : pop;
}

// Shared tap handler of the main general's picture and the open assistant boxes.
void Main::goToLineupCallback2(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(EFFECT_WINDOWS);
    const Opener lineup = lineupOpener();
    // Checked before the cover goes up, so that the tabs and the cover are left alone when there
    // is nothing to open.
    if (lineup.maker()) {
        openFromTab(lineup);
    }
}

void Main::attachOpener(const Opener& opener) {
    auto* area = seekChildByNameWithRetType<Widget>(root_, opener.touchArea);
    if (!area) {
        return;
    }
    area->setTouchEnabled(true);
    // The opener is captured by value because the table init loops over is a temporary and is gone
    // by the time of a tap.
    area->addTouchEventListener([this, opener](engine::Ref*, TouchType type) {
        // The press look needs every touch phase, so it comes before the test for ENDED.
        if (opener.picture) {
            pressLook(find(opener.picture), type);
        }
        if (type != TouchType::ENDED) {
            return;
        }
        data::Music::getInstance()->playEffect(opener.effect);
        if (!opener.maker()) {
            return;
        }
        if (opener.mode == Opener::Mode::UnderCover) {
            openFromTab(opener);
            return;
        }
        // With no cover and no delay, the open screen is told to leave in the same call that adds
        // the new one.
        if (opener.mode == Opener::Mode::ClosesFirst) {
            deletePreInterface();
        }
        openSubScreen(opener);
    });
}

// The closing and the opening are queued as actions on the cover's own "sp" node. Removing an
// earlier cover therefore also cancels the opening it was waiting for, and quick taps on two tabs
// open just the second screen.
void Main::openFromTab(const Opener& opener) {
    // Done before the fade, which blocks a second tap on the same tab during the half second of
    // waiting.
    updateButton(opener.tab);
    if (cover_) {
        cover_->removeFromParent();
    }
    cover_ = loadingCover();
    addChild(cover_, COVER_DEPTH);
    // The old screen must go before the new one is added: for the same child name, a later closing
    // could otherwise find the new screen.
    cover_->getChildByName("sp")->runAction(engine::Sequence::create(
        engine::FadeIn::create(0.5f), engine::CallFunc::create([this] { deletePreInterface(); }),
        engine::CallFunc::create([this, opener] { openSubScreen(opener); })));
}

// Runs the row's preparation, switches the carousel drag off if the row asks for it, then builds
// and adds the screen. After a success the drag stays off until GOTO_MAIN.
void Main::openSubScreen(const Opener& opener) {
    if (opener.before) {
        opener.before();
    }
    if (opener.disablesDrag && homeTouch_) {
        homeTouch_->setEnabled(false);
    }
    // May refer to the opener's own member, so the opener must stay alive until the maker has
    // returned.
    const Opener::Maker& make = opener.maker();
    Node* screen = make ? make() : nullptr;
    if (!screen) {
        // Nothing was built: leave the home scene as it was rather than covered for good.
        removeCover();
        restoreTabs();
        if (homeTouch_) {
            homeTouch_->setEnabled(true);
        }
        return;
    }
    addPopUp(screen, opener.depth, opener.childName);
}

// Takes the result of a create() call directly: null adds nothing. An empty name adds the child
// unnamed, out of reach of getChildByName and so of deletePreInterface.
void Main::addPopUp(Node* pop, int depth, const std::string& name) {
    if (!pop) {
        return;
    }
    if (name.empty()) {
        addChild(pop, depth);
    } else {
        addChild(pop, depth, name);
    }
}

void Main::removeCover() {
    if (cover_) {
        cover_->removeFromParent();
        // The pointer doubles as the sign that a screen is loading, which hostsScreen and the
        // LOAD_INTERFACE_OVER listener test.
        cover_ = nullptr;
    }
}

// Puts all five tabs in the unselected state: "on" picture shown, "off" picture hidden, tap
// allowed.
void Main::restoreTabs() {
    for (int tab = 1; tab <= 5; ++tab) {
        const std::string n = std::to_string(tab);
        find("button_" + n + "_on")->setVisible(true);
        find("button_" + n + "_off")->setVisible(false);
        setTouchable(find("button_" + n + "_jia"), true);
    }
}

// Says whether something covers the home scene. It goes by type and not by name, so that unnamed
// pop-ups count too.
bool Main::hostsScreen() const {
    // During the fade the new screen does not exist yet, but the home scene must already count as
    // covered.
    if (cover_) {
        return true;
    }
    for (Node* child : getChildren()) {
        if (dynamic_cast<LayerBase*>(child) || dynamic_cast<PopBase*>(child)) {
            return true;
        }
    }
    return false;
}

// Closes at most one screen, the first found in this order, and does nothing when none is open.
// The screen leaves through its own moveOut() and is not simply removed here.
void Main::deletePreInterface() {
    static const char* const order[] = {"improvepower", "lineupLayer", "Setting",
                                        "choujiang",    "Mail",        "LoginReward",
                                        "Mission",      "shop",        "warehouse"};
    for (const char* name : order) {
        if (auto* screen = dynamic_cast<LayerBase*>(getChildByName(name))) {
            screen->moveOut();
            return;
        }
    }
}

// The selected tab shows its "_off" picture and takes no taps, so the open screen cannot be opened
// again from its own tab. The other four go back to normal.
void Main::updateButton(int tab) {
    for (int n = 1; n <= 5; ++n) {
        const std::string id = std::to_string(n);
        const bool selected = n == tab;
        find("button_" + id + "_on")->setVisible(!selected);
        find("button_" + id + "_off")->setVisible(selected);
        setTouchable(find("button_" + id + "_jia"), !selected);
    }
}

void Main::updateUserRoleInfo(const std::string& kind, int value, bool direct) {
    currencyBar_.update(kind, value, direct);
}

namespace {

// Starts a pulse on the icon and returns its centre in world coordinates. The icon's origin gives
// its lower left corner and half the size is added: a corner at (100, 600) with a 40 by 40 icon
// gives (120, 620). Returns (0, 0) for a missing icon.
Vec2 pulseAndCentre(Node* icon) {
    if (!icon) {
        return Vec2();
    }
    icon->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                             engine::ScaleTo::create(0.5f, 1.5f),
                                             engine::ScaleTo::create(0.5f, 1.0f)));
    const engine::Size size = icon->getContentSize();
    return icon->convertToWorldSpace(Vec2()) + Vec2(size.width / 2, size.height / 2);
}

}  // namespace

// Not a plain getter: each call also starts the pulse on the icon.
Vec2 Main::getCoinPos() {
    return pulseAndCentre(find("CoinSprite"));
}

Vec2 Main::getYuanBaoPos() {
    return pulseAndCentre(find("yuanbaoSprite"));
}

void Main::initEventListener() {
    data::Chariot* chariots = data::Chariot::getInstance();
    // Wraps a step so that guideActive_ is tested when the event arrives and not when it is
    // registered. After onSkip these listeners stay registered but do nothing.
    auto guided = [this](std::function<void()> step) {
        return [this, step] {
            if (guideActive_) {
                step();
            }
        };
    };
    // The lottery step needs its placeholder button shown first, exactly as for entry 3 in init.
    auto lotteryStep = [this] {
        find("Button_1")->setVisible(true);
        NewHandGuideLottery();
    };
    addListener(CANT_MAIN_GUIDE, [this] { homeGuideAllowed_ = false; });
    addListener(LINGQU_OVER, [this] { find("new2")->setVisible(false); });
    // The way back from a sub-screen. Cards, texts, locks, dots and the total are read afresh,
    // since the screen may have changed any of them, and the drag and the tabs are given back. The
    // change in the total is not shown here.
    addListener(GOTO_MAIN, [this, chariots] {
        if (homeTouch_) {
            homeTouch_->setEnabled(true);
        }
        clickGeneralToLineup();
        ishaveUnreadMail();
        initMission();
        const int chariot = chariots->getSelectedChariot();
        refreshChariot(chariot);
        tipDocShow(chariot);
        updateLandian(chariot);
        updateLeftRightRow();
        getSumZhanli(chariot);
        restoreTabs();
    });
    addListener(RECEIVE_MAIL_SUCCESS, [this] { ishaveUnreadMail(); });
    addListener(BUY_GOODS_OVER, [this, chariots](engine::VariantMap result) {
        const std::string type = result["type"].asString();
        // Both branches put the balances carried by the event straight into the bar. A chariot
        // counts only when the result is "success"; other results change nothing here.
        if (type == "chariot" && result["result"].asString() == "success") {
            updateUserRoleInfo("yuanbao", result["yuanbao"].asInt(), true);
            // The chariot shown, not "chid": one bought in the shop is not necessarily it.
            const int shown = chariots->getSelectedChariot();
            tipDocShow(shown);
            getSumZhanli(shown);
            data::User* user = data::User::getInstance();
            // The mark asks to go on to stage selection after the purchase. It is cleared first,
            // so a later purchase does not leave the scene too, and the 0.7 second pause lets the
            // label be seen before the scene is replaced.
            if (user->getUserChuzhengBuyChariot() == 1) {
                user->setUserChuzhengBuyChariot(0);
                runAction(engine::Sequence::create(
                    engine::CallFunc::create([this] {
                        addChild(yuanbaoLabelUpEffects("购买成功", find("MainPurchase")),
                                 LABEL_DEPTH);
                    }),
                    engine::DelayTime::create(0.7f),
                    engine::CallFunc::create([] { openStageSelection(); })));
            }
        } else if (type == "gold") {
            updateUserRoleInfo("yuanbao", result["yuanbao"].asInt(), true);
            updateUserRoleInfo("gold", result["gold"].asInt(), true);
        }
    });
    addListener(SET_LINEUP_SUCCESS, [this](int) { onLineupSet(); });
    addListener(SET_GENERAL_UPGRADE_SUCCESS, [this, chariots](int) {
        data::General* generals = data::General::getInstance();
        const int selected = generals->getSelectedGeneral();
        engine::VariantMap lineup = data::Lineup::getInstance()->getLineupInfomation();
        const int mainId = lineup[MAINGENERALID].asInt();
        if (selected == mainId) {
            setText(find("Assistant1LevelText_Copy"), mainGeneralText(mainId));
        }
        updateLineup();
        bool inLineup = false;
        for (const char* key : SLOT_KEYS) {
            // Empty slots hold 0, so without the test for a selected general an id of 0 would
            // match one of them.
            inLineup = inLineup || (selected != 0 && lineup[key].asInt() == selected);
        }
        // Called even when the general is not in the line-up, because it also refreshes the stored
        // total; only the label depends on inLineup.
        const int d = getSumZhanli(chariots->getSelectedChariot());
        if (inLineup) {
            addChild(GeneralUpLabelUpEffects("+" + std::to_string(d) + "总战力值."), LABEL_DEPTH);
        }
    });
    addListener(SET_CHARIOT_UPGRADE, [this, chariots] {
        const int chariot = chariots->getSelectedChariot();
        tipDocShow(chariot);
        const int d = getSumZhanli(chariot);
        addChild(ChariotUDLabelUpEffects("+" + std::to_string(d) + "总战力值."), LABEL_DEPTH);
    });
    addListener(SET_CHARIOT_DEVELOP, [this, chariots] {
        const int chariot = chariots->getSelectedChariot();
        // The layout of a card depends on its quality, so after a development the cards are thrown
        // away and built again. Without the clearing, two cards would carry the same tag.
        carousel_->removeAllChildren();
        loadChariotImage(chariot, chariots->getQualityByChid(chariot));
        const int d = getSumZhanli(chariot);
        addChild(ChariotUDLabelUpEffects("+" + std::to_string(d) + "总战力值."), LABEL_DEPTH);
    });
    auto yuanbaoText = [this] {
        updateUserRoleInfo("yuanbao", data::User::getInstance()->getYuanbao(), true);
    };
    addListener(GET_LOTTERY_RESULTS, yuanbaoText);
    addListener(GET_SHICI_LOTTERY_RESULTS, yuanbaoText);
    addListener(NEWHAND_BACK_SHOP, guided(lotteryStep));
    addListener(NEWHAND_BACK_LITTERY, guided([this] { NewHandGuideLineup(); }));
    addListener(NEWHAND_BACK_SECOND_LOTTERY, guided([this] { NewHandGuideSkill(); }));
    // Turns the home guide back on before showing the battle step; the developer variant below
    // shows the step and leaves that switch alone.
    addListener(NEWHAND_SECOND_BATTLE, guided([this] {
                    homeGuideAllowed_ = true;
                    NewHandBattle();
                }));
    addListener(NEWHAND_SECOND_BATTLE_DEVELOPER, guided([this] { NewHandBattle(); }));
    addListener(NEWHAND_NOT_GUIDE_MAIN, guided([this] { homeGuideAllowed_ = false; }));
    addListener(NEWHAND_SECOND_LOTTERY, guided(lotteryStep));
    addListener(BUY_FOLD_SUCCESS, [this](engine::VariantMap bought) {
        currencyBar_.show("fold", bought["fold"].asInt());
        currencyBar_.show("yuanbao", bought["yuanbao"].asInt());
    });
    addListener(BUY_FOLD_FAILED, [this] {
        // Only the home scene's own stamina pop-up: a sub-screen answers for its own.
        if (getChildByName("buytili")) {
            addPopUp(YuanbaoPop::create(), 2);
        }
    });
    currencyBar_.follow(*this);
    addListener(LOAD_INTERFACE_OVER, [this] {
        // Only an opening under the cover is waiting for this event; without a cover, the mark and
        // the screen are left alone.
        if (cover_) {
            data::User::getInstance()->setUserFirstInqianghua(0);
            removeCover();
        }
    });
    // Source numbers: only the home scene's own (and the fixed ones of its pop-ups) open a shop.
    addListener(YUANBAO_GOUMAI_TIAOZHUAN, [this](int source) {
        if (source == 0) {
            addPopUp(YuanbaoPop::create(), 100);
        }
    });
    addListener(JINBI_GOUMAI_TIAOZHUAN, [this](int source) {
        if (source == 0) {
            addPopUp(CoinPop::create(0), 100);
        }
    });
    addListener(YUANBAO_BUZU, [this](int source) {
        // 0 is the home scene itself, and 40 is the number openers() passes to CoinPop. A new
        // pop-up with a source number of its own has to be added here to get an answer.
        if (source == 0 || source == 7 || source == 40 || source == 50) {
            addPopUp(YuanbaoPop::create(), 100);
        }
    });
    // Starts the whole offer cycle over from the main general.
    addListener(FLASHSALE_OVER, [this] { startFlashSale(); });
}

// A chariot that has not been bought is shown in quality 1.
int Main::selectedQuality(int chariot) const {
    data::Chariot* chariots = data::Chariot::getInstance();
    return chariots->getSelectedChariotBuyOrnot(chariot) == 1 ? chariots->getQualityByChid(chariot)
                                                              : 1;
}

// The tag of a card is its chariot's number. Null before the cards are loaded and for numbers
// outside 1 to 6.
Node* Main::card(int chariot) const {
    return carousel_ ? carousel_->getChildByTag(chariot) : nullptr;
}

// Adds one card for every chariot: the given one in the centre at full opacity, the others waiting
// transparent at the sides. It does not clear the carousel, so callers that reload must remove the
// old cards first.
void Main::loadChariotImage(int chariot, int quality) {
    carousel_ = seekChildByNameWithRetType<engine::ImageView>(root_, "MainCycle");
    const engine::Size size = carousel_->getContentSize();
    const Vec2 centre(size.width / 2 - CARD_OFFSET, size.height / 2);
    data::Chariot* chariots = data::Chariot::getInstance();
    // The key is tested first because at() throws when it is missing. With no photo, the cards
    // keep the picture their layout comes with.
    const std::string photo =
        data::Lineup::getInstance()->getLineupMapData()["u0"].asVariantMap().count("photoname")
            ? data::Lineup::getInstance()
                  ->getLineupMapData()["u0"]
                  .asVariantMap()
                  .at("photoname")
                  .asString()
            : std::string();
    auto build = [&](int id, int q) {
        const std::string file = chariots->getChariotByCidAndQuality(id, q)["photo"].asString();
        Node* node = engine::LayoutLoader::createNode(file);
        engine::Timeline* timeline = engine::LayoutLoader::createTimeline(file);
        node->runAction(timeline);
        // Holds the card's timeline on its first frame, so the carousel shows a still picture.
        timeline->gotoFrameAndPause(0);
        node->setTag(id);
        if (!photo.empty()) {
            showPicture(seekChildByName(node, CARRIED_GENERAL), photo);
        }
        carousel_->addChild(node, 1);
        return node;
    };
    Node* shown = build(chariot, quality);
    shown->setPosition(centre);
    shown->setOpacity(255);
    shown->setScale(0.9f);

    const int mainId = data::Lineup::getInstance()->getLineupInfomation()[MAINGENERALID].asInt();
    showPicture(find("mainsoldier"), data::Soldier::getInstance()->getSoldierIcon(
                                         data::General::getInstance()->getSoldierById(mainId)));

    for (int id = 1; id <= CHARIOTS; ++id) {
        if (id == chariot) {
            continue;
        }
        Node* other = build(id, selectedQuality(id));
        // Lower numbers wait on the left and higher ones on the right: with chariot 3 shown, 1 and
        // 2 are left and 4 to 6 right. A turn can then slide the neighbour in from the correct
        // side.
        const float x = id < chariot ? shown->getPositionX() - PAGE - CARD_OFFSET
                                     : shown->getPositionX() + PAGE - CARD_OFFSET;
        other->setPosition(x, size.height / 2);
        other->setOpacity(0);
    }
}

// Safe to repeat, unlike loadChariotImage alone, because it empties the carousel first.
void Main::refreshChariot(int chariot) {
    carousel_->removeAllChildren();
    loadChariotImage(chariot, selectedQuality(chariot));
}

// Hides the arrow that would lead past the first or last chariot. Only the picture goes; its touch
// area stays active, which is why turnButtonCallback checks the ends itself.
void Main::updateLeftRightRow() {
    const int chariot = data::Chariot::getInstance()->getSelectedChariot();
    find("turnleftbutton")->setVisible(chariot != 1);
    find("turnrightbutton")->setVisible(chariot != CHARIOTS);
}

void Main::updateLandian(int chariot) {
    for (int i = 1; i <= CHARIOTS; ++i) {
        if (Node* dot = find("landian" + std::to_string(i))) {
            dot->setVisible(i == chariot);
        }
    }
}

// One handler for both arrows, told apart by the sender. During the guide it also moves the
// turning lesson on: right first, then left, then the battle button.
void Main::turnButtonCallback(engine::Ref* sender, TouchType type) {
    const bool right = sender == find("turnrightjia");
    pressLook(find(right ? "turnrightbutton" : "turnleftbutton"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    const int chariot = data::Chariot::getInstance()->getSelectedChariot();
    if (right) {
        // The first guided tap on the right arrow passes this block and turns the carousel. Later
        // ones return below while the first mark is set, so the player is left with the left
        // arrow.
        if (rightTurnGuide_) {
            rightTurnGuide_ = false;
            leftTurnGuide_ = true;
            custom::send(NEWHAND_LEFT);
        } else if (firstMainMark_ && guideActive_) {
            return;
        }
        // A resting card has opacity 255. A lower value means that a turn or a drag is still
        // running, and a tap then would start a second movement from a half-way position.
        if (chariot == CHARIOTS || !card(chariot) || card(chariot)->getOpacity() != 255) {
            return;
        }
        turnTo(chariot, chariot + 1, true);
    } else {
        if (leftTurnGuide_) {
            leftTurnGuide_ = false;
            // Sent before turnTo changes the selection, because the NEWHAND_RIGHT listener
            // compares the selected chariot with 2, the one reached by the guided right turn.
            custom::send(NEWHAND_RIGHT);
        }
        if (chariot == 1 || !card(chariot) || card(chariot)->getOpacity() != 255) {
            return;
        }
        turnTo(chariot, chariot - 1, false);
    }
}

// The cards slide for half a second, but the selection, texts, dots and saved line-up switch at
// once. Both cards must exist. The change in the total is not worked out here; onLineupSet does
// that when SET_LINEUP_SUCCESS arrives.
void Main::turnTo(int from, int to, bool right) {
    const engine::Size size = carousel_->getContentSize();
    const Vec2 centre(size.width / 2 - CARD_OFFSET, size.height / 2);
    // Turning right sends the old card one page to the left of the centre, turning left one page
    // to the right.
    const Vec2 away(size.width / 2 + (right ? -PAGE : PAGE) - CARD_OFFSET, size.height / 2);
    // Arrow taps are off while the cards move and come back with the end of the sequence.
    auto block = [this](bool touchable) {
        return engine::CallFunc::create([this, touchable] {
            setTouchable(find("turnleftjia"), touchable);
            setTouchable(find("turnrightjia"), touchable);
        });
    };
    card(from)->runAction(engine::Sequence::create(
        block(false),
        engine::Spawn::create(engine::MoveTo::create(0.5f, away), engine::FadeOut::create(0.5f)),
        block(true)));
    card(to)->runAction(engine::Sequence::create(
        block(false),
        engine::Spawn::create(engine::MoveTo::create(0.5f, centre), engine::FadeIn::create(0.5f)),
        block(true)));
    data::Chariot::getInstance()->setSelectedChariot(to);
    tipDocShow(to);
    updateLeftRightRow();
    updateLandian(to);
    data::Lineup::getInstance()->setLineup(LINEUP_CHARIOT_ID, to);
}

// Decides whether this touch is followed as a carousel drag: only one that starts on the main
// general's picture, with nothing open on top. After false, no moved or ended call follows for
// that touch.
bool Main::touchListenerBegan(engine::Touch* touch, engine::Event*) {
    // A screen or pop-up on top owns the touches; the carousel must not turn unseen under it.
    if (hostsScreen()) {
        return false;
    }
    auto* picture = seekChildByNameWithRetType<Widget>(root_, "maingeneral");
    if (!picture) {
        return false;
    }
    if (picture->isTouchEnabled()) {
        picture->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { goToLineupCallback2(sender, type); });
    }
    return inWorldBox(picture, touch->getLocation());
}

// Lets the shown card follow the finger and blends the neighbour in. Nothing is selected or saved
// until the release.
void Main::touchListenerMoved(engine::Touch* touch, engine::Event*) {
    const Vec2 at = touch->getLocation();
    // A step of 5 units or more between two events turns the picture's tap off, so a swipe does
    // not also open the line-up; a slower step turns it on again.
    setTouchable(find("maingeneral"), std::fabs(at.x - touch->getPreviousLocation().x) < 5);
    const float d = at.x - touch->getStartLocation().x;
    // Past this distance the cards stop following and keep their last place until the release.
    if (std::fabs(d) > 420) {
        return;
    }
    const int chariot = data::Chariot::getInstance()->getSelectedChariot();
    const engine::Size size = carousel_->getContentSize();
    Node* shown = card(chariot);
    if (!shown) {
        return;
    }
    // The test against the last chariot guarantees that the neighbour card exists; at either end
    // an outward drag moves nothing.
    if (d < 0 && chariot < CHARIOTS) {
        // The part of the page still to go, used as the opacity of the shown card. For d = -110, r
        // is 440 / 550 = 0.8, so the shown card gets 204 and the next one 51.
        const float r = (PAGE + d) / PAGE;
        shown->setPosition(size.width / 2 + d - CARD_OFFSET, size.height / 2);
        Node* next = card(chariot + 1);
        next->setPosition(shown->getPositionX() + PAGE - CARD_OFFSET, size.height / 2);
        next->setOpacity(static_cast<uint8_t>(255 - 255 * r));
        shown->setOpacity(static_cast<uint8_t>(255 * r));
    } else if (d > 0 && chariot > 1) {
        const float r = (PAGE - d) / PAGE;
        shown->setPosition(size.width / 2 + d - CARD_OFFSET, size.height / 2);
        Node* previous = card(chariot - 1);
        previous->setPosition(shown->getPositionX() - PAGE - CARD_OFFSET, size.height / 2);
        previous->setOpacity(static_cast<uint8_t>((1 - r) * 255));
        shown->setOpacity(static_cast<uint8_t>(255 - (1 - r) * 255));
    }
}

// Settles the cards, then saves the selection and shows the change in the total, which is no label
// when the total stays the same. An outward drag at either end returns before any of this.
void Main::touchListenerEnded(engine::Touch* touch, engine::Event*) {
    const float d = touch->getLocation().x - touch->getStartLocation().x;
    data::Chariot* chariots = data::Chariot::getInstance();
    int chariot = chariots->getSelectedChariot();
    if ((d > 0 && chariot == 1) || (d < 0 && chariot == CHARIOTS)) {
        return;
    }
    // A touch without sideways movement has no direction, and settleDrag would look for a seventh
    // card when the last chariot is shown.
    if (d != 0) {
        settleDrag(chariot, d);
    }
    // Read again because settleDrag may have moved the selection to the neighbour.
    chariot = chariots->getSelectedChariot();
    data::Lineup::getInstance()->setLineup2(LINEUP_CHARIOT_ID, chariot);
    showCapacityChange(getSumZhanli(chariot));
}

// Finishes a drag: beyond 250 units the neighbour takes over, otherwise both cards return. d must
// not be 0, and the neighbour on that side must exist. On chariot 3, d = 300 brings in chariot 2,
// while d = -200 keeps 3 and sends card 4 back to the right.
void Main::settleDrag(int chariot, float d) {
    const engine::Size size = carousel_->getContentSize();
    const Vec2 centre(size.width / 2 - CARD_OFFSET, size.height / 2);
    const Vec2 left(size.width / 2 - PAGE - CARD_OFFSET, size.height / 2);
    const Vec2 right(size.width / 2 + PAGE - CARD_OFFSET, size.height / 2);
    auto move = [](Node* node, const Vec2& to, uint8_t opacity) {
        node->runAction(
            engine::Spawn::create(engine::EaseSineOut::create(engine::MoveTo::create(0.3f, to)),
                                  engine::FadeTo::create(0.2f, opacity)));
    };
    // Dragging to the right uncovers the lower number, dragging to the left the higher one.
    const int neighbour = d > 0 ? chariot - 1 : chariot + 1;
    // A release at exactly ±250 snaps back: the cards never stay half-way.
    const bool turns = std::fabs(d) > 250;
    if (turns) {
        move(card(chariot), d > 0 ? right : left, 0);
        move(card(neighbour), centre, 255);
        data::Chariot::getInstance()->setSelectedChariot(neighbour);
        tipDocShow(neighbour);
        updateLeftRightRow();
        updateLandian(neighbour);
    } else {
        move(card(chariot), centre, 255);
        move(card(neighbour), d > 0 ? left : right, 0);
        updateLeftRightRow();
        updateLandian(chariot);
    }
}

// A rise and a fall have different effects, and no change shows nothing. The minus sign of a fall
// comes from the number itself.
void Main::showCapacityChange(int d) {
    if (d > 0) {
        addChild(SetLineUpLabelUpEffects("+" + std::to_string(d) + "总战力值."), LABEL_DEPTH);
    } else if (d < 0) {
        addChild(SetLineDownLabelUpEffects(std::to_string(d) + "总战力值."), LABEL_DEPTH);
    }
}

// Fills the texts, the soldier picture and the purchase button for one chariot. It has to run
// whenever the selection changes, because the purchase handler and gotoBattle depend on what it
// leaves behind.
void Main::tipDocShow(int chariot) {
    data::Chariot* chariots = data::Chariot::getInstance();
    if (auto* battle = seekChildByNameWithRetType<Widget>(root_, "chuzhengjia")) {
        battle->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { gotoBattle(sender, type); });
    }
    engine::VariantMap row = chariots->getChariotByCid(chariot);
    auto* purchase = seekChildByNameWithRetType<engine::Button>(root_, "MainPurchase");
    if (chariots->getSelectedChariotBuyOrnot(chariot) == 1) {
        purchase->setVisible(false);
    } else {
        setText(find("chariotprice"), row["price"].asString());
        purchase->setVisible(true);
        purchase->setTouchEnabled(true);
        purchase->setPressedActionEnabled(true);
        // The number is captured, so the handler must be replaced for each chariot shown;
        // otherwise the button would go on buying an earlier one.
        purchase->addTouchEventListener([this, chariot](engine::Ref* sender, TouchType type) {
            buyChariod(sender, type, chariot);
        });
    }
    // A chariot that is not owned has no level of its own and is shown as level 1.
    const int level = chariots->isHaveChariotByCid(chariot) ? chariots->getLevelByChid(chariot) : 1;
    setText(find("ChariotText"), row["name"].asString() + " Lv." + std::to_string(level));
    Node* soldier = find("chariotsoldier");
    soldier->setScale(1.4f);
    showPicture(soldier, data::Soldier::getInstance()
                             ->getBigSoldierByID(row["soldierid"].asInt())["icon"]
                             .asString());
}

void Main::gotoBattle(engine::Ref*, TouchType type) {
    pressLook(find("GoToBattle"), type, 1.2f);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(EFFECT_WINDOWS);
    // The visible purchase button serves as the test for a chariot not yet bought. This holds as
    // long as tipDocShow has run for the selected chariot.
    if (find("MainPurchase")->isVisible()) {
        addPopUp(BuyChariot::create(data::Chariot::getInstance()->getSelectedChariot()), 2);
    } else {
        openStageSelection();
    }
}

void Main::buyChariod(engine::Ref*, TouchType type, int chariot) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(EFFECT_BUTTON);
    const int price = data::Chariot::getInstance()->getChariotByCid(chariot)["price"].asInt();
    // A balance equal to the price is enough. With less, the pop-up for buying yuanbao opens and
    // no purchase is tried.
    if (data::User::getInstance()->getYuanbao() < price) {
        addPopUp(BuyYuanbao::create(0), 1);
        return;
    }
    // The purchase itself marks the chariot bought, in the unit that pays for it.
    data::Game::getInstance()->buyGoods(ITEM_CHARIOT, chariot);
    // Bought or not is read back after the call, so the success label appears only when the
    // purchase went through. The price button and the total are refreshed by the BUY_GOODS_OVER
    // listener.
    if (data::Chariot::getInstance()->getSelectedChariotBuyOrnot(chariot) == 1) {
        addChild(yuanbaoLabelUpEffects("购买成功", find("MainPurchase")), LABEL_DEPTH);
    }
}

// id is the owned general's id. The name comes from the general table, which is keyed by the gid
// behind that id, while the level belongs to the id itself.
std::string Main::mainGeneralText(int id) const {
    data::General* generals = data::General::getInstance();
    const std::string name = generals->getGeneralByGID(generals->getGidbyID(id))["name"].asString();
    return "主将 " + name + " Lv." + std::to_string(generals->getGeneralLevel(id));
}

// Redraws the main general, the general on every card and the four assistant slots from the stored
// line-up. With no main general, his texts and pictures stay as they are.
void Main::updateLineup() {
    data::General* generals = data::General::getInstance();
    data::Soldier* soldiers = data::Soldier::getInstance();
    engine::VariantMap lineup = data::Lineup::getInstance()->getLineupInfomation();
    const int mainId = lineup[MAINGENERALID].asInt();
    if (mainId != 0) {
        setText(find("Assistant1LevelText_Copy"), mainGeneralText(mainId));
        showPicture(find("mainsoldier"),
                    soldiers->getSoldierIcon(generals->getSoldierById(mainId)));
        const std::string photo =
            generals->getGeneralByGID(generals->getGidbyID(mainId))["photoname"].asString();
        // All six cards are updated and not just the visible one, since a neighbour can slide in
        // at any time with its own copy of the picture.
        for (int chariot = 1; chariot <= CHARIOTS; ++chariot) {
            if (Node* shown = card(chariot)) {
                showPicture(seekChildByName(shown, CARRIED_GENERAL), photo);
            }
        }
    }
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        const int id = lineup[SLOT_KEYS[k]].asInt();
        Node* text = find("Assistant" + n + "LevelText");
        Node* box = find("Assistant" + n + "LevelBox");
        Node* frame = find("assist" + n + "kuang");
        Node* soldier = find("assist" + n + "bing");
        auto* portrait = seekChildByNameWithRetType<engine::ImageView>(root_, "fujiang" + n);
        const bool filled = id != 0;
        for (Node* node : {text, box, frame, soldier}) {
            if (node) {
                node->setVisible(filled);
            }
        }
        if (!portrait) {
            continue;
        }
        // Lets the picture take the size of each texture loaded, so the placeholder and the
        // portraits are not stretched to a common size.
        portrait->ignoreContentAdaptWithSize(true);
        if (!filled) {
            // An empty slot shows this placeholder, while its text, box, frame and soldier are
            // hidden.
            portrait->loadTexture("touying.png");
            continue;
        }
        engine::VariantMap general = generals->getGeneralByGID(generals->getGidbyID(id));
        setText(text, "副将" + n + " " + general["name"].asString() + " Lv." +
                          std::to_string(generals->getGeneralLevel(id)));
        portrait->loadTexture(general["photoname"].asString());
        showPicture(soldier, soldiers->getSoldierIcon(generals->getSoldierById(id)));
    }
}

// Connects the main general and the assistant slots for the state they are in now. A slot is open
// (a tap on its box opens the line-up), ready (a tap on its lock opens the slot) or still barred
// (a tap shows the hint). It runs again on GOTO_MAIN, since progress and states may have moved on.
void Main::clickGeneralToLineup() {
    auto toLineup = [this](engine::Ref* sender, TouchType type) {
        goToLineupCallback2(sender, type);
    };
    if (auto* picture = seekChildByNameWithRetType<Widget>(root_, "maingeneral")) {
        picture->setTouchEnabled(true);
        picture->addTouchEventListener(toLineup);
    }
    const int progress = data::Level::getInstance()->getNormalLevel();
    engine::VariantMap lineup = data::Lineup::getInstance()->getLineupInfomation();
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        auto* lock = seekChildByNameWithRetType<Widget>(root_, "suolian" + n);
        auto* box = seekChildByNameWithRetType<Widget>(root_, "assistant" + n + "Box");
        if (!lock || !box) {
            continue;
        }
        if (lineup["ug" + n + "_status"].asInt() == 1) {
            lock->setVisible(false);
            box->setTouchEnabled(true);
            box->addTouchEventListener(toLineup);
            continue;
        }
        lock->setTouchEnabled(true);
        // Reaching the required level exactly is enough: with a requirement of 10, progress 9
        // gives the hint and 10 gives the unlocking.
        if (progress < lineup["level_id" + n].asInt()) {
            lock->addTouchEventListener([this](engine::Ref* sender, TouchType type) {
                fallingLevelCallback(sender, type);
            });
        } else {
            lock->addTouchEventListener(
                [this](engine::Ref* sender, TouchType type) { candeblockCallback(sender, type); });
        }
    }
}

namespace {

// 1 to 4 for the locks "suolian1" … "suolian4" of `root`, 0 for any other node.
int lockNumber(Node* root, engine::Ref* sender) {
    for (int k = 1; k <= 4; ++k) {
        if (sender == seekChildByName(root, "suolian" + std::to_string(k))) {
            return k;
        }
    }
    return 0;
}

}  // namespace

// Opens a slot whose level has been reached. The new state is stored at once and the box becomes
// usable without waiting for the falling lock.
void Main::candeblockCallback(engine::Ref* sender, TouchType type) {
    const int k = type == TouchType::ENDED ? lockNumber(root_, sender) : 0;
    if (k == 0) {
        return;
    }
    const std::string n = std::to_string(k);
    Node* lock = find("suolian" + n);
    // Comes before anything else, so that a second tap during the animation cannot unlock the slot
    // again.
    setTouchable(lock, false);
    shockScreen(lock);
    data::Lineup::getInstance()->setUgStatus("ug" + n + "_status", 1);
    if (auto* box = seekChildByNameWithRetType<Widget>(root_, "assistant" + n + "Box")) {
        box->setTouchEnabled(true);
        box->addTouchEventListener(
            [this](engine::Ref* s, TouchType t) { goToLineupCallback2(s, t); });
    }
}

// Shows the unlocking condition stored for this lock as a label above it, which fades and removes
// itself after 2.5 seconds.
void Main::fallingLevelCallback(engine::Ref* sender, TouchType type) {
    const int k = type == TouchType::ENDED ? lockNumber(root_, sender) : 0;
    if (k == 0) {
        return;
    }
    Node* lock = find("suolian" + std::to_string(k));
    const std::string hint =
        data::Lineup::getInstance()
            ->getLineupInfomation()["suolian" + std::to_string(k) + "_unlocklevel"]
            .asString();
    engine::Label* label = engine::Label::createWithSystemFont(hint, "Aril", 30);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    label->setTextColor(engine::Color4B(255, 237, 139, 255));
    // A node's position is given in its parent's space, so the parent has to do the conversion;
    // the label itself is a child of the scene.
    label->setPosition(lock->getParent()->convertToWorldSpace(lock->getPosition()) + Vec2(0, 110));
    label->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f),
                                              engine::FadeOut::create(1.0f),
                                              engine::RemoveSelf::create()));
    addChild(label, COVER_DEPTH);
}

// Shakes the lock three times and drops it below the screen: 3 × 0.16 + 0.7 = 1.18 seconds. The
// flag is shared by the four locks, and a call during that time starts no animation.
void Main::shockScreen(Node* lock) {
    if (shaking_) {
        return;
    }
    shaking_ = true;
    const Vec2 at = lock->getPosition();
    // Each shake ends exactly at the starting point, so the repetitions add no offset.
    auto shake = engine::Sequence::create(engine::MoveTo::create(0.08f, at + Vec2(-26.4f, 0)),
                                          engine::MoveTo::create(0.08f, at));
    lock->runAction(engine::Sequence::create(
        engine::Repeat::create(shake, 3), engine::MoveTo::create(0.7f, Vec2(at.x, -1000)),
        engine::CallFunc::create([this] { shaking_ = false; })));
}

// Works out the fighting capacity for a chariot with the current line-up, shows it with its title,
// stores it and returns the difference from the value stored before. A second call with nothing
// changed returns 0, so keep the first result if a label needs it.
int Main::getSumZhanli(int chariot) {
    data::Skillenhance* skills = data::Skillenhance::getInstance();
    data::General* generals = data::General::getInstance();
    data::Chariot* chariots = data::Chariot::getInstance();
    // The three combination skills that raise attack, defence and hit points, by table order.
    const std::vector<int> seids = skills->getSkillenhanceSeids();
    auto coefficient = [&](size_t position) {
        // A skill table too short for this position gives no bonus instead of an access past the
        // end.
        if (position >= seids.size()) {
            return 0.0f;
        }
        return skills->getSkillenhanceCoe(seids[position],
                                          skills->getLevelBySkillSeid(seids[position]));
    };
    const float kA = coefficient(19);
    const float kD = coefficient(14);
    const float kB = coefficient(20);

    engine::VariantMap lineup = data::Lineup::getInstance()->getLineupInfomation();
    int attack = 0;
    int defense = 0;
    int blood = 0;
    for (const char* key : SLOT_KEYS) {
        const int id = lineup[key].asInt();
        if (id == 0) {
            continue;
        }
        const int gid = generals->getGidbyID(id);
        const int level = generals->getGeneralLevel(id);
        // The last argument selects the attribute: 0 hit points, 1 attack, 2 defence.
        blood += data::NumericalHelp::generalAttributeCaculate(gid, level, 0);
        attack += data::NumericalHelp::generalAttributeCaculate(gid, level, 1);
        defense += data::NumericalHelp::generalAttributeCaculate(gid, level, 2);
    }
    const int bought = chariots->getSelectedChariotBuyOrnot(chariot);
    int value = 0;
    // A chariot not yet bought counts the generals alone; a bought one adds attack and defence but
    // no hit points. For any other answer the value stays 0 and the shown number is left alone.
    if (bought == 0 || bought == 1) {
        if (bought == 1) {
            const int level = chariots->getLevelByChid(chariot);
            const int quality = chariots->getQualityByChid(chariot);
            attack += data::NumericalHelp::chariotAttributeCaculate(chariot, level, quality, 1);
            defense += data::NumericalHelp::chariotAttributeCaculate(chariot, level, quality, 2);
        }
        const double a = static_cast<float>(attack) * (kA + 1);
        const double d = static_cast<float>(defense) * (kD + 1);
        const double b = static_cast<float>(blood) * (kB + 1);
        // Weighted sum, with the fraction cut off. Attack 1000, defence 500 and hit points 2000
        // without bonuses give 100 + 450 + 400 = 950.
        value = static_cast<int>(a * 0.1 + d * 0.9 + b * 0.2);
        setText(find("FightingCapacity"), std::to_string(value));
        if (bought == 1) {
            // Only a total with a bought chariot counts towards this mission, so looking at an
            // unbought one does not change its progress.
            data::Mission::getInstance()->setProgressByPiD(21, value);
        }
    }
    data::User* user = data::User::getInstance();
    // Has to be read before the new value is stored, or the returned change would be 0 each time.
    const int old = user->getUserZhanli();
    user->setUserZhanli(value);
    setText(find("Description"), generals->getGeneralTitle(value));
    return value - old;
}

// Opens or closes the activity panel. On opening, the highlights are cleared and the three offers
// get their handlers again.
void Main::huodongButtonCallback(engine::Ref*, TouchType type) {
    pressLook(find("huodongbutton"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(EFFECT_WINDOWS);
    Node* panel = find("Node_1");
    if (panel->isVisible()) {
        panel->setVisible(false);
        return;
    }
    panel->setVisible(true);
    setisnotvisible();
    // n links an offer to its highlight "Image_n" and its caption "Text_n", which
    // setisVisibleOrnot switches.
    const struct {
        const char* area;
        int n;
        std::function<Node*()> make;
    } offers[] = {{"Image_11", 16, [] { return ChargeBenefit::create(); }},
                  {"Image_13", 17, [] { return NoviceBag::create(); }},
                  {"Image_14", 18, [] { return FirstCharge::create(); }}};
    for (const auto& offer : offers) {
        if (auto* image = seekChildByNameWithRetType<Widget>(root_, offer.area)) {
            image->setTouchEnabled(true);
            image->addTouchEventListener(
                [this, n = offer.n, make = offer.make](engine::Ref*, TouchType t) {
                    if (t == TouchType::ENDED) {
                        setisVisibleOrnot(n);
                        addPopUp(make(), 100);
                    }
                });
        }
    }
}

void Main::setisnotvisible() {
    for (int n = 16; n <= 18; ++n) {
        find("Image_" + std::to_string(n))->setVisible(false);
    }
}

// Highlights one offer of 16 to 18 and resets the other two, so at most one is marked.
void Main::setisVisibleOrnot(int n) {
    for (int i = 16; i <= 18; ++i) {
        const std::string id = std::to_string(i);
        find("Image_" + id)->setVisible(i == n);
        if (auto* text = seekChildByNameWithRetType<engine::Text>(root_, "Text_" + id)) {
            text->setTextColor(i == n ? engine::Color4B(209, 8, 46, 255)
                                      : engine::Color4B(247, 218, 98, 255));
        }
    }
}

// Shows the reward dot when a new day has begun and the calendar has a reward for it, and first
// marks that day as not yet collected. The LINGQU_OVER listener hides the dot again.
void Main::initLoginReward() {
    data::LoginReward* rewards = data::LoginReward::getInstance();
    const std::string today = date("", true);
    const std::string last = rewards->getgetDateTime();
    const int day = rewards->isequalLogintime(rewards->getparaDate());
    // The dates are compared as text, so both must have the same fixed-width form with the year
    // first. A day of 0 means there is no matching reward day.
    const bool fresh = today > last && day != 0;
    if (fresh) {
        rewards->setisRevOrnot(day, 0);
    }
    find("new2")->setVisible(fresh);
}

// Shows the mission dot as soon as one mission has reached its total. The refresh calls come
// first, so the progress read below is up to date.
void Main::initMission() {
    data::Mission* missions = data::Mission::getInstance();
    missions->refreshData8910();
    missions->refreshData7();
    engine::VariantVector list = missions->getMissionList();
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
        engine::VariantMap mission = entry->asVariantMap();
        const int progress = missions->getPanelByMiD(mission["mid"].asInt())["progress"].asInt();
        if (progress >= mission["total"].asInt()) {
            find("new")->setVisible(true);
            return;
        }
        // Reached only by missions that are still unfinished; the search ends at the first
        // finished one, counted from the end of the list.
        umeng::MobClickCpp::event("daily_task");
    }
    find("new")->setVisible(false);
}

// One unread mail is enough for the dot. It is hidden first, so the dot also goes away once
// everything has been read.
void Main::ishaveUnreadMail() {
    data::Mail* mail = data::Mail::getInstance();
    Node* dot = find("NoticeDot");
    dot->setVisible(false);
    for (const engine::Variant& row : mail->getLocalMailContents()) {
        // at() throws on a missing key, so every stored mail must have an "id".
        if (mail->getMailIsread(row.asVariantMap().at("id").asInt()) == 0) {
            dot->setVisible(true);
            return;
        }
    }
}

// Starts or restarts the offer cycle. The old timer is stopped before the counters are reset, so a
// restart from FLASHSALE_OVER does not leave two of them counting.
void Main::startFlashSale() {
    unschedule("flashsale");
    if (Node* icon = seekChildByName(flashSale_, "icon")) {
        icon->setVisible(false);
    }
    elapsed_ = 0;
    rotation_ = 0;
    flashState_ = 1;
    schedule([this](float dt) { changgetheGeneral(dt); }, 1.0f, "flashsale");
}

// Called about once a second. With steps of 1, the first offer comes when elapsed_ is 2 and the
// next when it is 32 (above 1 × 30 + 1), so each offer stands for 30 ticks.
void Main::changgetheGeneral(float dt) {
    elapsed_ = static_cast<int>(elapsed_ + dt);
    if (elapsed_ > 1 && rotation_ == 0) {
        goumaiwujiang();
        countdown_ = 30;
        rotation_ = 1;
    } else if (elapsed_ > rotation_ * 30 + 1) {
        ++rotation_;
        countdown_ = 30;
        goumaiwujiang();
    }
    // Comes after the choice of offer, so a new offer starts its countdown at 00:30 in the same
    // tick.
    timechange();
}

// Writes the remaining time and then counts down: 30 gives "00:30" and 5 gives "00:05". The fixed
// leading zero suits minutes below ten. Below zero the text is left as it is.
void Main::timechange() {
    if (countdown_ < 0) {
        return;
    }
    const int seconds = countdown_ % 60;
    setText(seekChildByName(flashSale_, "time"), "0" + std::to_string(countdown_ / 60) + ":" +
                                                     (seconds < 10 ? "0" : "") +
                                                     std::to_string(seconds));
    --countdown_;
}

// Chooses a line-up general by flashState_, asks for a general related to that one and offers it
// in the corner. The state moves on even when there is nothing to offer, so an offer that cannot
// be made does not stop the cycle.
void Main::goumaiwujiang() {
    engine::VariantMap lineup = data::Lineup::getInstance()->getLineupInfomation();
    int ids[5];
    for (int i = 0; i < 5; ++i) {
        ids[i] = lineup[SLOT_KEYS[i]].asInt();
    }
    const int m = ids[0];
    const int a1 = ids[1];
    const int a2 = ids[2];
    const int a3 = ids[3];
    const int a4 = ids[4];
    // What applies when the current state finds no fitting slot: the main general is used and the
    // cycle goes back to state 1.
    int shown = m;
    int next = 1;
    switch (flashState_) {
        case 1:
            next = 2;
            break;
        case 2:
            if (a1 != 0) {
                next = 3;
                shown = a1;
            }
            break;
        case 3:
            if (a1 == 0 && a2 != 0) {
                next = 4;
                shown = a2;
            }
            break;
        case 4:
            if (a1 == 0 && a2 == 0 && a3 != 0) {
                next = 5;
                shown = a3;
            }
            break;
        case 5:
            if (a1 == 0 && a2 == 0 && a3 == 0 && a4 != 0) {
                next = 6;
                shown = a4;
            }
            break;
        default:
            break;
    }
    flashState_ = next;
    auto* icon = seekChildByNameWithRetType<engine::ImageView>(flashSale_, "icon");
    const engine::Variant related = data::General::getInstance()->getCurrentGeneral(shown);
    if (!icon) {
        return;
    }
    if (related.isNull()) {
        // No related general to offer: the corner shows nothing to buy.
        icon->setVisible(false);
        icon->addTouchEventListener(nullptr);
        return;
    }
    engine::VariantMap general = related.asVariantMap();
    const int gid = general["gid"].asInt();
    icon->setVisible(true);
    icon->setTouchEnabled(true);
    icon->loadTexture(general["photoname"].asString());
    // The gid is captured, so the handler is replaced with each offer and a tap opens the general
    // on show.
    icon->addTouchEventListener([this, gid](engine::Ref*, TouchType type) {
        if (type == TouchType::ENDED) {
            addPopUp(GeneralPop::create(gid), 100);
        }
    });
}

// Ends the guide for good. The mark is stored as 0, and the guide layer goes together with every
// dialogue, finger and mask in it.
void Main::onSkip() {
    data::User::getInstance()->setNewHandbyMark(17, 0);
    if (guideLayer_) {
        guideLayer_->removeFromParent();
        guideLayer_ = nullptr;
    }
    // The dialogue was a child of the removed layer. Kept, this pointer would make replaceOverlay
    // touch a deleted node.
    overlay_ = nullptr;
    if (skipItem_) {
        skipItem_->setVisible(false);
    }
    guideActive_ = false;
}

// Puts one dialogue step into the guide layer, or just clears the current one when given null.
// Does nothing after the guide has been skipped.
void Main::replaceOverlay(NewHandDialogue* overlay, int depth, const std::string& name) {
    if (!guideLayer_) {
        return;
    }
    // The next dialogue step replaces the current one: overlays never stack.
    if (overlay_) {
        overlay_->removeFromParent();
        overlay_ = nullptr;
    }
    if (overlay) {
        overlay_ = overlay;
        guideLayer_->addChild(overlay, depth, name);
    }
}

// The turning lesson as a chain: the right arrow is shown first, NEWHAND_LEFT brings up the left
// arrow and NEWHAND_RIGHT the battle button. turnButtonCallback sends both events.
void Main::NewHandGuide() {
    if (!guideLayer_) {
        return;
    }
    replaceOverlay(NewHandDialogue::create(2, "jinenglengque.png", find("turnrightbutton"), nullptr,
                                           nullptr, 0),
                   3, "choseChariotNode");
    addListener(NEWHAND_LEFT, [this] {
        // The count goes up inside the condition, so only the first event shows the left arrow;
        // repeats are ignored.
        if (!guideLayer_ || ++turnGuideCount_ != 1) {
            return;
        }
        replaceOverlay(NewHandDialogue::create(2, "jinenglengque.png", find("turnleftbutton"),
                                               nullptr, nullptr, 0),
                       3, "choseChariotNode");
    });
    addListener(NEWHAND_RIGHT, [this] {
        if (!guideLayer_ || data::Chariot::getInstance()->getSelectedChariot() != 2) {
            return;
        }
        replaceOverlay(NewHandDialogue::create(3, "chuzhengzuixin.png", find("GoToBattle"), nullptr,
                                               nullptr, 0),
                       20, "secondNode");
    });
}

void Main::NewHandBattle() {
    replaceOverlay(
        NewHandDialogue::create(0, "chuzhengzuixin.png", find("GoToBattle"), nullptr, nullptr, 0),
        20, "secondNode");
}

// Darkens the scene except for a hole over the target, adds a pulsing finger and holds back every
// touch outside the target. A tap on the target ends the step and still reaches the button. Does
// nothing when the target, the stencil or the guide layer is null.
void Main::spotlight(Node* target, Node* stencil, const Vec2& finger, const std::string& fingerName,
                     const std::string& maskName) {
    if (!guideLayer_ || !target || !stencil) {
        return;
    }
    engine::Sprite* pointer = engine::Sprite::create("finger.png");
    pointer->setScale(1.2f);
    pointer->setPosition(finger);
    pointer->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.7f, 1.2f), engine::ScaleTo::create(0.5f, 0.9f))));
    guideLayer_->addChild(pointer, 201, fingerName);

    engine::ClippingNode* mask = engine::ClippingNode::create();
    mask->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150)));
    mask->setStencil(stencil);
    // Inverted clipping draws the dark layer everywhere except where the stencil lies, which
    // leaves the target bright.
    mask->setInverted(true);
    mask->setAlphaThreshold(0);
    guideLayer_->addChild(mask, 4, maskName);

    auto* filter = engine::EventListenerTouchOneByOne::create();
    filter->setSwallowTouches(true);
    filter->onTouchBegan = [this, target, pointer, mask, filter](engine::Touch* touch,
                                                                 engine::Event*) {
        // Touches elsewhere fall through to the return and are swallowed, so the player can go no
        // other way while the step is on.
        if (inWorldBox(target, touch->getLocation())) {
            // The same touch goes on to the real button below.
            filter->setSwallowTouches(false);
            engine::Director::getInstance()->getEventDispatcher()->removeEventListener(filter);
            pointer->removeFromParent();
            mask->setVisible(false);
        }
        return true;
    };
    // Tied to the guide layer, so removing that layer in onSkip also takes away the touch filter
    // and the scene can be used again.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        filter, guideLayer_);
}

void Main::NewHandGuideLottery() {
    Node* tab = find("button_2_jia");
    auto* placeholder = seekChildByNameWithRetType<Widget>(root_, "Button_1");
    if (!guideLayer_ || !tab || !placeholder) {
        return;
    }
    // A fresh copy each time, so the step can run twice in one scene.
    Widget* stencil = placeholder->clone();
    // The placeholder may be hidden in the layout, and a clone takes over that state; a hidden
    // stencil would cut no hole.
    stencil->setVisible(true);
    stencil->setPosition(worldPosition(tab));
    spotlight(tab, stencil, worldPosition(tab) + Vec2(50, 60), "fingershop", "clippnodeshop");
}

void Main::NewHandGuideSkill() {
    bottomSpotlight(find("button_3_on"));
}

void Main::NewHandGuideLineup() {
    bottomSpotlight(find("Button_2"));
}

// Spotlight for the bottom row with a fixed stencil picture. The stencil and the finger are placed
// in world coordinates because the target sits deeper in the layout than the guide layer.
void Main::bottomSpotlight(Node* target) {
    if (!target) {
        return;
    }
    engine::Sprite* stencil = engine::Sprite::create("dibuanniu11.png");
    stencil->setPosition(worldPosition(target));
    spotlight(target, stencil, worldPosition(target) + Vec2(60, 60), "fingerlineup",
              "clippnodelineup");
}

// The slots are redrawn first, then the change in the total is shown, and the guide comes last, so
// that its step lies over an up-to-date scene.
void Main::onLineupSet() {
    updateLineup();
    showCapacityChange(getSumZhanli(data::Chariot::getInstance()->getSelectedChariot()));
    lineupGuideCheck();
}

// Picks the guide step after a change of line-up from the stored marks: the line-up spotlight, the
// battle step or none.
void Main::lineupGuideCheck() {
    // Its step would lie over an open sub-screen and swallow every touch outside the battle button.
    if (!homeGuideAllowed_ || hostsScreen()) {
        return;
    }
    data::User* user = data::User::getInstance();
    const int m9 = user->getNewHandbyMark(9);
    const int m13 = user->getNewHandbyMark(13);
    const int m15 = user->getNewHandbyMark(15);
    const int m19 = user->getNewHandbyMark(19);
    // Mark 19 set with 9, 13 and 15 cleared leads to the line-up step. If the guide is not active,
    // the check falls through to mark 17 below.
    if (m15 == 0 && m19 != 0 && m9 == 0 && m13 == 0) {
        if (guideActive_) {
            NewHandGuideLineup();
            return;
        }
    } else if (m9 != 0 && m13 != 0) {
        return;
    }
    if (user->getNewHandbyMark(17) != 0) {
        NewHandBattle();
    }
}
