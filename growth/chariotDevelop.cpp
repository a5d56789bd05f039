/*
 * Shows the six chariots in a carousel and sells the selected one, or its next levels or quality,
 * from a panel beside it. The selected chariot is kept in data::Chariot, not here. select() stores
 * it, and getSelectedChariotData() then derives level_, quality_, offer_ and the prices that the
 * buttons charge. Buttons ask the data model to buy, and its events come back to
 * initEventListener()'s handlers, which redraw the panel, so the panel must be refilled after any
 * change. The same events mechanism links the shortage prompts to the shops. For a new player, a
 * two-step guide leads from the direct upgrade to the back button.
 */
#include "growth/chariotDevelop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Chariot.h"
#include "data/Game.h"
#include "data/Goods.h"
#include "data/Music.h"
#include "data/NumericalHelp.h"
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
#include "growth/Improvepower.h"
#include "home/BuyCoin.h"
#include "home/BuyTili.h"
#include "home/BuyYuanbao.h"
#include "home/CoinPop.h"
#include "home/YuanbaoPop.h"
#include "sdk/MobClickCpp.h"

using engine::Node;
using engine::Vec2;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

// Source numbers: gold or yuanbao short on this screen, and the currency bar's gold button.
constexpr int SOURCE_SHORT = 3;
// The number travels into the shop or prompt and comes back as the event's source, which is how
// the listeners tell the two apart.
constexpr int SOURCE_GOLD_BUTTON = 12;

constexpr int CHARIOTS = 6;
// The carousel's geometry: the shown chariot stands OFFSET left of the middle and RAISE above
// it; the others wait PAGE to either side.
constexpr float PAGE = 550;
// Both shifts are subtracted or added in centre() and aside(), so that resting places and the ends
// of a turn agree.
constexpr float OFFSET = 42;
constexpr float RAISE = 40;
// A drag follows the finger up to FOLLOW; a release beyond TURN turns the carousel.
constexpr float FOLLOW = 420;
constexpr float TURN = 250;
constexpr float GLIDE_SECONDS = 0.2f;
constexpr float TURN_SECONDS = 0.5f;
// The chariot layouts are drawn for the battle; the carousel shows them smaller, so that the
// board beside it keeps its room.
constexpr float CARD_SCALE = 0.75f;
constexpr int CARD_DEPTH = 1;
// The child of every chariot layout that shows the carried general.
constexpr char CARRIED_GENERAL[] = "wujiang";

constexpr int POP_DEPTH = 100;
constexpr int SPARKS_DEPTH = 4;
constexpr int VEIL_DEPTH = 4;
constexpr int CATCHER_DEPTH = 200;
constexpr int FINGER_DEPTH = 201;

// The levels of the four qualities that only a develop passes; quality 5 levels to the top.
constexpr int QUALITY_CAP_STEP = 20;
// With the step of 20, quality 1 stops at level 20, quality 2 at 40 and so on, until a develop
// raises the quality. From level 100 there is nothing left to buy.
constexpr int TOP_LEVEL = 100;

// The panel's nodes of the four offers; each offer shows its own and hides the others.
const char* const OFFER_NODES[] = {
    "Image_9",  "goumaibutton",          "Image_82",       "upgradeButton",
    "Image_13", "directupgradeButton",   "Image_15",       "elevationButton",
    "Image_14", "directelevationButton", "fulllevelbutton"};

// The names are compared as text with OFFER_NODES, so a node listed here but not there would never
// be shown or hidden. The lists are static because callers get a reference.
const std::vector<std::string>& shownFor(chariotDevelop::Offer offer) {
    static const std::vector<std::string> buy{"Image_9", "goumaibutton"};
    static const std::vector<std::string> upgrade{"Image_82", "upgradeButton", "Image_13",
                                                  "directupgradeButton"};
    static const std::vector<std::string> develop{"Image_15", "elevationButton", "Image_14",
                                                  "directelevationButton"};
    static const std::vector<std::string> full{"fulllevelbutton"};
    switch (offer) {
        case chariotDevelop::Offer::Buy:
            return buy;
        case chariotDevelop::Offer::Upgrade:
            return upgrade;
        case chariotDevelop::Offer::Develop:
            return develop;
        case chariotDevelop::Offer::Full:
            break;
    }
    return full;
}

// The quality a chariot is shown in: its own once bought, else the first.
int shownQuality(int cid) {
    // A chariot not bought is previewed in quality 1, whatever the data holds for it.
    data::Chariot* chariots = data::Chariot::getInstance();
    return chariots->getSelectedChariotBuyOrnot(cid) == 1 ? chariots->getQualityByChid(cid) : 1;
}

// The gold of one level from `level`, by the chariot's cost table.
int levelCost(int level, bool common) {
    return common ? data::NumericalHelp::commonChariotUpgradeCaculate(level)
                  : data::NumericalHelp::payedChariotUpgradeCaculate(level);
}

