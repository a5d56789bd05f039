/*
 * Runs the line-up screen: a scrolling list of general cards and five slots, one main and four
 * assistants. Starting a drag adds a named picture to this layer, the screen touch listener moves
 * it, and on release its name tells which drop method runs. Drops write to data::Lineup; the
 * SET_LINEUP_SUCCESS event then re-reads slotIds_ and redraws the slots, while a delayed
 * refreshData() rebuilds the cards. Guide steps darken the screen and filter touches until the
 * asked drop is made. Set-up loads the entries before choosing a guide step, and the cards are
 * first built in onEnter().
 */
#include "home/Lineup.h"

#include <algorithm>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Lineup.h"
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
#include "engine/platform/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "home/BuyTili.h"
#include "home/BuyYuanbao.h"
#include "home/CoinPop.h"
#include "home/YuanbaoPop.h"

using engine::Node;
using engine::Vec2;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

// The line-up's own pop-up number for the gold shop and the yuanbao shortage prompt.
constexpr int SOURCE = 10;

// Depths order this layer's own children. The dragged copy (10) is drawn over the guide's dark
// mask (4), and the guide finger (201) over both the touch filter (200) and the pop-ups (2 or
// 100).
constexpr int ROOT_DEPTH = 1;
constexpr int POP_DEPTH = 2;
constexpr int TOP_POP_DEPTH = 100;
constexpr int PARTICLE_DEPTH = 4;
constexpr int COPY_DEPTH = 10;
constexpr int TEXT_DEPTH = 1000;
constexpr int MASK_DEPTH = 4;
constexpr int FILTER_DEPTH = 200;
constexpr int FINGER_DEPTH = 201;
// A negative fixed priority is served before the scene-graph listeners. The screen listener
// therefore sees a touch before the widgets and before the guide's filter can swallow it.
constexpr int SCREEN_TOUCH_PRIORITY = -2;
constexpr float PRESSED = 1.1f;

// Index 0 is the main slot and 1 to 4 the assistants. The same index runs through boxes_,
// portraits_, slotIds_ and COPY_NAMES, so these arrays must keep one order.
const char* const SLOT_KEYS[] = {MAINGENERALID, ASSISTANT1GENERALID, ASSISTANT2GENERALID,
                                 ASSISTANT3GENERALID, ASSISTANT4GENERALID};
// The name of a dragged copy records the slot it came from: touchListenerEnded() finds the copy by
// name and takes the slot from the index.
const char* const COPY_NAMES[] = {"mainGeneralCopy", "assistant1Copy", "assistant2Copy",
                                  "assistant3Copy", "assistant4Copy"};
const char* const ITEM_COPY = "itemCopy";
const char* const MAIN_EMPTY_TEXT = "移动失败，主将不能为空.";
const engine::Color3B TEXT_GOLD(255, 237, 139);

// A slot node name: main first, then assistants 1 to 4.
std::string slotName(int slot, const char* main, const char* assistantPrefix,
                     const char* assistantSuffix) {
    // Slot 2 with "assistant" and "box" gives "assistant2box"; slot 0 ignores the prefix and
    // suffix and gives the main name as it stands.
    return slot == 0 ? main : std::string(assistantPrefix) + std::to_string(slot) + assistantSuffix;
}

data::User* user() {
    return data::User::getInstance();
}

int mark(data::User::NewHandMark which) {
    return user()->getNewHandbyMark(which);
}

bool markIn(data::User::NewHandMark which, std::initializer_list<int> values) {
    const int value = mark(which);
    return std::find(values.begin(), values.end(), value) != values.end();
}

// A row's value; the null Variant for a column it lacks (a general whose type has no catalogue row
// reads as empty rather than stopping the build).
const engine::Variant& valueOf(const engine::VariantMap& map, const char* key) {
    // Static because a reference to it is returned; a plain local would be gone by the time the
    // caller reads it.
    static const engine::Variant none;
    const auto found = map.find(key);
    return found == map.end() ? none : found->second;
}

// Holds for 1.5 s, fades for 1 s and then removes the node it runs on, so a label given this
// action needs no other owner to take it away.
engine::Action* fadeAway() {
    return engine::Sequence::create(engine::DelayTime::create(1.5f), engine::FadeOut::create(1.0f),
                                    engine::RemoveSelf::create(true));
}

}  // namespace

Lineup* Lineup::create() {
    return engine::createWithInit<Lineup>();
}

Lineup::~Lineup() {
    // A fixed-priority listener belongs to no node, so it outlives the layer unless it is removed
    // here. Its callbacks capture this, and the release pairs with the retain in init().
    if (touchListener_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_->release();
    }
    if (template_) {
        template_->release();
    }
}

