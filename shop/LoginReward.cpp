/*
 * Fills the reward list from the data model, lets the player claim open rows and moves an arrow
 * along with the scrolling. init checks the layout and records the starting positions, then
 * initPanel replaces the template row with one clone per reward. A tap on a claim button goes
 * through getrewardButtonCallback to getReward, which books the claim first and only then changes
 * the row, starts the flying pictures and sends LINGQU_OVER. Rows are found by id - 1, so the
 * rewards must come in id order, starting at 1 and without gaps.
 */
#include "shop/LoginReward.h"

#include <algorithm>
#include <cmath>

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/LoginReward.h"
#include "data/Music.h"
#include "engine/action/Actions.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "home/Main.h"
#include "home/PopUpSetUp.h"

using engine::Node;
using engine::Vec2;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

// These are the values of a reward's "isrev"; each one shows exactly one of the three state
// widgets in a row.
constexpr int OPEN = 0;
constexpr int TAKEN = 1;
constexpr int NOT_YET = 2;
constexpr int FLIGHT_DEPTH = 100;

void show(Node* root, const char* name, bool visible) {
    if (Node* node = seekChildByName(root, name)) {
        node->setVisible(visible);
    }
}

// The node must have a parent, since its position is given in the parent's space.
Vec2 worldOf(Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

}  // namespace

LoginReward* LoginReward::create() {
    return engine::createWithInit<LoginReward>();
}

bool LoginReward::init() {
    if (!LayerBase::init()) {
        return false;
    }
    set();
    root_ = engine::LayoutLoader::createNode("denglujiangli.csb");
    list_ = seekChildByNameWithRetType<engine::ListView>(root_, "ListView");
    arrow_ = seekChildByName(root_, "xiahuatiao");
    auto* back = seekChildByNameWithRetType<engine::Button>(root_, "Button_1");
    if (!list_ || !arrow_ || !back || !seekChildByNameWithRetType<Widget>(list_, "item")) {
        return false;
    }
    addChild(root_, 0, "ViewRoot");
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    back->setPressedActionEnabled(true);
    back->addTouchEventListener([this](engine::Ref*, TouchType type) {
        // The touch arrives on Button_1, but the pressed look is applied to Button_9.
        pressLook(seekChildByName(root_, "Button_9"), type);
        if (type == TouchType::ENDED) {
            data::Music::getInstance()->playEffect(data::Music::NONAME);
            custom::send(GOTO_MAIN);
            moveOut();
        }
    });
    list_->addEventListener([this](engine::Ref* sender, engine::ScrollView::EventType type) {
        scrollornot(sender, type);
    });
    // Both baselines must be taken after doLayout and before initPanel, which empties the list;
    // scrollornot measures against them.
    arrowStart_ = arrow_->getPosition();
    firstItemStartY_ = worldOf(list_->getItem(0)).y;
    initPanel();
    return true;
}

void LoginReward::initPanel() {
    auto* model = list_->getItem(0);
    // removeAllItems drops the list's reference to the template, so it is retained until the last
    // clone is made.
    model->retain();
    list_->removeAllItems();
    rows_ = data::LoginReward::getInstance()->getAllLoginReward();
    for (size_t i = 0; i < rows_.size(); ++i) {
        engine::VariantMap reward = rows_[i].asVariantMap();
        Widget* row = model->clone();
        row->setTag(static_cast<int>(i));
        list_->pushBackCustomItem(row);
        setChildText(row, "title", reward["subtitle"].asString());
        setChildText(row, "jinbinumber", std::to_string(reward["jinbi"].asInt()));
        setChildText(row, "yuanbaonumber", std::to_string(reward["yuanbao"].asInt()));
        // A reward without a general hides the plus sign, picture, count and icon together, so no
        // half-filled fragment shows.
        const bool fragment = !reward["general"].asString().empty();
        setChildText(row, "generalnum", reward["general"].asString());
        for (const char* name : {"jiahao2", "generalimage", "generalnum", "generalicon"}) {
            show(row, name, fragment);
        }
        const int state = reward["isrev"].asInt();
        show(row, "keyilingqu", state == OPEN);
        show(row, "yilingqu", state == TAKEN);
        show(row, "weilingqu", state == NOT_YET);
        if (state == OPEN) {
            // The button carries its own row, whatever the list's selection.
            const int id = reward["id"].asInt();
            auto* claim = seekChildByNameWithRetType<engine::Button>(row, "keyilingqu");
            claim->setPressedActionEnabled(true);
            claim->addTouchEventListener([this, id](engine::Ref* sender, TouchType type) {
                getrewardButtonCallback(sender, type, id);
            });
        }
    }
    model->release();
}

