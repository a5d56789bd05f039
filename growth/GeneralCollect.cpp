/*
 * Builds a scrolling list with one row per combination skill and keeps it in step with the
 * player's skill levels and owned generals. `init` checks the layout, caches the player's state
 * through `readPlayer` and fills each row through `addItemContent`, which reads only those caches
 * for counts and levels. A press on a ready row opens the upgrade pop-up; the outcome comes back
 * as an event, and success reads the caches again before every row is redrawn. The guide runs over
 * the same list: a dialogue, a veil with a hole over one row, and a touch guard that lets a single
 * press through to a copy of the row's button. Back and currency presses are handed to shared
 * helpers.
 */
#include "growth/GeneralCollect.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Music.h"
#include "data/Skillenhance.h"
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
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "growth/GrowthShops.h"
#include "growth/Improvepower.h"
#include "home/BuyCoin.h"
#include "home/SkillenhanceGeneral.h"
#include "home/UpSkillenhance.h"

using engine::Node;
using engine::Variant;
using engine::VariantMap;
using engine::VariantVector;
using engine::Vec2;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

// Source numbers: gold short on an activation, and the currency bar's gold button.
constexpr int SOURCE_ACTIVATION = 5;
constexpr int SOURCE_GOLD_BUTTON = 14;

// The highest level of a skill. A row at this level shows level 6 itself and offers no activation.
constexpr int TOP_LEVEL = 6;
constexpr int SLOTS = 6;
constexpr int POP_DEPTH = 100;
constexpr int UPGRADE_DEPTH = 2;
constexpr int FINGER_DEPTH = 2000;
constexpr int DIALOGUE_DEPTH = 20;
constexpr int VEIL_DEPTH = 4;
constexpr int GUARD_DEPTH = 200;
constexpr int BACK_FINGER_DEPTH = 201;
// The indicator's travel per unit the first row has moved, and the world heights between which it
// may move. Rows scrolled up by 1000 lower it by 170.
constexpr float INDICATOR_RATE = 0.17f;
constexpr float INDICATOR_LOW = 160;
constexpr float INDICATOR_HIGH = 810;

// The guided skill and the combination its free upgrade reaches.
constexpr int GUIDED_SEID = 111200;
constexpr int GUIDED_CID = 111201;
constexpr float GUIDE_DELAY = 0.4f;
// The list's rows past the fourth, over which the guide's jump is spread.
constexpr float GUIDE_SCROLL_ROWS = 18;
// A member's face, cut out of his portrait.
const engine::Rect FACE(100, 110, 115, 115);
constexpr float FACE_SCALE = 0.7f;

// A missing key gives a shared empty value, so callers can chain `asString` or `asInt` without a
// check. The result refers into `map`, so the map must outlive it; do not pass a temporary.
const Variant& valueOf(const VariantMap& map, const char* key) {
    static const Variant none;
    const auto found = map.find(key);
    return found == map.end() ? none : found->second;
}

// Like `setText` and `setShown`, this does nothing for a null or differently typed node, so layout
// names that `init` does not check may be absent.
void loadPicture(Node* node, const std::string& file) {
    if (auto* image = dynamic_cast<engine::ImageView*>(node)) {
        image->loadTexture(file);
    }
}

void setText(Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Text*>(node)) {
        label->setString(text);
    }
}

void setShown(Node* node, bool shown) {
    if (node) {
        node->setVisible(shown);
    }
}

// A button shown and taking touches, or hidden and not.
void offer(Node* node, bool offered) {
    setShown(node, offered);
    if (auto* button = dynamic_cast<Widget*>(node)) {
        button->setTouchEnabled(offered);
        if (auto* zoom = dynamic_cast<engine::Button*>(node)) {
            zoom->setPressedActionEnabled(offered);
        }
    }
}

std::string numbered(const char* stem, int k) {
    return stem + std::to_string(k);
}

// The pulse of the guide's fingers.
engine::Action* pulse() {
    // Both scales are absolute, so the pulse swings between 1.2 and 0.9 whatever scale the node
    // had before. Each call makes a new action for one node.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.7f, 1.2f), engine::ScaleTo::create(0.5f, 0.9f)));
}

