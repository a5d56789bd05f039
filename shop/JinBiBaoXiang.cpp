/*
 * Runs the gold chest from the tap on the draw button to the credited gold. init fills pool_ with
 * the nine boxed prizes and track_ with the coming ones; danciCallback takes the chest once and
 * calls chouyige, which picks the winner before the light moves. lightTick only leads the light to
 * that winner and then schedules getPrice, which credits it, moves it through flying_ to won_ and
 * refills the box from track_. blocker_, light_, step_ and passes_ serve one running draw, so a
 * second draw must not start before the first has finished.
 */
#include "shop/JinBiBaoXiang.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/EventNames.h"
#include "core/Random.h"
#include "core/SwallowingLayout.h"
#include "core/UIHelpers.h"
#include "data/Goods.h"
#include "data/JinBiJiangLi.h"
#include "data/User.h"
#include "engine/action/Actions.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "home/PopUpSetUp.h"
#include "shop/ChaKan.h"

using engine::Vec2;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr int BOXES = 9;
constexpr int TRACK_ROWS = 11;
constexpr int MAX_MULTIPLE = 6;
constexpr int PRIZE_DEPTH = 100;
constexpr int LIGHT_DEPTH = 101;
constexpr int BLOCKER_DEPTH = 102;
constexpr int LIGHT_ACTION = 0;
constexpr float LIGHT_STEP = 0.1f;
// The light's path: the grid's rows in a snake and back.
constexpr int PATH[] = {1, 2, 3, 6, 5, 4, 7, 8, 9, 8, 7, 4, 5, 6, 3, 2, 1};
constexpr int PATH_LENGTH = sizeof(PATH) / sizeof(PATH[0]);
const Vec2 PRIZE_LIFT(0, 15);

// A template taken out of the layout and kept.
Widget* takeOut(engine::Node* root, const std::string& name) {
    auto* model = seekChildByNameWithRetType<Widget>(root, name);
    if (model) {
        // Our own reference is taken first, because leaving the parent drops the parent's
        // reference, which may be the last one.
        model->retain();
        model->removeFromParent();
    }
    return model;
}

engine::Text* textOf(Widget* prize) {
    return seekChildByNameWithRetType<engine::Text>(prize, "text");
}

}  // namespace

JinBiBaoXiang* JinBiBaoXiang::create(int goodsId) {
    return engine::createWithInit<JinBiBaoXiang>(goodsId);
}

JinBiBaoXiang::~JinBiBaoXiang() {
    // Each widget in these lists carries one reference from makePrize, which moves with it from
    // list to list. chosen_ is not walked: it is a plain copy of an entry and holds no reference
    // of its own.
    for (auto* list : {&pool_, &track_, &flying_, &won_}) {
        for (Prize& prize : *list) {
            prize.widget->release();
        }
    }
    for (Widget* model : {small_, middle_, large_, bubble_}) {
        // A model is still null when init gave up before initPrize and initPrizeIn took it out of
        // the layout.
        if (model) {
            model->release();
        }
    }
}

