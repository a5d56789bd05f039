/*
 * Runs an enemy boss through its stay on the field. init reads the numbers, builds the chariot and
 * drives it in; startSkill then puts a repeating wait on pauseNode_, and each round of it calls
 * cast. Hits come through hurt and skill damage straight through hpReduce, which is the one place
 * that lowers hp_ and calls die. The flags dead_, stopped_, frozen_ and kuangFeng_ are shared by
 * the effects, and holdSkills works out from them whether the casts wait, so a flag has to change
 * before holdSkills is called.
 */
#include "battle/Boss.h"

#include <algorithm>

#include "battle/UnitEffects.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Battle.h"
#include "data/Chariot.h"
#include "data/Dialogue.h"
#include "data/General.h"
#include "data/Level.h"
#include "data/Mission.h"
#include "data/Music.h"
#include "data/NumericalHelp.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/ui/Text.h"

namespace {

using Attribute = data::NumericalHelp::Attribute;

// defenseUp: the tag of its badge and of its pending end.
constexpr int DEFENSE_TIPS_TAG = 0;
constexpr int DEFENSE_END_TAG = 1;

// Tints multiply the picture's own colours, so white shows the chariot unchanged.
const engine::Color3B FROZEN_TINT(88, 94, 104);
const engine::Color3B CHOSEN_TINT(238, 3, 0);
const engine::Color3B NO_TINT(255, 255, 255);

// `times` calls of `tick`, one a second, the first after one second.
engine::Action* everySecond(int times, std::function<void()> tick) {
    // Callers pass at least 1: a negative count would become a huge number in the unsigned cast.
    return engine::Repeat::create(
        engine::Sequence::create(engine::DelayTime::create(1), engine::CallFunc::create(tick)),
        static_cast<unsigned>(times));
}

}  // namespace

// The number and the exemption are stored before init, because initData reads both. A boss whose
// init fails is deleted and null is returned; otherwise it is autoreleased, so the caller must add
// it to a parent or retain it.
Boss* Boss::create(int number, bool exempt) {
    auto* boss = new Boss();
    boss->number_ = number;
    boss->exempt_ = exempt;
    if (!boss->init()) {
        delete boss;
        return nullptr;
    }
    boss->autorelease();
    return boss;
}

int Boss::qualityOfLevel(int level) {
    if (level <= 0) {
        return 2;
    }
    if (level > 100) {
        return 0;
    }
    // Taking 1 off first keeps multiples of 20 in the lower band: level 20 gives 19 / 20 + 1 = 1,
    // level 21 gives 20 / 20 + 1 = 2.
    return (level - 1) / 20 + 1;
}

bool Boss::init() {
    if (!Layer::init()) {
        return false;
    }
    // Made before the drive-in and the listener are set up, since startSkill and holdSkills use it
    // without a null check.
    pauseNode_ = engine::Node::create();
    addChild(pauseNode_, 0, "node");
    initData();
    walk(0);
    addHitPointBar("bossblood.csb", engine::Vec2(0, 150));
    addShadow(1.5f, engine::Vec2(-50, -135));
    setTag(-110);
    // The line is said by startSkill, as the casting begins.
    runAction(engine::Sequence::create(engine::MoveBy::create(2, engine::Vec2(-200, 0)),
                                       engine::CallFunc::create([this] { startSkill(); })));
    // Nothing in this class sets stopped_ back, so when a later freeze or whirlwind ends,
    // holdSkills pauses again instead of resuming.
    addListener(STOP_SKILL, [this] {
        stopped_ = true;
        holdSkills();
    });
    // Sent after initData, so getHP, getMaxHP and getAttack already give their final starting
    // numbers.
    custom::send(ADD_BOSS, this);
    setAnchorPoint(engine::Vec2(0, 0));
    setScale(0.5f);
    return true;
}

