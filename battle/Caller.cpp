/*
 * Runs an enemy catapult from its roll-in to its removal. init builds the body, bar and shadow and
 * starts the slide onto the field; while moving_ holds, hits, freezes and storms are refused. When
 * the slide ends, a loop on the child thrower_ sends CALLER_SHOOT with the catapult as payload,
 * and the throw's animation waits for a call of attack. hurt turns defence and criticals into an
 * amount and hands it to hpReduce, the one place where hit points fall. Freeze and storm share one
 * pause of thrower_ and timeline_, and both end it through releaseThrows.
 */
#include "battle/Caller.h"

#include <algorithm>

#include "battle/BattleTips.h"
#include "battle/Battlefield.h"
#include "battle/UnitEffects.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Music.h"
#include "engine/action/Actions.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"

namespace {

const char* const kBody = "toushiche_diji.csb";

constexpr int THROW_START = 0;
constexpr int THROW_END = 3;
constexpr int WALK_START = 50;
constexpr int WALK_END = 80;
constexpr int DESTRUCTION_START = 130;
constexpr int DESTRUCTION_END = 160;
constexpr float THROW_SPEED = 0.2f;
constexpr float BACK_TO_WALK_SECONDS = 0.3f;

// Ten steps of 0.01 s make the bar slide for about 0.1 s. hpReduce divides the amount by a literal
// 10, so a change of this count needs the same change there, or the bar stops short of the new
// value or runs past it.
constexpr int BAR_STEPS = 10;
constexpr float BAR_STEP_SECONDS = 0.01f;
constexpr float FLASH_SECONDS = 0.41666666f;
constexpr float GHOST_SECONDS = 1.4666667f;
constexpr float GHOST_HIT_SECONDS = 0.93333334f;
constexpr float DRAVIK_GUARD_SECONDS = 0.2f;

constexpr int FLOATING_Z = 10;
constexpr int EFFECT_Z = 100;
constexpr int BADGE_TAG = 2;

const engine::Vec2 kOverhead(-60, 100);
const engine::Color3B kFrozen(88, 94, 104);
const engine::Color3B kChosen(238, 3, 0);
const engine::Color3B kWhite(255, 255, 255);

// A tint of the node reaches its whole tree.
void cascadeColour(engine::Node* node) {
    node->setCascadeColorEnabled(true);
    // The setting passes colour from a node to its direct children, so it has to be switched on at
    // each level for a tint of body_ to reach the nested parts.
    for (engine::Node* child : node->getChildren()) {
        cascadeColour(child);
    }
}

BattleTips* addBadge(engine::Node* unit, TipsName kind, int seconds, int number, float y) {
    BattleTips* badge = BattleTips::create(kind, seconds, number);
    badge->setPosition(0, y);
    badge->setScale(0.7f);
    unit->addChild(badge, FLOATING_Z, BADGE_TAG);
    return badge;
}

}  // namespace

Caller* Caller::create(const engine::VariantMap& data, int attackPercent, int defensePercent,
                       int bloodPercent, float interval) {
    auto* catapult = new Caller();
    // The fields are filled before init runs, because init calls initData, which reads the payload
    // and the three percentages.
    catapult->data_ = data;
    catapult->attackPercent_ = attackPercent;
    catapult->defensePercent_ = defensePercent;
    catapult->bloodPercent_ = bloodPercent;
    catapult->interval_ = interval;
    return engine::initOrDelete(catapult);
}

bool Caller::init() {
    if (!Layer::init()) {
        return false;
    }
    initData();
    // getPDPosition looks up the same two nodes without a check of its own, so a layout that lacks
    // them is refused here.
    if (!seekChildByName(seekChildByName(body_, "pt"), "pos")) {
        return false;
    }
    engine::Node* blood = engine::LayoutLoader::createNode("blood.csb");
    bar_ = seekChildByNameWithRetType<engine::LoadingBar>(blood, "blood");
    if (!bar_) {
        return false;
    }
    walk(0);

    thrower_ = engine::Node::create();
    addChild(thrower_, 0, "node");
    // moving_ starts as true and falls when the slide ends. It is cleared before the throwing loop
    // starts, so the catapult can be hit from its first throw on.
    runAction(engine::Sequence::create(engine::MoveBy::create(ENTRY_SECONDS, engine::Vec2(-200, 0)),
                                       engine::CallFunc::create([this] {
                                           moving_ = false;
                                           startThrowing();
                                       })));
    data::Music::getInstance()->playEffect(data::Music::CHECOME);

    blood->setScale(0.625f);
    blood->setPosition(kOverhead);
    addChild(blood, 1);

    engine::Sprite* shadow = engine::Sprite::create("yingzi.png");
    shadow->setOpacity(153);
    shadow->setScaleX(1.2f);
    shadow->setPosition(-60, -100);
    addChild(shadow, -1);

    setTag(-100);
    setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    setScale(0.5f);
    return true;
}