// Finds the layout's nodes, then wires lists, buttons and events, then loads the data. The returns
// of false come before the screen listener is registered, so a failed set-up leaves no such
// listener behind.
bool Lineup::init() {
    if (!LayerBase::init()) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    root_ = engine::LayoutLoader::createNode("zhenrong2.csb");
    list_ = seekChildByNameWithRetType<engine::ListView>(root_, "ListView");
    for (int slot = 0; slot < SLOTS; ++slot) {
        boxes_[slot] = seekChildByNameWithRetType<Widget>(
            root_, slotName(slot, "mainGeneralBox", "assistant", "box"));
        portraits_[slot] = seekChildByNameWithRetType<engine::Sprite>(
            root_, slotName(slot, "maingener", "assistant", ""));
        names_[slot] = seekChildByNameWithRetType<engine::Text>(
            root_, slotName(slot, "maingeneralname", "assistant", "name"));
        levels_[slot] = seekChildByNameWithRetType<engine::Text>(
            root_, slotName(slot, "maingenerallv", "assistant", "lv"));
        soldierFrames_[slot] =
            seekChildByName(root_, slotName(slot, "mainbingkuang", "assist", "bingkuang"));
        soldierIcons_[slot] = seekChildByNameWithRetType<engine::ImageView>(
            root_, slotName(slot, "mainbing", "assist", "bing"));
        // A slot needs its six nodes: updateLineup(), placeInSlot() and the drop tests use them
        // later without a null check.
        if (!boxes_[slot] || !portraits_[slot] || !names_[slot] || !levels_[slot] ||
            !soldierFrames_[slot] || !soldierIcons_[slot]) {
            return false;
        }
    }
    for (int k = 1; k <= 4; ++k) {
        chains_[k - 1] = seekChildByNameWithRetType<Widget>(root_, "suolian" + std::to_string(k));
    }
    const bool currencyBar =
        currencyBar_.init(root_, {"zhenrongCoin", "zhenrongtili", "zhenrongyuanbao"});
    handleFrame_ = seekChildByNameWithRetType<Widget>(root_, "Button_1");
    handle_ = seekChildByNameWithRetType<Widget>(root_, "Image_23");
    indicator_ = seekChildByName(root_, "xiahuatiao");
    auto* back = seekChildByNameWithRetType<engine::Button>(root_, "gobackButtonjia");
    auto* addCoin = seekChildByNameWithRetType<Widget>(root_, "addcoinjia");
    auto* addStamina = seekChildByNameWithRetType<Widget>(root_, "addtilijia");
    auto* addYuanbao = seekChildByNameWithRetType<Widget>(root_, "addyuanbaojia");
    // The first guide step reads the second design-time card; every build clones the first.
    if (!list_ || list_->getItems().size() < 2 ||
        !seekChildByName(list_->getItem(0), "xuanzhongtu") ||
        !seekChildByName(list_->getItem(0), "iconbox") || !currencyBar || !handleFrame_ ||
        !handle_ || !indicator_ || !back || !addCoin || !addStamina || !addYuanbao ||
        std::count(chains_.begin(), chains_.end(), nullptr) > 0) {
        return false;
    }
    // Kept with its own reference because createGeneralIcon() empties the list, which would
    // otherwise free the card that jiazaiData() clones.
    template_ = list_->getItem(0);
    template_->retain();

    // The size must be set before doLayout(), which arranges the children to it. World positions
    // are measured further down, once the nodes have reached their final places.
    root_->setContentSize(visible);
    addChild(root_, ROOT_DEPTH, "Lineup");
    engine::LayoutLoader::doLayout(root_);
    if (Node* background = seekChildByName(root_, "beijing")) {
        stretchToVisibleWidth(background);
    }

    // Read ahead of the handle and guide set-up below, which both test it. The touch callbacks use
    // this stored value too.
    mainGuideEnded_ = mark(data::User::ismainend) != 0;

    list_->setTouchEnabled(true);
    list_->addItemEventListener([this](engine::Ref* sender, engine::ListView::EventType type) {
        selectedItem(sender, type);
    });
    list_->addEventListener([this](engine::Ref* sender, engine::ScrollView::EventType type) {
        scrollornot(sender, type);
    });

    // Both reference points are in world coordinates and taken before any scrolling: the
    // indicator's top position and the resting place of the first card. scrollornot() measures the
    // scrolled distance from the second and moves the indicator down from the first.
    indicatorStart_ = worldPosition(indicator_);
    indicator_->setPosition(indicator_->getParent()->convertToNodeSpace(indicatorStart_));
    indicator_->setVisible(false);
    firstItemPoint_ = worldPosition(list_->getItem(0));

    updateUserRoleInfo("", 0, false);

    back->setPressedActionEnabled(true);
    back->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { gobackToMain(sender, type); });

    readSlotIds();
    engine::VariantMap lineup = data::Lineup::getInstance()->getLineupInfomation();
    // Status 1 means the slot is open and its chain is hidden. A closed slot's chain takes
    // touches, but just the first two get a callback, since fallingLevelCallback() has unlock
    // texts for those two alone.
    for (int k = 1; k <= 4; ++k) {
        slotStates_[k - 1] = lineup["ug" + std::to_string(k) + "_status"].asInt();
        Widget* chain = chains_[k - 1];
        const bool closed = slotStates_[k - 1] != 1;
        chain->setVisible(closed);
        if (!closed) {
            continue;
        }
        chain->setTouchEnabled(true);
        if (k <= 2) {
            chain->addTouchEventListener([this](engine::Ref* sender, TouchType type) {
                fallingLevelCallback(sender, type);
            });
        }
    }

    // Before the main guide has ended the handle stays off here; initEventListener() still turns
    // it on when it builds a guide step.
    if (mainGuideEnded_) {
        enableHandle();
    }

    addCoin->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { increaseCoinButtonCallback(sender, type); });
    addStamina->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { increasePowerButtonCallback(sender, type); });
    addYuanbao->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { increaseTokenButtonCallback(sender, type); });

    touchListener_ = engine::EventListenerTouchOneByOne::create();
    // create() gives an autoreleased object. This reference keeps touchListener_ valid until the
    // destructor removes and releases it.
    touchListener_->retain();
    // Touches must pass on: this listener follows a drag, while the list and the handle need the
    // same touch to start one.
    touchListener_->setSwallowTouches(false);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return touchListenerBegan(touch, event);
    };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        touchListenerMoved(touch, event);
    };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        touchListenerEnded(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        touchListener_, SCREEN_TOUCH_PRIORITY);

    // The entries come first because a guide step started by initEventListener() checks that its
    // card's entry exists. The interface is reported as loaded last, after slots and listeners are
    // in place.
    loadEntries();
    updateLineup();
    initEventListener();
    custom::send(LOAD_INTERFACE_OVER);
    return true;
}

void Lineup::onEnter() {
    LayerBase::onEnter();
    // Building the cards here rather than in init() leaves the design-time cards in the list while
    // the guide steps measure them. Each later entry of the layer rebuilds the cards from the
    // entries already loaded.
    createGeneralIcon();
}

// --- slots and currency bar