// The gold of the levels from `level` up to the direct target.
int directCost(int level, bool common) {
    const int target = data::NumericalHelp::chariotDirectUpMaxLevel(level);
    int64_t sum = 0;
    for (int i = level; i < target; ++i) {
        sum += levelCost(i, common);
    }
    return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
}

// Clamps before the cast, because converting a float outside the range of uint8_t is undefined.
uint8_t opacityOf(float share) {
    return static_cast<uint8_t>(std::clamp(share, 0.0f, 255.0f));
}

}  // namespace

chariotDevelop* chariotDevelop::create() {
    return engine::initOrDelete(new chariotDevelop());
}

chariotDevelop::~chariotDevelop() {
    // The guide's filter belongs to a child and goes with it; the swipe belongs to no node.
    if (swipe_) {
        // The swipe's callbacks hold this object's pointer, so the listener must not outlive it.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(swipe_);
    }
}

Node* chariotDevelop::find(const std::string& name) const {
    return seekChildByName(root_, name);
}

bool chariotDevelop::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    data::User* user = data::User::getInstance();
    // Both marks are read once and kept for the whole visit. newHandBack() clears the stored mark
    // before the same touch reaches the back button, and closeCallback() must still see the old
    // value to report the guide step.
    guideMarked_ = user->getNewHandbyMark(data::User::firstchariotdeveloper) != 0;
    mainGuideRunning_ = user->getNewHandbyMark(data::User::ismainend) != 0;

    root_ = engine::LayoutLoader::createNode("zhanche2.csb");
    dipan_ = find("dipan");
    leftArrow_ = find("turnLeftButton");
    rightArrow_ = find("turnRightButton");
    leftButton_ = seekChildByNameWithRetType<Widget>(root_, "leftbuttonjia");
    rightButton_ = seekChildByNameWithRetType<Widget>(root_, "rightbuttonjia");
    // Collects each node that later code uses without a null test. If one is missing, init() fails
    // before a listener is registered or a child added.
    bool complete = dipan_ && leftArrow_ && rightArrow_ && leftButton_ && rightButton_;
    complete =
        complete && currencyBar_.init(root_, {"zhanchecoin", "zhanchetili", "zhancheyuanbao"});
    for (const char* name :
         {"closeButtonjia", "closeButton", "addcoinjia", "addtilijia", "addyuanbaojia"}) {
        complete = complete && find(name);
    }
    for (const char* name : OFFER_NODES) {
        complete = complete && find(name);
    }
    for (int i = 1; i <= CHARIOTS; ++i) {
        complete = complete && find("landian" + std::to_string(i));
    }
    if (!complete) {
        return false;
    }
    // The size comes before doLayout(), and the layout before the carousel, whose positions are
    // computed from dipan_'s size.
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_, 0, "ViewRoot");

    attachTouch(root_, "closeButtonjia", this, &chariotDevelop::closeCallback);
    // This call may already start the guide, which places its hole and finger by the button's
    // position, so root_ has to be laid out and added before it.
    initEventListener();
    updateUserRoleInfo("", 0, false);

    // Both arrows share one handler, which tells them apart by the sender.
    for (Widget* turn : {leftButton_, rightButton_}) {
        turn->setTouchEnabled(true);
        turn->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { turnButtonCallback(sender, type); });
    }
    attachTouch(root_, "addcoinjia", this, &chariotDevelop::increaseCoinButtonCallback);
    attachTouch(root_, "addtilijia", this, &chariotDevelop::increasePowerButtonCallback);
    attachTouch(root_, "addyuanbaojia", this, &chariotDevelop::increaseTokenButtonCallback);
    // The offers' buttons are bound once; the panel shows the one that applies.
    attachTouch(root_, "goumaibutton", this, &chariotDevelop::buyChariodCallback);
    attachTouch(root_, "upgradeButton", this, &chariotDevelop::upButtonCallback);
    attachTouch(root_, "directupgradeButton", this, &chariotDevelop::directupButtonCallback);
    attachTouch(root_, "elevationButton", this, &chariotDevelop::developButtonCallback);
    attachTouch(root_, "directelevationButton", this, &chariotDevelop::directdevelopButtonCallback);

    data::Chariot* chariots = data::Chariot::getInstance();
    // Forces the stored selection into 1 to 6: 0 becomes 1 and 9 becomes 6. The result is written
    // back below, because the other methods read the selection from the data model and use it as a
    // card's tag.
    const int cid = std::clamp(chariots->getSelectedChariot(), 1, CHARIOTS);
    loadChariotImage(cid, shownQuality(cid));
    chariots->setSelectedChariot(cid);
    getSelectedChariotData(cid);
    updateLeftRightRow();
    updateLandian(cid);

    swipe_ = engine::EventListenerTouchOneByOne::create();
    // The swipe only watches: it does not swallow, so buttons inside the carousel's area still get
    // their touches.
    swipe_->setSwallowTouches(false);
    swipe_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return touchListenerBegan(t, e);
    };
    swipe_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { touchListenerMoved(t, e); };
    swipe_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { touchListenerEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(swipe_,
                                                                                             -1);
    // Sent last, when panel and carousel are filled, because the hub lifts its loading cover on
    // it.
    custom::send(LOAD_QIANGHUAINTERFACE_OVER);
    return true;
}

