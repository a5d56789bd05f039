/*
 * Runs one battle unit: builds it from its table row and creation data, walks it towards a target,
 * and carries out its attacks, wounds, death and timed effects. The path in is create(), init()
 * and initData(); setData() then hands over the chariot and the shared unit lists that area
 * attacks search. attack() starts a repeating tick, which either announces a shot by event or
 * lands a delayed strike(). Damage to a soldier passes through hurt() into hpReduce(), and from
 * there to die(). Timed effects change a stat or flag and schedule their own undoing on the
 * soldier.
 */
#include "battle/Soldier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/BattleTips.h"
#include "battle/Boss.h"
#include "battle/Caller.h"
#include "battle/General.h"
#include "battle/LiBa.h"
#include "battle/BattleBook.h"
#include "battle/UnitEffects.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Mission.h"
#include "data/Music.h"
#include "engine/action/Actions.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"

namespace {

// Action tags on the soldier.
constexpr int ATTACK_TAG = 0;
constexpr int FIRING_TAG = 11;
// Serves twice: as the tag of the action that ends setNuJi() and as the tag of its badge among the
// children. Actions and children are looked up separately, so the two do not clash.
constexpr int NUJI_TAG = 7;
constexpr int TIANYI_SWAP_TAG = 12;
constexpr int SLOW_TAG = 555;
// Child tags: the binding's loop, the nuJi badge.
constexpr int TIANYI_LOOP_TAG = 8;
constexpr int KUANGNU_CRIT_TAG = 2;
constexpr int KUANGNU_ATTACK_TAG = 1;
constexpr int BINGDONG_TAG = 4;
// Equal to KUANGNU_CRIT_TAG, so two badges can carry tag 2 at the same time. For that reason
// kuangNu() and defenseUp() keep the badge pointer and remove by it, not by tag.
constexpr int DEFENSE_TAG = 2;

constexpr int EFFECT_Z = 100;
constexpr int BADGE_Z = 10;
constexpr int FLOATING_Z = 10;

constexpr float EGUI_SECONDS = 1.4666667f;
constexpr float EGUI_HIT_SECONDS = 0.93333334f;
constexpr float TIANYI_SWAP_SECONDS = 1.3333334f;
constexpr float FLASH_SECONDS = 0.41666666f;
constexpr float SLOW_SECONDS = 3;
constexpr float DRAVIK_GUARD_SECONDS = 0.2f;
constexpr float MINIMAP_DELAY_SECONDS = 0.01f;

const engine::Color3B FROZEN_TINT(88, 94, 104);
const engine::Color3B CHOSEN_TINT(238, 3, 0);
const engine::Color3B SLOWED_TINT(96, 161, 229);
const engine::Color3B NO_TINT(255, 255, 255);

// Ids whose attack is not a single hit.
bool isShooter(int id) {
    return id == 7 || id == 700;
}
bool isSpreadHitter(int id) {
    return id == 3 || id == 5 || id == 300 || id == 500;
}
bool isBurner(int id) {
    return id == 8 || id == 800;
}
bool isFreezer(int id) {
    return id == 9 || id == 900;
}
// Tall figures: their feet and bar sit lower and higher.
bool isTall(int id) {
    return id == 5 || id == 500;
}
// Ids that hold frame 85 as their waiting pose.
bool holdsStillFrame(int id) {
    return id >= 1 && id <= 3;
}

// A multiplier of the creation data; "hp" stands in for a missing or zero "blood".
float multiplier(const engine::VariantMap& data, const char* name) {
    auto found = data.find(name);
    return found != data.end() ? found->second.asFloat() : 0.0f;
}

// The counter rule: 1 beats 2, 2 beats 3, 3 beats 1; the reverse pairs halve.
int countered(int damage, int attackerType, int defenderType) {
    // A type outside 1 to 3 takes no part in the rule, and the damage passes through unchanged.
    if (attackerType < 1 || attackerType > 3 || defenderType < 1 || defenderType > 3) {
        return damage;
    }
    if (defenderType == attackerType % 3 + 1) {
        return damage * 2;
    }
    if (attackerType == defenderType % 3 + 1) {
        // Rounds down: 5 becomes 2 and 1 becomes 0. hpReduce() later lifts the result back to at
        // least 1.
        return static_cast<int>(damage * 0.5f);
    }
    return damage;
}

// Takes whole percent and cuts the fraction off: a raise of 25 turns 100 into 125, and 10 into 12.
std::function<int(int)> raiseBy(int percent) {
    return [percent](int value) {
        return static_cast<int>(value * (static_cast<float>(percent) / 100 + 1));
    };
}

std::function<float(float)> times(float factor) {
    return [factor](float value) { return value * factor; };
}

std::function<float(float)> plus(float amount) {
    return [amount](float value) { return value + amount; };
}

}  // namespace

Soldier* Soldier::create(const engine::VariantMap& data, int id, int lane, bool enemy, bool large,
                         bool helper, bool) {
    auto* soldier = new Soldier();
    // Set before init() runs, because init() and initData() read the id, the side, the size and
    // the multipliers to choose the row, the pictures and the stats.
    soldier->data_ = data;
    soldier->id_ = id;
    soldier->lane_ = lane;
    soldier->enemy_ = enemy;
    soldier->large_ = large;
    soldier->helper_ = helper;
    return engine::initOrDelete(soldier);
}