void Boss::initData() {
    engine::VariantMap row = data::Battle::getInstance()->getCurrentData();
    const std::string columns = "g" + std::to_string(number_);
    engine::VariantMap general = data::Battle::getInstance()->getLevelGeneralById(number_);
    gid_ = general["gid"].asInt();

    // These two columns carry no general number, so all bosses of a stage share one chariot id and
    // level; the hit point and interval columns below are per general.
    const int cid = row["chid"].asInt();
    const int level = row["ch_level"].asInt();
    const int quality = qualityOfLevel(level);
    const int chariotAttack =
        data::NumericalHelp::chariotAttributeCaculate(cid, level, quality, Attribute::ATTACK);
    const int chariotDefense =
        data::NumericalHelp::chariotAttributeCaculate(cid, level, quality, Attribute::DEFENSE);
    // Comes before getEnemyChariot below, which takes no id and so relies on the chariot chosen
    // here.
    data::Chariot::getInstance()->setEnemyChariot(cid, quality);

    maxHP_ = hp_ = row[columns + "_blood_time"].asInt() * general["blood"].asInt();
    attackPower_ = general["attack"].asInt() + chariotAttack;
    int defense = general["defense"].asInt() + chariotDefense;
    // attack_ is worked out from this after the strengthening, which therefore raises it too:
    // power 300 and an interval of 1.5 s give 300 / (1.5 * 5) = 40.
    attackInterval_ = row[columns + "_attack_sec"].asFloat();

    data::Level* levels = data::Level::getInstance();
    // An exempt boss skips the whole branch, so it does not call setFirst either. Results are cut
    // to whole numbers: 1001 hit points at a factor of 1.5 become 1501.
    if (levels->getLevelNum() != UNSTRENGTHENED_LEVEL && levels->getFirst() == 1 && !exempt_) {
        levels->setFirst();
        const float coe = levels->getCoe();
        maxHP_ = hp_ = static_cast<int>(hp_ * coe);
        attackPower_ = static_cast<int>(attackPower_ * coe);
        defense = static_cast<int>(defense * coe);
    }
    defense_.setBase(defense);
    // A stage without an attack interval gives harmless shots instead of dividing by zero.
    attack_ = attackInterval_ > 0 ? static_cast<int>(attackPower_ / (attackInterval_ * 5.0f)) : 0;

    // What every cast sends. These entries are filled once, so "blood" stays the starting hit
    // points and "defense" the base without later rises; cast adds only the position.
    engine::VariantMap generalRow = data::General::getInstance()->getGeneralByGID(gid_);
    skillMap_["sid"] = generalRow["enemyskillid"].asInt();
    skillMap_["gid"] = gid_;
    skillMap_["blood"] = hp_;
    skillMap_["attack"] = attackPower_;
    skillMap_["defense"] = defense;
    skillMap_["num"] = number_;

    engine::VariantMap chariot = data::Chariot::getInstance()->getEnemyChariot();
    baoJiLv_.setBase(chariot["baoji"].asInt());
    // The column holds a percentage: 150 becomes a factor of 1.5.
    baoJiDamage_ = chariot["baojidamage"].asFloat() / 100;

    buildChariot(cid, quality, general["photoname"].asString(), true);
}

void Boss::attack(const engine::Vec2& target, const engine::Vec2& offset) {
    if (!frozen_) {
        aim(target, offset, true);
    }
}

void Boss::Dialogue() {
    const std::string text = data::Dialogue::getInstance()->getBossDialogueByNum(number_);
    if (text.empty()) {
        return;
    }
    engine::Node* bubble = engine::LayoutLoader::createNode("duihuatips.csb");
    bubble->setScale(2.0f);
    bubble->setPosition(-50, 100);
    addChild(bubble, 1000);
    if (auto* label = seekChildByNameWithRetType<engine::Text>(bubble, "Text_1")) {
        label->setString(text);
    }
    // Whole-number division on bytes, not characters: 40 bytes give 40 / 18 + 1 = 3 s, and a line
    // under 18 bytes still gets 1 s. A UTF-8 character of three bytes counts three times.
    const float seconds = static_cast<float>(text.size() / 18 + 1);
    bubble->runAction(
        engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
}

void Boss::startSkill() {
    engine::VariantMap row = data::Battle::getInstance()->getCurrentData();
    const int seconds = row["g" + std::to_string(number_) + "_skill_sec"].asInt();
    Dialogue();
    // A stage without a skill interval casts nothing, rather than every frame.
    if (seconds <= 0) {
        return;
    }
    // Run on pauseNode_ rather than on the boss, so that holding the casts leaves the boss's own
    // actions going, among them the timers that end a freeze or a whirlwind. The wait comes first,
    // so the first cast is one full interval after the drive-in.
    pauseNode_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(seconds), engine::CallFunc::create([this] { cast(); }))));
}