void chariotDevelop::initEventListener() {
    addListener(SET_CHARIOT_UPGRADE, [this] { updateChariotData(); });
    addListener(SET_CHARIOT_DEVELOP, [this] { developChariotData(); });
    addListener(BUY_GOODS_OVER, [this](const engine::VariantMap& outcome) {
        // Looks a key up without inserting it, and gives an empty value when the outcome lacks it,
        // so an incomplete outcome fails the test below instead of breaking the handler.
        auto value = [&outcome](const char* key) {
            const auto found = outcome.find(key);
            return found == outcome.end() ? engine::Variant() : found->second;
        };
        const int cid = data::Chariot::getInstance()->getSelectedChariot();
        // The event serves other goods too. It counts here only for a successful purchase of the
        // chariot that is selected now.
        if (value("type").asString() != ITEM_CHARIOT || value("result").asString() != "success" ||
            value("chid").asInt() != cid) {
            return;
        }
        updateUserRoleInfo("yuanbao", value("yuanbao").asInt(), true);
        getSelectedChariotData(cid);
        // Set only while buyChariodCallback() is inside its buyGoods() call, so the floating text
        // and the purchase report belong to an outcome announced during that call.
        if (buying_) {
            addChild(yuanbaoLabelUpEffects("购买成功", find("goumaibutton")), POP_DEPTH);
            umeng::MobClickCpp::buy(
                std::to_string(cid).c_str(), 1,
                data::Chariot::getInstance()->getChariotByCid(cid)["price"].asDouble());
        }
    });
    currencyBar_.follow(*this);
    // The map may carry one of the two currencies or both, and a missing one leaves its number on
    // the bar as it is.
    addListener(BUY_FOLD_SUCCESS, [this](const engine::VariantMap& bought) {
        for (const char* kind : {"fold", "yuanbao"}) {
            const auto found = bought.find(kind);
            if (found != bought.end()) {
                updateUserRoleInfo(kind, found->second.asInt(), true);
            }
        }
    });
    // The gold prompt's confirmation arrives here with source 3. The gold shop is opened with the
    // same number, so a yuanbao shortage inside it also comes back to this screen.
    addListener(JINBI_GOUMAI_TIAOZHUAN, [this](int source) {
        if (source == SOURCE_SHORT) {
            addChild(CoinPop::create(SOURCE_SHORT), POP_DEPTH);
        }
    });
    addListener(YUANBAO_GOUMAI_TIAOZHUAN, [this](int source) {
        if (source == SOURCE_SHORT || source == SOURCE_GOLD_BUTTON) {
            addChild(YuanbaoPop::create(), POP_DEPTH);
        }
    });
    // Source 3 goes straight to the yuanbao shop. Source 12, the bar's gold shop, gets the prompt
    // first, whose confirmation is answered by the listener above.
    addListener(YUANBAO_BUZU, [this](int source) {
        if (source == SOURCE_SHORT) {
            addChild(YuanbaoPop::create(), POP_DEPTH);
        } else if (source == SOURCE_GOLD_BUTTON) {
            addChild(BuyYuanbao::create(SOURCE_GOLD_BUTTON), POP_DEPTH);
        }
    });
    addListener(BUY_FOLD_FAILED, [this] {
        // Only this screen's own stamina pop-up: the home scene below answers for its own.
        if (getChildByName("buytili")) {
            addChild(YuanbaoPop::create(), POP_DEPTH);
        }
    });
    if (guideMarked_ && mainGuideRunning_) {
        NewHandChariotDevelop();
    }
}

void chariotDevelop::closeCallback(engine::Ref*, TouchType type) {
    // Passes on the picture, not the touch area that received the tap, so that the visible button
    // shows the press.
    Improvepower::backButton(find("closeButton"), type, guideMarked_ && mainGuideRunning_);
}

// The carousel.

Vec2 chariotDevelop::centre() const {
    // For a dipan_ of 1000 by 600 the shown chariot stands at (458, 340): 500 - 42 and 300 + 40.
    const engine::Size size = dipan_->getContentSize();
    return Vec2(size.width / 2 - OFFSET, size.height / 2 + RAISE);
}