Soldier::~Soldier() {
    clearTargets();
}

bool Soldier::init() {
    if (!Layer::init()) {
        return false;
    }
    engine::Node* blood = engine::LayoutLoader::createNode("blood.csb");
    bar_ = seekChildByNameWithRetType<engine::LoadingBar>(blood, "blood");
    // Checked before the events below, so a soldier that fails to build is never announced to
    // their listeners.
    if (bar_ == nullptr) {
        return false;
    }
    setAnchorPoint(engine::Vec2(0, 0));
    setScale(0.5f);
    if (enemy_) {
        custom::send(ADD_REDDIAN, this);
    } else {
        custom::send(ADD_BLUEDIAN, this);
    }
    // The caller can place the soldier only after create() has returned, so the position is
    // reported a moment later and not from here.
    runAfter(this, MINIMAP_DELAY_SECONDS, [this] { custom::send(MOVE_DIAN, this); });

    const float sizeFactor = large_ ? 1.5f : 1.0f;
    blood->setScale(0.625f * sizeFactor);
    addChild(blood, 1, "blood");

    // Must come before the range marker is made further down, since the marker's scale is computed
    // from the attackDistance_ set in there.
    initData();

    engine::Sprite* shadow = engine::Sprite::create("yingzi.png");
    shadow->setOpacity(153);
    shadow->setScale(0.5f * sizeFactor);
    if (isTall(id_)) {
        footOffset_ = engine::Vec2(0, large_ ? -130 : -80);
        blood->setPosition(0, large_ ? 140 : 90);
    } else {
        footOffset_ = engine::Vec2(0, large_ ? -95 : -60);
        blood->setPosition(0, large_ ? 100 : 60);
    }
    shadow->setPosition(footOffset_);
    addChild(shadow, 0);
    // The tag carries the vertical foot offset as a whole number: -60 or -95, and -80 or -130 for
    // tall ids. Giving the soldier another tag would lose that value for whoever reads it.
    setTag(static_cast<int>(footOffset_.y));

    engine::Widget* touchArea = engine::Widget::create();
    touchArea->setAnchorPoint(engine::Vec2(0, 0));
    if (large_) {
        // Offset and size repeat those in getRect(), for both sizes of unit; change them together.
        touchArea->setPosition(-42.5f, -100);
        touchArea->setContentSize(engine::Size(85, 212.5f));
    } else {
        touchArea->setPosition(-21.25f, -50);
        touchArea->setContentSize(engine::Size(42.5f, 106.25f));
    }
    touchArea->setTouchEnabled(true);
    // Touches go on to whatever lies beneath, so tapping a soldier to see its range does not block
    // other handlers.
    touchArea->setSwallowTouches(false);
    touchArea->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType type) {
        if (type == engine::Widget::TouchEventType::BEGAN) {
            showRange();
        }
    });
    addChild(touchArea);

    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    rangeMarker_ = engine::Sprite::create("gongjifanwei.png");
    // With a visible width of 1280 and an attackDistance_ of 192 the scale is 192 / 480 * 1 = 0.4.
    rangeMarker_->setScale(attackDistance_ / 480.0f * (visibleWidth / 1280));
    rangeMarker_->setOpacity(0);
    addChild(rangeMarker_, -10, "gongji");

    // showRange() sends this event before showing its own marker, so one tap hides the markers of
    // the other soldiers.
    addListener(REMOVE_FANWEI, [this] {
        rangeMarker_->stopAllActions();
        rangeMarker_->setVisible(false);
    });
    return true;
}

// The target is released here and not just in the destructor: two soldiers fighting each other
// retain one another, and neither destructor would run while both references are held.
void Soldier::onExit() {
    clearTargets();
    Layer::onExit();
}

