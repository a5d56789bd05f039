/*
 * Lists the player's generals beside a panel with the selected one's attributes and upgrade
 * prices. Each list entry is an `Item`, either a single row, which may stand for a stack of one
 * kind, or an unfolded panel with a small row per general. `wholeIds_` and `unfoldedIds_` record
 * which generals have a row of either form, and the scroll indicator counts on them, so whatever
 * adds or removes rows must update them too. The selected general is kept in the data model, where
 * the upgrade buttons look it up at each press. Upgrades and sales are asked for here but shown
 * only when their events arrive.
 */
#include "growth/GeneralDevelop.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Lineup.h"
#include "data/Music.h"
#include "data/NumericalHelp.h"
#include "data/Skillenhance.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "growth/GeneralView.h"
#include "growth/Improvepower.h"
#include "home/BuyCoin.h"
#include "home/SaleGeneral.h"
#include "sdk/MobClickCpp.h"

using engine::Node;
using engine::Variant;
using engine::VariantMap;
using engine::VariantVector;
using engine::Vec2;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

// Source numbers: gold short on an upgrade, and the currency bar's gold button.
constexpr int SOURCE_UPGRADE = 2;
constexpr int SOURCE_GOLD_BUTTON = 11;

constexpr int ROW_DEPTH = 1;
constexpr int SMALL_ROW_DEPTH = 100;
// The step between the small rows of an unfolded stack, and so also the height the entry gains for
// each row after the first.
constexpr float ROW_HEIGHT = 140;
// Up to this many rows the indicator stays hidden.
constexpr int ROWS_SHOWN = 4;
// The indicator follows only while less than this share of the scroll distance is behind.
constexpr float INDICATOR_LAST = 0.95f;
// Used at two levels: for an entry's row or panel, and for the small rows inside a panel.
// `isUnfolded`, `rowOf` and `forgetSmallRows` tell the two forms apart by it.
constexpr char ROW[] = "item";
// The portrait's face, cut out for the list.
const engine::Rect FACE(100, 110, 120, 120);
constexpr float FACE_SCALE = 0.8f;
constexpr float PORTRAIT_SCALE = 2.1f;

void setShown(Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

// A button of the row that acts on release.
template <class F>
void onRelease(Node* node, F action) {
    // Also shows and enables the node, so it must not be called for a button meant to stay hidden.
    // A null node, or one that is no widget, is passed over.
    auto* button = dynamic_cast<Widget*>(node);
    if (!button) {
        return;
    }
    button->setVisible(true);
    button->setTouchEnabled(true);
    if (auto* pressed = dynamic_cast<engine::Button*>(button)) {
        pressed->setPressedActionEnabled(true);
    }
    // Every touch type is forwarded, so the action itself has to wait for ENDED, as each callback
    // handed in here does.
    button->addTouchEventListener(
        [action](engine::Ref* sender, TouchType type) { action(sender, type); });
}

int idOf(const VariantMap& row) {
    return valueOf(row, "id").asInt();
}

struct Attributes {
    int blood, attack, defense;
    int capacity() const {
        return data::NumericalHelp::generalFightingCapacity(blood, attack, defense);
    }
};

// The last argument picks the attribute: 0 for blood, 1 for attack, 2 for defense. The results
// fill `Attributes` by position, so the order must match its fields.
Attributes attributesAt(int gid, int level) {
    using data::NumericalHelp;
    return {NumericalHelp::generalAttributeCaculate(gid, level, 0),
            NumericalHelp::generalAttributeCaculate(gid, level, 1),
            NumericalHelp::generalAttributeCaculate(gid, level, 2)};
}

// The gold of the levels from `level` up to the direct target.
int directPrice(int level, int quality) {
    // The target level itself is not paid for: from level 7 to a target of 10, the prices of 7, 8
    // and 9 are added. A target no higher than the level gives 0.
    const int target = data::NumericalHelp::generalDirectUpMaxLevel(level);
    // Summed in 64 bits and capped at the largest int, so a long climb at high prices cannot wrap
    // round to a small or negative price.
    int64_t sum = 0;
    for (int i = level; i < target; ++i) {
        sum += data::NumericalHelp::generalRankUpgradeCaculate(i, quality);
    }
    return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
}

}  // namespace

// The screen.

GeneralDevelop::GeneralDevelop() : shops_(this, SOURCE_UPGRADE, SOURCE_GOLD_BUTTON) {}