Vec2 chariotDevelop::aside(bool right) const {
    // The places a chariot leaves to or returns to, one PAGE from the centre. For a width of 1000
    // they are 1008 on the right and -92 on the left, around 458.
    const float middle = dipan_->getContentSize().width / 2;
    return Vec2(right ? middle + PAGE - OFFSET : middle - PAGE - OFFSET, centre().y);
}

Node* chariotDevelop::card(int cid) const {
    // Cards are found by tag, which is the chariot's number. The result is null when no card was
    // added for it.
    return dipan_->getChildByTag(cid);
}

// Makes a card and adds it without a position or opacity, which the caller must set. Returns null,
// adding nothing, when the data names no layout for this chariot and quality.
Node* chariotDevelop::addCard(int cid, int quality) {
    const std::string file =
        data::Chariot::getInstance()->getChariotByCidAndQuality(cid, quality)["photo"].asString();
    if (file.empty()) {
        return nullptr;
    }
    Node* node = engine::LayoutLoader::createNode(file);
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline(file);
    node->runAction(timeline);
    // The timeline is run only to be held at frame 0, which gives the chariot a still pose.
    timeline->gotoFrameAndPause(0);
    if (Node* general = seekChildByName(node, CARRIED_GENERAL)) {
        general->setVisible(false);
    }
    // The tag lets card() find the node, and lets touchListenerEnded() read the chosen chariot
    // from it.
    node->setTag(cid);
    node->setScale(CARD_SCALE);
    dipan_->addChild(node, CARD_DEPTH);
    return node;
}

void chariotDevelop::loadChariotImage(int cid, int quality) {
    // Starts from an empty carousel, so no two cards share a tag.
    dipan_->removeAllChildren();
    if (Node* shown = addCard(cid, quality)) {
        shown->setPosition(centre());
        shown->setOpacity(255);
    }
    const Vec2 at = centre();
    for (int other = 1; other <= CHARIOTS; ++other) {
        if (other == cid) {
            continue;
        }
        if (Node* waiting = addCard(other, shownQuality(other))) {
            // Lower numbers wait on the left and higher ones on the right, fully transparent until
            // a turn or drag brings them in.
            waiting->setPosition(other < cid ? at.x - PAGE - OFFSET : at.x + PAGE - OFFSET, at.y);
            waiting->setOpacity(0);
        }
    }
}

// The number is stored first, because updateLeftRightRow() reads it back from the data model.
void chariotDevelop::select(int cid) {
    data::Chariot::getInstance()->setSelectedChariot(cid);
    getSelectedChariotData(cid);
    updateLandian(cid);
    updateLeftRightRow();
}

// The carousel does not wrap: the left arrow is off at chariot 1 and the right one at chariot 6.
// Picture and touch area are switched together.
void chariotDevelop::updateLeftRightRow() {
    const int cid = data::Chariot::getInstance()->getSelectedChariot();
    leftArrow_->setVisible(cid != 1);
    leftButton_->setTouchEnabled(cid != 1);
    rightArrow_->setVisible(cid != CHARIOTS);
    rightButton_->setTouchEnabled(cid != CHARIOTS);
}

void chariotDevelop::setTurnable(bool touchable) {
    leftButton_->setTouchEnabled(touchable);
    rightButton_->setTouchEnabled(touchable);
}

void chariotDevelop::updateLandian(int cid) {
    for (int i = 1; i <= CHARIOTS; ++i) {
        find("landian" + std::to_string(i))->setVisible(i == cid);
    }
}

// The arrows and a swipe share the cards, but this path starts from the resting places and
// animates the whole way.
void chariotDevelop::turnButtonCallback(engine::Ref* sender, TouchType type) {
    const bool right = sender == rightButton_;
    pressLook(right ? rightArrow_ : leftArrow_, type);
    if (type != TouchType::ENDED) {
        return;
    }
    const int cid = data::Chariot::getInstance()->getSelectedChariot();
    const int next = right ? cid + 1 : cid - 1;
    Node* shown = card(cid);
    Node* coming = card(next);
    // A turn still running leaves the shown chariot below full opacity.
    if (next < 1 || next > CHARIOTS || !shown || !coming || shown->getOpacity() != 255) {
        return;
    }
    // Wraps a card's move so that the arrows are locked when it starts and set again when it ends.
    // The end step reads the selection anew, which is the new chariot by then.
    auto framed = [this](engine::FiniteTimeAction* move) {
        // The arrows take touches again as the selection allows once the turn is over.
        return engine::Sequence::create(engine::CallFunc::create([this] { setTurnable(false); }),
                                        move,
                                        engine::CallFunc::create([this] { updateLeftRightRow(); }));
    };
    // The shown card leaves to the side opposite the arrow: a tap on the right arrow sends it left
    // while the next one moves to the centre.
    shown->runAction(
        framed(engine::Spawn::create(engine::MoveTo::create(TURN_SECONDS, aside(!right)),
                                     engine::FadeOut::create(TURN_SECONDS))));
    coming->runAction(framed(engine::Spawn::create(engine::MoveTo::create(TURN_SECONDS, centre()),
                                                   engine::FadeIn::create(TURN_SECONDS))));
    // The selection changes at once, not when the turn ends, so the panel already describes the
    // coming chariot while the cards move.
    select(next);
}