// Turns the table row into stats and loads the walking picture. Columns for distance and speed are
// fractions of the visible width, further multiplied by 0.3; a missing column counts as 0. The
// stats that timed effects alter are stored with setBase(), so the permanent bonuses belong in the
// value before that call.
void Soldier::initData() {
    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    BattleBook& book = BattleBook::current();
    const engine::VariantMap& row = book.row(id_, large_);
    auto column = [&row](const char* name) {
        auto found = row.find(name);
        return found != row.end() ? found->second.asFloat() : 0.0f;
    };

    float blood = multiplier(data_, "blood");
    if (blood == 0) {
        blood = multiplier(data_, "hp");
    }
    maxHP_ = hp_ = static_cast<int>(column("blood") * blood);
    int attack = static_cast<int>(column("attack") * multiplier(data_, "attack"));
    defense_.setBase(static_cast<int>(column("defense") * multiplier(data_, "defense")));

    moveTime_ = column("movetime");
    // At a visible width of 1280 and a "movetime" of 0.25 the speed is 1280 * 0.25 * 0.3 = 96
    // units per second.
    speed_.setBase(visibleWidth * moveTime_ * 0.3f);
    attackDistance_ =
        static_cast<int>(static_cast<int>(column("attackdistance") * visibleWidth) * 0.3f);
    range_ = static_cast<int>(static_cast<int>(column("range") * visibleWidth) * 0.3f);
    const float frequency = column("attackfrequency");
    // This is the wait in seconds between two attacks, so a smaller value means faster attacks: a
    // frequency of 5 gives 2 seconds. The check keeps a zero or missing frequency out of the
    // division.
    float attackRate = frequency > 0 ? 10 / frequency : 0;
    hurtDelay_ = column("attackspeed");
    float critRate = column("baojilv");
    // Critical multipliers are kept in whole tenths, so 1.5 is stored as 15. getBaoJiDamage()
    // divides by 10 again.
    critMin_ = static_cast<int>(column("baojidamage1") * 10);
    critMax_ = static_cast<int>(column("baojidamage2") * 10);
    soldierType_ = static_cast<int>(column("type"));
    food_ = static_cast<int>(column("food"));

    // Bonuses from the battle book go to the player's side alone. The critical damage bonus is
    // multiplied by 10 to match the tenths used above.
    if (!enemy_) {
        if (large_) {
            // The bonus speeds large units up: it shortens the wait between two attacks.
            attackRate /= 1 + book.coe(COE_LARGE_ATTACK_RATE);
        }
        critRate += book.coe(COE_CRIT_RATE);
        const float critBonus = book.coe(COE_CRIT_DAMAGE) * 10;
        critMin_ = static_cast<int>(critMin_ + critBonus);
        critMax_ = static_cast<int>(critMax_ + critBonus);
        attack = static_cast<int>(attack * (1 + book.coe(COE_ATTACK)));
    }
    attack_.setBase(attack);
    attackRate_.setBase(attackRate);
    critRate_.setBase(critRate);

    auto text = [&row](const char* name) {
        auto found = row.find(name);
        return found != row.end() ? found->second.asString() : std::string();
    };
    const std::string file = text(enemy_ ? "csbname_r" : "csbname_b");
    picture_ = engine::LayoutLoader::createNode(file);
    timeline_ = engine::LayoutLoader::createTimeline(file);
    picture_->runAction(timeline_);
    timeline_->play("walk", true);
    picture_->setAnchorPoint(engine::Vec2(0, 0));
    if (large_) {
        picture_->setScale(picture_->getScaleX() * 2, picture_->getScaleY() * 2);
    } else {
        picture_->setScale(1.25f);
    }
    // Kept without its sign, so that setFlipX() can choose the direction by sign alone, however
    // the layout was mirrored.
    pictureScaleX_ = std::fabs(picture_->getScaleX());
    // Lets the tints that the effects put on picture_ reach the sprites inside it.
    picture_->setCascadeColorEnabled(true);
    addChild(picture_, 1);
}

void Soldier::setData(General* chariot, std::shared_ptr<BossList> bosses,
                      std::shared_ptr<SoldierList> enemySoldiers,
                      std::shared_ptr<SoldierList> playerSoldiers) {
    chariot_ = chariot;
    bosses_ = std::move(bosses);
    enemySoldiers_ = std::move(enemySoldiers);
    playerSoldiers_ = std::move(playerSoldiers);
}

// --- movement

void Soldier::playWalk() {
    timeline_->play("walk", true);
    walking_ = true;
}

// Moves one frame's step towards `target`. Sideways it uses full speed; the vertical speed is
// chosen so that both distances run out together. With dx 200, dy 50 and speed 100 the trip takes
// 2 seconds, so the vertical speed is 25, capped at MAX_VERTICAL_SPEED.
void Soldier::moveToPosition(const engine::Vec2& target, float dt) {
    if (!walking_) {
        playWalk();
    }
    engine::Vec2 position = getPosition();
    const engine::Vec2 d = target - position;
    // After moveToEnemy() the soldier stops closing in sideways once it is within
    // ENEMY_HOLD_DISTANCE, and only the vertical step still runs. runStage_ stays set until
    // attack() clears it, also for later plain calls of this method.
    const bool stepsSideways = !runStage_ || std::abs(static_cast<int>(d.x)) > ENEMY_HOLD_DISTANCE;
    if (stepsSideways && d.x > 0) {
        position.x += dt * speed_.value();
        setFlipX(false);
    } else if (stepsSideways && d.x < 0) {
        position.x -= dt * speed_.value();
        setFlipX(true);
    }
    const int dx = std::abs(static_cast<int>(d.x));
    const int dy = std::abs(static_cast<int>(d.y));
    float vertical = 0;
    // With no sideways distance left there is no travel time to divide by, so the vertical speed
    // goes straight to its maximum.
    if (dx == 0) {
        vertical = dy != 0 ? MAX_VERTICAL_SPEED : 0;
    } else {
        vertical = std::min(MAX_VERTICAL_SPEED, dy / (dx / speed_.value()));
    }
    // Whole units per second only. With dx 500, dy 4 and speed 100 the 0.8 becomes 0, and the
    // soldier starts to drift vertically once dx has shrunk to 400 and the ratio reaches 1.
    vertical = static_cast<float>(static_cast<int>(vertical));
    if (d.y > 0) {
        position.y += vertical * dt;
    } else if (d.y < 0) {
        position.y -= vertical * dt;
    }
    setPosition(position);
    custom::send(MOVE_DIAN, this);
}

void Soldier::moveToEnemy(const engine::Vec2& target, float dt) {
    runStage_ = true;
    moveToPosition(target, dt);
}

void Soldier::playStopEffect() {
    timeline_->gotoFrameAndPause(holdsStillFrame(id_) ? STILL_FRAME : 0);
    // Makes the next moveToPosition() start the walk animation again.
    walking_ = false;
}