void Boss::cast() {
    if (dead_) {
        return;
    }
    // Read at each cast, because initData filled the map before the boss had driven in.
    const engine::Vec2& at = getPosition();
    skillMap_["x"] = at.x;
    skillMap_["y"] = at.y;
    custom::send(BOOS_SKILL, skillMap_);
}

int Boss::hurt(float attack, int kind, int critChance, float critDamage) {
    if (kind == 1) {
        data::Music::getInstance()->playEffect(data::Music::HURT);
    }
    // Defence can take away at most about four fifths of a hit: attack 100 against defence 90
    // deals max(10, 20) = 20.
    int damage =
        std::max(static_cast<int>(attack - defense_.value()), static_cast<int>(attack * 0.2));
    // critChance is a percentage. A critical hit of 20 at a factor of 1.5 deals 20 * 1.5 + 1 = 31.
    if (custom::Random::below(100) < critChance) {
        damage = static_cast<int>(damage * critDamage) + 1;
        showMark("baoji.png");
    }
    return hpReduce(damage, HurtType::PLAIN);
}

// The dead_ test lets die run only once, even though damage timers may still fire during the
// second before the boss is removed. A small share cut to 0 still costs 1 point, and hp_ may end
// below zero.
int Boss::hpReduce(int damage, HurtType type) {
    if (dead_ || invincible_) {
        return 0;
    }
    damage = std::max(1, damage);
    showHit(damage, 1.5f);
    hp_ -= damage;
    showHitPoints(hp_, maxHP_);
    if (hp_ >= 1) {
        return 0;
    }
    data::Mission* missions = data::Mission::getInstance();
    // Only skill damage counts here; a plain hit that kills leaves this panel alone.
    if (type == HurtType::SKILL && missions->getDataByPiD(MISSION_SKILL_KILL) == gid_) {
        missions->addProgressByPiD(MISSION_SKILL_KILL);
    }
    die();
    return 1;
}

void Boss::die() {
    // Set before anything else, so that hpReduce refuses further damage and holdSkills below takes
    // the pausing branch.
    dead_ = true;
    custom::send(DELETE_BOSS, this);
    data::Music::getInstance()->playEffect(data::Music::DEAD);
    resumeAllChildren(this);
    explode();
    // Has to follow resumeAllChildren, so that the pause node ends up held.
    holdSkills();
    // Counted now: the last boss's death decides the battle, whose pause would stop a delayed
    // count.
    const int quality = data::General::getInstance()->getGeneralByGID(gid_)["quality"].asInt();
    // Quality 3 advances panel 10 + 3 = 13.
    data::Mission::getInstance()->addProgressByPiD(
        quality >= 1 && quality <= 5 ? MISSION_QUALITY_BASE + quality : 0);
    runAfter(this, 1.0f, [this] { removeFromParent(); });
}

// Looks at all four flags instead of just resuming, so the end of a freeze cannot release casts
// that a whirlwind still holds, nor the other way round.
void Boss::holdSkills() {
    if (dead_ || stopped_ || frozen_ || kuangFeng_) {
        pauseNode_->pause();
    } else {
        pauseNode_->resume();
    }
}

void Boss::setBingShuang(int seconds, float fraction) {
    if (frozen_) {
        return;
    }
    frozen_ = true;
    holdSkills();
    addLoadingBar(seconds);
    skillStop();
    beBingShuang(true);
    // The share is of the full hit points, not of those left: 400 at a fraction of 0.25 loses 100
    // a second, so 300 over a 3 s freeze.
    const int damage = static_cast<int>(maxHP_ * fraction);
    if (seconds > 0) {
        runAction(everySecond(seconds, [this, damage] { hpReduce(damage, HurtType::SKILL); }));
    }
    runAfter(this, seconds, [this] {
        frozen_ = false;
        holdSkills();
        // While a whirlwind still runs the timeline stays paused, and the whirlwind's own end
        // resumes it.
        if (!kuangFeng_) {
            skillResume();
        }
        beBingShuang(false);
    });
}