// Turns a drag distance into the shown card and the neighbour it uncovers: a drag to the left
// brings the next higher number. Both are null for no movement, at an end of the row or when a
// card is missing. On chariot 1 a drag of 80 to the right asks for 0 and gives nulls, so checking
// the first is enough.
std::pair<Node*, Node*> chariotDevelop::dragged(float dx) const {
    const int cid = data::Chariot::getInstance()->getSelectedChariot();
    const int next = dx < 0 ? cid + 1 : cid - 1;
    if (dx == 0 || next < 1 || next > CHARIOTS || !card(cid) || !card(next)) {
        return {nullptr, nullptr};
    }
    return {card(cid), card(next)};
}

bool chariotDevelop::touchListenerBegan(engine::Touch* touch, engine::Event*) {
    // A touch that begins outside the carousel is declined, so its moves and release do not arrive
    // here.
    return inWorldBox(dipan_, touch->getLocation());
}

void chariotDevelop::touchListenerMoved(engine::Touch* touch, engine::Event*) {
    // Measured from where the touch started, not from the last move, so errors do not add up and
    // the cards follow the finger back as well.
    const float dx = touch->getLocation().x - touch->getStartLocation().x;
    // Past 420 the cards stay where the last move put them, and the release still decides by the
    // full distance.
    if (std::fabs(dx) > FOLLOW) {
        return;
    }
    const auto [shown, other] = dragged(dx);
    if (!shown) {
        return;
    }
    const bool left = dx < 0;
    const float middle = dipan_->getContentSize().width / 2;
    const float y = centre().y;
    shown->setPosition(middle + dx - OFFSET, y);
    // The share of the shown chariot still in place.
    const float kept = (PAGE - std::fabs(dx)) / PAGE;
    other->setPosition(
        left ? shown->getPositionX() + PAGE - OFFSET : shown->getPositionX() - PAGE - OFFSET, y);
    // The two cards cross-fade with the distance. For a drag of 110, kept is 440 / 550 = 0.8, so
    // the shown card has an opacity of about 204 and the neighbour about 51.
    other->setOpacity(opacityOf(255 - 255 * kept));
    shown->setOpacity(opacityOf(255 * kept));
}

void chariotDevelop::touchListenerEnded(engine::Touch* touch, engine::Event*) {
    const float dx = touch->getLocation().x - touch->getStartLocation().x;
    // Worked out again from the final distance. If it gives nulls, for example because the finger
    // came back to its start, no glide is needed from here.
    const auto [shown, other] = dragged(dx);
    if (!shown) {
        return;
    }
    const bool left = dx < 0;
    auto glide = [](Node* node, const Vec2& to, uint8_t opacity) {
        node->runAction(engine::Spawn::create(engine::MoveTo::create(GLIDE_SECONDS, to),
                                              engine::FadeTo::create(GLIDE_SECONDS, opacity)));
    };
    // A release at exactly TURN snaps back like a shorter one: nothing is left half-way.
    if (std::fabs(dx) > TURN) {
        glide(shown, aside(!left), 0);
        glide(other, centre(), 255);
        select(other->getTag());
    } else {
        glide(shown, centre(), 255);
        glide(other, aside(left), 0);
        select(shown->getTag());
    }
}

// The panel.