// A touch listener at `layer`'s place in the drawing order that claims every touch.
engine::EventListenerTouchOneByOne* claimEveryTouch(
    Node* layer, std::function<void(engine::EventListenerTouchOneByOne*, const Vec2&)> began) {
    // The listener is handed to its own callback so that `began` can change the swallow flag or
    // remove the listener while the touch is being handled.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [listener, began](engine::Touch* touch, engine::Event*) {
        began(listener, touch->getLocation());
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, layer);
    return listener;
}

void stopListening(engine::EventListenerTouchOneByOne* listener) {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

}  // namespace

// Both source numbers go to the shop helper here; the activation one is also used directly when a
// press on a row finds too little gold.
GeneralCollect::GeneralCollect() : shops_(this, SOURCE_ACTIVATION, SOURCE_GOLD_BUTTON) {}

GeneralCollect* GeneralCollect::create() {
    return engine::initOrDelete(new GeneralCollect());
}

Node* GeneralCollect::find(const std::string& name) const {
    return seekChildByName(root_, name);
}

// The order matters. Nothing is attached to the screen until the layout is known to be complete;
// positions are measured after the layout is sized and added; the template is taken before the
// list is emptied; and the listeners come after `skills_` is filled, because the guide looks its
// skill up there.
bool GeneralCollect::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    taps_ = 0;

    root_ = engine::LayoutLoader::createNode("shouji2.csb");
    list_ = seekChildByNameWithRetType<engine::ListView>(root_, "ListView");
    Widget* model = list_ ? list_->getItem(0) : nullptr;
    indicator_ = find("xiahuatiao");
    // `updates` casts the copy button to a Button without a check, so its type is verified here
    // and not only its presence.
    copyButton_ = find("keyijihuo_0");
    bool complete = model && indicator_ && dynamic_cast<engine::Button*>(copyButton_);
    complete = complete && currencyBar_.init(root_, {"shoujicoin", "shoujitili", "shoujiyuanbao"});
    for (const char* name :
         {"gobackbuttonjia", "gobackbutton", "addcoinjia", "addtilijia", "addyuanbaojia"}) {
        complete = complete && find(name);
    }
    // When the template is missing, `complete` is already false and the search below is not
    // reached with a null parent.
    for (const char* name : {"keyijihuo", "yijihuo", "bunengjihuo", "skilllevel", "photo"}) {
        complete = complete && seekChildByName(model, name);
    }
    if (!complete) {
        return false;
    }

    // Made hidden now and shown by `guardRow` on the first touch of the guide, which finds it
    // again by its name.
    engine::Sprite* finger = engine::Sprite::create("finger.png");
    finger->setScale(1.2f);
    finger->setVisible(false);
    addChild(finger, FINGER_DEPTH, "finger");

    data::User* user = data::User::getInstance();
    mainGuide_ = user->getNewHandbyMark(data::User::ismainend) != 0;

    // The size has to be set before `doLayout`, which arranges the children for it.
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_);
    updateUserRoleInfo("", 0, false);

    list_->addEventListener([this](engine::Ref* sender, engine::ScrollView::EventType type) {
        scrollornot(sender, type);
    });
    // World positions at rest, the zero points for `scrollornot`. The template still stands in the
    // list here, so it gives the place of the first row.
    indicatorStart_ = worldPosition(indicator_);
    firstRowStart_ = worldPosition(model);

    // Emptying the list drops its hold on the template, which is still to be cloned for each
    // skill. The extra hold is given back after the last clone.
    model->retain();
    list_->removeAllItems();
    skills_ = data::Skillenhance::getInstance()->getSkillenhanceName();
    // Must come before the rows, which take counts and levels from the two maps it fills.
    readPlayer();
    for (size_t i = 0; i < skills_.size(); ++i) {
        Widget* row = model->clone();
        row->setTag(static_cast<int>(i));
        // Row i shows skill i. `onUpgraded` and the guide's index both depend on the list and
        // `skills_` keeping the same order.
        list_->pushBackCustomItem(row);
        addItemContent(row, static_cast<int>(i));
    }
    model->release();

    attachTouch(root_, "gobackbuttonjia", this, &GeneralCollect::goBackCallback);
    initEventListener();
    attachTouch(root_, "addcoinjia", this, &GeneralCollect::increaseCoinButtonCallback);
    attachTouch(root_, "addtilijia", this, &GeneralCollect::increasePowerButtonCallback);
    attachTouch(root_, "addyuanbaojia", this, &GeneralCollect::increaseTokenButtonCallback);
    custom::send(LOAD_QIANGHUAINTERFACE_OVER);
    return true;
}

