/*
 * Lists the missions with their progress and pays out finished ones, with a two-step guide for new
 * players. init decides whether the guide may run, initPanel builds the rows from the mission
 * store, and fillRow writes one mission into a row, leaving its mid and pid there as tags once it
 * is finished. getPrice reads those tags back when a claim is pressed, pays, refills the row with
 * the panel's current mission and either keeps it or fades it out and closes the gap. spotlight
 * drives both guide steps by darkening the screen around one control and holding back touches
 * elsewhere.
 */
#include "shop/Mission.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/SwallowingLayout.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Mission.h"
#include "data/Music.h"
#include "data/Skill.h"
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
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "home/Main.h"
#include "home/PopUpSetUp.h"

using engine::Node;
using engine::Vec2;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

// The step is the row height plus the gap, 136 + 15 = 151, and the three must change together:
// initPanel places rows by the step, while getPrice closes a gap by the sum.
constexpr float ROW_STEP = 151;
constexpr float ROW_HEIGHT = 136;
constexpr float ROW_GAP = 15;
constexpr float ROW_X = 5;
constexpr int FLIGHT_DEPTH = 100;
// The filter's layer lies above the list and the mask, so its listener, ordered by the scene
// graph, sees a touch before the controls there do.
constexpr int FILTER_DEPTH = 200;
constexpr int FINGER_DEPTH = 201;
constexpr int MASK_DEPTH = 4;
// Missions above this id count their progress as a number of times.
constexpr int COUNTED_MISSIONS = 100;
constexpr int GOLD_REWARD = 1;
constexpr int YUANBAO_REWARD = 2;

void show(Node* root, const std::string& name, bool visible) {
    if (Node* node = seekChildByName(root, name)) {
        node->setVisible(visible);
    }
}

void picture(Node* root, const std::string& name, const std::string& file) {
    if (auto* image = seekChildByNameWithRetType<engine::ImageView>(root, name)) {
        image->loadTexture(file);
    }
}

bool finished(data::Mission* missions, int mid) {
    engine::VariantMap mission = missions->getMissionByMiD(mid);
    return missions->getPanelByMiD(mid)["progress"].asInt() >= mission["total"].asInt();
}

Vec2 worldOf(Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

}  // namespace

Mission* Mission::create() {
    return engine::createWithInit<Mission>();
}

bool Mission::init() {
    if (!LayerBase::init()) {
        return false;
    }
    data::User* user = data::User::getInstance();
    firstTask_ = user->getNewHandbyMark(4) != 0;
    guideActive_ = firstTask_ && user->getNewHandbyMark(17) != 0;
    root_ = engine::LayoutLoader::createNode("huodong2.csb");
    scroll_ = seekChildByNameWithRetType<engine::ScrollView>(root_, "ScrollView_1");
    auto* back = seekChildByNameWithRetType<engine::Button>(root_, "Button_2");
    for (const char* name : {"Button_1", "Button_on_0", "Button_10"}) {
        if (!seekChildByName(root_, name)) {
            return false;
        }
    }
    if (!scroll_ || !back) {
        return false;
    }
    addChild(root_, 0, "ViewRoot");
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    show(root_, "Button_1", true);
    show(root_, "Button_on_0", false);
    back->setPressedActionEnabled(true);
    onTouch(back, this, &Mission::backCallback);
    initPanel();
    // The guide's hole lies over the first row's claim: with no finished mission there the
    // player could touch nothing but that hole and never leave, so no guide this visit (the
    // marks stay for a later one).
    guideActive_ = guideActive_ && firstRowFinished();
    if (guideActive_) {
        NewHandGuide();
        // Keeps the first row under the hole until the guide's first step is touched, which turns
        // scrolling on again.
        scroll_->setTouchEnabled(false);
    } else {
        show(root_, "Button_1", false);
    }
    return true;
}