void chariotDevelop::getSelectedChariotData(int cid) {
    // Refills the whole panel for one chariot and sets the fields that the buttons act on. It has
    // to run after a change of selection, level, quality or ownership, or the buttons would charge
    // for the previous state.
    data::Chariot* chariots = data::Chariot::getInstance();
    engine::VariantMap row = chariots->getChariotByCid(cid);
    const bool bought = chariots->getSelectedChariotBuyOrnot(cid) == 1;
    // A chariot not yet bought is shown with level 1 and quality 1.
    level_ = bought ? chariots->getLevelByChid(cid) : 1;
    quality_ = bought ? chariots->getQualityByChid(cid) : 1;
    // The order matters: develop is tested before the top level, and upgrade is what remains.
    // Level 40 gives Develop at quality 2 but Upgrade at quality 3, and level 100 at the highest
    // quality gives Full.
    if (!bought) {
        offer_ = Offer::Buy;
    } else if (quality_ < data::Chariot::MAX_QUALITY && level_ == quality_ * QUALITY_CAP_STEP) {
        offer_ = Offer::Develop;
    } else if (level_ >= TOP_LEVEL) {
        offer_ = Offer::Full;
    } else {
        offer_ = Offer::Upgrade;
    }

    const std::vector<std::string>& shown = shownFor(offer_);
    for (const char* name : OFFER_NODES) {
        const bool visible = std::find(shown.begin(), shown.end(), name) != shown.end();
        Node* node = find(name);
        node->setVisible(visible);
        // The list mixes pictures and buttons, and only a button has touch to switch. A hidden
        // button is turned off as well, so it cannot be tapped where another offer is shown.
        if (auto* button = dynamic_cast<engine::Button*>(node)) {
            button->setTouchEnabled(visible);
        }
    }

    engine::VariantMap stats = chariots->getChariotByCidAndQuality(cid, quality_);
    setChildText(root_, "chariotprice", row["price"].asString());
    setChildText(root_, "chariotname", row["name"].asString());
    // One star for each possible quality: at quality 3 the first three are lit and the rest dark.
    for (int i = 1; i <= data::Chariot::MAX_QUALITY; ++i) {
        showPicture(find("star" + std::to_string(i)), i <= quality_ ? "star1.png" : "hei1.png");
    }
    showPicture(find("bigsoldier"), data::Soldier::getInstance()
                                        ->getBigSoldierByID(row["soldierid"].asInt())["icon"]
                                        .asString());
    setChildText(root_, "jieshu", std::to_string(quality_));
    setChildText(root_, "shangxian", stats["maxlevel"].asString());
    setChildText(root_, "maxlevel", stats["maxlevel"].asString());
    setChildText(root_, "levelText", "LV." + std::to_string(level_));
    using data::NumericalHelp;
    // The last argument picks the attribute: 1 is the attack and 2 the defense.
    const int attack = NumericalHelp::chariotAttributeCaculate(cid, level_, quality_, 1);
    const int defense = NumericalHelp::chariotAttributeCaculate(cid, level_, quality_, 2);
    setChildText(root_, "attack", std::to_string(attack));
    setChildText(root_, "defense", std::to_string(defense));
    setChildText(root_, "shanbitext", stats["shanbi"].asString() + "%");
    setChildText(root_, "attackrate", stats["attackincreaserate"].asString());
    setChildText(root_, "defenserate", stats["defenseincreaserate"].asString());
    setChildText(root_, "skilllevel", std::to_string(quality_));
    setChildText(root_, "skilldesText", stats["skilldes"].asString());
    setChildText(root_, "ordinaryText", stats["ordinary"].asString());
    setChildText(root_, "zhanli",
                 std::to_string(NumericalHelp::chariotFightingCapacity(attack, defense)));

    // Only the prices of the current offer are set. The others keep the values of an earlier
    // chariot, which is why buyLevels() and the develop handlers test offer_ before they charge.
    if (offer_ == Offer::Upgrade) {
        // The row's attribute chooses the cost table: 1 is the common one, anything else the one
        // for paid chariots.
        const bool common = row["attribute"].asInt() == 1;
        upgradeCost_ = levelCost(level_, common);
        directCost_ = directCost(level_, common);
        setChildText(root_, "jinbiText", std::to_string(upgradeCost_));
        setChildText(root_, "directjinbiText", std::to_string(directCost_));
    } else if (offer_ == Offer::Develop) {
        constexpr int SHOWN_PARTS_LIMIT = 10000;
        // The quality doubles as the goods id of the parts: a develop from quality 3 takes goods
        // 3.
        const int parts = data::Goods::getInstance()->getGoodsNumByGoodsid(quality_);
        developGold_ = stats["shengjiejinbi"].asInt();
        directDevelopYuanbao_ = stats["directdevelop"].asInt();
        setChildText(root_, "shengjiejinbi", std::to_string(developGold_));
        setChildText(root_, "sumfragment", stats["lingjian"].asString());
        setChildText(root_, "directdevelopyuanbao", std::to_string(directDevelopYuanbao_));
        // From 10000 parts on the panel shows 9999. This cuts the display only, as
        // developButtonCallback() reads the real number.
        setChildText(root_, "hadfragment",
                     std::to_string(parts >= SHOWN_PARTS_LIMIT ? SHOWN_PARTS_LIMIT - 1 : parts));
    }
}

void chariotDevelop::buyChariodCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    const int cid = data::Chariot::getInstance()->getSelectedChariot();
    const int price = data::Chariot::getInstance()->getChariotByCid(cid)["price"].asInt();
    // Having exactly the price is enough. Below it the prompt opens with this screen's number, and
    // nothing is bought.
    if (data::User::getInstance()->getYuanbao() < price) {
        addChild(BuyYuanbao::create(SOURCE_SHORT), 2);
        return;
    }
    // The purchase marks the chariot bought in its own unit; its outcome redraws the panel.
    buying_ = true;
    data::Game::getInstance()->buyGoods(ITEM_CHARIOT, cid);
    buying_ = false;
}