void LoginReward::getrewardButtonCallback(engine::Ref*, TouchType type, int id) {
    if (type != TouchType::ENDED) {
        return;
    }
    // Reward ids count from 1, list items from 0: id 3 is item 2.
    Node* row = list_->getItem(id - 1);
    getReward(id, row);
}

void LoginReward::getReward(int id, Node* row) {
    data::LoginReward* rewards = data::LoginReward::getInstance();
    engine::VariantMap reward = rewards->getRowLoginReward(id).asVariantMap();
    // 0 stands for no fragment and is passed on as such when the reward names no general or the
    // quality has none.
    int gid = 0;
    if (!reward["general"].asString().empty()) {
        // One draw among the quality's generals; none to draw from gives no fragment.
        engine::VariantVector pool =
            data::General::getInstance()->getAllGeneralGidByQuality(reward["quality"].asInt());
        if (!pool.empty()) {
            gid = pool[custom::Random::below(static_cast<long>(pool.size()))]
                      .asVariantMap()
                      .at("gid")
                      .asInt();
        }
    }
    // Credited at the claim, as one unit: the pictures only fly.
    if (!rewards->claimReward(id, date("", true), gid)) {
        return;
    }
    refreshData(id);
    // The flight needs the home scene's counter positions, so it is skipped under any other
    // parent. The claim stands and the event below is still sent.
    if (auto* home = dynamic_cast<Main*>(getParent()); home && row) {
        for (auto [picture, from, to] :
             {std::tuple{"jinbi.png", "Image_11", home->getCoinPos()},
              std::tuple{"yuanbao2.png", "Image_11_0", home->getYuanBaoPos()}}) {
            if (Node* start = seekChildByName(row, from)) {
                engine::Sprite* flyer = engine::Sprite::create(picture);
                // The start lies inside the row and the target in the home scene, so both are
                // converted from world space into this layer's space, where the picture is added.
                flyer->setPosition(convertToNodeSpace(worldOf(start)));
                addChild(flyer, FLIGHT_DEPTH);
                flyer->runAction(
                    engine::Sequence::create(engine::MoveTo::create(0.5f, convertToNodeSpace(to)),
                                             engine::RemoveSelf::create()));
            }
        }
    }
    custom::send(LINGQU_OVER);
}

void LoginReward::refreshData(int id) {
    // Brings the row to the taken state by hand, without rebuilding the list, which keeps the
    // scroll position.
    if (Node* row = list_->getItem(id - 1)) {
        show(row, "keyilingqu", false);
        show(row, "yilingqu", true);
        show(row, "weilingqu", false);
    }
}

// Moves the arrow down in proportion to the scrolled share of the list. With 7 rows of 100, a
// margin of 10 and a view of 400, total is 60 + 700 - 400 = 360; an offset of 180 gives 0.5 and
// puts the arrow 200 below its start.
void LoginReward::scrollornot(engine::Ref*, engine::ScrollView::EventType type) {
    if (type != engine::ScrollView::EventType::SCROLLING || list_->getItems().empty()) {
        return;
    }
    // The first row rises as the list scrolls down, so its climb in world space is the scrolled
    // distance.
    const float offset = worldOf(list_->getItem(0)).y - firstItemStartY_;
    const int n = static_cast<int>(list_->getItems().size());
    const int total = static_cast<int>((n - 1) * list_->getItemsMargin()) +
                      n * static_cast<int>(list_->getItem(0)->getContentSize().height) -
                      static_cast<int>(list_->getContentSize().height);
    // Nothing to scroll: the arrow stays.
    if (total <= 0) {
        return;
    }
    const float ratio = offset / total;
    // Outside this range, as when the list is pulled past its top or is nearly at its end, the
    // arrow keeps its last position.
    if (ratio > 0 && ratio <= 0.95f) {
        arrow_->setPosition(arrowStart_.x, arrowStart_.y - ratio * list_->getContentSize().height);
    }
}