void Soldier::setFlipX(bool left) {
    picture_->setScaleX(left ? -pictureScaleX_ : pictureScaleX_);
    facingLeft_ = left;
}

// --- attack

void Soldier::setTarget(engine::Node* target) {
    // Retained before the old target is let go: when both are the same node, releasing first could
    // drop its last reference.
    if (target != nullptr) {
        target->retain();
    }
    clearTargets();
    target_ = target;
}

void Soldier::clearTargets() {
    if (target_ != nullptr) {
        target_->release();
        target_ = nullptr;
    }
}

// Starts attacking `target`, beginning with a tick and then waiting attackRate_ between ticks.
// `type` must name the real class of the node, because later casts rely on it unchecked. The wait
// is read once, here, so a change of attackRate_ shows only after the attack is started anew.
void Soldier::attack(engine::Node* target, int type) {
    if (dead_) {
        return;
    }
    runStage_ = false;
    stopAttack();
    setTarget(target);
    targetType_ = type;
    attackStage_ = true;
    auto* loop = engine::RepeatForever::create(
        engine::Sequence::create(engine::CallFunc::create([this] { attackTick(); }),
                                 engine::DelayTime::create(attackRate_.value())));
    loop->setTag(ATTACK_TAG);
    runAction(loop);
}

// Ends the attack loop, returns to walking and gives up the target. It does nothing on a dead
// soldier, so die() has to call it before setting dead_. A strike already scheduled by
// attackTick() is not cancelled here; it drops itself when it finds the target changed.
void Soldier::stopAttack() {
    if (dead_) {
        return;
    }
    hurt_ = false;
    attackStage_ = false;
    stopActionByTag(ATTACK_TAG);
    playWalk();
    clearTargets();
}

// Asks the target through the class named by targetType_. The target is retained, so it can still
// be asked after it has left the scene. No target, or an unknown type, counts as not alive.
bool Soldier::targetAlive() const {
    if (target_ == nullptr) {
        return false;
    }
    switch (targetType_) {
        case CHARIOT:
            return !static_cast<General*>(target_)->getDead();
        case SOLDIER:
            return !static_cast<Soldier*>(target_)->getDead();
        case BOSS:
            return !static_cast<Boss*>(target_)->getDead();
        case FENCE:
            return !static_cast<LiBa*>(target_)->getDead();
        case CATAPULT:
            return !static_cast<Caller*>(target_)->getDead();
        default:
            return false;
    }
}

void Soldier::update() {
    if (attackStage_ && !targetAlive()) {
        stopAttack();
    }
}

void Soldier::attackTick() {
    if (dead_) {
        return;
    }
    // While firing_ is set, playHurtPose() does nothing, so a hit taken now does not cut the
    // attack animation short. Restarting the timer gives a new tick its full FIRING_SECONDS.
    firing_ = true;
    stopActionByTag(FIRING_TAG);
    runAfter(
        this, FIRING_SECONDS, [this] { firing_ = false; }, FIRING_TAG);
    timeline_->play("attack", false);
    walking_ = false;

    if (isShooter(id_)) {
        runAfter(this, SHOT_DELAY_SECONDS, [this] {
            if (dead_) {
                return;
            }
            // The side is read when the shot leaves and not when the tick began, so a soldier
            // turned by setLiJian() in between shoots as a helper.
            if (enemy_) {
                custom::send(SODIER_SHOOT, this);
            } else {
                custom::send(HELPER_SHOOT, this);
            }
        });
        return;
    }
    // The captured pointer is not retained and serves only for comparison; calls go through
    // target_, which is.
    engine::Node* target = target_;
    runAfter(this, hurtDelay_, [this, target] {
        // A target given up or fallen meanwhile takes nothing.
        if (dead_ || (target != nullptr && (target != target_ || !targetAlive()))) {
            return;
        }
        strike();
    });
}

// Lands the blow according to target and id. Fences and catapults are tested first, so even ids
// that spread, burn or freeze deal them a single plain hit.
void Soldier::strike() {
    if (target_ != nullptr && targetType_ == FENCE) {
        static_cast<LiBa*>(target_)->hurt(static_cast<float>(attack_.value()), 0, getBaoJiLv(),
                                          getBaoJiDamage());
    } else if (target_ != nullptr && targetType_ == CATAPULT) {
        static_cast<Caller*>(target_)->hurt(static_cast<float>(attack_.value()), 0, getBaoJiLv(),
                                            getBaoJiDamage());
    } else if (isSpreadHitter(id_)) {
        spreadHit();
    } else if (isBurner(id_)) {
        areaHit(false);
    } else if (isFreezer(id_)) {
        areaHit(true);
    } else if (target_ != nullptr) {
        switch (targetType_) {
            case CHARIOT:
                static_cast<General*>(target_)->hurt(static_cast<float>(attack_.value()), 0,
                                                     getBaoJiLv(), getBaoJiDamage());
                break;
            case SOLDIER:
                hitSoldier(static_cast<Soldier*>(target_));
                break;
            case BOSS:
                static_cast<Boss*>(target_)->hurt(static_cast<float>(attack_.value()), 0,
                                                  getBaoJiLv(), getBaoJiDamage());
                break;
            default:
                break;
        }
    }
}