GeneralDevelop* GeneralDevelop::create() {
    return engine::initOrDelete(new GeneralDevelop());
}

GeneralDevelop::~GeneralDevelop() {
    if (rowTemplate_) {
        rowTemplate_->release();
    }
    if (unfoldTemplate_) {
        unfoldTemplate_->release();
    }
}

Node* GeneralDevelop::find(const std::string& name) const {
    return seekChildByName(root_, name);
}

// Checks both layouts before anything is attached to the screen, then takes the template out of
// the list, measures the resting positions and fills the list. The lineup is read before the rows,
// which need it to choose their buttons, and the selected general's panel is filled last.
bool GeneralDevelop::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    root_ = engine::LayoutLoader::createNode("wujiang2.csb");
    // The panel of an unfolded stack has a layout of its own, of which only the part named Panel
    // is used.
    Node* unfolded = engine::LayoutLoader::createNode("zhankai.csb");
    list_ = seekChildByNameWithRetType<engine::ListView>(
        seekChildByName(seekChildByName(root_, "Panel_6"), "Image_23"), "ListView");
    rowTemplate_ = list_ ? dynamic_cast<Widget*>(list_->getItem(0)) : nullptr;
    unfoldTemplate_ = seekChildByNameWithRetType<Widget>(unfolded, "Panel");
    indicator_ = find("xiahuatiao");
    // Names the screen cannot do without. Generalicon, for one, is used by the detail panel with
    // no null check.
    static const char* const required[] = {"gobackbuttonjia", "addcoinjia",  "addtilijia",
                                           "addyuanbaojia",   "uponedegree", "directdegree",
                                           "Generalicon",     "manji"};
    bool complete = list_ && rowTemplate_ && unfoldTemplate_ && indicator_ &&
                    currencyBar_.init(root_, {"coinnumber", "tilinumber", "wujiangyuanbao"}) &&
                    seekChildByName(unfoldTemplate_, "Panel1") &&
                    seekChildByName(unfoldTemplate_, "fold");
    for (const char* name : required) {
        complete = complete && find(name);
    }
    if (!complete) {
        return false;
    }
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_, 0, "ViewRoot");

    attachTouch(root_, "gobackbuttonjia", this, &GeneralDevelop::goBackCallback);
    updateUserRoleInfo("", 0, false);
    attachTouch(root_, "addcoinjia", this, &GeneralDevelop::increaseCoinButtonCallback);
    attachTouch(root_, "addtilijia", this, &GeneralDevelop::increasePowerButtonCallback);
    attachTouch(root_, "addyuanbaojia", this, &GeneralDevelop::increaseTokenButtonCallback);

    // Five ids in a fixed order with the main general first; `onSale` falls back on that first
    // one.
    VariantMap lineup = data::Lineup::getInstance()->getLineupInfomation();
    for (const char* slot : {MAINGENERALID, ASSISTANT1GENERALID, ASSISTANT2GENERALID,
                             ASSISTANT3GENERALID, ASSISTANT4GENERALID}) {
        lineup_.push_back(lineup[slot].asInt());
    }

    // Both templates lose their parents below, but `getPattern` goes on cloning them whenever a
    // row is built or a stack is folded or unfolded, so the screen keeps its own hold.
    rowTemplate_->retain();
    unfoldTemplate_->retain();
    unfoldTemplate_->removeFromParent();

    // Kept in the coordinates of the indicator's parent, as `scrollornot` sets it back in the same
    // ones.
    indicatorStart_ = indicator_->getPosition();
    indicator_->setVisible(false);
    // The world position of the first row at rest, measured while the template still stands in the
    // list.
    firstRowStart_ = rowTemplate_->getParent()->convertToWorldSpace(rowTemplate_->getPosition());

    list_->addEventListener([this](engine::Ref* sender, engine::ScrollView::EventType type) {
        scrollornot(sender, type);
    });
    // Takes the template out, so that only real generals are left as entries.
    list_->removeAllItems();
    updateList();
    getSelectedGeneralData(data::General::getInstance()->getSelectedGeneral());
    initEventListener();
    if (data::User::getInstance()->getUserFirstInqianghua() == 1) {
        custom::send(LOAD_INTERFACE_OVER);
    } else {
        custom::send(LOAD_QIANGHUAINTERFACE_OVER);
    }
    return true;
}