void chariotDevelop::upButtonCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // One level at the price shown. Both upgrade buttons end in buyLevels(), which makes the
    // checks.
    buyLevels(1, upgradeCost_);
}

void chariotDevelop::directupButtonCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // The level count runs from the current level to the same target that directCost() summed up
    // to, so price and levels match. From level 7 with a target of 10 it buys 3 levels.
    buyLevels(data::NumericalHelp::chariotDirectUpMaxLevel(level_) - level_, directCost_);
}

// Does not touch the panel itself: the data model's SET_CHARIOT_UPGRADE event leads to
// updateChariotData(), which redraws it and sets the next prices.
void chariotDevelop::buyLevels(int levels, int price) {
    if (offer_ != Offer::Upgrade) {
        return;
    }
    if (data::User::getInstance()->getGold() < price) {
        addChild(BuyCoin::create(SOURCE_SHORT), 1);
        return;
    }
    umeng::MobClickCpp::eventWithAttributesString("consume_gold", "", price);
    data::Chariot::getInstance()->buyUpgrade(data::Chariot::getInstance()->getSelectedChariot(),
                                             levels, price);
}

void chariotDevelop::developButtonCallback(engine::Ref*, TouchType type) {
    // The offer is tested along with the release, because developGold_ is only current while a
    // develop is offered.
    if (type != TouchType::ENDED || offer_ != Offer::Develop) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    data::Chariot* chariots = data::Chariot::getInstance();
    const int cid = chariots->getSelectedChariot();
    const int parts = data::Goods::getInstance()->getGoodsNumByGoodsid(quality_);
    const int needed = chariots->getChariotByCidAndQuality(cid, quality_)["lingjian"].asInt();
    // Gold is checked before parts, so a player short of both sees the gold prompt first. A lack
    // of parts gives just a floating hint, as there is no shop for them here.
    if (data::User::getInstance()->getGold() < developGold_) {
        addChild(BuyCoin::create(SOURCE_SHORT), 1);
        return;
    }
    if (parts < needed) {
        addChild(LabelUpEffects("材料不够，请前去收集"), POP_DEPTH);
        return;
    }
    umeng::MobClickCpp::eventWithAttributesString("consume_gold", "", developGold_);
    chariots->buyDevelop(cid, developGold_);
}

void chariotDevelop::directdevelopButtonCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED || offer_ != Offer::Develop) {
        return;
    }
    // The direct develop asks for yuanbao alone, without counting parts or gold.
    if (data::User::getInstance()->getYuanbao() < directDevelopYuanbao_) {
        addChild(BuyYuanbao::create(SOURCE_SHORT), 0);
        return;
    }
    // Read before the call: the announced develop refills the panel with the next quality.
    const int left = quality_;
    const int price = directDevelopYuanbao_;
    // The purchase is reported only when the data model says it went through.
    if (data::Chariot::getInstance()->buyDirectDevelop(
            data::Chariot::getInstance()->getSelectedChariot(), price)) {
        // Reported under the quality left, as the reports' reader has always had it.
        umeng::MobClickCpp::buy(std::to_string(left).c_str(), 1, price);
    }
}

void chariotDevelop::updateChariotData() {
    // The guide reads this count: while it is 0 a tap on the direct upgrade still moves the guide
    // on.
    ++upgrades_;
    sparkle();
    getSelectedChariotData(data::Chariot::getInstance()->getSelectedChariot());
}

void chariotDevelop::developChariotData() {
    const int cid = data::Chariot::getInstance()->getSelectedChariot();
    // The carousel shows the chariot in its new quality.
    if (Node* old = card(cid)) {
        old->removeFromParent();
    }
    if (Node* shown = addCard(cid, shownQuality(cid))) {
        shown->setPosition(centre());
        shown->setOpacity(255);
    }
    sparkle();
    getSelectedChariotData(cid);
}

// Pure decoration: when the particle file cannot be loaded the screen goes on without it. The
// system removes itself when finished, so nothing keeps a pointer to it.
void chariotDevelop::sparkle() {
    engine::ParticleSystem* sparks = engine::ParticleSystem::create("choujiang.plist");
    if (!sparks) {
        return;
    }
    sparks->setAutoRemoveOnFinish(true);
    sparks->setPosition(convertToNodeSpace(worldPosition(dipan_)));
    addChild(sparks, SPARKS_DEPTH);
}

// The currency bar.

void chariotDevelop::updateUserRoleInfo(const std::string& name, int value, bool one) {
    currencyBar_.update(name, value, one);
}