void Lineup::readSlotIds() {
    // The map is a local copy, so operator[] on a key it lacks adds to the copy and not to the
    // stored line-up. An id of 0 stands for an empty slot throughout this class.
    engine::VariantMap lineup = data::Lineup::getInstance()->getLineupInfomation();
    for (int slot = 0; slot < SLOTS; ++slot) {
        slotIds_[slot] = lineup[SLOT_KEYS[slot]].asInt();
    }
}

void Lineup::updateLineup() {
    // With no main general nothing is redrawn and the slots keep what they showed. Past this check
    // slot 0 is filled, which is why the visibility loop below handles the assistants alone.
    if (slotIds_[0] == 0) {
        return;
    }
    data::General* generals = data::General::getInstance();
    for (int slot = 0; slot < SLOTS; ++slot) {
        const int id = slotIds_[slot];
        const bool shown = id != 0;
        if (slot > 0) {
            for (Node* node : {static_cast<Node*>(portraits_[slot]),
                               static_cast<Node*>(names_[slot]), static_cast<Node*>(levels_[slot]),
                               soldierFrames_[slot], static_cast<Node*>(soldierIcons_[slot])}) {
                node->setVisible(shown);
            }
        }
        if (!shown) {
            continue;
        }
        // Two kinds of number are in play: id names the player's own general and gives level and
        // soldier, while the gid looked up from it gives the shared name and photo.
        engine::VariantMap general = generals->getGeneralByGID(generals->getGidbyID(id));
        portraits_[slot]->setTexture(general["photoname"].asString());
        names_[slot]->setString(general["name"].asString());
        levels_[slot]->setString((slot == 0 ? "LV." : " LV.") +
                                 std::to_string(generals->getGeneralLevel(id)));
        soldierIcons_[slot]->loadTexture(
            data::Soldier::getInstance()->getSoldierIcon(generals->getSoldierById(id)));
    }
}

void Lineup::updateUserRoleInfo(const std::string& key, int value, bool direct) {
    currencyBar_.update(key, value, direct);
}

void Lineup::initEventListener() {
    addListener(SET_LINEUP_SUCCESS, [this](int oneSlot) {
        // The ids first, so the rebuilt cards mark the line-up as it now stands.
        readSlotIds();
        // Any value redraws the slots, but 1 also reloads the list at once. The drop methods
        // schedule their own refreshData(), so the cards follow in either case.
        if (oneSlot == 1) {
            refreshData();
        }
        updateLineup();
    });
    currencyBar_.follow(*this);
    // The number sent with these events tells which pop-up asked. Numbers not tested here are
    // ignored, so a request meant for another screen opens nothing on this one.
    addListener(JINBI_GOUMAI_TIAOZHUAN, [this](int source) {
        if (source == 1) {
            addChild(CoinPop::create(1), TOP_POP_DEPTH);
        }
    });
    addListener(YUANBAO_GOUMAI_TIAOZHUAN, [this](int source) {
        if (source == 1 || source == SOURCE) {
            addChild(YuanbaoPop::create(), TOP_POP_DEPTH);
        }
    });
    // Source 1 goes straight to the yuanbao shop, while this screen's own number gets the
    // BuyYuanbao prompt first.
    addListener(YUANBAO_BUZU, [this](int source) {
        if (source == 1) {
            addChild(YuanbaoPop::create(), TOP_POP_DEPTH);
        } else if (source == SOURCE) {
            addChild(BuyYuanbao::create(SOURCE), TOP_POP_DEPTH);
        }
    });
    addListener(BUY_FOLD_FAILED, [this] { addChild(YuanbaoPop::create(), TOP_POP_DEPTH); });

    // Only one guide step is tried per visit, in this order of precedence. If the chosen step
    // cannot be built, the later ones are not tried and the screen works as usual.
    firstGuide_ = mark(data::User::firstlineup) != 0;
    secondGuide_ = mark(data::User::issecondlineup) != 0;
    bool built = false;
    if (firstGuide_ && mainGuideEnded_) {
        built = NewHandLineup();
    } else if (secondGuide_ && mainGuideEnded_) {
        built = NewHandSecondLineup();
    } else if (mark(data::User::rightcao) == 2) {
        built = NewHandThirdLineup();
    } else if (mark(data::User::rightcao) == 3) {
        built = NewHandForthLineup();
        if (built) {
            // Actions wait until the layer is running, so the jump comes after onEnter() has
            // filled the list. Jumping now would act on the design-time cards.
            runAction(engine::Sequence::create(
                engine::DelayTime::create(1.0f),
                engine::CallFunc::create([this] { list_->jumpToPercentVertical(50); })));
        }
    }
    if (built) {
        // During a step the list takes no touches, so the drag has to start from the handle, which
        // is switched on here even if the main guide has not ended.
        list_->setTouchEnabled(false);
        enableHandle();
    }
}

void Lineup::enableHandle() {
    // Both init() and initEventListener() may call this; the touch flag serves as the mark that
    // the handle is already wired.
    if (handle_->isTouchEnabled()) {
        return;
    }
    handle_->setTouchEnabled(true);
    handle_->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { linupTouch(sender, type); });
}

// --- buttons

void Lineup::increaseCoinButtonCallback(engine::Ref*, TouchType type) {
    // The touch zone is "addcoinjia" while the pressed look goes to "addcoin". The stamina,
    // yuanbao and back buttons pair their nodes in the same way.
    pressLook(seekChildByName(root_, "addcoin"), type, PRESSED, {TouchType::ENDED});
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    addChild(CoinPop::create(SOURCE), TOP_POP_DEPTH);
}

void Lineup::increasePowerButtonCallback(engine::Ref*, TouchType type) {
    pressLook(seekChildByName(root_, "addtili"), type, PRESSED, {TouchType::ENDED});
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    addChild(BuyTili::create(), POP_DEPTH, "buytili");
}

void Lineup::increaseTokenButtonCallback(engine::Ref*, TouchType type) {
    pressLook(seekChildByName(root_, "addyuanbao"), type, PRESSED, {TouchType::ENDED});
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    addChild(YuanbaoPop::create(), POP_DEPTH);
}

