/*
 * Runs a three-reel slot machine that costs yuanbao and pays one prize. init stacks the symbols'
 * sprites in each reel; startCallback takes the price and starts three timers that walk through
 * the speed schedules, while runReel renews itself at the end of each step. A sprite's name is its
 * picture, and that name later identifies the prize. When the last reel stops, the player receives
 * a triple or first chooses one reel; fragments and chests are paid here, while a multiplier
 * leaves with the event that close sends.
 */
#include "shop/SlotMachine.h"

#include <cmath>
#include <cstdlib>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Fragment.h"
#include "data/General.h"
#include "data/Goods.h"
#include "data/Huodong.h"
#include "data/LevelReward.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "home/BuyYuanbao.h"
#include "home/YuanbaoPop.h"

using engine::Widget;

namespace {

// Each reel's speed schedule: from the elapsed time `after` on, the reel runs at `speed` layout
// units a second; speed 0 stops it.
struct Pace {
    float after;
    float speed;
};
// updateReel takes a row once the time passes the `after` of the row before it. On the first reel
// 1500 therefore begins just after 1 s, and the 0 row is taken just after 4 s; the second reel
// gets its 0 row after 5 s and the third after 6 s. The third must keep the longest schedule,
// because stopped treats its stop as the end of the spin.
const std::vector<Pace> SCHEDULES[SlotMachine::REELS] = {
    {{1, 2500}, {2, 1500}, {3, 500}, {4, 100}, {5, 0}},
    {{1, 2500}, {2, 1500}, {3, 800}, {4, 300}, {5, 100}, {6, 0}},
    {{1, 2500}, {2, 1500}, {3, 1000}, {4, 800}, {5, 500}, {6, 200}, {7, 0}},
};

constexpr int SYMBOLS = 9;
// Symbols 0 to 2 are fragments of a general, 3 to 5 gold chests, 6 to 8 gold multipliers.
constexpr int FIRST_CHEST = 3;
constexpr int FIRST_MULTIPLIER = 6;
constexpr int GOLD_CHEST_GOODS = 6;
constexpr int TRIPLE = 3;
const char* const EMPTY_SYMBOL = "0.png";
constexpr float SYMBOL_SCALE_X = 0.45f;
constexpr float SYMBOL_SCALE_Y = 0.4f;

const char* const CHOOSE_FIRST = "请选择一个奖励!";
constexpr float TOAST_SIZE = 50;
constexpr float TOAST_SECONDS = 0.7f;
constexpr int TOAST_DEPTH = 100;

std::string photoColumn(int symbol) {
    return "gid_" + std::to_string(symbol) + "_photo";
}

// A column missing from the row gives a default Variant, so callers can convert the answer without
// looking for the name first.
engine::Variant column(const engine::VariantMap& row, const std::string& name) {
    const auto found = row.find(name);
    return found == row.end() ? engine::Variant() : found->second;
}

}  // namespace

SlotMachine* SlotMachine::create(int mode, int levelId) {
    // The hard mode was never finished: nothing opens it.
    if (mode != 0) {
        return nullptr;
    }
    return engine::createWithInit<SlotMachine>(mode, levelId);
}