void Caller::initData() {
    // Each product is taken in whole numbers before the division.
    maxHp_ = hp_ =
        static_cast<int>(static_cast<float>(data_["blood"].asInt() * bloodPercent_) / 100);
    // The result is cut, not rounded: an attack of 33 at 150 percent gives 4950 / 100 = 49.5,
    // stored as 49.
    attack_ = static_cast<int>(static_cast<float>(data_["attack"].asInt() * attackPercent_) / 100);
    defense_ =
        static_cast<int>(static_cast<float>(data_["defense"].asInt() * defensePercent_) / 100);
    body_ = engine::LayoutLoader::createNode(kBody);
    timeline_ = engine::LayoutLoader::createTimeline(kBody);
    body_->setScale(0.85f);
    // The layout faces right; the catapult faces the player.
    body_->setScaleX(-0.85f);
    cascadeColour(body_);
    addChild(body_);
    body_->runAction(timeline_);
}

void Caller::startThrowing() {
    // A loop without a wait would announce a throw every frame.
    if (interval_ <= 0) {
        return;
    }
    // The send stands before the wait, so the first throw comes as soon as the entry ends: with an
    // interval of 3, throws follow 2, 5 and 8 s after creation. The dead_ test silences the loop
    // during the 0.5 s in which the destruction plays.
    auto* throwOnce = engine::CallFunc::create([this] {
        if (dead_) {
            return;
        }
        custom::send(CALLER_SHOOT, this);
        data::Music::getInstance()->playEffect(data::Music::CHESHOOT);
    });
    thrower_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(throwOnce, engine::DelayTime::create(interval_))));
}

void Caller::walk(float) {
    timeline_->setTimeSpeed(1.0f);
    timeline_->gotoFrameAndPlay(WALK_START, WALK_END, true);
}

void Caller::attack() {
    if (frozen_) {
        return;
    }
    // The throw is slowed to a fifth of the normal speed, and walk sets the speed back to 1 when
    // it takes over 0.3 s later.
    timeline_->setTimeSpeed(THROW_SPEED);
    timeline_->gotoFrameAndPlay(THROW_START, THROW_END, false);
    runAfter(this, BACK_TO_WALK_SECONDS, [this] { walk(0); });
}

bool Caller::hpReduce(int amount, HurtType) {
    if (dead_ || moving_) {
        return false;
    }
    bar_->resume();
    // Defence, or a small share of the hit points cut to 0, can bring the amount down to nothing;
    // a hit that gets this far still costs 1 point.
    amount = std::max(amount, 1);
    floatUp(this, damageNumber(amount), kOverhead, FLOATING_Z);

    const int old = hp_;
    hp_ -= amount;
    // Ten steps from the old to the new hit points.
    barStep_ = 1;
    // With 200 max hit points, 100 left and a hit of 20, the steps show 49, 48 and so on down to
    // 40 percent. The callback works from the captured old value, because hp_ has already dropped
    // to its new one.
    bar_->runAction(engine::Repeat::create(
        engine::Sequence::create(engine::DelayTime::create(BAR_STEP_SECONDS),
                                 engine::CallFunc::create([this, old, amount] {
                                     bar_->setPercent((old - barStep_ * (amount / 10.0f)) / maxHp_ *
                                                      100);
                                     ++barStep_;
                                 })),
        BAR_STEPS));

    engine::Node* flash = playLayoutFor("generaldead.csb", FLASH_SECONDS);
    flash->setScale(1.5f);
    flash->setPosition(-60, 0);
    addChild(flash, 2);

    if (hp_ >= 1) {
        return false;
    }
    // Set before the destruction starts, so later hits return false and the true below is given
    // once. A caller that keeps a list of catapults can take that true as the signal to drop this
    // one.
    dead_ = true;
    playDieEffect();
    return true;
}

void Caller::playDieEffect() {
    // A freeze or storm may have paused the children, so they are resumed before the destruction
    // plays. A throwing loop that wakes up with them sends nothing, since dead_ is already set.
    resumeAllChildren(this);
    timeline_->gotoFrameAndPlay(DESTRUCTION_START, DESTRUCTION_END, false);
    runAfter(this, REMOVE_SECONDS, [this] { removeFromParent(); });
}

bool Caller::hurt(float damage, int critFlag, int critChance, float critFactor) {
    // hpReduce makes the same test, but it has to come before the draw too, or a refused hit could
    // still show the critical picture.
    if (moving_ || dead_) {
        return false;
    }
    // With a defence of 30 a hit of 100 takes 70; with a defence of 90 it takes 20, because the
    // floor of a fifth beats the remaining 10. A critical factor of 1.5 turns the 70 into 105 + 1
    // = 106.
    int amount = std::max(static_cast<int>(damage - defense_), static_cast<int>(damage * 0.2f));
    if (critFlag == 1 && custom::Random::below(100) < critChance) {
        amount = static_cast<int>(amount * critFactor) + 1;
        floatUp(this, engine::Sprite::create("baoji.png"), engine::Vec2(-60, 220), FLOATING_Z);
    }
    return hpReduce(amount, HurtType::PLAIN);
}