bool JinBiBaoXiang::init(int goodsId) {
    if (!PopBase::init()) {
        return false;
    }
    custom::Random::seedFromClock();
    setTag(PAUSE_EXEMPT_TAG);
    root_ = engine::LayoutLoader::createNode("jinbijiangli2.csb");
    // All names are checked up front because placeOf, tenThousands and the callbacks use these
    // nodes without a null test.
    for (const char* name : {"btn_single", "Button_2", "btn_duo", "wan", "get1", "get2", "pos1",
                             "pos2", "pos3", "small2", "mid2", "large2", "mid1"}) {
        if (!seekChildByName(root_, name)) {
            return false;
        }
    }
    for (int i = 1; i <= BOXES; ++i) {
        if (!seekChildByName(root_, "box_" + std::to_string(i))) {
            return false;
        }
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Layout* closer = createSwallowingLayout(visible, Vec2());
    onTouch(closer, this, &JinBiBaoXiang::cancelCallback);
    addChild(closer, 1);
    centreInWindow(root_);
    addChild(root_, 2);
    engine::LayoutLoader::doLayout(root_);

    // Both steps read box and track places through placeOf, so they must follow the centring and
    // doLayout above.
    initPrize();
    initPrizeIn();
    auto* single = pressButton(root_, "btn_single", this, &JinBiBaoXiang::quanbuCallback);
    // The lambda carries goodsId, which a plain touch callback has no parameter for.
    single->addTouchEventListener([this, goodsId](engine::Ref* sender, TouchType type) {
        danciCallback(sender, type, goodsId);
    });
    pressButton(root_, "Button_2", this, &JinBiBaoXiang::quanbuCallback);
    return true;
}

// Goes through world space because prizes are children of the pop-up, while the named places sit
// inside the layout. The name must exist.
Vec2 JinBiBaoXiang::placeOf(const std::string& name) const {
    engine::Node* node = seekChildByName(root_, name);
    return convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
}

// Cuts the number to its first three characters and does not round: 15000 prints as "1.5000000"
// and gives "1.5" plus the unit, and 19999 gives "1.9". One digit, the point and one decimal fit
// only below 100000.
std::string JinBiBaoXiang::tenThousands(int amount) const {
    char value[32];
    std::snprintf(value, sizeof value, "%.7f", amount / 10000.0);
    const std::string unit = seekChildByNameWithRetType<engine::Text>(root_, "wan")->getString();
    return std::string(value).substr(0, 3) + unit;
}

// The clone is retained here, so the caller must put the result into one of the lists the
// destructor walks, or the reference is lost.
JinBiBaoXiang::Prize JinBiBaoXiang::makePrize(Widget* model, int amount, const std::string& text) {
    Prize prize{model->clone(), amount};
    prize.widget->retain();
    if (engine::Text* label = textOf(prize.widget)) {
        label->setString(text);
    }
    return prize;
}

void JinBiBaoXiang::initPrize() {
    small_ = takeOut(root_, "small2");
    middle_ = takeOut(root_, "mid2");
    large_ = takeOut(root_, "large2");
    std::vector<int> kinds;
    for (int k = 1; k <= BOXES; ++k) {
        kinds.push_back(k);
    }
    // Swapping inside the list keeps it a permutation, so each of the nine table rows lands in
    // exactly one box.
    for (int i = 0; i < BOXES; ++i) {
        std::swap(kinds[i], kinds[custom::Random::below(BOXES)]);
    }
    data::JinBiJiangLi* table = data::JinBiJiangLi::getInstance();
    const std::string unit = seekChildByNameWithRetType<engine::Text>(root_, "wan")->getString();
    for (int i = 0; i < BOXES; ++i) {
        const int k = kinds[i];
        engine::VariantMap row = table->getPrizeById(k);
        const int num = row["num"].asInt();
        const int num2 = row["num2"].asInt();
        Prize prize;
        if (k <= 7) {
            prize = makePrize(small_, num, std::to_string(num));
        } else {
            // The middle prize draws whole thousands, the large one whole ten thousands; an
            // empty range (a table edited later) takes the low end without a draw.
            const int unitGold = k == 8 ? 1000 : 10000;
            // Counts whole units between the two ends, and the upper end itself is not drawn: for
            // row 8 with 5000 to 9000, range is 4, t runs from 5 to 8 and the amount from 5000 to
            // 8000.
            const int range = num2 / unitGold - num / unitGold;
            const int t = num / unitGold + (range > 0 ? custom::Random::below(range) : 0);
            const int amount = t * unitGold;
            prize = k == 8 ? makePrize(middle_, amount, tenThousands(amount))
                           : makePrize(large_, amount, std::to_string(t) + unit);
        }
        prize.widget->setTag(k);
        // The label's tag holds the zero-based box. lightTick and getPrice read it, since a
        // prize's index in pool_ stops matching its box after the first refill.
        textOf(prize.widget)->setTag(i);
        prize.widget->setPosition(placeOf("box_" + std::to_string(i + 1)) + PRIZE_LIFT);
        addChild(prize.widget, PRIZE_DEPTH);
        pool_.push_back(prize);
    }
}

void JinBiBaoXiang::initPrizeIn() {
    bubble_ = takeOut(root_, "mid1");
    data::JinBiJiangLi* table = data::JinBiJiangLi::getInstance();
    for (int id = 1; id <= TRACK_ROWS; ++id) {
        const int amount = table->getNumById(id);
        Prize bubble = makePrize(bubble_, amount, tenThousands(amount));
        bubble.widget->setVisible(false);
        bubble.widget->setPosition(placeOf("pos1"));
        addChild(bubble.widget, PRIZE_DEPTH);
        track_.push_back(bubble);
    }
    // The front of the track stands at pos3 and is the next to leave; the entries behind it stand
    // at pos2 and pos1. The rest wait hidden at pos1.
    for (int i = 0; i < 3; ++i) {
        track_[i].widget->setVisible(true);
        track_[i].widget->setPosition(placeOf("pos" + std::to_string(3 - i)));
    }
}

// With a positive time the blocker removes itself; with 0 it is kept in blocker_ until the draw's
// "finish" step takes it away.
void JinBiBaoXiang::blockTouches(float seconds) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Layout* blocker = createSwallowingLayout(visible, Vec2());
    addChild(blocker, BLOCKER_DEPTH);
    if (seconds > 0) {
        blocker->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                                    engine::RemoveSelf::create()));
    } else {
        blocker_ = blocker;
    }
}