bool SlotMachine::init(int mode, int levelId) {
    if (!PopBase::init()) {
        return false;
    }
    setTag(PAUSE_EXEMPT_TAG);
    root_ = engine::LayoutLoader::createNode("xicongtianjiang2.csb");
    background_ = seekChildByNameWithRetType<engine::ImageView>(root_, "beijing");
    startButton_ = seekChildByNameWithRetType<engine::Button>(root_, "buybutton");
    receiveButton_ = seekChildByNameWithRetType<engine::Button>(root_, "receivebutton");
    if (!background_ || !startButton_ || !receiveButton_) {
        return false;
    }
    for (int r = 0; r < REELS; ++r) {
        const std::string n = std::to_string(r + 1);
        Reel& reel = reels_[r];
        reel.window = seekChildByNameWithRetType<engine::ScrollView>(root_, "ScrollView" + n);
        reel.anchor = seekChildByName(reel.window, "Node_" + n);
        reel.label = seekChildByNameWithRetType<engine::Text>(root_, "name" + n);
        reel.frame = seekChildByName(root_, "xuanzhong" + n);
        if (!reel.window || !reel.anchor || !reel.label || !reel.frame) {
            return false;
        }
    }
    centreInWindow(root_);
    addChild(root_);
    engine::LayoutLoader::doLayout(root_);

    addListener(YUANBAO_GOUMAI_TIAOZHUAN, [this](int source) {
        if (source == SHORTAGE_SOURCE) {
            addChild(YuanbaoPop::create(), YUANBAO_DEPTH);
        }
    });
    for (Reel& reel : reels_) {
        reel.window->setTouchEnabled(false);
        reel.frame->setVisible(false);
    }
    mode_ = mode;
    // One cell is as high as the window, so a reel at rest shows a single symbol. It has to be
    // known before addPrizeToScrollView stacks the sprites by it.
    cellHeight_ = reels_[0].window->getContentSize().height;
    // Comes before the sprites are made, because it may change the general behind symbol 0 in the
    // very row they are read from.
    setStageGeneral(levelId);
    addPrizeToScrollView(rowId_);

    stretchToVisibleWidth(background_);
    background_->setTouchEnabled(true);
    background_->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { cancelCallback(sender, type); });
    startButton_->setPressedActionEnabled(true);
    startButton_->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { startCallback(sender, type); });
    receiveButton_->setVisible(false);

    // Home is cell 0, the place seen in the window; runReel measures each position from it, so it
    // is taken before anything moves.
    for (Reel& reel : reels_) {
        reel.home =
            reel.sprites.empty() ? reel.anchor->getPosition() : reel.sprites[0]->getPosition();
    }
    return true;
}

void SlotMachine::setStageGeneral(int levelId) {
    data::LevelReward* rewards = data::LevelReward::getInstance();
    const engine::VariantMap stage = rewards->getTips(levelId);
    int gid = 0;
    // A stage that drops generals itself supplies its own first one; otherwise the chapter is
    // asked for one.
    if (column(stage, "out_num").asInt() != 0) {
        gid = column(stage, "out_gid1").asInt();
    } else {
        const std::string num = column(stage, "num").asString();
        // Only the first character counts: a num of "3-5" gives chapter 3, and an empty one gives
        // 0.
        const int chapter = num.empty() ? 0 : num[0] - '0';
        const engine::Variant other = rewards->getGeneralDataBybid(chapter);
        if (!other.isNull()) {
            gid = column(other.asVariantMap(), "out_gid1").asInt();
        }
    }
    // No stage of the chapter drops a general: symbol 0 keeps the one stored last.
    if (gid == 0) {
        return;
    }
    const engine::VariantMap general = data::General::getInstance()->getGeneralByGID(gid);
    data::Huodong::getInstance()->setNormalFragmentGid1(
        gid, column(general, "photoname").asString(), rowId_);
}

void SlotMachine::addPrizeToScrollView(int rowId) {
    const engine::VariantMap row =
        data::Huodong::getInstance()->getSlotMachineNormalValue(rowId).asVariantMap();
    // Counts the symbols kept, not the column numbers, so a skipped column leaves no gap: if
    // symbol 1 has no picture, symbol 2 stands in cell 1. runReel moves nothing with fewer than
    // RING sprites, and any beyond that number stay where they are put here.
    int kept = 0;
    for (int symbol = 0; symbol < SYMBOLS; ++symbol) {
        const std::string picture = column(row, photoColumn(symbol)).asString();
        if (picture.empty() || picture == EMPTY_SYMBOL) {
            continue;
        }
        for (Reel& reel : reels_) {
            engine::Sprite* sprite = engine::Sprite::create(picture);
            sprite->setScale(SYMBOL_SCALE_X, SYMBOL_SCALE_Y);
            // Named like the pictures the steps draw, so a reel that stops on a first sprite
            // still names its prize.
            sprite->setName(picture);
            sprite->setPosition(reel.anchor->getPositionX(),
                                reel.anchor->getPositionY() + kept * cellHeight_);
            reel.window->addChild(sprite);
            reel.sprites.push_back(sprite);
        }
        ++kept;
    }
}