// Follows the current value of enemy_. While setLiJian() holds it false, an enemy soldier gets its
// own side's list here, which is why the area attacks skip `this`.
SoldierList* Soldier::opponents() const {
    return enemy_ ? playerSoldiers_.get() : enemySoldiers_.get();
}

int Soldier::hitSoldier(Soldier* other) {
    // COUNTED makes a kill add to the mission progress in hpReduce().
    const HurtType kind = helper_ || nuJi_ ? HurtType::COUNTED : HurtType::PLAIN;
    return other->hurt(static_cast<float>(attack_.value()), 0, kind, getBaoJiLv(), getBaoJiDamage(),
                       soldierType_);
}

// Hits living opposing soldiers within attackDistance_ of this soldier, in any lane. A targeted
// soldier gets its hit from that loop; a targeted chariot or boss is not in the list and is hit
// separately, without a distance check.
void Soldier::spreadHit() {
    const engine::Vec2 centre = getPosition();
    if (SoldierList* others = opponents()) {
        for (size_t i = 0; i < others->size(); ++i) {
            Soldier* other = (*others)[i];
            if (other != this && !other->getDead() &&
                other->getPosition().distance(centre) <= attackDistance_) {
                hitSoldier(other);
            }
        }
    }
    if (target_ == nullptr) {
        return;
    }
    const float attack = static_cast<float>(attack_.value());
    if (enemy_ && targetType_ == CHARIOT) {
        static_cast<General*>(target_)->hurt(attack, 0, getBaoJiLv(), getBaoJiDamage());
    } else if (!enemy_ && targetType_ == BOSS) {
        static_cast<Boss*>(target_)->hurt(attack, 0, getBaoJiLv(), getBaoJiDamage());
    }
}

// Hits around the target and not around the attacker. Soldiers must also stand in this soldier's
// lane; bosses and the chariot need only be within the radius.
void Soldier::areaHit(bool freezes) {
    engine::Vec2 centre;
    if (target_ != nullptr &&
        (targetType_ == CHARIOT || targetType_ == SOLDIER || targetType_ == BOSS)) {
        centre = target_->getPosition();
    }
    // At a visible width of 1280 the radius is 1280 * 0.075 * 0.5 = 48.
    const double radius =
        static_cast<double>(engine::Director::getInstance()->getVisibleSize().width) * 0.075 * 0.5;
    auto within = [&centre, radius](const engine::Node* node) {
        return static_cast<double>(node->getPosition().distance(centre)) <= radius;
    };
    const float attack = static_cast<float>(attack_.value());
    if (SoldierList* others = opponents()) {
        for (size_t i = 0; i < others->size(); ++i) {
            Soldier* other = (*others)[i];
            if (other == this || other->getDead() || other->getDao() != lane_ || !within(other)) {
                continue;
            }
            hitSoldier(other);
            // The hit comes first, so only survivors are slowed.
            if (freezes && !other->getDead()) {
                other->BingDaoShi();
            }
        }
    }
    if (!enemy_) {
        if (bosses_ != nullptr) {
            for (size_t i = 0; i < bosses_->size(); ++i) {
                Boss* boss = (*bosses_)[i];
                if (!boss->getDead() && within(boss)) {
                    boss->hurt(attack, 0, getBaoJiLv(), getBaoJiDamage());
                }
            }
        }
    } else if (chariot_ != nullptr && within(chariot_)) {
        chariot_->hurt(attack, 0, getBaoJiLv(), getBaoJiDamage());
    }
}

// --- hits

int Soldier::hurt(float attack, int, HurtType type, int critChance, float critDamage,
                  int attackerType) {
    if (invincible_ > 0) {
        return 0;
    }
    // At least a fifth of the attack gets through: attack 100 against defense 95 deals 20, not 5.
    int damage =
        std::max(static_cast<int>(attack - defense_.value()), static_cast<int>(attack * 0.2f));
    if (custom::Random::below(100) < critChance) {
        damage = static_cast<int>(damage * critDamage) + 1;
        floatUp(this, engine::Sprite::create("baoji.png"), engine::Vec2(0, 150), FLOATING_Z);
    }
    damage = countered(damage, attackerType, soldierType_);
    return hpReduce(damage, type);
}

// Takes hit points directly. Skill effects call it without hurt(), so defense, critical hits and
// the counter rule do not apply to them, while invincibility and reductions still do. Returns 1
// only when this call kills.
int Soldier::hpReduce(int damage, HurtType type) {
    if (dead_ || invincible_ > 0) {
        return 0;
    }
    if (!reductions_.empty()) {
        // Only the newest running reduction counts; they do not add up. With 50 percent running
        // and 25 cast later, 80 damage becomes 60.
        damage = static_cast<int>(damage * (1 - reductions_.back().second / 100.0f));
    }
    data::Music* music = data::Music::getInstance();
    music->playEffect(data::Music::JIZHONG);
    damage = std::max(damage, 1);

    engine::Node* number = damageNumber(damage);
    number->setScale(1.2f);
    floatUp(this, number, engine::Vec2(0, 100), FLOATING_Z);

    hp_ -= damage;
    showHitPoints();

    engine::Node* flash = playLayoutFor("soldierdead.csb", FLASH_SECONDS);
    if (facingLeft_) {
        flash->setScale(1.5f);
    } else {
        // A negative scale mirrors both axes, which turns the flash half round for a soldier
        // facing right; the shift goes with that turn.
        flash->setScale(-1.5f);
        flash->setPosition(-30, -30);
    }
    addChild(flash, 2);
    if (type == HurtType::PLAIN) {
        music->playEffect(data::Music::HURT);
    }

    if (hp_ >= 1) {
        playHurtPose();
        return 0;
    }
    if (type == HurtType::COUNTED) {
        data::Mission::getInstance()->addTempProgress();
    }
    die();
    return 1;
}