void Lineup::gobackToMain(engine::Ref*, TouchType type) {
    pressLook(seekChildByName(root_, "gobackButton"), type, PRESSED, {TouchType::ENDED});
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // The flags are those read at set-up: a guide finished on this visit still reports.
    if ((firstGuide_ && mainGuideEnded_) || mark(data::User::leftcao) == 2 ||
        mark(data::User::rightcao) == 4 || (secondGuide_ && mainGuideEnded_)) {
        // The report goes out before GOTO_MAIN and before this layer removes itself. The leftcao
        // and rightcao marks are read live, so the 4 that dropFromList() stores after the fourth
        // step counts here.
        custom::send(NEWHAND_SECOND_BATTLE);
    }
    custom::send(GOTO_MAIN);
    // Must stay last: removal can destroy this object, so no member may be touched afterwards.
    removeFromParentAndCleanup(true);
}

void Lineup::fallingLevelCallback(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    // The sender tells the two slots apart: the first chain shows the left unlock text and the
    // second the right one, 110 units above the chain.
    const bool left = sender == chains_[0];
    if (!left && sender != chains_[1]) {
        return;
    }
    engine::VariantMap lineup = data::Lineup::getInstance()->getLineupInfomation();
    auto* chain = static_cast<Node*>(left ? chains_[0] : chains_[1]);
    floatText(lineup[left ? "left_unlocklevel" : "right_unlocklevel"].asString(),
              worldPosition(chain) + Vec2(0, 110));
}

void Lineup::floatText(const std::string& text, const Vec2& world) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "Aril", 30, engine::Size(),
                                                               engine::TextHAlignment::CENTER);
    label->setColor(TEXT_GOLD);
    label->setPosition(convertToNodeSpace(world));
    addChild(label, TEXT_DEPTH);
    label->runAction(fadeAway());
}

Vec2 Lineup::onScreen(Node* node) const {
    // Turns a node's place anywhere in the layout into this layer's coordinates, which is what
    // masks, fingers and particles added directly to the layer need.
    return convertToNodeSpace(worldPosition(node));
}

// --- drag and drop

void Lineup::pickUp(int index, const Vec2& point, bool highlight) {
    // The index must have passed hasEntry(), as both callers check. It must also equal selected_,
    // because the highlight and the later restoring of the icon work from selected_.
    const int gid = data::General::getInstance()->getGidbyID(ids_[index]);
    engine::Sprite* copy = engine::Sprite::create(
        data::General::getInstance()->getGeneralByGID(gid)["photoname"].asString());
    copy->setPosition(convertToNodeSpace(point));
    // A child with this name is the sign that a list drag is under way: new drags are refused
    // while it exists, and the release looks for it first.
    addChild(copy, COPY_DEPTH, ITEM_COPY);
    if (Widget* picked = card(index)) {
        // Hides the icon so that the card looks empty while its picture is dragged;
        // touchListenerEnded() shows it again wherever the drop lands.
        seekChildByName(picked, "iconbox")->setVisible(false);
    }
    if (highlight) {
        blinkIsvisibleTrue();
    }
}

void Lineup::selectedItem(engine::Ref*, engine::ListView::EventType type) {
    // The start event begins a drag at the press rather than at the release. The second test keeps
    // another finger from adding a second copy.
    if (type != engine::ListView::EventType::ON_SELECTED_ITEM_START || getChildByName(ITEM_COPY)) {
        return;
    }
    if (Node* hint = seekChildByName(root_, "ListView_1")) {
        hint->setVisible(false);
    }
    selected_ = static_cast<int>(list_->getCurSelectedIndex());
    if (hasEntry(selected_)) {
        pickUp(selected_, list_->getTouchBeganPosition(), true);
    }
}

void Lineup::linupTouch(engine::Ref*, TouchType type) {
    if (type != TouchType::BEGAN || getChildByName(ITEM_COPY)) {
        return;
    }
    const int rightcao = mark(data::User::rightcao);
    // The handle stands for the entry the current guide step asks for: 1 for the first and second
    // steps, 2 for the third, 5 for the fourth, and 1 otherwise. These must match the entries
    // passed to buildDragStep().
    selected_ = (firstGuide_ || secondGuide_) && mainGuideEnded_ ? 1
                : rightcao == 2                                  ? 2
                : rightcao == 3                                  ? 5
                                                                 : 1;
    if (hasEntry(selected_)) {
        pickUp(selected_, handle_->getTouchBeganPosition(), false);
    }
}

bool Lineup::touchListenerBegan(engine::Touch* touch, engine::Event*) {
    // While these guide marks hold, no slot drag may start. Returning true still claims the touch,
    // so the moves and the release of a drag begun on the handle reach this listener.
    if (markIn(data::User::leftcao, {1, 2}) || markIn(data::User::rightcao, {1, 2}) ||
        (firstGuide_ && mainGuideEnded_)) {
        return true;
    }
    const Vec2 start = touch->getLocation();
    // A touch on the list is claimed without a copy; selectedItem() adds it when the list reports
    // the press.
    if (list_->hitTest(start)) {
        return true;
    }
    // Assistants first, then main.
    for (int slot : {1, 2, 3, 4, 0}) {
        // The main slot can be lifted whatever its id, an assistant only when filled. The copy
        // reuses the portrait's texture and rectangle, so it shows the same picture without
        // looking the general up again.
        if ((slot == 0 || slotIds_[slot] != 0) && inWorldBox(boxes_[slot], start)) {
            engine::Sprite* copy = engine::Sprite::createWithTexture(
                portraits_[slot]->getTexture(), portraits_[slot]->getTextureRect());
            copy->setScale(0.8f);
            copy->setPosition(convertToNodeSpace(start));
            addChild(copy, COPY_DEPTH, COPY_NAMES[slot]);
            return true;
        }
    }
    // An unclaimed touch brings no move or release, so touchListenerEnded() does not run for it.
    return false;
}