// Takes a new copy of the player's state. Nothing updates the maps in between, so it has to run
// again before any redraw that follows a change.
void GeneralCollect::readPlayer() {
    owned_ = data::General::getInstance()->ownedCounts();
    levels_.clear();
    for (const auto& [seid, level] : data::Skillenhance::getInstance()->playerLevels()) {
        levels_[seid] = level;
    }
}

// A general absent from the map counts as owned zero times. `find` is used because indexing would
// insert an entry.
int GeneralCollect::owned(int gid) const {
    const auto found = owned_.find(gid);
    return found == owned_.end() ? 0 : found->second;
}

// A skill absent from the map is at level 0, so its row offers level 1.
int GeneralCollect::levelOf(int seid) const {
    const auto found = levels_.find(seid);
    return found == levels_.end() ? 0 : found->second;
}

// Serves the first fill and every redraw, so it sets each state outright and assumes nothing about
// what the row showed before. It ends with one of three buttons: activated at the top level,
// blocked when a member is short, or activate when all are owned.
void GeneralCollect::addItemContent(Node* row, int index) {
    data::Skillenhance* skills = data::Skillenhance::getInstance();
    const VariantMap& skill = skills_.at(static_cast<size_t>(index)).asVariantMap();
    Node* activate = seekChildByName(row, "keyijihuo");
    Node* activated = seekChildByName(row, "yijihuo");
    Node* blocked = seekChildByName(row, "bunengjihuo");
    // All three go off first; a redrawn row may still show the button of its former state.
    offer(activate, false);
    offer(activated, false);
    offer(blocked, false);
    loadPicture(seekChildByName(row, "photo"), valueOf(skill, "photo").asString());
    setText(seekChildByName(row, "skillname"), valueOf(skill, "name").asString());

    const int seid = valueOf(skill, "seid").asInt();
    const int level = levelOf(seid);
    const bool top = level >= TOP_LEVEL;
    // The row describes the level to be reached, not the one held: level 0 shows 1, level 3 shows
    // 4, and level 6 stays at 6 because there is none above.
    const int target = top ? TOP_LEVEL : level + 1;
    setShown(seekChildByName(row, "Image_6"), !top);
    if (top) {
        offer(activated, true);
        // Only to be looked at.
        static_cast<Widget*>(activated)->setTouchEnabled(false);
    }

    const int cid = skills->getCidBySeidAndLevel(seid, target);
    // The member list is a local copy that ends with this call, so whatever a listener needs from
    // it is captured by value.
    const VariantVector members = skills->getGeneralbyCid(cid);
    const VariantMap definition = skills->getSkillenhanceData(seid, target);
    setText(seekChildByName(row, "skilllevel"), "Lv." + std::to_string(target));
    setText(seekChildByName(row, "skilldes"), valueOf(definition, "summary").asString());
    setText(seekChildByName(row, "suoxujinbi"), valueOf(definition, "coin").asString());

    // The first six members have slots; a level without members (a content fault) shows none.
    const int shown = std::min(static_cast<int>(members.size()), SLOTS);
    // Runs over all the slots and not just the filled ones, so that unused ones are hidden: with
    // four members, slots 5 and 6 disappear. Slots count from 1 and members from 0, hence the `k -
    // 1` below.
    for (int k = 1; k <= SLOTS; ++k) {
        auto* frame = seekChildByNameWithRetType<Widget>(row, numbered("icon", k));
        Node* name = seekChildByName(row, numbered("generalname", k));
        setShown(frame, k <= shown);
        setShown(name, k <= shown);
        if (!frame || k > shown) {
            continue;
        }
        const VariantMap& member = members[static_cast<size_t>(k - 1)].asVariantMap();
        const int gid = valueOf(member, "gid").asInt();
        // The separator labels are numbered from 119: slot 1 uses Text_119 and slot 6 uses
        // Text_124.
        loadfirstdata(cid, gid, valueOf(member, "num").asInt(), frame,
                      seekChildByName(row, numbered("iconimage", k)), name,
                      seekChildByName(row, numbered("fragmentnum", k)),
                      seekChildByName(row, numbered("hadfragment", k)),
                      seekChildByName(row, numbered("zhezhao", k)),
                      seekChildByName(row, numbered("Text_", 118 + k)));
        frame->setTouchEnabled(true);
        frame->addTouchEventListener(
            [this, gid](engine::Ref* sender, TouchType type) { selectIcon(sender, type, gid); });
    }

    // A finished skill already shows its activated mark and needs no ownership check.
    if (top) {
        return;
    }
    // Every member, slot or not, must be owned often enough.
    bool ready = !members.empty();
    // One shortage settles it: holding 1 of a general needed twice blocks the row, however many of
    // the others are owned. An empty list would pass this loop untouched, which is why `ready`
    // starts from whether there are members.
    for (const Variant& member : members) {
        const VariantMap& need = member.asVariantMap();
        if (owned(valueOf(need, "gid").asInt()) < valueOf(need, "num").asInt()) {
            ready = false;
            break;
        }
    }
    if (!ready) {
        // `offer` makes the node touchable as well as visible, so touches are switched off again
        // right after. The same is done for the activated mark.
        offer(blocked, true);
        static_cast<Widget*>(blocked)->setTouchEnabled(false);
        return;
    }
    offer(activate, true);
    // The skill's id travels with the listener, so a press does not depend on the row's position
    // or on the last row touched.
    static_cast<Widget*>(activate)->addTouchEventListener(
        [this, seid](engine::Ref* sender, TouchType type) {
            activeCollectCallback(sender, type, seid);
        });
}