void Soldier::showHitPoints() {
    // Converted to float before dividing, or the whole-number division would show 0 for a wounded
    // soldier. A maximum of 0 gives an empty bar.
    bar_->setPercent(maxHP_ > 0 ? static_cast<float>(hp_) / maxHP_ * 100 : 0);
}

void Soldier::die() {
    // Has to run while dead_ is still false, or it would return at once and leave the loop and the
    // target in place. The walk it starts is replaced by "die" below.
    stopAttack();
    dead_ = true;
    custom::send(DELETE_DIAN, this);
    // A freeze or binding may have paused the animation, so things are resumed before the death is
    // played.
    resumeAllChildren(this);
    timeline_->play("die", false);
    walking_ = false;
    if (large_ && enemy_) {
        custom::send(ADD_BINGLIANG, food_);
    }
    runAfter(this, REMOVE_SECONDS, [this] { removeFromParent(); });
}

void Soldier::playHurtPose() {
    // A frozen or bound soldier must keep its paused frame, and one in mid-attack its attack
    // animation.
    if (frozen_ || tianYi_ || firing_) {
        return;
    }
    timeline_->play("hurt", false);
    walking_ = false;
    hurt_ = true;
    // No timer is needed during an attack: the next tick plays over the pose, and stopAttack()
    // clears hurt_.
    if (attackStage_) {
        return;
    }
    runAfter(this, HURT_POSE_SECONDS, [this] {
        if (dead_) {
            return;
        }
        // The pose ends even when a freeze or a binding came meanwhile, or the soldier would
        // never move again; it walks once they let it.
        hurt_ = false;
        if (!frozen_ && !tianYi_) {
            playWalk();
        }
    });
}

// --- queries

bool Soldier::getDuiXiang() {
    if (target_ != nullptr && targetType_ == CHARIOT) {
        change_ = true;
        return true;
    }
    return false;
}

// Draws a new multiplier on each call. With limits of 15 and 20 tenths, a draw of 3 gives 1.8.
// Equal limits return at once, so no draw is made from an empty range.
float Soldier::getBaoJiDamage() const {
    if (critMax_ == critMin_) {
        return critMin_ / 10.0f;
    }
    return (critMin_ + custom::Random::below(critMax_ - critMin_)) / 10.0f;
}

engine::Rect Soldier::getRect() const {
    const engine::Vec2& at = getPosition();
    if (large_) {
        return engine::Rect(at.x - 42.5f, at.y - 100, 85, 212.5f);
    }
    return engine::Rect(at.x - 21.25f, at.y - 50, 42.5f, 106.25f);
}

engine::Vec2 Soldier::getFootPos() const {
    return getPosition() + footOffset_;
}

engine::Vec2 Soldier::getEnemyPos() const {
    if (target_ == nullptr) {
        return engine::Vec2();
    }
    if (targetType_ == FENCE) {
        // A fence is approached straight ahead: its x, but the soldier's own y.
        return engine::Vec2(target_->getPosition().x, getPosition().y);
    }
    return target_->getPosition();
}

// A snapshot of the current attack values. The critical multiplier is drawn here once, so whoever
// uses the map keeps the same one.
engine::VariantMap Soldier::getSoldierData() const {
    engine::VariantMap data;
    data["attack"] = static_cast<float>(attack_.value());
    data["baojilv"] = getBaoJiLv();
    data["baojidamage"] = getBaoJiDamage();
    data["type"] = soldierType_;
    data["helper"] = helper_;
    return data;
}

void Soldier::setDravik(bool hit) {
    dravik_ = hit;
    runAfter(this, DRAVIK_GUARD_SECONDS, [this] { dravik_ = false; });
}

void Soldier::setTipsPos(BattleTips* tip) {
    tips_.place(tip, picture_->getPosition() + engine::Vec2(0, 100), engine::Vec2(0, 50));
}

void Soldier::showRange() {
    // Sent before the marker is shown, because this soldier listens to the event too and would
    // hide its own marker otherwise.
    custom::send(REMOVE_FANWEI);
    rangeMarker_->stopAllActions();
    rangeMarker_->setVisible(true);
    rangeMarker_->setOpacity(255);
    rangeMarker_->runAction(
        engine::Sequence::create(engine::DelayTime::create(1), engine::FadeOut::create(2)));
}

// --- timed effects

BattleTips* Soldier::addBadge(TipsName kind, int seconds, int number, int tag) {
    BattleTips* badge = BattleTips::create(kind, seconds, number);
    badge->setScale(0.6f);
    setTipsPos(badge);
    addChild(badge, BADGE_Z, tag);
    return badge;
}

void Soldier::addLoadingBar(int seconds) {
    engine::ProgressTimer* bar =
        drainingBar(BattleTips::BAR_PICTURE, engine::Vec2(0, 100), static_cast<float>(seconds));
    bar->setScaleX(0.5f);
    addChild(bar);
}