void Caller::setEGui(int amount) {
    engine::Node* ghost = playLayoutFor("skilleffect/egui.csb", GHOST_SECONDS);
    ghost->setScale(4.0f);
    addChild(ghost, EFFECT_Z);
    // Whether the catapult can be hit is judged when the ghost strikes, not at this call, so a
    // ghost sent late in the entry can still do its damage.
    runAfter(this, GHOST_HIT_SECONDS, [this, amount] { hpReduce(amount, HurtType::SKILL); });
}

void Caller::holdThrows() {
    thrower_->pause();
    skillStop();
}

void Caller::releaseThrows() {
    // A freeze and a storm may overlap: the throws wait for the later end.
    if (frozen_ || storm_) {
        return;
    }
    thrower_->resume();
    skillResume();
}

void Caller::setBingShuang(int seconds, float) {
    if (frozen_ || moving_) {
        return;
    }
    addLoadingBar(seconds);
    holdThrows();
    frozen_ = true;
    beBingShuang(true);
    runAfter(this, seconds, [this] {
        // The flag has to fall before releaseThrows, which returns while either flag is set. With
        // a freeze from 0 to 3 s and a storm from 1 to 6 s, the first end changes nothing and the
        // throws go on at 6 s.
        frozen_ = false;
        releaseThrows();
        beBingShuang(false);
    });
}

void Caller::setKuangFeng(int seconds, float factor) {
    if (storm_ || moving_) {
        return;
    }
    holdThrows();
    storm_ = true;
    addLoadingBar(seconds);
    engine::Node* storm = playLayout("skilleffect/kuangfeng.csb", true);
    storm->setScale(2.5f);
    addChild(storm, EFFECT_Z);
    runAfter(this, seconds, [this, storm] {
        storm->removeFromParent();
        storm_ = false;
        releaseThrows();
    });
    // The count is cast to unsigned below, where a negative number of seconds would become a huge
    // number of ticks. For 3 seconds the ticks fall at 0, 1 and 2 s, and a tick cut to 0 still
    // takes 1 point in hpReduce.
    if (seconds > 0) {
        const int tick = static_cast<int>(maxHp_ * factor);
        runAction(engine::Repeat::create(
            engine::Sequence::create(
                engine::CallFunc::create([this, tick] { hpReduce(tick, HurtType::SKILL); }),
                engine::DelayTime::create(1.0f)),
            static_cast<unsigned>(seconds)));
    }
}

void Caller::defenseUp(int seconds, int value) {
    removeChildByName("manli");
    engine::Node* effect = playLayout("manli.csb", true);
    effect->setScale(1.5f);
    effect->setPosition(-30, -50);
    addChild(effect, EFFECT_Z, "manli");

    const int old = defense_;
    // The rise is fixed at half and cut to a whole number, so 15 becomes 22. The value passed in
    // appears on the badge and does not enter this sum.
    defense_ = static_cast<int>(defense_ * 1.5f);
    BattleTips* badge = addBadge(this, TipsName::fangyu, seconds, value, 200);
    runAfter(this, seconds, [this, old, badge] {
        defense_ = old;
        badge->removeFromParent();
    });
}

void Caller::KuangNu(int seconds, int a, int b) {
    removeChildByName("jianyi");
    engine::Node* effect = playLayout("jianyi.csb", true);
    effect->setScale(2.5f);
    effect->setPosition(-30, 30);
    addChild(effect, EFFECT_Z, "jianyi");

    BattleTips* crit = addBadge(this, TipsName::baojilv, seconds, a, 200);
    BattleTips* attackRise = addBadge(this, TipsName::pushang, seconds, b, 280);
    runAfter(this, seconds, [crit, attackRise] {
        crit->removeFromParent();
        attackRise->removeFromParent();
    });
}

void Caller::addLoadingBar(int seconds) {
    engine::ProgressTimer* countdown =
        drainingBar(BattleTips::BAR_PICTURE, engine::Vec2(0, 200), seconds);
    countdown->setScale(1.5f);
    addChild(countdown);
}

void Caller::beBingShuang(bool frozen) {
    body_->setColor(frozen ? kFrozen : kWhite);
}

void Caller::beChoose(bool chosen) {
    if (chosen) {
        body_->setColor(kChosen);
    } else {
        // Going back through frozen_ returns a frozen catapult to its grey instead of white when
        // the aim leaves it.
        beBingShuang(frozen_);
    }
}

void Caller::setDravik(bool hit) {
    dravik_ = hit;
    runAfter(this, DRAVIK_GUARD_SECONDS, [this] { dravik_ = false; });
}

void Caller::skillStop() {
    timeline_->pause();
}

void Caller::skillResume() {
    timeline_->resume();
}

engine::Vec2 Caller::getPDPosition() const {
    const engine::Node* pos = seekChildByName(seekChildByName(body_, "pt"), "pos");
    return battlefieldPoint(this, pos, engine::Vec2());
}

engine::Rect Caller::getRect() const {
    const engine::Vec2 position = getPosition();
    // A fixed box, independent of the picture and its scale. At position (500, 300) it spans x
    // from 402.25 to 597.75 and y from 236.25 to 342.5, so it reaches further below the position
    // than above it.
    return engine::Rect(position.x - 97.75f, position.y - 63.75f, 195.5f, 106.25f);
}