// The two data events carry the id of the general concerned, which is how the entry to change is
// found.
void GeneralDevelop::initEventListener() {
    addListener(SET_GENERAL_UPGRADE_SUCCESS, [this](int id) { onUpgrade(id); });
    addListener(AFTER_SALE_GENERAL, [this](int id) { onSale(id); });
    currencyBar_.follow(*this);
    shops_.follow(*this);
}

void GeneralDevelop::goBackCallback(engine::Ref*, TouchType type) {
    Improvepower::backButton(find("gobackbutton"), type);
}

void GeneralDevelop::updateUserRoleInfo(const std::string& name, int value, bool one) {
    currencyBar_.update(name, value, one);
}

// The touch comes from addcoinjia, but the button handed on is addcoin; the two handlers after it
// are paired the same way.
void GeneralDevelop::increaseCoinButtonCallback(engine::Ref*, TouchType type) {
    shops_.goldButton(find("addcoin"), type);
}

void GeneralDevelop::increasePowerButtonCallback(engine::Ref*, TouchType type) {
    shops_.staminaButton(find("addtili"), type);
}

void GeneralDevelop::increaseTokenButtonCallback(engine::Ref*, TouchType type) {
    shops_.yuanbaoButton(find("addyuanbao"), type);
}

// The data model returns two lists: first the generals shown singly, then the stacks, each a list
// of generals of one kind. Either way one entry is added per element, so a stack of five takes one
// row with a count of 5.
void GeneralDevelop::updateList() {
    VariantVector lists = data::General::getInstance()->updateUserGeneralList1();
    for (Variant& member : lists.at(0).vectorRef()) {
        const VariantMap& row = member.asVariantMap();
        Item* item = getItemByGID(valueOf(row, "gid").asInt());
        // The tag must be read before the next line moves the row's data away, because `row` only
        // refers to it.
        item->setTag(idOf(row));
        item->setData(std::move(member));
        item->show(true, 1);
        list_->pushBackCustomItem(item);
    }
    for (Variant& stack : lists.at(1).vectorRef()) {
        VariantVector& generals = stack.vectorRef();
        // The first general stands for the whole stack: its id, level and picture are the ones on
        // the folded row.
        const VariantMap& first = generals.front().asVariantMap();
        Item* item = getItemByGID(valueOf(first, "gid").asInt());
        item->setTag(idOf(first));
        const int count = static_cast<int>(generals.size());
        // The stack itself is read afresh when it unfolds.
        item->setData(std::move(generals.front()));
        item->show(true, count);
        list_->pushBackCustomItem(item);
    }
}

// Hands out a fresh copy for the caller to change and add to an entry; the template itself is left
// as it was.
Widget* GeneralDevelop::getPattern(bool whole) const {
    return (whole ? rowTemplate_ : unfoldTemplate_)->clone();
}

GeneralDevelop::Item* GeneralDevelop::getItemByGID(int gid) {
    return Item::create(this, gid);
}

void GeneralDevelop::saleGeneral(int id) {
    if (SaleGeneral* pop = SaleGeneral::create(id)) {
        addChild(pop, 0);
    }
}