void Mission::initPanel() {
    scroll_->removeAllChildren();
    data::Mission* missions = data::Mission::getInstance();
    // One list read and one panel read per open mission; the rows are filled from them.
    struct Open {
        engine::VariantMap mission;
        engine::VariantMap panel;
    };
    std::vector<Open> done;
    std::vector<Open> open;
    for (const engine::Variant& entry : missions->getMissionList()) {
        Open item{entry.asVariantMap(), {}};
        item.panel = missions->getPanelByMiD(item.mission["mid"].asInt());
        // Passing the total counts as well as reaching it. fillRow and finished make the same
        // comparison, and the three must agree.
        const bool isFinished = item.panel["progress"].asInt() >= item.mission["total"].asInt();
        (isFinished ? done : open).push_back(std::move(item));
    }
    // Finished first, then the rest, each lowest level first.
    std::vector<Open> order(done.rbegin(), done.rend());
    order.insert(order.end(), open.rbegin(), open.rend());
    const engine::Size view = scroll_->getContentSize();
    if (!order.empty()) {
        // No gap follows the last row: three rows need 3 * 151 - 15 = 438, and at that height they
        // sit at 302, 151 and 0.
        scroll_->setInnerContainerSize(engine::Size(view.width, order.size() * ROW_STEP - ROW_GAP));
    }
    // The height is read back instead of computed, so the rows hang from the top of the container
    // the scroll view really has, even if that is taller than the rows.
    const float height = scroll_->getInnerContainerSize().height;
    for (size_t i = 0; i < order.size(); ++i) {
        Node* item = engine::LayoutLoader::createNode("huodongitem2.csb");
        auto* row = seekChildByNameWithRetType<Widget>(item, "Panel_1");
        if (!row) {
            continue;
        }
        // The retain covers the moment between leaving the loaded layout and joining the list,
        // when the row has no parent to hold it.
        row->retain();
        row->removeFromParent();
        row->setPosition(Vec2(ROW_X, height - ROW_STEP * i - ROW_HEIGHT));
        scroll_->addChild(row);
        row->release();
        fillRow(row, order[i].mission, order[i].panel);
    }
}

// Child order is not relied on: the row with the highest y is the top one, and fillRow shows its
// Panel_2 just for a finished mission. As initPanel puts finished missions first, an unfinished
// top row means that none can be claimed. False for an empty list.
bool Mission::firstRowFinished() const {
    Node* first = nullptr;
    for (Node* row : scroll_->getInnerContainer()->getChildren()) {
        first = !first || row->getPositionY() > first->getPositionY() ? row : first;
    }
    Node* claim = first ? seekChildByName(first, "Panel_2") : nullptr;
    return claim && claim->isVisible();
}

void Mission::fillRow(Node* row, int mid) {
    data::Mission* missions = data::Mission::getInstance();
    fillRow(row, missions->getMissionByMiD(mid), missions->getPanelByMiD(mid));
}

void Mission::fillRow(Node* row, engine::VariantMap mission, engine::VariantMap panel) {
    const int mid = mission["mid"].asInt();
    setChildText(row, "name", mission["name"].asString());
    show(row, "Image_6", mission["type"].asInt() != 1);
    picture(row, "Image_5", mission["missionpic"].asString());
    picture(row, "Image_1", mission["rewardpic"].asString());
    setChildText(row, "Text_2", mission["num"].asString());

    std::string detail = mission["detail"].asString();
    std::string reward = mission["rewarddetail"].asString();
    // For ids 210 to 212 "data" is a general's id, for 213 to 215 a skill's. The name goes between
    // "detail" and "detail2"; a general's name also leads the reward text.
    if (mid >= 210 && mid <= 212) {
        const std::string general = data::General::getInstance()
                                        ->getGeneralByGID(mission["data"].asInt())["name"]
                                        .asString();
        detail += general + mission["detail2"].asString();
        reward = general + reward;
    } else if (mid >= 213 && mid <= 215) {
        detail +=
            data::Skill::getInstance()->getSkillByID(mission["data"].asInt())["name"].asString() +
            mission["detail2"].asString();
    }
    setChildText(row, "detail", detail);
    setChildText(row, "Text_1", reward);

    const int progress = panel["progress"].asInt();
    const bool isFinished = progress >= mission["total"].asInt();
    setChildText(row, "progress", std::to_string(progress) + "/" + mission["total"].asString());
    // One of two progress displays is used: id 100 still takes "progress_1", id 101 takes
    // "progress". A finished mission hides both and shows "progress_0".
    if (mid > COUNTED_MISSIONS) {
        show(row, "progress_1", false);
        show(row, "progress", !isFinished);
    } else {
        show(row, "progress", false);
        show(row, "progress_1", !isFinished);
    }
    show(row, "progress_0", isFinished);

    auto* claim = seekChildByNameWithRetType<Widget>(row, "Panel_2");
    auto* on = seekChildByNameWithRetType<engine::Button>(row, "Button_on");
    if (claim) {
        onTouch(claim, this, &Mission::getPrice);
        claim->setVisible(isFinished);
        claim->setTouchEnabled(isFinished);
    }
    show(row, "Button_off", !isFinished);
    show(row, "Button_on", isFinished);
    // Panel_2 takes the touch, but getPrice reads the mid from this button and the pid from the
    // row. Both are written just for a finished mission, the one state in which the claim accepts
    // touches.
    if (on && isFinished) {
        on->setTag(mid);
        on->setPressedActionEnabled(true);
        row->setTag(panel["pid"].asInt());
    }
}