void SlotMachine::startCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || closed_ || mode_ != 0) {
        return;
    }
    data::User* user = data::User::getInstance();
    if (user->getYuanbao() < NORMAL_COST) {
        data::Music::getInstance()->playEffect(data::Music::TIPS);
        addChild(BuyYuanbao::create(SHORTAGE_SOURCE), SHORTAGE_DEPTH);
        return;
    }
    // The price is taken before any reel turns, and a refused payment leaves the machine as it
    // was, ready for another try.
    if (!user->yuanbaoPlus(-NORMAL_COST)) {
        return;
    }
    startButton_->setTouchEnabled(false);
    // Once the spin is paid for, a tap on the background must not close the pop-up and lose the
    // prize.
    background_->setTouchEnabled(false);
    // Each timer has its own name, so that cancelCallback can stop them one by one.
    schedule([this](float dt) { update1(dt); }, "reel1");
    schedule([this](float dt) { update2(dt); }, "reel2");
    schedule([this](float dt) { update3(dt); }, "reel3");
}

void SlotMachine::cancelCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    unschedule("reel1");
    unschedule("reel2");
    unschedule("reel3");
    close();
}

void SlotMachine::update1(float dt) {
    updateReel(0, dt);
}

void SlotMachine::update2(float dt) {
    updateReel(1, dt);
}

void SlotMachine::update3(float dt) {
    updateReel(2, dt);
}

// One schedule row a frame at most, however long the frame.
void SlotMachine::updateReel(int r, float dt) {
    Reel& reel = reels_[r];
    reel.elapsed += dt;
    const std::vector<Pace>& schedule = SCHEDULES[r];
    // The timers keep firing after a reel has stopped; having used up all its rows is what makes
    // those calls do nothing.
    if (reel.steps >= schedule.size() || reel.elapsed <= reel.threshold) {
        return;
    }
    const Pace& pace = schedule[reel.steps++];
    reel.threshold = pace.after;
    reel.speed = pace.speed;
    // A new speed restarts the step at once instead of waiting for the running one to end. At
    // speed 0 nothing is cut off: the last step glides to its end, and the runReel call queued
    // behind it returns at the speed test.
    if (reel.speed > 0) {
        runReel(r);
    } else {
        stopped(r);
    }
}

void SlotMachine::slotmachine1Run() {
    runReel(0);
}

void SlotMachine::slotmachine2Run() {
    runReel(1);
}

void SlotMachine::slotmachine3Run() {
    runReel(2);
}