// Fills the detail panel. `id` is one owned general and `gid` his kind: the level comes from the
// first; name, portrait and quality from the second. Selecting a row and upgrading or selling a
// general all lead here.
void GeneralDevelop::getSelectedGeneralData(int id) {
    data::General* generals = data::General::getInstance();
    const int gid = generals->getGidbyID(id);
    VariantMap row = generals->getGeneralByGID(gid);
    const int level = generals->getGeneralLevel(id);
    const int quality = row["quality"].asInt();

    setChildText(root_, "onedegreecointext",
                 std::to_string(data::NumericalHelp::generalRankUpgradeCaculate(level, quality)));
    Node* icon = find("Generalicon");
    showPicture(icon, row["photoname"].asString());
    icon->setScale(PORTRAIT_SCALE);
    showStars(root_, "start", quality);
    setChildText(root_, "Generalname", row["name"].asString());
    setChildText(root_, "GeneralLevel", std::to_string(level));

    const Attributes now = attributesAt(gid, level);
    const Attributes next = attributesAt(gid, level + 1);
    setChildText(root_, "blood1", std::to_string(now.blood));
    setChildText(root_, "attack1", std::to_string(now.attack));
    setChildText(root_, "defense1", std::to_string(now.defense));
    setChildText(root_, "power1", std::to_string(now.capacity()));
    // The gain of a single level: blood of 120 now and 132 at the next level shows +12.
    setChildText(root_, "number1", "+" + std::to_string(next.blood - now.blood));
    setChildText(root_, "number2", "+" + std::to_string(next.attack - now.attack));
    setChildText(root_, "number3", "+" + std::to_string(next.defense - now.defense));
    setChildText(root_, "degree",
                 std::to_string(data::NumericalHelp::generalDirectUpMaxLevel(level)));
    setChildText(root_, "directdegreecointext", std::to_string(directPrice(level, quality)));

    // At the top level there is nothing to buy, so prices and buttons give way to the manji mark.
    // Each name is set both ways, since the panel may have shown a general at the top just before.
    const bool full = level >= data::General::MAX_LEVEL;
    for (const char* name : {"Image_10", "Image_10_14", "Image_9", "Image_6", "uponedegree",
                             "directdegree", "onedegreecointext", "directdegreecointext"}) {
        setShown(find(name), !full);
    }
    setShown(find("manji"), full);
    // `onRelease` makes its button visible, so wiring the buttons for a general at the top would
    // bring them back.
    if (!full) {
        onRelease(find("uponedegree"),
                  [this](engine::Ref* sender, TouchType type) { generalUpCallback(sender, type); });
        onRelease(find("directdegree"), [this](engine::Ref* sender, TouchType type) {
            generalDirectUpCallback(sender, type);
        });
    }
}

// The selected general, his level and the price are all looked up at the press, so a second press
// after an upgrade pays the new level's price.
void GeneralDevelop::generalUpCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::General* generals = data::General::getInstance();
    const int id = generals->getSelectedGeneral();
    const int level = generals->getGeneralLevel(id);
    const int quality = generals->getGeneralQuality(generals->getGidbyID(id));
    buyLevels(id, 1, data::NumericalHelp::generalRankUpgradeCaculate(level, quality));
}

void GeneralDevelop::generalDirectUpCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    data::General* generals = data::General::getInstance();
    const int id = generals->getSelectedGeneral();
    const int level = generals->getGeneralLevel(id);
    const int quality = generals->getGeneralQuality(generals->getGidbyID(id));
    // Sends the number of levels and their total together: at level 7 with a target of 10 that is
    // 3 levels for the prices of 7, 8 and 9.
    buyLevels(id, data::NumericalHelp::generalDirectUpMaxLevel(level) - level,
              directPrice(level, quality));
}

// Both upgrade buttons end here. It only asks for the purchase; panel and row change in
// `onUpgrade`, once the data model has reported success.
void GeneralDevelop::buyLevels(int id, int levels, int price) {
    const int level = data::General::getInstance()->getGeneralLevel(id);
    // Nothing to buy for a general not owned or at the top.
    if (level == 0 || level >= data::General::MAX_LEVEL) {
        return;
    }
    // Gold equal to the price is enough. When it is short, the prompt opens and nothing is
    // requested.
    if (data::User::getInstance()->getGold() < price) {
        addChild(BuyCoin::create(SOURCE_UPGRADE), 1);
        return;
    }
    umeng::MobClickCpp::eventWithAttributesString("consume_gold", "", price);
    data::General::getInstance()->buyUpgrade(id, levels, price);
}

// The panel is redrawn even when no row shows this general. In the list, only the level and power
// of his own row are written again.
void GeneralDevelop::onUpgrade(int id) {
    Item* item = itemOf(id);
    upgradeAnimation();
    getSelectedGeneralData(id);
    if (item) {
        item->updateItemData(item->rowOf(id));
    }
}

void GeneralDevelop::upgradeAnimation() {
    Node* icon = find("Generalicon");
    engine::ParticleSystem* sparks = engine::ParticleSystem::create("shengji.plist");
    if (!sparks) {
        return;
    }
    sparks->setAutoRemoveOnFinish(true);
    // The icon and the sparks have different parents, so the position goes through world
    // coordinates.
    sparks->setPosition(
        convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition())));
    addChild(sparks, 0);
}