// Only the skill that `cid` belongs to matters here: its level decides whether the counts are
// shown. The other arguments are the nodes of one slot, and the text, picture and visibility
// helpers accept null for them.
void GeneralCollect::loadfirstdata(int cid, int gid, int required, Node* frame, Node* holder,
                                   Node* nameText, Node* requiredText, Node* ownedText, Node* mask,
                                   Node* separator) {
    const VariantMap& general = data::General::getInstance()->generalRow(gid);
    if (holder) {
        // A redraw would otherwise lay a second face over the first.
        holder->removeAllChildren();
        engine::Sprite* face =
            engine::Sprite::create(valueOf(general, "photoname").asString(), FACE);
        face->setScale(FACE_SCALE);
        face->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
        holder->addChild(face);
    }
    setText(nameText, valueOf(general, "name").asString());
    const Variant& frames = valueOf(general, "generalcoefficient");
    loadPicture(frame, valueOf(frames.asVariantMap(), "ldwaikuang").asString());
    setShown(separator, true);

    const int count = owned(gid);
    const bool top = levelOf(data::Skillenhance::getInstance()->getSeidByCid(cid)) >= TOP_LEVEL;
    setShown(ownedText, !top);
    setShown(requiredText, !top);
    setShown(separator, !top);
    // The mask covers a member who is still short: owned 1 of 2 is masked, 2 of 2 is not. At the
    // top level nothing more is consumed, so neither mask nor counts appear.
    setShown(mask, !top && count < required);
    if (!top) {
        setText(ownedText, std::to_string(count));
        setText(requiredText, std::to_string(required));
    }
}

// Shared by the row buttons and the guide's copy button. Level, combination and price are read
// from the data model at the moment of the press: a skill at level 2 is priced and opened for
// level 3.
void GeneralCollect::activeCollectCallback(engine::Ref* sender, TouchType type, int seid) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Skillenhance* skills = data::Skillenhance::getInstance();
    const int level = skills->getLevelBySkillSeid(seid);
    int cid = skills->getCidBySeidAndLevel(seid, level + 1);
    const int cost = skills->getSkillenhanceCoin(seid, level + 1);
    // Kept in a local because `guideMode_` is cleared below, while the pop-up still has to be told
    // that this upgrade is the guided one.
    const bool guided = guideMode_;
    if (guided) {
        setShown(getChildByName("clippnodelineup"), false);
    }
    // Exactly the price is enough. The guided upgrade skips the check, so a player without gold
    // can still finish the guide.
    if (data::User::getInstance()->getGold() < cost && !guided) {
        data::Music::getInstance()->playEffect(data::Music::WINDOWS);
        if (BuyCoin* prompt = BuyCoin::create(SOURCE_ACTIVATION)) {
            addChild(prompt, UPGRADE_DEPTH, "shop");
        }
        return;
    }
    // In guide mode the skill and combination are fixed, whatever level the player's data gave
    // above.
    if (guided) {
        seid = GUIDED_SEID;
        cid = GUIDED_CID;
        // The guide offers its free upgrade once.
        guideMode_ = false;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    // Recorded only once the gold check has passed, since a press that ends in the gold prompt
    // opens no upgrade. `onUpgraded` needs it to place the toast.
    upgradeOpener_ = dynamic_cast<Node*>(sender);
    if (UpSkillenhance* pop = UpSkillenhance::create(seid, cid, guided)) {
        addChild(pop, UPGRADE_DEPTH);
    }
}