void JinBiBaoXiang::chouyige() {
    blockTouches(0);
    chosen_ = Prize{chooseOne(), 0};
    // chooseOne returns only the widget, so its gold is looked up here for getPrice to credit.
    for (const Prize& prize : pool_) {
        chosen_.amount = prize.widget == chosen_.widget ? prize.amount : chosen_.amount;
    }
    light_ = engine::Sprite::create("jiugonggeguang.png");
    addChild(light_, LIGHT_DEPTH);
    step_ = 0;
    passes_ = 0;
    // One tick per path entry is enough for any box: the slowest, box 1, is met for the second
    // time on the last entry, 1.6 s after the start.
    engine::Action* run = engine::Repeat::create(
        engine::Sequence::create(engine::CallFunc::create([this] { lightTick(); }),
                                 engine::DelayTime::create(LIGHT_STEP)),
        PATH_LENGTH);
    run->setTag(LIGHT_ACTION);
    runAction(run);
}

void JinBiBaoXiang::lightTick() {
    if (step_ >= PATH_LENGTH) {
        return;
    }
    const int box = PATH[step_];
    light_->setPosition(placeOf("box_" + std::to_string(box)));
    // The tag counts boxes from 0, the path from 1.
    const int target = textOf(chosen_.widget)->getTag() + 1;
    if (box == target) {
        ++passes_;
        // The path meets boxes 1 to 8 twice but box 9, its turning point, only once, so 9 must
        // stop the light at once. Box 4 is met at steps 5 and 11 and stops the light at 11. A
        // changed PATH has to keep this property.
        if (passes_ == 2 || box == BOXES) {
            stopActionByTag(LIGHT_ACTION);
            // The finish waits one more step, so the light rests on the winning box before the
            // prize flies off.
            scheduleOnce(
                [this](float) {
                    blocker_->removeFromParent();
                    blocker_ = nullptr;
                    getPrice();
                    light_->removeFromParent();
                    light_ = nullptr;
                },
                LIGHT_STEP, "finish");
        }
    }
    ++step_;
}

// A prize's weight is the pool's sum less its own gold, turned into a whole percentage. Prizes of
// 1000, 1000 and 2000 weigh 3000, 3000 and 2000 of 8000, giving 37, 37 and 25 after truncation.
// The running sums are 37, 74 and 99, so a draw of 99 matches none and falls to the last prize.
Widget* JinBiBaoXiang::chooseOne() {
    int64_t sum = 0;
    for (const Prize& prize : pool_) {
        sum += prize.amount;
    }
    std::vector<int> weights;
    int64_t total = 0;
    for (const Prize& prize : pool_) {
        const float s = static_cast<float>(sum);
        const int w = sum > 0 ? static_cast<int>(s * (1.0f - prize.amount / s)) : 0;
        weights.push_back(w);
        total += w;
    }
    // The pool must not be empty. getPrice keeps it at nine by adding one prize for each it takes,
    // so this is index 8.
    const int last = static_cast<int>(std::min<size_t>(pool_.size(), BOXES)) - 1;
    const long r = custom::Random::below(100);
    // A pool whose gold or weights are all 0 has no percentages: position 8, as when the
    // truncated percentages leave the draw above their sum.
    if (total > 0) {
        int cumulative = 0;
        for (size_t i = 0; i < pool_.size(); ++i) {
            cumulative += static_cast<int>(static_cast<float>(weights[i]) / total * 100);
            if (r < cumulative) {
                return pool_[i].widget;
            }
        }
    }
    return pool_[last].widget;
}