void Lineup::touchListenerMoved(engine::Touch* touch, engine::Event*) {
    // Moves the first copy found and stops; the order here decides which copy follows the finger
    // if more than one exists.
    for (const char* name :
         {ITEM_COPY, COPY_NAMES[1], COPY_NAMES[2], COPY_NAMES[3], COPY_NAMES[4], COPY_NAMES[0]}) {
        if (Node* copy = getChildByName(name)) {
            copy->setPosition(convertToNodeSpace(touch->getLocation()));
            return;
        }
    }
}

void Lineup::touchListenerEnded(engine::Touch* touch, engine::Event*) {
    // The five boxes share one parent.
    const Vec2 drop = boxes_[0]->getParent()->convertToNodeSpace(touch->getLocation());
    // The highlight is cleared before selected_ may change below, so it goes from the card that
    // was picked up.
    blinkIsvisibleFalse();
    // The first two guide steps always concern entry 1, so the drop is taken as that entry
    // whatever selected_ held.
    if ((firstGuide_ || secondGuide_) && mainGuideEnded_) {
        selected_ = 1;
    }
    if (Widget* picked = card(selected_)) {
        seekChildByName(picked, "iconbox")->setVisible(true);
    }
    if (getChildByName(ITEM_COPY)) {
        dropFromList(drop);
        return;
    }
    for (int slot = 0; slot < SLOTS; ++slot) {
        // At most one slot copy is handled per release. It is removed before the drop is judged,
        // so every outcome below leaves the screen without it.
        if (Node* copy = getChildByName(COPY_NAMES[slot])) {
            copy->removeFromParentAndCleanup(true);
            if (slot == 0) {
                dropMainSlot(drop);
            } else {
                dropAssistantSlot(slot, drop);
            }
            return;
        }
    }
}

void Lineup::dropFromList(const Vec2& drop) {
    // Removed first because the many returns below would otherwise leave the picture hanging and
    // block the next drag.
    removeChildByName(ITEM_COPY, true);
    if (!hasEntry(selected_)) {
        return;
    }
    const int id = ids_[selected_];
    // A general already standing in a slot cannot be placed a second time; moving it is done by
    // dragging from its slot.
    if (inLineup(id)) {
        return;
    }
    int hit = -1;
    for (int slot = 0; slot < SLOTS && hit < 0; ++slot) {
        if (boxes_[slot]->getBoundingBox().containsPoint(drop)) {
            hit = slot;
        }
    }
    if (hit < 0) {
        return;
    }
    using M = data::User;
    if (hit == 0) {
        if (firstGuide_ && mainGuideEnded_) {
            // The guide turns to the back button and the mark is cleared, and then the general is
            // placed like any other: this branch does not return.
            NewHandBack();
            user()->setNewHandbyMark(M::firstlineup, 0);
        } else if (markIn(M::rightcao, {1, 2})) {
            // The third step is done; the fourth follows once the list is half-way down.
            endDragStep();
            runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                               engine::CallFunc::create([this] {
                                                   list_->scrollToPercentVertical(50, 0.5f, true);
                                               })));
            custom::send(NEWHAND_NOT_GUIDE_MAIN);
            // The old overlay has to be gone by now, since buildDragStep() adds its nodes under
            // the same names and overwrites guideListener_.
            NewHandForthLineup();
            user()->setNewHandbyMark(M::rightcao, 3);
        } else if (markIn(M::leftcao, {1, 2}) || mark(M::rightcao) == 3) {
            // These marks belong to steps that ask for an assistant slot (1 for leftcao, 2 for
            // rightcao), so a drop on the main slot is refused and the step goes on.
            return;
        }
        placeInSlot(0, id);
        return;
    }
    // Slot states as stored now, not as read at set-up.
    engine::VariantMap lineup = data::Lineup::getInstance()->getLineupInfomation();
    if (lineup["ug" + std::to_string(hit) + "_status"].asInt() != 1) {
        return;
    }
    if (hit == 1) {
        // Slot 1 completes the step that leftcao 1 or 2 stands for. While a rightcao step is
        // running, the same slot is the wrong target and the drop is dropped without effect.
        if (markIn(M::leftcao, {1, 2})) {
            custom::send(NEWHAND_NOT_GUIDE_MAIN);
            user()->setNewHandbyMark(M::leftcao, 3);
            user()->setNewHandbyMark(M::issecondlineup, 0);
            NewHandBack();
        } else if (markIn(M::rightcao, {1, 2, 3})) {
            return;
        }
    } else if (hit == 2) {
        // Slot 2 completes the fourth step. The mark becomes 4, which gobackToMain() tests, and
        // the overlay moves to the back button.
        if (mark(M::rightcao) == 3) {
            custom::send(NEWHAND_NOT_GUIDE_MAIN);
            user()->setNewHandbyMark(M::rightcao, 4);
            NewHandBack();
        } else if (markIn(M::rightcao, {1, 2})) {
            return;
        }
    }
    placeInSlot(hit, id);
}

void Lineup::placeInSlot(int slot, int id) {
    engine::VariantMap general =
        data::General::getInstance()->getGeneralByGID(data::General::getInstance()->getGidbyID(id));
    // Portrait and name change at once, ahead of the success event. Visibility, level and soldier
    // icon wait for updateLineup(), so a slot that was empty fills in when the event arrives.
    portraits_[slot]->setTexture(general["photoname"].asString());
    names_[slot]->setString(general["name"].asString());
    data::Lineup::getInstance()->setLineup(SLOT_KEYS[slot], id);
    engine::Sprite* portrait = portraits_[slot];
    // The actions run on this layer, so they stop with it and the captured this stays valid. The
    // sparks start straight away and the cards are rebuilt a second later.
    runAction(engine::Sequence::create(
        engine::CallFunc::create([this, portrait] { lineupAnimation(portrait); }),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { refreshData(); })));
}

