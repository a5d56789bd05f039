/*
 * Builds the catalogue grid once from two templates in the layout, then keeps it current through
 * events instead of rebuilding it. init checks the layout, notes the start positions the scroll
 * indicator needs, reads the fragment list, fills the grid and then adds the data listeners. An
 * icon's tag is its index in that list: a tap stores it in selected_ and opens the detail pop-up,
 * and the outcome of a compose or sale is written back to that icon. Shop and currency work is
 * handed to shops_ and currencyBar_.
 */
#include "growth/GeneralBook.h"

#include <string>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Fragment.h"
#include "data/General.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ListView.h"
#include "growth/GeneralBookPop.h"
#include "growth/GeneralView.h"
#include "growth/Improvepower.h"

using engine::Node;
using engine::VariantMap;
using engine::Vec2;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

// The catalogue's source number: its gold shop, the yuanbao shortage that shop reports and the
// prompt's confirmation.
constexpr int SOURCE = 13;

constexpr float ICON_GAP = 27;
// Icons sit this much higher in their row than the template does.
constexpr float ICON_RAISE = 15;
// The portrait's face, cut out for the icon.
const engine::Rect FACE(100, 110, 120, 120);
// Above this the count reads as this.
constexpr int COUNT_SHOWN_AT_MOST = 9999;

// The indicator follows the rows at this share of their travel, within its range.
constexpr double INDICATOR_SHARE = 0.67;
// Both ends are included. They are heights in the indicator's parent, the same space as
// indicatorStart_.
constexpr float INDICATOR_LOWEST = 180;
constexpr float INDICATOR_HIGHEST = 810;

std::string textOf(const VariantMap& map, const char* key) {
    return valueOf(map, key).asString();
}

int intOf(const VariantMap& map, const char* key) {
    return valueOf(map, key).asInt();
}

// The count and its mask: the mask shows exactly when none is held.
void showCount(Node* icon, const std::string& count, bool none) {
    setChildText(icon, "hadfragment", count);
    if (Node* mask = seekChildByName(icon, "zhezhao")) {
        mask->setVisible(none);
    }
}

// A retained hold on a template taken out of its layout, for as long as the grid is built.
class Detached {
  public:
    explicit Detached(Widget* widget) : widget_(widget) {
        widget_->retain();
        widget_->removeFromParent();
    }
    ~Detached() { widget_->release(); }
    Detached(const Detached&) = delete;
    Detached& operator=(const Detached&) = delete;
    Widget* get() const { return widget_; }

  private:
    Widget* widget_;
};

}  // namespace

GeneralBook::GeneralBook() : shops_(this, GrowthShops::NO_SHORTAGE, SOURCE) {}

GeneralBook* GeneralBook::create() {
    return engine::initOrDelete(new GeneralBook());
}

Node* GeneralBook::find(const std::string& name) const {
    return seekChildByName(root_, name);
}