void GeneralCollect::selectIcon(engine::Ref*, TouchType type, int gid) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    if (SkillenhanceGeneral* card = SkillenhanceGeneral::create(gid)) {
        addChild(card);
    }
}

// Called once, at the end of `init`. Besides the events, it decides whether this visit is guided,
// which needs `skills_` and `mainGuide_` to be set.
void GeneralCollect::initEventListener() {
    // The end of the guided upgrade: the copy button has done its work and the guide moves on to
    // the back button.
    addListener(NEWHAND_GENERALLOCCECT_BACK, [this] {
        setShown(copyButton_, false);
        NewHandBack();
    });
    currencyBar_.follow(*this);
    addListener(UPGRADE_ZUHESKILL_SUCCESS, [this] { onUpgraded(); });
    addListener(UPGRADE_ZUHESKILL_FAILED,
                [this](const VariantMap& lineupIds) { onRefused(lineupIds); });
    // Here the data model reports the shortage, and only a toast appears. The prompt to buy gold
    // belongs to the check made before the pop-up opens.
    addListener(UPGRADE_ZUHESKILL_GOLDSHRT,
                [this] { addChild(LabelUpEffects("金币不足!"), POP_DEPTH); });
    shops_.follow(*this);

    const int firstCollect =
        data::User::getInstance()->getNewHandbyMark(data::User::gamefirstcollect);
    // The list position of the guided skill; it stays -1 when the skill is not listed, which rules
    // the guide out.
    for (size_t i = 0; i < skills_.size(); ++i) {
        if (valueOf(skills_[i].asVariantMap(), "seid").asInt() == GUIDED_SEID) {
            guidedIndex_ = static_cast<int>(i);
        }
    }
    // The guide needs its skill's row.
    guideMode_ = firstCollect != 0 && mainGuide_ && guidedIndex_ >= 0;
    if (guideMode_) {
        NEWHANDGENERAL();
    }
}

// The caches are read first because the rows draw from them. Every row is redrawn, not just the
// upgraded one: the generals consumed may also be members of other skills, whose buttons can
// change from ready to blocked.
void GeneralCollect::onUpgraded() {
    readPlayer();
    for (size_t i = 0; i < skills_.size(); ++i) {
        if (Widget* row = list_->getItem(static_cast<ssize_t>(i))) {
            addItemContent(row, static_cast<int>(i));
        }
    }
    updateUserRoleInfo("gold", data::User::getInstance()->getGold(), true);
    // The opener is null if the sender of the press was not a node; the toast then has nothing to
    // rise from and is left out.
    if (upgradeOpener_) {
        addChild(yuanbaoLabelUpEffects("升级成功.", upgradeOpener_), POP_DEPTH);
    }
}

void GeneralCollect::onRefused(const VariantMap& lineupIds) {
    int id = 0;
    // The first key present wins, main general before assistants in order. If both assist2ID and
    // assist4ID are in the map, the message names assist2ID's general.
    for (const char* key : {"mainid", "assist1ID", "assist2ID", "assist3ID", "assist4ID"}) {
        const auto found = lineupIds.find(key);
        if (found != lineupIds.end()) {
            id = found->second.asInt();
            break;
        }
    }
    data::General* generals = data::General::getInstance();
    const int level = generals->getGeneralLevel(id);
    const std::string name =
        valueOf(generals->generalRow(generals->getGidbyID(id)), "name").asString();
    addChild(LabelUpEffects("Lv." + std::to_string(level) + name + " " + "出征阵容中不可消耗.."),
             POP_DEPTH);
}

void GeneralCollect::goBackCallback(engine::Ref*, TouchType type) {
    // The guide event goes on every visit: the home scene acts on it only while its guide runs.
    Improvepower::backButton(find("gobackbutton"), type, true);
}

void GeneralCollect::updateUserRoleInfo(const std::string& name, int amount, bool fromEvent) {
    currencyBar_.update(name, amount, fromEvent);
}