void Lineup::dropMainSlot(const Vec2& drop) {
    if (boxes_[0]->getBoundingBox().containsPoint(drop)) {
        return;
    }
    for (int k = 1; k <= 4; ++k) {
        // An empty assistant slot is passed over, so a main general dropped there ends at the
        // message below, just like one dropped outside the boxes: the main slot must not become
        // empty.
        if (slotIds_[k] == 0 || !boxes_[k]->getBoundingBox().containsPoint(drop)) {
            continue;
        }
        // A general in a closed slot would go to battle from it.
        if (slotState(k) != 1) {
            return;
        }
        data::Lineup::getInstance()->setLineup(MAINGENERALID, SLOT_KEYS[k]);
        refreshLater();
        return;
    }
    floatText(MAIN_EMPTY_TEXT, worldPosition(portraits_[0]));
}

void Lineup::dropAssistantSlot(int k, const Vec2& drop) {
    if (boxes_[k]->getBoundingBox().containsPoint(drop)) {
        return;
    }
    data::Lineup* lineup = data::Lineup::getInstance();
    if (boxes_[0]->getBoundingBox().containsPoint(drop)) {
        // The main key comes first here as it does in dropMainSlot(), so the same pair is sent
        // whichever end the drag began at.
        lineup->setLineup(MAINGENERALID, SLOT_KEYS[k]);
        refreshLater();
        return;
    }
    for (int j = 1; j <= 4; ++j) {
        if (j == k || !boxes_[j]->getBoundingBox().containsPoint(drop)) {
            continue;
        }
        // Only the state is tested, not whether the slot is filled, so an assistant may move into
        // an open empty slot. On a closed slot the drop changes nothing.
        if (slotState(j) != 1) {
            return;
        }
        // The lower slot goes first: dragging 4 onto 2 and dragging 2 onto 4 both send the keys of
        // slots 2 and 4 in that order.
        lineup->setLineup(SLOT_KEYS[std::min(j, k)], SLOT_KEYS[std::max(j, k)]);
        refreshLater();
        return;
    }
    // A release outside all five boxes takes the assistant out of the line-up by storing id 0.
    lineup->setLineup(SLOT_KEYS[k], 0);
    refreshLater();
}

int Lineup::slotState(int assistant) const {
    // Reads the status afresh on each call, unlike slotStates_, which holds the values from
    // set-up.
    engine::VariantMap lineup = data::Lineup::getInstance()->getLineupInfomation();
    return lineup["ug" + std::to_string(assistant) + "_status"].asInt();
}

void Lineup::refreshLater() {
    // refreshData() does not read the slot ids itself, so the rebuilt cards mark the line-up by
    // what readSlotIds() last stored.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                       engine::CallFunc::create([this] { refreshData(); })));
}

bool Lineup::inLineup(int id) const {
    // An id of 0 would match any empty slot, so pass the id of an owned general.
    return std::find(slotIds_.begin(), slotIds_.end(), id) != slotIds_.end();
}

void Lineup::lineupAnimation(engine::Sprite* sprite) {
    if (!sprite) {
        return;
    }
    engine::ParticleSystem* sparks = engine::ParticleSystem::create("shengji.plist");
    sparks->setAutoRemoveOnFinish(true);
    sparks->setPosition(onScreen(sprite));
    addChild(sparks, PARTICLE_DEPTH);
}

// --- guide

bool Lineup::NewHandLineup() {
    Node* secondCard = list_->getItem(1);
    return buildDragStep(
        {1, 0, Vec2(1.7f, 1.56f), seekChildByName(secondCard, "iconbox"), 165, true});
}

bool Lineup::NewHandSecondLineup() {
    // The card hole is measured down from the first icon box found: 165 for entry 1 here and 330,
    // twice as far, for entry 2 in the third step.
    return buildDragStep({1, 1, Vec2(0.8f, 0.8f), seekChildByName(root_, "iconbox"), 165, false});
}

bool Lineup::NewHandThirdLineup() {
    return buildDragStep({2, 0, Vec2(1.7f, 1.56f), seekChildByName(root_, "iconbox"), 330, false});
}

bool Lineup::NewHandForthLineup() {
    // The list is brought half-way down for this step, so its offset of 267 does not follow the
    // 165 per entry used above.
    return buildDragStep({5, 2, Vec2(0.8f, 0.8f), seekChildByName(root_, "iconbox"), 267, false});
}

bool Lineup::buildDragStep(const DragStep& step) {
    // A step that cannot be completed would trap every touch but the handle's.
    if (!hasEntry(step.entry) || !step.iconBox || (step.slot > 0 && slotState(step.slot) != 1)) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    for (const char* name : {"ListView_1_0", "ListView_1"}) {
        if (Node* node = seekChildByName(root_, name)) {
            node->setVisible(false);
        }
    }
    const Vec2 slot = onScreen(boxes_[step.slot]);
    const Vec2 hole = convertToNodeSpace(worldPosition(step.iconBox)) + Vec2(0, -step.holeDrop);

    // The stencil marks two shapes, one over the target slot and one over the card. With the mask
    // inverted, the dark layer is drawn everywhere except there.
    Node* stencil = Node::create();
    engine::Sprite* slotHole = engine::Sprite::create("neiyuan.png");
    slotHole->setPosition(slot);
    slotHole->setScale(step.slotHoleScale.x, step.slotHoleScale.y);
    stencil->addChild(slotHole);
    engine::Sprite* cardHole = engine::Sprite::create("1tou.png");
    cardHole->setPosition(hole);
    stencil->addChild(cardHole);
    engine::ClippingNode* mask = engine::ClippingNode::create(stencil);
    mask->addChild(
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), visible.width, visible.height));
    mask->setInverted(true);
    mask->setAlphaThreshold(0.5f);
    addChild(mask, MASK_DEPTH, "clopping");

    // The frame is moved onto the card's hole because its box is the area where the filter below
    // lets touches through.
    handleFrame_->setPosition(
        handleFrame_->getParent()->convertToNodeSpace(convertToWorldSpace(hole)));
    handleFrame_->setVisible(true);

    // The finger starts either near the screen centre or beside the hole. On a visible size of
    // 2100 by 1700 the centre start is (1000 + 120, 1000 + 100), or (1120, 1100).
    const Vec2 start = step.sweepsFromCentre
                           ? Vec2(visible.width / 2.1f, visible.height / 1.7f) + Vec2(120, 100)
                           : hole + Vec2(120, 100);
    engine::FiniteTimeAction* motion =
        step.sweepsFromCentre
            ? static_cast<engine::FiniteTimeAction*>(engine::MoveBy::create(2.0f, Vec2(-350, 0)))
            : engine::MoveTo::create(2.0f, slot);
    engine::Sprite* finger = engine::Sprite::create("finger.png");
    finger->setScale(1.2f);
    finger->setPosition(start);
    // Place puts the finger back at its start on each round; without it MoveBy would carry it 350
    // further left every time.
    finger->runAction(engine::RepeatForever::create(
        engine::Sequence::create(motion, engine::Place::create(start))));
    addChild(finger, FINGER_DEPTH, "zhuanzhe");

    // The layer draws nothing and exists to give the listener its place in the touch order: at
    // depth 200 it is asked before the widgets in root_.
    engine::Layer* filter = engine::Layer::create();
    addChild(filter, FILTER_DEPTH);
    guideListener_ = engine::EventListenerTouchOneByOne::create();
    engine::EventListenerTouchOneByOne* listener = guideListener_;
    // Whether to swallow is decided anew for each touch: inside the handle frame it passes on to
    // the handle, elsewhere it stops here. The dispatcher looks at the flag after this callback
    // returns.
    listener->onTouchBegan = [this, listener](engine::Touch* touch, engine::Event*) {
        listener->setSwallowTouches(!inWorldBox(handleFrame_, touch->getLocation()));
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, filter);
    return true;
}