// The first seven sprites form a ring, sprite i + 1 one cell above sprite i and sprite 0 above
// sprite 6. A step cuts off the running one, re-stacks the ring around sprite 0 and moves it down
// by at most one cell, so that the sprite leaving at the bottom (which takes a newly drawn
// picture) lies one cell below the window; a reel that has run off the bottom wraps round.
void SlotMachine::runReel(int r) {
    Reel& reel = reels_[r];
    if (reel.speed <= 0 || reel.sprites.size() < RING) {
        return;
    }
    // This also drops the call queued behind sprite 0's move, so a change of speed never leaves
    // two chains of steps running on one reel.
    for (int i = 0; i < RING; ++i) {
        reel.sprites[i]->stopAllActions();
    }
    const float y0 = reel.sprites[0]->getPositionY();
    const auto cellY = [&reel, this](int cell) { return reel.home.y + cell * cellHeight_; };
    if (y0 > cellY(RING - 1)) {
        return;
    }
    float targets[RING];
    int inWindow = 0;
    float distance = 0;
    // Sprite 0 has dropped to cell -1, below the window, so it goes to the top at cell 6 and moves
    // to cell 5. The others start at cell i - 1 and move to i - 2, which sends sprite 1 out and
    // brings sprite 2 into the window. No picture is drawn in this step.
    if (y0 <= cellY(-1)) {
        reel.sprites[0]->setPositionY(cellY(RING - 1));
        targets[0] = cellY(RING - 2);
        for (int i = 1; i < RING; ++i) {
            reel.sprites[i]->setPositionY(cellY(i - 1));
            targets[i] = cellY(i - 2);
        }
        inWindow = 2;
        distance = cellHeight_;
    } else {
        // Sprite 0 lies above cell `end`, within one cell, and ends there.
        int end = -1;
        // Finds the cell just below sprite 0. The test is strict, so a sprite resting exactly on
        // cell 5 gets end 4 and moves a whole cell.
        while (y0 > cellY(end + 1)) {
            ++end;
        }
        // The sprite that ends in cell -1. With RING 7 and end 4 it is sprite 2: sprite 3 then
        // lands in the window, and sprite 0 gets cell (0 - 2 + 7) % 7 - 1 = 4, which is end again.
        const int lowest = (RING - 1 - end) % RING;
        const std::string picture =
            data::Huodong::getInstance()->getSlotMachineNormalRandomValue(rowId_);
        // When no picture is drawn, the sprite keeps its old one. Texture and name change
        // together, since the name decides what is paid.
        if (!picture.empty()) {
            reel.sprites[lowest]->setTexture(picture);
            reel.sprites[lowest]->setName(picture);
        }
        for (int i = 0; i < RING; ++i) {
            const int cell = (i - lowest + RING) % RING - 1;
            // Every sprite is placed relative to sprite 0, whole cells apart, so a step cut off
            // midway goes on from where it was without a jump or a gap.
            reel.sprites[i]->setPositionY(y0 + (cell - end) * cellHeight_);
            targets[i] = cellY(cell);
        }
        inWindow = (lowest + 1) % RING;
        // Only the time is worked out from the rounded distance; the targets stay exact. With 80.6
        // units left at speed 500, the step takes 80 / 500 = 0.16 s.
        distance = std::floor(y0 - cellY(end));
    }
    const float seconds = distance / reel.speed;
    for (int i = 0; i < RING; ++i) {
        engine::Sprite* sprite = reel.sprites[i];
        auto* move =
            engine::MoveTo::create(seconds, engine::Vec2(sprite->getPositionX(), targets[i]));
        // Sprite 0 alone carries the call for the next step; all seven moves take equally long, so
        // one call is enough.
        if (i == 0) {
            sprite->runAction(engine::Sequence::create(
                move, engine::CallFunc::create([this, r] { runReel(r); })));
        } else {
            sprite->runAction(move);
        }
    }
    // Records the sprite that will be in the window when this step ends, so the last entry is the
    // reel's result even while the sprite is still moving. A step that was cut off and restarted
    // may enter the same sprite twice, which does no harm because only the last entry is read.
    reel.landed.push_back(reel.sprites[inWindow]);
}

void SlotMachine::stopped(int r) {
    reels_[r].label->setString(
        getPrizeName(reels_[r].landed.empty() ? nullptr : reels_[r].landed.back()));
    // The third reel has more rows and later times than the others, so by now their results are
    // settled too.
    if (r != REELS - 1) {
        return;
    }
    startButton_->setVisible(false);
    receiveButton_->setVisible(true);
    receiveButton_->setPressedActionEnabled(true);
    receiveButton_->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        receivePrizeCallback(sender, type);
    });
    // Three alike are paid together, so there is nothing to choose and the windows stay
    // untouchable.
    if (result(0) == result(1) && result(1) == result(2)) {
        return;
    }
    const Widget::TouchCallback selects[REELS] = {
        [this](engine::Ref* s, Widget::TouchEventType t) { select1Callback(s, t); },
        [this](engine::Ref* s, Widget::TouchEventType t) { select2Callback(s, t); },
        [this](engine::Ref* s, Widget::TouchEventType t) { select3Callback(s, t); },
    };
    for (int i = 0; i < REELS; ++i) {
        reels_[i].window->setTouchEnabled(true);
        reels_[i].window->addTouchEventListener(selects[i]);
    }
}

// An empty string stands for a reel that never made a step.
std::string SlotMachine::result(int r) const {
    return reels_[r].landed.empty() ? std::string() : reels_[r].landed.back()->getName();
}

// Turns a picture back into its symbol number by searching the columns the sprites were made from.
// If two columns share a picture, the lower number wins; -1 means no match.
int SlotMachine::symbolOf(const std::string& picture) {
    if (picture.empty()) {
        return -1;
    }
    const engine::VariantMap row =
        data::Huodong::getInstance()->getSlotMachineNormalValue(rowId_).asVariantMap();
    for (int symbol = 0; symbol < SYMBOLS; ++symbol) {
        if (column(row, photoColumn(symbol)).asString() == picture) {
            return symbol;
        }
    }
    return -1;
}