void JinBiBaoXiang::getPrice() {
    data::User::getInstance()->goldPlus(chosen_.amount);
    // Box and place are read now because the refill inherits both, while the won prize is about to
    // move.
    const int box = textOf(chosen_.widget)->getTag();
    const Vec2 place = chosen_.widget->getPosition();
    // The prize leaves the pool as its refill joins, so no draw can land on it twice.
    pool_.erase(std::find_if(pool_.begin(), pool_.end(),
                             [this](const Prize& p) { return p.widget == chosen_.widget; }));
    // won_ does not yet hold the current prize, so its last entry is the previous win, which makes
    // room at get1 by moving to get2.
    if (!won_.empty()) {
        won_.back().widget->runAction(engine::MoveTo::create(0.4f, placeOf("get2") + PRIZE_LIFT));
    }
    // The win before that fades out but stays in won_, because quanbuCallback lists all of them.
    if (won_.size() >= 2) {
        won_[won_.size() - 2].widget->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.2f), engine::Hide::create()));
    }
    // Kept while it flies, so a chest closed meanwhile still releases it.
    const Prize flying = chosen_;
    flying_.push_back(flying);
    flying.widget->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, placeOf("get1") + PRIZE_LIFT),
        engine::CallFunc::create([this, flying] {
            flying_.erase(std::find_if(flying_.begin(), flying_.end(),
                                       [&](const Prize& p) { return p.widget == flying.widget; }));
            won_.push_back(flying);
        })));

    const Prize next = track_.front();
    // The refill takes the bubble's gold and text but the middle prize's look, whatever kind stood
    // in the box before.
    Prize refill = makePrize(middle_, next.amount, textOf(next.widget)->getString());
    textOf(refill.widget)->setTag(box);
    refill.widget->setPosition(place);
    addChild(refill.widget, PRIZE_DEPTH);
    pool_.push_back(refill);

    track_.erase(track_.begin());
    next.widget->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::FadeOut::create(0.2f),
                                                       engine::MoveBy::create(0.2f, Vec2(0, -20))),
                                 engine::RemoveSelf::create()));
    // The bubble has left track_, so the destructor no longer reaches it and its reference must be
    // dropped here.
    next.widget->release();
    // Each newcomer takes the last table row, so once the eleven starting bubbles are used up,
    // every refill has that row's gold. The track's length stays at eleven.
    const int amount = data::JinBiJiangLi::getInstance()->getNumById(TRACK_ROWS);
    Prize coming = makePrize(bubble_, amount, tenThousands(amount));
    coming.widget->setVisible(false);
    coming.widget->setPosition(placeOf("pos1"));
    addChild(coming.widget, PRIZE_DEPTH);
    track_.push_back(coming);
    // After the erase, index 2 is the bubble that waited hidden at pos1. The two ahead of it slide
    // 130 to the right, which relies on the layout's places being that far apart.
    track_[2].widget->setVisible(true);
    for (int i = 0; i < 2; ++i) {
        track_[i].widget->setVisible(true);
        track_[i].widget->runAction(engine::MoveBy::create(0.3f, Vec2(130, 0)));
    }
}

void JinBiBaoXiang::danciCallback(engine::Ref*, TouchType type, int goodsId) {
    if (type != TouchType::ENDED) {
        return;
    }
    if (!opened_) {
        // Only a chest really taken opens the pop-up's draws.
        data::Goods* goods = data::Goods::getInstance();
        if (!goods->UserGoodsReduce(goodsId, 1)) {
            return;
        }
        opened_ = true;
        custom::send(JINBIBAOXIANG, goods->getGoodsNumByGoodsid(goodsId));
    }
    // single_ starts at 1 and is raised before use, so the first draw reads row 2; from row 11 on
    // the text stays the same.
    single_ = std::min(single_ + 1, TRACK_ROWS);
    auto* single = seekChildByNameWithRetType<engine::Button>(root_, "btn_single");
    single->setTitleText(
        data::JinBiJiangLi::getInstance()->getRMBById(single_)["singletips"].asString());
    chouyige();
}

void JinBiBaoXiang::duociCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    multiple_ = std::min(multiple_ + 1, MAX_MULTIPLE);
    engine::VariantMap row = data::JinBiJiangLi::getInstance()->getRMBById(multiple_);
    seekChildByNameWithRetType<engine::Button>(root_, "btn_duo")
        ->setTitleText(row["duocitips"].asString());
    const int times = row["times"].asInt();
    if (times <= 0) {
        return;
    }
    // A draw needs at most about 1.7 s from first tick to credit, so the 3 s spacing keeps two
    // draws from sharing light_ and blocker_.
    runAction(engine::Repeat::create(
        engine::Sequence::create(engine::CallFunc::create([this] { chouyige(); }),
                                 engine::DelayTime::create(3.0f)),
        times));
    // Covers the pauses between draws, when each draw's own blocker is already gone: 5 draws block
    // for 15 s.
    blockTouches(times * 3.0f);
}

void JinBiBaoXiang::quanbuCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    // Only prizes that have landed are listed; one still in flying_ is left out.
    std::vector<Widget*> won;
    for (const Prize& prize : won_) {
        won.push_back(prize.widget);
    }
    if (ChaKan* view = ChaKan::create(won)) {
        addChild(view, 100);
    }
}

void JinBiBaoXiang::cancelCallback(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) {
        moveOut();
    }
}