void chariotDevelop::increaseCoinButtonCallback(engine::Ref*, TouchType type) {
    pressLook(find("addcoin"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    // Opened with the bar's number, so that a yuanbao shortage in this shop leads to the prompt
    // and not straight to the yuanbao shop.
    addChild(CoinPop::create(SOURCE_GOLD_BUTTON), POP_DEPTH);
}

void chariotDevelop::increasePowerButtonCallback(engine::Ref*, TouchType type) {
    pressLook(find("addtili"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    // The name is how the BUY_FOLD_FAILED listener knows that the stamina pop-up of this screen is
    // open.
    addChild(BuyTili::create(), 2, "buytili");
}

void chariotDevelop::increaseTokenButtonCallback(engine::Ref*, TouchType type) {
    pressLook(find("addyuanbao"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    addChild(YuanbaoPop::create(), 2);
}

// The guide.

void chariotDevelop::showGuide(Node* target, Node* stencil, const Vec2& fingerOffset) {
    // Hole and finger in this screen's own space, so they move with it.
    const Vec2 at = convertToNodeSpace(worldPosition(target));

    // Builds one step of the guide: a dark veil with a hole over the target, a pulsing finger and
    // a filter in guideFilter_. The filter has no handler yet, so the caller must set onTouchBegan
    // straight after. The child names are the same for both steps, so the first step's nodes have
    // to be gone before the second is built.
    engine::ClippingNode* veil = engine::ClippingNode::create();
    addChild(veil, VEIL_DEPTH, "clipping1");
    engine::LayerColor* dark = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150));
    dark->setContentSize(engine::Director::getInstance()->getVisibleSize());
    dark->setPosition(0, 0);
    veil->addChild(dark);
    // The stencil is drawn in the veil's space, so the target's world position is converted to
    // that and not to this screen's.
    stencil->setPosition(veil->convertToNodeSpace(worldPosition(target)));
    veil->setStencil(stencil);
    veil->setInverted(true);
    veil->setAlphaThreshold(0.9f);

    engine::Sprite* finger = engine::Sprite::create("finger.png");
    finger->setScale(1.2f);
    finger->setRotation(100);
    finger->setPosition(at + fingerOffset);
    finger->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.7f, 1.2f), engine::ScaleTo::create(0.5f, 0.9f))));
    addChild(finger, FINGER_DEPTH, "finger1");

    // The catcher hangs on this screen and not on the veil, so removing or hiding the veil leaves
    // the filter active. It has to be ended by removeGuideFilter().
    engine::Layer* catcher = engine::Layer::create();
    addChild(catcher, CATCHER_DEPTH);
    guideFilter_ = engine::EventListenerTouchOneByOne::create();
    guideFilter_->setSwallowTouches(true);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        guideFilter_, catcher);
}

// Can be called with no filter set. The null afterwards means the pointer must not be used again
// until showGuide() sets a new one.
void chariotDevelop::removeGuideFilter() {
    if (guideFilter_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(guideFilter_);
        guideFilter_ = nullptr;
    }
}

void chariotDevelop::NewHandChariotDevelop() {
    Node* target = find("directupgradeButton");
    engine::Sprite* hole = engine::Sprite::create("hongseanniu2.png");
    hole->setScaleX(1.5f);
    showGuide(target, hole, Vec2(30, -70));
    // The filter decides anew for each touch, so swallowing goes back on after a touch that was
    // let through.
    guideFilter_->onTouchBegan = [this, target](engine::Touch* touch, engine::Event*) {
        // The same touch goes on to the button; any other is swallowed.
        const bool onTarget = inWorldBox(target, touch->getLocation());
        guideFilter_->setSwallowTouches(!onTarget);
        if (onTarget && upgrades_ == 0) {
            // The first step is cleared completely before newHandBack(), which puts a new filter
            // in guideFilter_ and new children under the same two names.
            removeGuideFilter();
            getChildByName("clipping1")->removeFromParent();
            getChildByName("finger1")->removeFromParent();
            newHandBack();
        }
        return true;
    };
}

void chariotDevelop::newHandBack() {
    Node* target = find("closeButtonjia");
    // The hole is cut over the visible picture, while the touch test uses the larger-purpose touch
    // node that the back button is bound to.
    showGuide(find("closeButton"), engine::Sprite::create("fanhui2.png"), Vec2(50, -100));
    guideFilter_->onTouchBegan = [this, target](engine::Touch* touch, engine::Event*) {
        if (!inWorldBox(target, touch->getLocation())) {
            return true;
        }
        // Swallowing is switched off before the filter is removed, since removal sets the pointer
        // to null. The same touch then goes on to the back button.
        guideFilter_->setSwallowTouches(false);
        removeGuideFilter();
        getChildByName("clipping1")->setVisible(false);
        getChildByName("finger1")->setVisible(false);
        // Clears the stored mark, so that the guide does not start on the next visit.
        data::User::getInstance()->setNewHandbyMark(data::User::firstchariotdeveloper, 0);
        return true;
    };
}