// In this and the next two handlers the touch arrives on a separate node, such as addcoinjia,
// while the button handed to the shop helper is addcoin.
void GeneralCollect::increaseCoinButtonCallback(engine::Ref*, TouchType type) {
    shops_.goldButton(find("addcoin"), type);
}

void GeneralCollect::increasePowerButtonCallback(engine::Ref*, TouchType type) {
    shops_.staminaButton(find("addtili"), type);
}

void GeneralCollect::increaseTokenButtonCallback(engine::Ref*, TouchType type) {
    shops_.yuanbaoButton(find("addyuanbao"), type);
}

// Moves the indicator against the first row: as the list scrolls up, that row's world height grows
// and the indicator sinks by 0.17 of the distance. From a start at 800, a scroll of 1000 puts it
// at 630. A result outside 160 to 810 is dropped, so the indicator stays where it last was.
void GeneralCollect::scrollornot(engine::Ref*, engine::ScrollView::EventType type) {
    if (type != engine::ScrollView::EventType::SCROLLING || !list_->getItem(0)) {
        return;
    }
    const double moved = static_cast<double>(worldPosition(list_->getItem(0)).y) - firstRowStart_.y;
    const auto y = static_cast<float>(indicatorStart_.y - moved * INDICATOR_RATE);
    if (y >= INDICATOR_LOW && y <= INDICATOR_HIGH) {
        // The range is the screen's; the indicator sits in the list's frame.
        indicator_->setPosition(
            indicator_->getParent()->convertToNodeSpace(Vec2(indicatorStart_.x, y)));
    }
}

// The guide.

void GeneralCollect::NEWHANDGENERAL() {
    // The dialogue below appears at once; the veil and the copy button follow when the delay has
    // passed.
    scheduleOnce([this](float dt) { updates(dt); }, GUIDE_DELAY, "guide");
    dialogue_ = engine::LayoutLoader::createNode("newhand.csb");
    dialogue_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(dialogue_);
    addChild(dialogue_, DIALOGUE_DEPTH);

    // Sets one text edge to edge beside another: half of each width is the distance between their
    // centres, so widths of 100 and 60 give a gap of 80. `side` is 1 for the right and -1 for the
    // left.
    auto place = [this](const char* name, const char* beside, float side) {
        Node* text = seekChildByName(dialogue_, name);
        Node* other = seekChildByName(dialogue_, beside);
        if (!text || !other) {
            return;
        }
        const float gap = other->getContentSize().width / 2 + text->getContentSize().width / 2;
        text->setPosition(other->getPositionX() + side * gap, other->getPositionY());
    };
    // The order matters, because each text is measured from one already in place: Text_1_0 from
    // name1, and further down Text_8 from name1_0, which itself follows the shifted Text_6.
    place("skillname", "Text_4", 1);
    place("name1", "Text_4", -1);
    place("Text_1_0", "name1", -1);
    if (Node* text = seekChildByName(dialogue_, "Text_6")) {
        text->setPositionX(text->getPositionX() + 60);
    }
    place("name1_0", "Text_6", 1);
    place("Text_8", "name1_0", 1);
    if (Node* hint = seekChildByName(dialogue_, "dianjirenyi_3")) {
        hint->setScale(1.1f);
        hint->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.6f, 0.9f), engine::ScaleTo::create(0.6f, 1.1f))));
    }
}