bool GeneralBook::init() {
    if (!LayerBase::init()) {
        return false;
    }
    freeCompose_ = false;
    root_ = engine::LayoutLoader::createNode("generalbook2.csb");
    list_ = seekChildByNameWithRetType<engine::ListView>(root_, "ListView");
    indicator_ = find("xiahuatiao");
    Node* row = list_ ? seekChildByName(list_, "Panel_3") : nullptr;
    // Tests the nodes that are wired or cloned below before root_ is added, so a layout lacking
    // one fails here and not at a later null pointer. The row and its item must be Widgets because
    // they are cloned and given to the list as such.
    bool complete = list_ &&
                    currencyBar_.init(root_, {"tujiancoin", "tujiantili", "tujianyuanbao"}) &&
                    indicator_ && find("Text_1") && dynamic_cast<Widget*>(row) &&
                    seekChildByNameWithRetType<Widget>(row, "item");
    for (const char* name : {"GoBackButtonjia", "addcoinjia", "addtilijia", "addyuanbaojia"}) {
        complete = complete && seekChildByNameWithRetType<Widget>(root_, name);
    }
    if (!complete) {
        return false;
    }
    addChild(root_);
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);

    // With fromEvent false the three counters are filled from the data model; the name and amount
    // passed here play no part.
    updateUserRoleInfo("", 0, false);

    attachTouch(root_, "GoBackButtonjia", this, &GeneralBook::goBackCallback);
    attachTouch(root_, "addcoinjia", this, &GeneralBook::increaseCoinButtonCallback);
    attachTouch(root_, "addtilijia", this, &GeneralBook::increasePowerButtonCallback);
    attachTouch(root_, "addyuanbaojia", this, &GeneralBook::increaseTokenButtonCallback);

    // Read once. Tags and row numbers are indexes into this list, so its order must stay as it is
    // while the grid lives.
    fragments_ = data::Fragment::getInstance()->getAllGeneralFragmentNum();
    find("Text_1")->setVisible(fragments_.empty());

    list_->addEventListener([this](engine::Ref* sender, engine::ScrollView::EventType type) {
        scrollornot(sender, type);
    });
    // Kept in its parent's space, which is where it moves.
    indicatorStart_ = indicator_->getPosition();
    // Taken after doLayout has placed the row and before createGeneralIcon takes it out of the
    // layout. It is a world position, as scrollornot compares it with the first row's world
    // position.
    firstRowStart_ = worldPosition(row);

    createGeneralIcon();
    initEventListener();
    return true;
}

// Works in two passes: rows first, then icons, since each icon is added to a row that must already
// be in the list. The templates are freed when the two holds go out of scope.
void GeneralBook::createGeneralIcon() {
    auto* rowTemplate = seekChildByNameWithRetType<Widget>(root_, "Panel_3");
    auto* iconTemplate = seekChildByNameWithRetType<Widget>(rowTemplate, "item");
    // The icon has to leave the row before the row is cloned, so that the copies start without an
    // icon of their own.
    const Detached icon(iconTemplate);
    const Detached row(rowTemplate);
    const int n = static_cast<int>(fragments_.size());
    // The inclusive bound gives n / 7 + 1 rows: ten icons get rows 0 and 1, and an empty catalogue
    // still gets row 0.
    for (int r = 0; r <= n / ICONS_PER_ROW; ++r) {
        Widget* copy = row.get()->clone();
        copy->setTag(r);
        list_->pushBackCustomItem(copy);
    }

    data::General* generals = data::General::getInstance();
    data::Fragment* held = data::Fragment::getInstance();
    const Vec2 first = icon.get()->getPosition() + Vec2(0, ICON_RAISE);
    for (int i = 0; i < n; ++i) {
        Widget* item = icon.get()->clone();
        // The tag counts through the whole grid and does not restart in each row; refreshSelected
        // derives the row from it.
        item->setTag(i);
        const float step = item->getContentSize().width + ICON_GAP;
        // Only the column moves an icon, as its row is its parent. With icons 100 wide the step is
        // 127, so icon 9 goes into row 1, column 2, 254 to the right of the first.
        item->setPosition(first + Vec2(static_cast<float>(i % ICONS_PER_ROW) * step, 0));
        list_->getItem(i / ICONS_PER_ROW)->addChild(item);

        const int gid = intOf(fragments_[i].asVariantMap(), "gid");
        const VariantMap& general = generals->generalRow(gid);
        if (Node* holder = seekChildByName(item, "icon")) {
            engine::Sprite* face = engine::Sprite::create(textOf(general, "photoname"), FACE);
            face->setPosition(holder->getContentSize().width / 2,
                              holder->getContentSize().height / 2);
            holder->addChild(face);
        }
        showPicture(item, textOf(mapOf(general, "generalcoefficient"), "gbwaikuang"));
        setChildText(item, "nameText", textOf(general, "name"));
        showStars(item, "star", intOf(general, "quality"));
        // The list also holds generals whose fragments are used up; their count of 0 turns the
        // mask on.
        const int count = held->getFragmentNumByGid(gid);
        showCount(item,
                  count > COUNT_SHOWN_AT_MOST ? std::to_string(COUNT_SHOWN_AT_MOST)
                                              : std::to_string(count),
                  count == 0);
        setChildText(item, "requiredfragment",
                     textOf(mapOf(general, "fragmentprice"), "requirefragment"));
        item->setTouchEnabled(true);
        // gid is captured by value, since the loop's variable is gone by the time of a tap.
        item->addTouchEventListener(
            [this, gid](engine::Ref* sender, TouchType type) { selectIcon(sender, type, gid); });
    }
    custom::send(LOAD_QIANGHUAINTERFACE_OVER);
}