std::string SlotMachine::getPrizeName(engine::Sprite* sprite) {
    const int symbol = sprite ? symbolOf(sprite->getName()) : -1;
    if (symbol < 0) {
        return std::string();
    }
    data::Huodong* huodong = data::Huodong::getInstance();
    const std::string n = std::to_string(symbol);
    // A fragment's column, such as "gid0", holds a general's number that has to be looked up for
    // the name; the others, such as "gid_3_name", hold the name itself.
    if (symbol < FIRST_CHEST) {
        const int gid = std::atoi(huodong->getSlotMachineNormalName(rowId_, "gid" + n).c_str());
        return column(data::General::getInstance()->getGeneralByGID(gid), "name").asString();
    }
    return huodong->getSlotMachineNormalName(rowId_, "gid_" + n + "_name");
}

void SlotMachine::select1Callback(engine::Ref*, Widget::TouchEventType type) {
    select(0, type);
}

void SlotMachine::select2Callback(engine::Ref*, Widget::TouchEventType type) {
    select(1, type);
}

void SlotMachine::select3Callback(engine::Ref*, Widget::TouchEventType type) {
    select(2, type);
}

void SlotMachine::select(int r, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    chosen_ = true;
    for (int i = 0; i < REELS; ++i) {
        reels_[i].frame->setVisible(i == r);
    }
    // A later tap on another reel replaces the choice, and nothing is paid until the receive
    // button is released.
    chosenPicture_ = result(r);
}

void SlotMachine::receivePrizeCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || closed_) {
        return;
    }
    // The same test as in stopped, so a triple is paid without a choice and any other outcome
    // needs one.
    if (result(0) == result(1) && result(1) == result(2)) {
        judgePrizeByName(result(0), true);
    } else if (chosen_) {
        judgePrizeByName(chosenPicture_, false);
    } else {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        engine::Label* toast =
            engine::Label::createWithSystemFont(CHOOSE_FIRST, "Aril", TOAST_SIZE);
        toast->setTextColor(engine::Color4B(255, 237, 139, 255));
        toast->setPosition(visible.width / 2, visible.height / 2 + 100);
        addChild(toast, TOAST_DEPTH);
        toast->runAction(engine::Sequence::create(engine::DelayTime::create(TOAST_SECONDS),
                                                  engine::RemoveSelf::create()));
        // Returns without closing, so the player can still choose a reel and tap receive again.
        return;
    }
    close();
}

void SlotMachine::judgePrizeByName(const std::string& picture, bool triple) {
    const int symbol = symbolOf(picture);
    // An unknown picture pays nothing, and receivePrizeCallback still closes the pop-up.
    if (symbol < 0) {
        return;
    }
    data::Huodong* huodong = data::Huodong::getInstance();
    const std::string n = std::to_string(symbol);
    // A triple pays three times the single prize: a fragment symbol gives 3 pieces instead of 1, a
    // chest with a coe of 2 gives 6 instead of 2, and a multiplier of 1.5 becomes 4.5.
    const int times = triple ? TRIPLE : 1;
    if (symbol < FIRST_CHEST) {
        const int gid = std::atoi(huodong->getSlotMachineNormalName(rowId_, "gid" + n).c_str());
        data::Fragment::getInstance()->insertFragment(gid, times);
        return;
    }
    const engine::Variant coe = huodong->getSlotMachineNormalName(rowId_, "gid_" + n + "_coe");
    if (symbol < FIRST_MULTIPLIER) {
        data::Goods::getInstance()->UserGoodsPlus(GOLD_CHEST_GOODS, times * coe.asInt());
    } else {
        // Nothing is credited here; the value waits in multiplier_ until close sends it, so this
        // has to run before close.
        multiplier_ = static_cast<float>(times) * coe.asFloat();
    }
}

void SlotMachine::close() {
    if (closed_) {
        return;
    }
    // Set before the event goes out, so that a listener or a late touch that leads back here
    // cannot send the result twice.
    closed_ = true;
    custom::send(SLOTMACHINE_OVER, multiplier_);
    moveOut();
}