// Removes a sold general from the list. A whole row goes together with its entry; an unfolded
// stack is built again from what is left, and its entry goes only when nothing is.
void GeneralDevelop::onSale(int id) {
    Item* item = itemOf(id);
    if (!item) {
        return;
    }
    // Must come before any row is removed, because `highlighted_` may point at the very row that
    // is about to go.
    forgetHighlight();
    if (!item->isUnfolded()) {
        dropId(wholeIds_, id);
        list_->removeItem(list_->getIndex(item));
    } else if (!item->rebuildStack()) {
        list_->removeItem(list_->getIndex(item));
    }
    data::General* generals = data::General::getInstance();
    // The panel cannot keep showing a general who is gone, so the main general of the lineup takes
    // his place.
    if (generals->getSelectedGeneral() == id) {
        generals->setSelectedGeneral(lineup_.front());
        getSelectedGeneralData(lineup_.front());
    }
    list_->refreshView();
}

// Finds the entry that has a row for this general. A folded stack answers only for the general on
// its row, so asking for another of its members gives null.
GeneralDevelop::Item* GeneralDevelop::itemOf(int id) const {
    for (Widget* widget : list_->getItems()) {
        auto* item = dynamic_cast<Item*>(widget);
        if (item && item->rowOf(id)) {
            return item;
        }
    }
    return nullptr;
}

// Generals of one kind share a skill, so each level is read from the data model once and then kept
// for the life of the screen.
int GeneralDevelop::skillLevel(int seid) {
    const auto known = skillLevels_.find(seid);
    if (known != skillLevels_.end()) {
        return known->second;
    }
    const int level = data::Skillenhance::getInstance()->getLevelBySkillSeid(seid);
    skillLevels_.emplace(seid, level);
    return level;
}

// An unfilled lineup slot reads as 0, so that id is ruled out before the search.
bool GeneralDevelop::isLineupMember(int id) const {
    return id != 0 && std::find(lineup_.begin(), lineup_.end(), id) != lineup_.end();
}

// `highlighted_` is a plain pointer to a row inside an entry. Call this before that row is
// removed, as selling, folding and unfolding do.
void GeneralDevelop::forgetHighlight() {
    if (highlighted_) {
        preItemIsVisible(highlighted_);
        highlighted_ = nullptr;
    }
}