// Compose and sale share one handler because both outcomes are read for the same two fields,
// "gold" and "num".
void GeneralBook::initEventListener() {
    addListener(AFTER_COMPOSE_FRAGMENT,
                [this](const VariantMap& outcome) { refreshSelected(outcome); });
    addListener(AFTER_SALE_FRAGMENT,
                [this](const VariantMap& outcome) { refreshSelected(outcome); });
    currencyBar_.follow(*this);
    shops_.follow(*this);
}

// Both values in the outcome are new totals, not differences: they are written straight into the
// gold counter and the icon.
void GeneralBook::refreshSelected(const VariantMap& outcome) {
    updateUserRoleInfo("gold", intOf(outcome, "gold"), true);
    Widget* row = list_->getItem(selected_ / ICONS_PER_ROW);
    // Finds the icon again from its tag alone: 9 / 7 gives row 1, whose child with tag 9 is the
    // icon. No pointer to it is kept, and a missing row or icon ends the update after the gold is
    // shown.
    Node* icon = row ? row->getChildByTag(selected_) : nullptr;
    if (!icon) {
        return;
    }
    const int count = intOf(outcome, "num");
    showCount(icon, std::to_string(count), count == 0);
}

void GeneralBook::selectIcon(engine::Ref* sender, TouchType type, int gid) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    // Stored before the pop-up exists, because the outcomes sent while it is open are applied to
    // this index.
    selected_ = static_cast<Node*>(sender)->getTag();
    if (GeneralBookPop* pop = GeneralBookPop::create(gid, freeCompose_)) {
        addChild(pop);
    }
}

// Moves the indicator against the list. The first row's distance from its starting height measures
// how far the list has scrolled; other events, or a list with no rows, change nothing.
void GeneralBook::scrollornot(engine::Ref*, engine::ScrollView::EventType type) {
    Widget* first = list_->getItem(0);
    if (type != engine::ScrollView::EventType::SCROLLING || !first) {
        return;
    }
    const double travel = static_cast<double>(worldPosition(first).y) - firstRowStart_.y;
    // If the row has risen by 100, the indicator stands 67 below its start. The height is worked
    // out from the start each time, so no rounding adds up over many events.
    const auto y = static_cast<float>(indicatorStart_.y - travel * INDICATOR_SHARE);
    // A height outside the range is dropped, not clamped: the indicator stays at its last accepted
    // place.
    if (y >= INDICATOR_LOWEST && y <= INDICATOR_HIGHEST) {
        indicator_->setPosition(indicatorStart_.x, y);
    }
}

// The touch is attached to "GoBackButtonjia", but the node handed on is "GoBackButton". The three
// shop buttons are split in the same way.
void GeneralBook::goBackCallback(engine::Ref*, TouchType type) {
    Improvepower::backButton(find("GoBackButton"), type);
}

void GeneralBook::increaseCoinButtonCallback(engine::Ref*, TouchType type) {
    shops_.goldButton(find("addcoin"), type);
}

void GeneralBook::increasePowerButtonCallback(engine::Ref*, TouchType type) {
    shops_.staminaButton(find("addtili"), type);
}

void GeneralBook::increaseTokenButtonCallback(engine::Ref*, TouchType type) {
    shops_.yuanbaoButton(find("addyuanbao"), type);
}

void GeneralBook::updateUserRoleInfo(const std::string& name, int amount, bool fromEvent) {
    currencyBar_.update(name, amount, fromEvent);
}