void Lineup::endDragStep() {
    removeChildByName("clopping", true);
    removeChildByName("zhuanzhe", true);
    // Without this removal touches outside the handle frame would stay swallowed after the step.
    // The pointer is cleared so that a repeated call, as from NewHandBack(), does not remove the
    // listener twice.
    if (guideListener_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(guideListener_);
        guideListener_ = nullptr;
    }
}

void Lineup::NewHandBack() {
    endDragStep();
    // Two nodes make up the back button: the visible one places the hole and finger, and the "jia"
    // one is the zone whose touches are let through.
    Node* button = seekChildByName(root_, "gobackButton");
    Node* backTouch = seekChildByName(root_, "gobackButtonjia");
    const Vec2 at = onScreen(button);

    engine::Sprite* hole = engine::Sprite::create("fanhui2.png");
    hole->setPosition(at);
    engine::ClippingNode* mask = engine::ClippingNode::create(hole);
    mask->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150)));
    mask->setInverted(true);
    mask->setAlphaThreshold(0);
    addChild(mask, MASK_DEPTH, "clipping1");

    engine::Sprite* finger = engine::Sprite::create("finger.png");
    finger->setScale(1.2f);
    finger->setPosition(at + Vec2(50, -60));
    finger->setRotation(100);
    finger->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.7f, 1.2f), engine::ScaleTo::create(0.5f, 0.9f))));
    addChild(finger, FINGER_DEPTH, "finger1");

    engine::Layer* filter = engine::Layer::create();
    addChild(filter, FILTER_DEPTH);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Blocks every touch outside the back zone. The first touch inside passes on to the button and
    // removes the listener, which ends the block.
    listener->onTouchBegan = [listener, backTouch](engine::Touch* touch, engine::Event*) {
        if (inWorldBox(backTouch, touch->getLocation())) {
            listener->setSwallowTouches(false);
            engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        } else {
            listener->setSwallowTouches(true);
        }
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, filter);
}

// --- the list

void Lineup::loadEntries() {
    // ids_, counts_ and rows_ run in parallel: one index names the entry, its card in the list and
    // the card's tag, and selected_ is such an index.
    ids_.clear();
    counts_.clear();
    rows_.clear();
    engine::VariantVector groups = data::General::getInstance()->updateUserGeneralList1();
    for (engine::Variant& member : groups.at(0).vectorRef()) {
        // The id has to be read before the row is moved away. Moving is fine because groups is
        // this function's own copy.
        ids_.push_back(member.asVariantMap().at("id").asInt());
        counts_.push_back(1);
        rows_.push_back(std::move(member));
    }
    // The second part holds groups that share one card: a group of three gives one entry with
    // count 3, shown by its first member. Each group must have at least one member.
    for (engine::Variant& group : groups.at(1).vectorRef()) {
        engine::VariantVector& members = group.vectorRef();
        ids_.push_back(members.front().asVariantMap().at("id").asInt());
        counts_.push_back(static_cast<int>(members.size()));
        rows_.push_back(std::move(members.front()));
    }
}

void Lineup::createGeneralIcon() {
    list_->removeAllItems();
    for (int i = 0; i < static_cast<int>(ids_.size()); ++i) {
        jiazaiData(i);
    }
}

void Lineup::jiazaiData(int index) {
    Widget* item = template_->clone();
    // The tag equals the entry's index; cards are added in entry order, so list position and tag
    // agree.
    item->setTag(index);
    list_->pushBackCustomItem(item);
    fillCard(item, index);
}