// Takes out every occurrence and does nothing if the id is not there.
void GeneralDevelop::dropId(std::vector<int>& ids, int id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

void GeneralDevelop::preItemIsVisible(Node* row) {
    setShown(seekChildByName(row, "xuanzhongtu"), false);
}

void GeneralDevelop::blinkIsvisibleTrue(Node* row) {
    setShown(seekChildByName(row, "xuanzhongtu"), true);
}

// Places the indicator by the share of the scroll distance covered. With 10 rows of 140, margins
// of 10 and a list height of 600, the distance is 1400 + 90 - 600 = 890; once the first row has
// risen by 445, the indicator stands 445 * 600 / 890 = 300 below its start.
void GeneralDevelop::scrollornot(engine::Ref*, engine::ScrollView::EventType type) {
    if (type != engine::ScrollView::EventType::SCROLLING) {
        return;
    }
    // Counts the rows seen, not the entries: three whole rows and one unfolded stack of four make
    // 7, while the same stack folded counts as 1.
    const int n = static_cast<int>(wholeIds_.size() + unfoldedIds_.size());
    if (n <= ROWS_SHOWN) {
        indicator_->setVisible(false);
        return;
    }
    indicator_->setVisible(true);
    Widget* first = list_->getItem(0);
    if (!first) {
        return;
    }
    const int height = static_cast<int>(list_->getContentSize().height);
    const int row = static_cast<int>(first->getContentSize().height);
    const int margin = static_cast<int>(list_->getItemsMargin());
    const float d =
        first->getParent()->convertToWorldSpace(first->getPosition()).y - firstRowStart_.y;
    const int travel = n * row + (n - 1) * margin - height;
    // The rows fit in the list, so there is nothing to follow, and a distance of zero must not
    // reach the division below.
    if (travel <= 0) {
        return;
    }
    const float share = d / static_cast<float>(travel);
    // At the very start and from 95 percent on, the indicator keeps its last position.
    if (share > 0 && share < INDICATOR_LAST) {
        indicator_->setPosition(indicatorStart_.x, indicatorStart_.y - d * height / travel);
    }
}

// A list entry.

GeneralDevelop::Item* GeneralDevelop::Item::create(GeneralDevelop* owner, int gid) {
    return engine::initOrDelete(new Item(owner, gid));
}

bool GeneralDevelop::Item::init() {
    return engine::Layout::init();
}

// Keeps the general that a whole row is drawn from; it has to be set before `show(true, ...)`.
void GeneralDevelop::Item::setData(Variant row) {
    data_ = std::move(row.mapRef());
}

// Keeps the generals that an unfolded panel is drawn from; it has to be set before `show(false,
// ...)`.
void GeneralDevelop::Item::setData2(VariantVector stack) {
    stack_ = std::move(stack);
}

bool GeneralDevelop::Item::isUnfolded() const {
    // An unfolded stack holds its small rows under the same name.
    Node* row = getChildByName(ROW);
    return row && row->getChildByName(ROW);
}

// The row of general `id` in this entry, or null. In the unfolded form only the small rows are
// compared, by name as well as tag, because the panel has other children such as the fold button.
Node* GeneralDevelop::Item::rowOf(int id) const {
    Node* row = getChildByName(ROW);
    if (!row) {
        return nullptr;
    }
    if (!isUnfolded()) {
        return row->getTag() == id ? row : nullptr;
    }
    for (Node* small : row->getChildren()) {
        if (small->getName() == ROW && small->getTag() == id) {
            return small;
        }
    }
    return nullptr;
}

// Builds the entry's content in one of its two forms: a whole row from `data_`, or a panel of
// small rows from `stack_`. It does not clear what was there, so the old row and its ids must be
// removed first.
void GeneralDevelop::Item::show(bool whole, int count) {
    if (whole) {
        Widget* row = owner_->getPattern(true);
        const int id = idOf(data_);
        // Each id noted here has to be dropped again when its row goes, or the indicator would
        // count rows that no longer exist.
        owner_->wholeIds_.push_back(id);
        row->setAnchorPoint(Vec2(0, 0));
        row->setPosition(Vec2(0, 0));
        row->setTag(id);
        // The list arranges its entries by their own size, so the entry takes on that of its row.
        setContentSize(row->getContentSize());
        addChild(row, ROW_DEPTH, ROW);
        showMultiSmallItem(true, data_, row, count);
        showDetailInfo(data_, row);
        row->setTouchEnabled(true);
        row->addTouchEventListener([this, row, id](engine::Ref* sender, TouchType type) {
            selectedItem(sender, type, row, id);
        });
        return;
    }
    Widget* stack = owner_->getPattern(false);
    Node* model = seekChildByName(stack, "Panel1");
    Node* fold = seekChildByName(stack, "fold");
    // Read before the model row is removed further down; the small rows are copies of it placed
    // from this point.
    const Vec2 at = model->getPosition();
    for (int i = 0; i < count && i < static_cast<int>(stack_.size()); ++i) {
        const VariantMap& general = stack_[i].asVariantMap();
        const int id = idOf(general);
        owner_->unfoldedIds_.push_back(id);
        Widget* small = dynamic_cast<Widget*>(model)->clone();
        small->setTag(id);
        // Rows run downwards: the first sits where the model was, the third 280 below it.
        small->setPosition(Vec2(at.x, at.y - ROW_HEIGHT * i));
        stack->addChild(small, SMALL_ROW_DEPTH, ROW);
        showMultiSmallItem(false, general, small, 1);
        showDetailInfo(general, small);
        small->setTouchEnabled(true);
        small->addTouchEventListener([this, small, id](engine::Ref* sender, TouchType type) {
            selectedItem(sender, type, small, id);
        });
    }
    model->removeFromParent();
    // Three generals give 140 * 2 = 280: the entry grows by that much, and the panel is raised by
    // the same amount so that the extra rows fit underneath. A single general leaves both as they
    // were.
    const float lower = ROW_HEIGHT * (count - 1);
    setContentSize(
        engine::Size(stack->getContentSize().width, stack->getContentSize().height + lower));
    stack->setAnchorPoint(Vec2(0, 0));
    stack->setPosition(Vec2(0, lower));
    // The fold button keeps to the strip under the last row.
    fold->setPositionY(fold->getPositionY() - lower);
    addChild(stack, SMALL_ROW_DEPTH, ROW);
    onRelease(fold, [this, count](engine::Ref* sender, TouchType type) {
        foldCallback(sender, type, gid_, count);
    });
}

// Chooses the button a row offers. A general in the lineup gets only his mark, a single one can be
// sold, and a stack of two or more can be unfolded. Small rows offer the sale straight away, so a
// stack has to be opened before one of its generals is sold.
void GeneralDevelop::Item::showMultiSmallItem(bool whole, const VariantMap& row, Node* node,
                                              int count) {
    Node* sale = seekChildByName(node, "salesbutton");
    const int id = idOf(row);
    auto sell = [this, id](engine::Ref* sender, TouchType type) {
        salesGeneralCallback(sender, type, id);
    };
    if (!whole) {
        onRelease(sale, sell);
        return;
    }
    Node* marker = seekChildByName(node, "diejia");
    if (marker) {
        marker->setColor(hexToColor3BByLevel(valueOf(row, "quality").asInt()));
        // The marker tells a stack from a single general and takes its colour from the quality.
        marker->setVisible(count >= 2);
    }
    Node* unfold = seekChildByName(node, "zhankai");
    Node* inLineup = seekChildByName(node, "chuzhenging");
    // All three start hidden, and then exactly one is chosen; `onRelease` shows its own button.
    setShown(inLineup, false);
    setShown(unfold, false);
    setShown(sale, false);
    if (owner_->isLineupMember(id)) {
        setShown(inLineup, true);
    } else if (count <= 1) {
        onRelease(sale, sell);
    } else {
        onRelease(unfold, [this, id, count](engine::Ref* sender, TouchType type) {
            unfoldCallback(sender, type, id, count);
        });
    }
}

// Fills either kind of row from its listed data. It adds the face and the soldier as new children,
// so it is meant for a freshly cloned row; later changes go through `updateItemData`.
void GeneralDevelop::Item::showDetailInfo(const VariantMap& row, Node* node) {
    // Level and soldier come with the listed row, so a row costs no reads of its own.
    const int level = valueOf(row, "level").asInt();
    const int gid = valueOf(row, "gid").asInt();
    const int quality = valueOf(row, "quality").asInt();
    const VariantMap& general = mapOf(row, "general");
    const VariantMap& frames = mapOf(general, "generalcoefficient");
    const VariantMap& skill = mapOf(general, "skill");
    const VariantMap& soldier = mapOf(row, "soldier");

    owner_->preItemIsVisible(node);
    if (Node* box = seekChildByName(node, "iconbox")) {
        engine::Sprite* face = engine::Sprite::create(valueOf(row, "photoname").asString(), FACE);
        face->setScale(FACE_SCALE);
        face->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
        // The face is a child of the box, so the frame picture set on the next line belongs to the
        // box itself.
        box->addChild(face);
        showPicture(box, valueOf(frames, "ldwaikuang").asString());
    }
    setChildText(node, "nameText", valueOf(row, "name").asString());
    setChildText(node, "level", "LV." + std::to_string(level));
    showStars(node, "star", quality);
    // Worked out from kind and level with the same formula as the detail panel, so the two agree.
    setChildText(node, "powervalue", std::to_string(attributesAt(gid, level).capacity()));

    setChildText(node, "skillname", valueOf(skill, "skillname").asString());
    setChildText(node, "skilllv",
                 "Lv." + std::to_string(owner_->skillLevel(valueOf(skill, "sid2").asInt())));
    showPicture(seekChildByName(node, "skillphoto"), valueOf(skill, "photoname").asString());
    const std::string frame = valueOf(frames, "jinengkuang").asString();
    showPicture(seekChildByName(node, "waikuang1"), frame);
    showPicture(seekChildByName(node, "waikuang2"), frame);

    const std::string file = valueOf(soldier, "csbname_b").asString();
    Node* holder = seekChildByName(node, "soldiertype");
    // Without a soldier file the place simply stays empty.
    if (holder && !file.empty()) {
        Node* figure = engine::LayoutLoader::createNode(file);
        engine::Timeline* timeline = engine::LayoutLoader::createTimeline(file);
        figure->runAction(timeline);
        // The figure is held on its first frame, so the list shows it standing still.
        timeline->gotoFrameAndPause(0);
        figure->setPosition(holder->getContentSize().width / 2,
                            holder->getContentSize().height / 2);
        figure->setScale(file == "qibing_b.csb" ? 0.4f : 0.5f);
        holder->addChild(figure, 1);
    }
    setChildText(node, "soldiername", valueOf(soldier, "name").asString());
}

// Rewrites only what an upgrade changes. Level and kind come from the data model through the row's
// tag, because the data the entry was built from still holds the old level.
void GeneralDevelop::Item::updateItemData(Node* row) {
    if (!row) {
        return;
    }
    data::General* generals = data::General::getInstance();
    const int id = row->getTag();
    const int gid = generals->getGidbyID(id);
    const int level = generals->getGeneralLevel(id);
    setChildText(row, "level", "LV." + std::to_string(level));
    setChildText(row, "powervalue", std::to_string(attributesAt(gid, level).capacity()));
}

// The old highlight goes before the new one is set, so pressing the same row twice leaves it lit.
// The selection is stored in the data model because the upgrade buttons read it from there.
void GeneralDevelop::Item::selectedItem(engine::Ref*, TouchType type, Node* row, int id) {
    if (type != TouchType::ENDED) {
        return;
    }
    owner_->forgetHighlight();
    owner_->highlighted_ = row;
    data::General::getInstance()->setSelectedGeneral(id);
    owner_->getSelectedGeneralData(id);
    owner_->blinkIsvisibleTrue(row);
}

// Opens the pop-up and leaves the row alone; the row goes when the sale's event reaches `onSale`.
void GeneralDevelop::Item::salesGeneralCallback(engine::Ref*, TouchType type, int id) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    owner_->saleGeneral(id);
}