void Mission::getPrice(engine::Ref* sender, TouchType type) {
    // Panel_2 has to be a direct child of the row, because its parent is taken as the row.
    auto* claim = dynamic_cast<Node*>(sender);
    Node* row = claim ? claim->getParent() : nullptr;
    Node* on = row ? seekChildByName(row, "Button_on") : nullptr;
    if (!on) {
        return;
    }
    pressLook(on, type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    data::Mission* missions = data::Mission::getInstance();
    const int mid = on->getTag();
    const int pid = row->getTag();
    // A claim the data model refuses (claimed already) changes nothing here.
    if (!missions->setcomplete(mid)) {
        return;
    }
    // The first accepted claim ends step one: its mask and finger are hidden by name and the back
    // step starts. backStepShown_ keeps a later claim from adding a second mask.
    if (guideActive_ && !backStepShown_) {
        backStepShown_ = true;
        show(this, "finger", false);
        show(this, "clipping", false);
        NewHandBack();
    }
    const int kind = missions->getMissionByMiD(mid)["reward"].asInt();
    // Paid at the claim: a screen closed during the coin's flight must not lose it.
    missions->getPrice(mid);
    flyReward(row, kind);

    // After the claim the panel with this pid may hold another mission, which takes over the row.
    const int next = missions->getPanelByPiD(pid)["mid"].asInt();
    fillRow(row, next);
    // The first listed mission of the same panel decides: the row may stay only if that is the one
    // just filled in. With no match, listed stays false.
    bool listed = false;
    for (const engine::Variant& entry : missions->getMissionList()) {
        const int entryMid = entry.asVariantMap().at("mid").asInt();
        if (missions->getPanelByMiD(entryMid)["pid"].asInt() == pid) {
            listed = entryMid == next;
            break;
        }
    }
    // A mission that is already finished too can be claimed at once, so the row stays and nothing
    // moves.
    if (listed && finished(missions, next)) {
        return;
    }
    // A fading row takes no second claim.
    for (Node* control : {on, claim}) {
        if (auto* widget = dynamic_cast<Widget*>(control)) {
            widget->setTouchEnabled(false);
        }
    }
    // The fade and the slide below both take half a second. Each lower row moves up by one step,
    // 151, and initPanel then rebuilds the list from the store, which sorts the missions again.
    row->runAction(
        engine::Sequence::create(engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
    for (Node* other : scroll_->getInnerContainer()->getChildren()) {
        if (other != row && other->getPositionY() < row->getPositionY()) {
            other->runAction(engine::Sequence::create(
                engine::MoveBy::create(0.5f, Vec2(0, ROW_HEIGHT + ROW_GAP)),
                engine::CallFunc::create([this] { initPanel(); })));
        }
    }
}

// Moves a picture only; the reward has been paid by then, so returning early under another parent
// or for another kind loses nothing.
void Mission::flyReward(Node* row, int kind) {
    // Only the home scene has the counters a reward flies to.
    auto* home = dynamic_cast<Main*>(getParent());
    Node* from = seekChildByName(row, "Image_1");
    if (!home || !from || (kind != GOLD_REWARD && kind != YUANBAO_REWARD)) {
        return;
    }
    const Vec2 target = kind == GOLD_REWARD ? home->getCoinPos() : home->getYuanBaoPos();
    engine::Sprite* coin =
        engine::Sprite::create(kind == GOLD_REWARD ? "jinbi.png" : "yuanbao2.png");
    coin->setPosition(convertToNodeSpace(worldOf(from) + Vec2(30, 30)));
    addChild(coin, FLIGHT_DEPTH);
    coin->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, convertToNodeSpace(target)), engine::RemoveSelf::create()));
}