void Boss::setKuangFeng(int seconds, float fraction) {
    if (kuangFeng_) {
        return;
    }
    kuangFeng_ = true;
    holdSkills();
    skillStop();
    addLoadingBar(seconds);
    engine::Node* wind = playLayout("skilleffect/kuangfeng.csb", true);
    wind->setScale(2.5f);
    addChild(wind, 100, "kuangfeng");
    const int damage = static_cast<int>(maxHP_ * fraction);
    auto tick = [this, damage] { hpReduce(damage, HurtType::SKILL); };
    // The first hit lands at once and the other seconds - 1 follow: 3 s hit at 0, 1 and 2 s, as
    // many hits as a freeze of that length.
    if (seconds > 0) {
        tick();
    }
    if (seconds > 1) {
        runAction(everySecond(seconds - 1, tick));
    }
    runAfter(this, seconds, [this] {
        kuangFeng_ = false;
        holdSkills();
        removeChildByName("kuangfeng");
        if (!frozen_) {
            skillResume();
        }
    });
}

void Boss::setEGui(int damage) {
    engine::Node* ghost = playLayoutFor("skilleffect/egui.csb", 1.4666667f);
    ghost->setScale(4.0f);
    addChild(ghost, 100);
    // The blow falls partway through the ghost's animation; damage is a number of points here, not
    // a share of the hit points.
    runAfter(this, 0.93333334f, [this, damage] { hpReduce(damage, HurtType::SKILL); });
}

void Boss::defenseUp(int seconds, int percent) {
    tips_.removeTagged(this, DEFENSE_TIPS_TAG);
    // Otherwise the earlier end would take off the new cast's badge and effect too soon. With
    // casts of 5 s at 0 s and at 3 s, both rises last until 8 s.
    stopActionByTag(DEFENSE_END_TAG);
    addEffect("manli", "manli.csb", 1.5f, engine::Vec2(-30, -50));
    // This end also takes off the rises of earlier casts whose ends were just cancelled.
    defenseRises_.push_back(defense_.add([percent](int defense) {
        // A percent of 50 turns a defence of 200 into 200 * 1.5 = 300.
        return static_cast<int>(defense * (static_cast<float>(percent) / 100 + 1));
    }));
    addTips(TipsName::fangyu, seconds, percent, DEFENSE_TIPS_TAG);
    runAfter(
        this, seconds,
        [this] {
            for (int rise : defenseRises_) {
                defense_.remove(rise);
            }
            defenseRises_.clear();
            tips_.removeTagged(this, DEFENSE_TIPS_TAG);
            removeChildByName("manli");
        },
        DEFENSE_END_TAG);
}

void Boss::WuDi(int seconds) {
    wuDi(seconds, engine::Vec2(-30, -30));
}

void Boss::addLoadingBar(int seconds) {
    engine::ProgressTimer* bar =
        drainingBar(BattleTips::BAR_PICTURE, engine::Vec2(0, 200), static_cast<float>(seconds));
    bar->setScaleY(1.5f);
    addChild(bar);
}

// Changes the tint only; frozen_ belongs to setBingShuang.
void Boss::beBingShuang(bool frozen) {
    chariot_->setColor(frozen ? FROZEN_TINT : NO_TINT);
}

void Boss::beChoose(bool chosen) {
    if (chosen) {
        chariot_->setColor(CHOSEN_TINT);
    } else {
        // Goes back to the frozen tint, not to white, if the boss is still frozen.
        beBingShuang(frozen_);
    }
}

// Pauses just the chariot's animation; the casts are held separately by holdSkills.
void Boss::skillStop() {
    timeline_->pause();
}

void Boss::skillResume() {
    timeline_->resume();
}