void Soldier::beBingShuang(bool frozen) {
    picture_->setColor(frozen ? FROZEN_TINT : NO_TINT);
}

void Soldier::beChoose(bool chosen) {
    if (chosen) {
        picture_->setColor(CHOSEN_TINT);
    } else {
        // Goes back to the frozen tint when setBingShuang() is still running, otherwise to none.
        beBingShuang(frozen_);
    }
}

void Soldier::skillStop() {
    timeline_->pause();
}

void Soldier::skillResume() {
    timeline_->resume();
}

void Soldier::setEGui(int damage) {
    engine::Node* ghost = playLayoutFor("skilleffect/egui.csb", EGUI_SECONDS);
    ghost->setScale(2.5f);
    addChild(ghost, EFFECT_Z);
    // The damage lands at about 0.93 seconds, while the 1.47 second effect is still playing.
    runAfter(this, EGUI_HIT_SECONDS, [this, damage] { hpReduce(damage, HurtType::SKILL); });
}

// Freezes the soldier and takes a share of its maximum hit points each second. With a maximum of
// 1000, a fraction of 0.05 and 4 seconds, that is 50 four times. A second call while frozen is
// ignored and does not extend the first.
void Soldier::setBingShuang(int seconds, float fraction) {
    if (frozen_) {
        return;
    }
    frozen_ = true;
    // stopAttack() starts the walk animation, so the pause has to follow it.
    stopAttack();
    skillStop();
    addLoadingBar(seconds);
    beBingShuang(true);
    if (seconds > 0) {
        const int tick = static_cast<int>(maxHP_ * fraction);
        runAction(engine::Repeat::create(
            engine::Sequence::create(
                engine::DelayTime::create(1),
                engine::CallFunc::create([this, tick] { hpReduce(tick, HurtType::SKILL); })),
            static_cast<unsigned>(seconds)));
    }
    runAfter(this, static_cast<float>(seconds), [this] {
        skillResume();
        frozen_ = false;
        beBingShuang(false);
    });
}

// Halves the speed and makes the wait between attacks 1.5 times as long, so 2 seconds become 3.
// The changes are added only when the effect is not yet running; a repeated hit just restarts the
// three seconds and does not slow further.
void Soldier::BingDaoShi() {
    if (!bingDaoShi_) {
        stopAttack();
        beBingShuang(true);
        slowSpeedChange_ = speed_.add(times(0.5f));
        ++sheShui_;
        slowRateChange_ = attackRate_.add(times(1.5f));
    }
    bingDaoShi_ = true;
    stopActionByTag(SLOW_TAG);
    addLoadingBar(static_cast<int>(SLOW_SECONDS));
    runAfter(
        this, SLOW_SECONDS,
        [this] {
            bingDaoShi_ = false;
            beBingShuang(false);
            speed_.remove(slowSpeedChange_);
            attackRate_.remove(slowRateChange_);
            --sheShui_;
        },
        SLOW_TAG);
}

// Unlike BingDaoShi(), a repeated call adds its own change and its own timer, and the end of each
// takes away only the change it added. sheShui_ counts the slowdowns running, those of
// BingDaoShi() included.
void Soldier::setSheShui(int seconds, float factor) {
    picture_->setColor(SLOWED_TINT);
    timeline_->setTimeSpeed(0.5f);
    const int change = speed_.add(times(factor));
    ++sheShui_;
    addLoadingBar(seconds);
    runAfter(this, static_cast<float>(seconds), [this, change] {
        picture_->setColor(NO_TINT);
        timeline_->setTimeSpeed(1);
        speed_.remove(change);
        --sheShui_;
    });
}

// Makes the soldier count as the player's for `seconds`: opponents() then returns the enemy list,
// and shots go out as HELPER_SHOOT. The attack is stopped so that the old target is dropped. The
// original side is kept and restored at the end.
void Soldier::setLiJian(int seconds) {
    const bool side = enemy_;
    enemy_ = false;
    stopAttack();
    addLoadingBar(seconds);
    picture_->addChild(playLayout("skilleffect/lijian.csb", true), EFFECT_Z, "lijian");
    runAfter(this, static_cast<float>(seconds), [this, side] {
        enemy_ = side;
        picture_->removeChildByName("lijian");
    });
}

void Soldier::setTianYi(int seconds) {
    tianYi_ = true;
    addLoadingBar(seconds);
    skillStop();
    engine::Node* first = playLayout("skilleffect/tianyi.csb", false);
    first->setScale(1.5f);
    addChild(first, EFFECT_Z, "tianyi");
    // Has its own tag so that the end of the binding can cancel it: a binding of 1 second is over
    // before this swap at 1.33 seconds.
    runAfter(
        this, TIANYI_SWAP_SECONDS,
        [this] {
            removeChildByName("tianyi");
            engine::Node* loop = playLayout("skilleffect/tianyichanrao.csb", true);
            loop->setScale(1.5f);
            addChild(loop, EFFECT_Z, TIANYI_LOOP_TAG);
        },
        TIANYI_SWAP_TAG);
    runAfter(this, static_cast<float>(seconds), [this] {
        tianYi_ = false;
        skillResume();
        // A binding shorter than the first effect ends both: the loop is not added after it.
        stopActionByTag(TIANYI_SWAP_TAG);
        removeChildByName("tianyi");
        if (engine::Node* loop = getChildByTag(TIANYI_LOOP_TAG)) {
            loop->removeFromParent();
        }
    });
}