// Second step of the guide: scrolls to the guided row, darkens everything around it and lays a
// working button over the row's own.
void GeneralCollect::updates(float) {
    guidedRow_ = list_->getItem(guidedIndex_);
    if (!guidedRow_) {
        return;
    }
    copyButton_->setVisible(true);
    // Row 9 gives 9 / 18, or 50 percent, and the jump goes to 45, slightly short of it. The jump
    // must come before anything below, since the hole and the copy button are placed from the
    // row's position on screen.
    const int percent =
        static_cast<int>(std::floor(static_cast<float>(guidedIndex_) / GUIDE_SCROLL_ROWS * 100));
    list_->jumpToPercentVertical(static_cast<float>(percent - 5));

    engine::ClippingNode* veil = engine::ClippingNode::create();
    addChild(veil, VEIL_DEPTH, "clippnodelineup");
    veil->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150)));
    // The row stays in the list; the hole is a copy of it over the row's place.
    Widget* hole = static_cast<Widget*>(guidedRow_)->clone();
    stopTakingTouches(hole, nullptr);
    hole->setPosition(veil->convertToNodeSpace(worldPosition(guidedRow_)));
    // Inverted, the veil draws its shade everywhere except where the stencil stands, so the guided
    // row shows through at full brightness.
    veil->setStencil(hole);
    veil->setInverted(true);
    veil->setAlphaThreshold(0);

    // The copy button has a different parent from the row's button, so the position goes through
    // world coordinates.
    copyButton_->setPosition(copyButton_->getParent()->convertToNodeSpace(
        worldPosition(seekChildByName(guidedRow_, "keyijihuo"))));
    auto* copy = static_cast<engine::Button*>(copyButton_);
    copy->setPressedActionEnabled(true);
    copy->setTouchEnabled(true);
    copy->addTouchEventListener([this](engine::Ref* sender, TouchType type) {
        activeCollectCallback(sender, type, GUIDED_SEID);
    });

    // The guard sits high above the shade so that its listener hears touches before the list and
    // the buttons do. The listener is kept for `guardRow`, which has to remove it.
    engine::Layer* guard = engine::Layer::create();
    veil->addChild(guard, GUARD_DEPTH, "clipping");
    rowGuard_ = claimEveryTouch(
        guard, [this](engine::EventListenerTouchOneByOne*, const Vec2& point) { guardRow(point); });
}

// Handles the touches of the row step. The first one, wherever it lands, ends the dialogue and
// brings up the finger; after that, touches off the copy button are swallowed and the first one on
// it ends the guard.
void GeneralCollect::guardRow(const Vec2& point) {
    ++taps_;
    Node* finger = getChildByName("finger");
    if (taps_ == 1) {
        // This touch only closes the dialogue: swallowed, it never reaches the copy button.
        if (dialogue_) {
            dialogue_->removeFromParent();
            dialogue_ = nullptr;
        }
        finger->setPosition(convertToNodeSpace(worldPosition(copyButton_) + Vec2(100, 50)));
        finger->setVisible(true);
        finger->runAction(pulse());
        // The hole and the copy button do not follow the list, so it must not scroll away beneath
        // them.
        list_->setTouchEnabled(false);
        return;
    }
    if (!inWorldBox(copyButton_, point)) {
        return;
    }
    finger->setVisible(false);
    // The same touch goes on to the button.
    rowGuard_->setSwallowTouches(false);
    stopListening(rowGuard_);
    // The dispatcher no longer holds the listener, so the pointer must not be used again.
    rowGuard_ = nullptr;
}

// Last step of the guide: a second veil whose hole has the shape of the back button's picture, a
// finger beside it and a guard that holds back every touch outside the button's touch area.
void GeneralCollect::NewHandBack() {
    Node* button = find("gobackbutton");
    Node* backTouch = find("gobackbuttonjia");
    const Vec2 at = convertToNodeSpace(worldPosition(button));
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    engine::Sprite* hole = engine::Sprite::create("fanhui2.png");
    hole->setPosition(at);
    engine::ClippingNode* veil = engine::ClippingNode::create(hole);
    engine::LayerColor* shade =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), visible.width, visible.height);
    veil->addChild(shade);
    veil->setInverted(true);
    // With this threshold only the nearly opaque parts of the picture cut the shade, so the hole
    // follows its outline and not its rectangle.
    veil->setAlphaThreshold(0.9f);
    addChild(veil, VEIL_DEPTH, "clipping1");

    engine::Sprite* finger = engine::Sprite::create("finger.png");
    finger->setScale(1.2f);
    finger->setRotation(100);
    finger->setPosition(at + Vec2(50, -50));
    finger->runAction(pulse());
    addChild(finger, BACK_FINGER_DEPTH, "finger1");

    engine::Layer* guard = engine::Layer::create();
    addChild(guard, GUARD_DEPTH);
    // The nodes are captured directly, and the listener comes in as an argument, so this step
    // needs no members of its own.
    claimEveryTouch(guard, [backTouch, veil, finger, shade](
                               engine::EventListenerTouchOneByOne* listener, const Vec2& point) {
        if (!inWorldBox(backTouch, point)) {
            listener->setSwallowTouches(true);
            return;
        }
        // The same touch goes on to the back button.
        listener->setSwallowTouches(false);
        // Once the button is hit, the guard has to go, or later touches would still pass through
        // it. The veil and finger are only hidden.
        stopListening(listener);
        veil->setVisible(false);
        finger->setVisible(false);
        shade->setVisible(false);
    });
}