void Mission::backCallback(engine::Ref*, TouchType type) {
    pressLook(seekChildByName(root_, "Button_10"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // Set once the guide's back step has been touched; its event goes out before the usual return
    // to the main screen.
    if (guideBack_) {
        custom::send(NEWHAND_BACK_SHOP);
    }
    custom::send(GOTO_MAIN);
    moveOut();
}

// Darkens the screen except for the stencil's shape and holds back touches outside `target`.
// Inverting the clipping puts the dark layer outside the stencil, whose pixels count only above
// `alphaThreshold`. `passed` runs when a touch begins on the target, after the filter has been
// removed. The target serves for place and size alone, so it may be hidden, but it must stay in
// the tree while the filter listens.
void Mission::spotlight(Node* stencil, Node* target, const Vec2& finger, const char* maskName,
                        const char* fingerName, float alphaThreshold,
                        std::function<void()> passed) {
    engine::ClippingNode* mask = engine::ClippingNode::create(stencil);
    mask->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150)));
    mask->setInverted(true);
    mask->setAlphaThreshold(alphaThreshold);
    addChild(mask, MASK_DEPTH, maskName);

    engine::Sprite* pointer = engine::Sprite::create("finger.png");
    pointer->setScale(1.2f);
    pointer->setPosition(finger);
    pointer->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.7f, 1.2f), engine::ScaleTo::create(0.5f, 0.9f))));
    addChild(pointer, FINGER_DEPTH, fingerName);

    engine::Layer* layer = engine::Layer::create();
    addChild(layer, FILTER_DEPTH);
    auto* filter = engine::EventListenerTouchOneByOne::create();
    filter->setSwallowTouches(true);
    filter->onTouchBegan = [target, filter, passed](engine::Touch* touch, engine::Event*) {
        // The box is centred on the target's position: with a size of 200 by 80, touches up to 100
        // away sideways and 40 up or down pass. Elsewhere the filter swallows the touch and stays.
        const engine::Size box = target->getBoundingBox().size;
        const Vec2 centre = worldOf(target);
        const Vec2 at = touch->getLocation();
        if (std::abs(at.x - centre.x) <= box.width / 2 &&
            std::abs(at.y - centre.y) <= box.height / 2) {
            // The same touch goes on to the control below.
            filter->setSwallowTouches(false);
            engine::Director::getInstance()->getEventDispatcher()->removeEventListener(filter);
            passed();
        }
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        filter, layer);
}

void Mission::NewHandGuide() {
    Node* hit = seekChildByName(root_, "Button_on_0");
    auto* shape = seekChildByNameWithRetType<Widget>(root_, "Button_1");
    hit->setVisible(false);
    // The place is worked out before the shape leaves its parent, since worldOf needs one. The
    // retain keeps the shape alive until the mask holds it as its stencil.
    const Vec2 hole = convertToNodeSpace(worldOf(shape));
    shape->retain();
    shape->removeFromParent();
    shape->setPosition(hole);
    spotlight(shape, hit, convertToNodeSpace(worldOf(hit)) + Vec2(100, 60), "clipping", "finger",
              0.9f, [this] {
                  // After this touch: a listener the scroll view adds now would join the
                  // dispatch that is passing the touch on.
                  scheduleOnce([this](float) { scroll_->setTouchEnabled(true); }, 0, "scroll");
              });
    shape->release();
}

void Mission::NewHandBack() {
    Node* back = seekChildByName(root_, "Button_10");
    if (auto* button = dynamic_cast<Widget*>(seekChildByName(root_, "Button_2"))) {
        button->setTouchEnabled(true);
    }
    engine::Sprite* stencil = engine::Sprite::create("fanhui2.png");
    stencil->setPosition(convertToNodeSpace(worldOf(back)));
    spotlight(stencil, back, convertToNodeSpace(worldOf(back)) + Vec2(50, 70), "clipping1",
              "finger1", 0.0f, [this] {
                  // This runs as the touch begins, so the flag is set before backCallback handles
                  // the end of the same touch. With mark 4 at 0, init starts no guide on a later
                  // visit.
                  guideBack_ = true;
                  data::User::getInstance()->setNewHandbyMark(4, 0);
              });
}