// Swaps the folded row for a panel of small rows. The single id leaves `wholeIds_` first, and
// `show` then notes one id per general: a stack of three goes from 1 counted row to 3.
void GeneralDevelop::Item::unfoldCallback(engine::Ref*, TouchType type, int id, int) {
    if (type != TouchType::ENDED) {
        return;
    }
    deleteSmallItem(id);
    owner_->forgetHighlight();
    removeChildByName(ROW);
    // The stack as it stands now: levels may have changed since the list was filled.
    setData2(data::General::getInstance()->stackOf(gid_));
    show(false, static_cast<int>(stack_.size()));
    // The entry's height has changed, so the list must arrange its entries again.
    owner_->list_->refreshView();
}

// The reverse of unfolding: the small rows' ids are dropped, and one row for the first general of
// the stack takes their place.
void GeneralDevelop::Item::foldCallback(engine::Ref*, TouchType type, int, int) {
    if (type != TouchType::ENDED) {
        return;
    }
    owner_->forgetHighlight();
    // Reads the ids from the rows' tags, so it has to run before the panel is removed.
    forgetSmallRows();
    removeChildByName(ROW);
    stack_ = data::General::getInstance()->stackOf(gid_);
    if (stack_.empty()) {
        return;
    }
    data_ = stack_.front().asVariantMap();
    show(true, static_cast<int>(stack_.size()));
    owner_->list_->refreshView();
}