void Lineup::fillCard(Widget* item, int index) {
    const engine::VariantMap& row = rows_[index].asVariantMap();
    const engine::VariantMap& general = valueOf(row, "general").asVariantMap();
    const engine::VariantMap& skill = valueOf(general, "skill").asVariantMap();
    const engine::VariantMap& coefficient = valueOf(general, "generalcoefficient").asVariantMap();
    const engine::VariantMap& soldier = valueOf(row, "soldier").asVariantMap();
    const int id = ids_[index];
    const int gid = valueOf(row, "gid").asInt();
    const int level = valueOf(row, "level").asInt();
    const int quality = valueOf(general, "quality").asInt();
    // Loads the picture only if the node is an image view, but returns the node of that name in
    // any case, or null, so callers can add children to it.
    auto image = [item](const std::string& name, const std::string& picture) {
        if (auto* view = seekChildByNameWithRetType<engine::ImageView>(item, name)) {
            view->loadTexture(picture);
        }
        return seekChildByName(item, name);
    };

    // Used without a null check because init() refuses a layout whose first card lacks this node,
    // and each item is a clone of that card.
    seekChildByName(item, "xuanzhongtu")->setVisible(false);
    if (Node* box = image("iconbox", valueOf(coefficient, "ldwaikuang").asString())) {
        // Cuts a 120 by 120 piece out of the photo and scales it by 0.8, so the face covers 96 by
        // 96 at the middle of the icon box.
        engine::Sprite* face = engine::Sprite::create(valueOf(general, "photoname").asString(),
                                                      engine::Rect(100, 110, 120, 120));
        face->setScale(0.8f);
        face->setPosition(Vec2(box->getContentSize().width / 2, box->getContentSize().height / 2));
        box->addChild(face);
    }
    if (Node* stack = seekChildByName(item, "diejia")) {
        stack->setVisible(counts_[index] > 1);
        if (counts_[index] > 1) {
            stack->setColor(hexToColor3BByLevel(quality));
        }
    }
    setChildText(item, "nameText", valueOf(general, "name").asString());
    setChildText(item, "level", std::to_string(level));
    // A quality of 3 lights stars 1 to 3 and leaves 4 and 5 with the "hei1.png" picture.
    for (int k = 1; k <= 5; ++k) {
        image("star" + std::to_string(k), k <= quality ? "star1.png" : "hei1.png");
    }
    // The three attributes are worked out from gid and level, and generalFightingCapacity() takes
    // them in the same order, 0 to 2.
    int attributes[3];
    for (int k = 0; k < 3; ++k) {
        attributes[k] = data::NumericalHelp::generalAttributeCaculate(gid, level, k);
    }
    setChildText(item, "powervalue",
                 std::to_string(data::NumericalHelp::generalFightingCapacity(
                     attributes[0], attributes[1], attributes[2])));
    setChildText(item, "skillname", valueOf(skill, "skillname").asString());
    setChildText(item, "skilllv",
                 "Lv." + std::to_string(data::Skillenhance::getInstance()->getLevelBySkillSeid(
                             valueOf(general, "skillid2").asInt())));
    image("skillphoto", valueOf(skill, "photoname").asString());
    image("waikuang1", valueOf(coefficient, "jinengkuang").asString());
    const std::string figureFile = valueOf(soldier, "csbname_b").asString();
    // A row without soldier data yields an empty file name, and then no figure is built.
    if (Node* frame = seekChildByName(item, "soldiertype"); frame && !figureFile.empty()) {
        Node* figure = engine::LayoutLoader::createNode(figureFile);
        engine::Timeline* timeline = engine::LayoutLoader::createTimeline(figureFile);
        figure->runAction(timeline);
        // The timeline is held at frame 0, so the figure stands still on the card.
        timeline->gotoFrameAndPause(0);
        figure->setPosition(
            Vec2(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
        figure->setScale(figureFile == "qibing_b.csb" ? 0.4f : 0.5f);
        frame->addChild(figure, 1);
    }
    image("waikuang2", valueOf(coefficient, "jinengkuang").asString());
    setChildText(item, "soldiername", valueOf(soldier, "name").asString());
    if (Node* marker = seekChildByName(item, "chuzheng")) {
        marker->setVisible(inLineup(id));
    }
}

Widget* Lineup::card(int index) const {
    // A rebuild can leave selected_ beyond the end of a shorter list; callers get null for that
    // and skip their work.
    if (index < 0 || index >= static_cast<int>(list_->getItems().size())) {
        return nullptr;
    }
    return list_->getItem(index);
}

void Lineup::refreshData() {
    // Called for its report of the owned generals alone.
    data::General::getInstance()->updateUserGeneralList();
    // Entries and cards are replaced together, in this order, since the cards are filled from the
    // entries by index.
    loadEntries();
    createGeneralIcon();
}

void Lineup::blinkIsvisibleTrue() {
    if (Widget* picked = card(selected_)) {
        seekChildByName(picked, "xuanzhongtu")->setVisible(true);
    }
}

void Lineup::blinkIsvisibleFalse() {
    if (Widget* picked = card(selected_)) {
        seekChildByName(picked, "xuanzhongtu")->setVisible(false);
    }
}

void Lineup::scrollornot(engine::Ref*, engine::ScrollView::EventType type) {
    if (type != engine::ScrollView::EventType::SCROLLING) {
        return;
    }
    const int n = static_cast<int>(ids_.size());
    Widget* first = list_->getItem(0);
    if (n <= 4 || !first) {
        indicator_->setVisible(false);
        return;
    }
    const int listHeight = static_cast<int>(list_->getContentSize().height);
    const int itemHeight = static_cast<int>(first->getContentSize().height);
    const int margin = static_cast<int>(list_->getItemsMargin());
    // Full height of the cards and the gaps between them, less what the list shows. Six cards of
    // 150 with a margin of 10 in a list of 600 give 900 + 50 - 600 = 350.
    const int scrollRange = itemHeight * n + margin * (n - 1) - listHeight;
    // Cards that fit the list leave nothing to scroll.
    if (scrollRange <= 0) {
        indicator_->setVisible(false);
        return;
    }
    indicator_->setVisible(true);
    // The first card's rise above its resting place, as a share of the range: a rise of 70 out of
    // 350 gives 0.2, which puts the indicator 120 below its start in a list of 600. At 0 or below,
    // and from 0.95 on, the indicator keeps its last position, so overscrolling does not push it
    // past the ends.
    const float d = worldPosition(first).y - firstItemPoint_.y;
    const float r = d / static_cast<float>(scrollRange);
    if (r > 0 && r < 0.95f) {
        const Vec2 target(indicatorStart_.x,
                          indicatorStart_.y - static_cast<float>(listHeight) * r);
        indicator_->setPosition(indicator_->getParent()->convertToNodeSpace(target));
    }
}