// Runs two separate clocks. The critical bonus lasts `seconds` for each cast and is not cut by a
// recast; the nuJi_ state and its badge last longer by the book's bonus and start afresh. With 5
// seconds and a bonus of 1.5 the state lasts 6, as the fraction is dropped.
void Soldier::setNuJi(int seconds, float bonus) {
    const int rise = critRate_.add(plus(bonus));
    runAfter(this, static_cast<float>(seconds), [this, rise] { critRate_.remove(rise); });
    stopActionByTag(NUJI_TAG);
    tips_.removeTagged(this, NUJI_TAG);
    nuJi_ = true;
    const int lasting = static_cast<int>(seconds + BattleBook::current().coe(COE_NUJI));
    addBadge(TipsName::baojilv, lasting, static_cast<int>(bonus * 100), NUJI_TAG);
    runAfter(
        this, static_cast<float>(lasting),
        [this] {
            nuJi_ = false;
            tips_.removeTagged(this, NUJI_TAG);
        },
        NUJI_TAG);
}

// Raises critical chance and attack together; ignored while already running. The critical rate is
// a fraction, so 20 percent is added as 0.2.
void Soldier::kuangNu(int critPercent, int attackPercent, int seconds) {
    if (kuangNu_) {
        return;
    }
    kuangNu_ = true;
    const int critRise = critRate_.add(plus(static_cast<float>(critPercent) / 100));
    const int attackRise = attack_.add(raiseBy(attackPercent));
    BattleTips* crit = addBadge(TipsName::baojilv, seconds, critPercent, KUANGNU_CRIT_TAG);
    BattleTips* rise = addBadge(TipsName::pushang, seconds, attackPercent, KUANGNU_ATTACK_TAG);
    runAfter(this, static_cast<float>(seconds), [this, critRise, attackRise, crit, rise] {
        kuangNu_ = false;
        critRate_.remove(critRise);
        attack_.remove(attackRise);
        tips_.remove(crit);
        tips_.remove(rise);
    });
}

// Lengthens the wait between attacks: 50 percent turns 2 seconds into 3. stopAttack() runs at the
// start and at the end because a running loop keeps its old wait; the next attack() then reads the
// new one.
void Soldier::setBingDong(int percent, int seconds) {
    if (bingDong_) {
        return;
    }
    bingDong_ = true;
    BattleTips* badge = addBadge(TipsName::gongsu, seconds, percent, BINGDONG_TAG);
    beBingShuang(true);
    stopAttack();
    const int slower = attackRate_.add(times(static_cast<float>(percent) / 100 + 1));
    runAfter(this, static_cast<float>(seconds), [this, slower, badge] {
        bingDong_ = false;
        stopAttack();
        attackRate_.remove(slower);
        beBingShuang(false);
        tips_.remove(badge);
    });
}

// Repeated casts run side by side; each remembers its own rise and badge and removes only those.
void Soldier::defenseUp(int seconds, int percent) {
    const int rise = defense_.add(raiseBy(percent));
    BattleTips* badge = addBadge(TipsName::fangyu, seconds, percent, DEFENSE_TAG);
    runAfter(this, static_cast<float>(seconds), [this, rise, badge] {
        defense_.remove(rise);
        tips_.remove(badge);
    });
}

void Soldier::halfHurt(int seconds, int percent) {
    // Casts are numbered because two may have the same percentage. When the newest ends, the one
    // before it applies again if still running: 50 percent for 10 seconds with 20 cast over it for
    // 3 goes 50, 20, 50.
    const int cast = nextReduction_++;
    reductions_.emplace_back(cast, percent);
    BattleTips* badge = addBadge(TipsName::fangyu, seconds, percent, engine::Node::INVALID_TAG);
    runAfter(this, static_cast<float>(seconds), [this, cast, badge] {
        reductions_.erase(
            std::remove_if(reductions_.begin(), reductions_.end(),
                           [cast](const auto& running) { return running.first == cast; }),
            reductions_.end());
        tips_.remove(badge);
    });
}

void Soldier::manLi(int seconds, int attackPercent, int hpPercent) {
    if (hpPercent != 0) {
        // The price is a share of the current hit points, not of the maximum: 25 percent of 200
        // leaves 150. It is taken without hpReduce(), so invincibility and reductions do not
        // affect it.
        hp_ = static_cast<int>(hp_ - static_cast<float>(hpPercent) * hp_ / 100);
        showHitPoints();
    }
    const int rise = attack_.add(raiseBy(attackPercent));
    BattleTips* badge =
        addBadge(TipsName::pushang, seconds, attackPercent, engine::Node::INVALID_TAG);
    runAfter(this, static_cast<float>(seconds), [this, rise, badge] {
        attack_.remove(rise);
        tips_.remove(badge);
    });
}

void Soldier::wuDi(int seconds) {
    // A counter and not a flag, so that when two casts overlap, the end of the first does not end
    // the protection of the second.
    ++invincible_;
    BattleTips* badge = addBadge(TipsName::wudi, seconds, 0, engine::Node::INVALID_TAG);
    runAfter(this, static_cast<float>(seconds), [this, badge] {
        --invincible_;
        tips_.remove(badge);
    });
}