// Redraws an unfolded entry after a sale and returns false when no general is left, which tells
// `onSale` to remove the entry. With two left the panel stays open; with one it turns back into a
// whole row, which offers the sale and no unfolding.
bool GeneralDevelop::Item::rebuildStack() {
    forgetSmallRows();
    removeChildByName(ROW);
    stack_ = data::General::getInstance()->stackOf(gid_);
    if (stack_.empty()) {
        return false;
    }
    if (stack_.size() == 1) {
        data_ = stack_.front().asVariantMap();
        show(true, 1);
    } else {
        show(false, static_cast<int>(stack_.size()));
    }
    return true;
}

// Drops the id of each small row and leaves the rows themselves to the caller. For a whole row it
// does nothing, as that id is kept in the other list.
void GeneralDevelop::Item::forgetSmallRows() {
    Node* row = getChildByName(ROW);
    if (!row || !isUnfolded()) {
        return;
    }
    for (Node* small : row->getChildren()) {
        if (small->getName() == ROW) {
            deleteBigItem(small->getTag());
        }
    }
}

// Acts on the whole rows' ids, not on the small ones, and removes no node.
void GeneralDevelop::Item::deleteSmallItem(int id) {
    dropId(owner_->wholeIds_, id);
}

// The counterpart for the small rows of an unfolded stack; here too only the id goes.
void GeneralDevelop::Item::deleteBigItem(int id) {
    dropId(owner_->unfoldedIds_, id);
}
