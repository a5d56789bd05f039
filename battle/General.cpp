/*
 * Runs the player's chariot: it works out its stats once, then reacts to skill events and to
 * damage. A skill event passes through a one-frame delay to applySkill(), which starts the effect
 * and hands over to a timed method. Those timers carry the skill's id as action tag, so a new cast
 * can cancel the end of the previous one. Hits enter through hurt(), which settles dodge, defence,
 * critical and reduction before hpReduce(); direct damage enters at hpReduce(). Both end in die()
 * once the hit points are used up.
 */
#include "battle/General.h"

#include <algorithm>

#include "battle/BattleBook.h"
#include "battle/UnitEffects.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Chariot.h"
#include "data/General.h"
#include "data/Lineup.h"
#include "data/Music.h"
#include "data/NumericalHelp.h"
#include "data/Skill.h"
#include "data/Skillenhance.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"

namespace {

using Attribute = data::NumericalHelp::Attribute;

// The general skills the chariot applies to itself; each also tags its badge and its end.
constexpr int SKILL_JIANYI = 2;
constexpr int SKILL_MANLI = 5;
constexpr int SKILL_NUJI = 7;
constexpr int SKILL_WUDI = 9;
// The combination skills that lengthen them.
constexpr int COE_JIANYI = 111100;
constexpr int COE_MANLI = 110400;
constexpr int COE_NUJI = 110300;
constexpr int COE_WUDI = 110700;

const char* const LINEUP_SLOTS[] = {"maingeneralid", "assistant1generalid", "assistant2generalid",
                                    "assistant3generalid", "assistant4generalid"};

float coe(int seid) {
    return data::Skillenhance::getInstance()->getPlayerCoe(seid);
}

// A skill's seconds: the whole part of its parameter plus the combination skill's bonus.
int skillSeconds(float parameter, int seid) {
    // The parameter is cut before the bonus is added and the sum is cut again: 5.8 with a bonus of
    // 1.5 gives 5 + 1.5 = 6.5, so 6 seconds.
    return static_cast<int>(static_cast<float>(static_cast<int>(parameter)) + coe(seid));
}

// These keys are the format of each generalData_ entry, so readers of getGeneralData() depend on
// them.
engine::VariantMap stats(int blood, int attack, int defense) {
    engine::VariantMap map;
    map["blood"] = blood;
    map["attack"] = attack;
    map["defense"] = defense;
    return map;
}

}  // namespace

General* General::create() {
    return engine::createWithInit<General>();
}

bool General::init() {
    if (!Layer::init()) {
        return false;
    }
    initData();
    initSkillListener();
    setAnchorPoint(engine::Vec2(0, 0));
    setScale(0.5f);
    addHitPointBar("generalblood.csb", engine::Vec2(0, 180));
    return true;
}

// Slot 0 is the main general, and its values are kept aside for the chariot's own stats. The "g"
// entries hold the generals' values without the bonuses applied further down.
void General::initData() {
    data::General* generals = data::General::getInstance();
    int mainGid = 0;
    int mainStats[3] = {0, 0, 0};
    for (int slot = 0; slot < 5; ++slot) {
        const int id =
            data::Lineup::getInstance()->getLineupInfomation()[LINEUP_SLOTS[slot]].asInt();
        const int gid = generals->getGidbyID(id);
        const int level = generals->getGeneralLevel(id);
        int values[3];
        // The attribute numbers 0, 1 and 2 must stay in the order hit points, attack, defence,
        // because stats() and mainStats are filled by position.
        for (int attribute = 0; attribute < 3; ++attribute) {
            values[attribute] =
                data::NumericalHelp::generalAttributeCaculate(gid, level, attribute);
        }
        generalData_["g" + std::to_string(slot)] = stats(values[0], values[1], values[2]);
        if (slot == 0) {
            mainGid = gid;
            std::copy(values, values + 3, mainStats);
        }
    }

    data::Chariot* chariots = data::Chariot::getInstance();
    const int cid = chariots->getSelectedChariot();
    const int level = chariots->getLevelByChid(cid);
    const int quality = chariots->getQualityByChid(cid);
    const int chariotAttack =
        data::NumericalHelp::chariotAttributeCaculate(cid, level, quality, Attribute::ATTACK);
    const int chariotDefense =
        data::NumericalHelp::chariotAttributeCaculate(cid, level, quality, Attribute::DEFENSE);

    // The bonus is a fraction on top: 1000 hit points with a coefficient of 0.5 become 1500. This
    // has to come before the "cid" entry, which passes the raised hit points on.
    maxHP_ = hp_ = static_cast<int>(static_cast<float>(mainStats[0]) * (1 + coe(COE_HIT_POINTS)));
    // The chariot shoots with a fifth of the main general's attack, so 500 gives a base of 100.
    // The chariot's own attack goes into the "cid" entry instead.
    attack_.setBase(static_cast<int>(mainStats[1] * 0.2));
    defense_ = static_cast<int>(static_cast<float>(mainStats[2]) * (1 + coe(COE_DEFENSE)));
    generalData_["cid"] = stats(hp_, chariotAttack, chariotDefense);

    engine::VariantMap row = chariots->getChariotByCidAndQuality(cid, quality);
    baoJiLv_.setBase(row["baoji"].asInt());
    // The table holds a percentage: 150 becomes the factor 1.5.
    baoJiDamage_ = row["baojidamage"].asFloat() / 100;

    buildChariot(cid, quality, generals->getGeneralByGID(mainGid)["photoname"].asString(), false);
    addShadow(-1.5f, engine::Vec2(50, -135));
    setTag(-110);
}

void General::initSkillListener() {
    addListener(USE_GENERAL_SKILL, [this](engine::VariantMap use) {
        const int id = use["id"].asInt();
        const engine::VariantMap row =
            data::Skill::getInstance()->getSkillData(id, use["quality"].asInt());
        // Applied on the next frame by a carrier that the battle's pause leaves running.
        engine::Node* carrier = engine::Node::create();
        carrier->setTag(PAUSE_EXEMPT_TAG);
        addChild(carrier);
        // The callback holds its own copies of the id and the row, because the event's map no
        // longer exists when it runs. The carrier removes itself afterwards, so repeated casts
        // leave no nodes behind.
        carrier->runAction(engine::Sequence::create(
            engine::DelayTime::create(0),
            engine::CallFunc::create([this, id, row] { applySkill(id, row); }),
            engine::RemoveSelf::create()));
    });
}

void General::applySkill(int id, const engine::VariantMap& row) {
    // A column absent from the row counts as 0, so a missing duration leaves just the combination
    // skill's bonus.
    auto param = [&row](const char* name) {
        auto found = row.find(name);
        return found != row.end() ? found->second.asFloat() : 0.0f;
    };
    const float p1 = param("param1");
    const float p2 = param("param2");
    const float p3 = param("param3");
    // Ids without a case leave the chariot as it is, although the event is heard for them too.
    switch (id) {
        case SKILL_JIANYI:
            startSkill(id, "jianyi", "jianyi.csb", 2.5f, engine::Vec2(30, 30), data::Music::JIANYI);
            jianYi(p2, skillSeconds(p3, COE_JIANYI));
            break;
        case SKILL_MANLI:
            startSkill(id, "manli", "manli.csb", 1.5f, engine::Vec2(30, -50), data::Music::MANLI);
            // The row as the battle reads it for the soldiers: param3 the attack rise, param4
            // the seconds (param1, the hit-point cost, is 0 in the content).
            manLi(p1, p3, skillSeconds(param("param4"), COE_MANLI));
            break;
        case SKILL_NUJI:
            startSkill(id, "nuji", "nuji.csb", 1.5f, engine::Vec2(30, 0), data::Music::NUJI);
            // param2 the critical rise, param3 its seconds, as for the soldiers.
            nuJi(p2, static_cast<int>(p3), skillSeconds(p3, COE_NUJI));
            break;
        case SKILL_WUDI:
            // Skill 9 skips startSkill() and goes straight to the inherited wuDi().
            wuDi(skillSeconds(p1, COE_WUDI), engine::Vec2(30, -30));
            break;
        default:
            break;
    }
}

void General::startSkill(int id, const char* name, const char* file, float scale,
                         const engine::Vec2& position, int sound) {
    addEffect(name, file, scale, position);
    data::Music::getInstance()->playEffect(sound);
    // This has to happen before the new cast calls runAfter() with the same tag. In the opposite
    // order it would stop the new end and the effect would never finish.
    stopActionByTag(id);
}

// hurt() looks at reduction_ just while reducing_ is set, so the end clears the flag and can leave
// the value. A reduction of 0.25 is shown as 25.
void General::jianYi(float reduction, int seconds) {
    // The reduction is this cast's own: an enemy cast meanwhile does not change it, and no
    // reduction turns a hit into healing.
    reduction_ = std::min(1.0f, std::max(0.0f, reduction));
    reducing_ = true;
    addTips(TipsName::fangyu, seconds, static_cast<int>(reduction_ * 100), SKILL_JIANYI);
    runAfter(
        this, seconds,
        [this] {
            tips_.removeTagged(this, SKILL_JIANYI);
            reducing_ = false;
            removeChildByName("jianyi");
        },
        SKILL_JIANYI);
}

void General::manLi(float hitPointCost, float attackRise, int seconds) {
    manLi_ = true;
    // The cost is a share of the current hit points, not of the maximum: 800 at a cost of 0.25
    // leaves 600.
    hp_ = static_cast<int>(hp_ - hp_ * hitPointCost);
    showHitPoints(hp_, maxHP_);
    // This end also takes off the rises of earlier casts whose ends were just cancelled.
    manLiRises_.push_back(attack_.add(
        [attackRise](int attack) { return static_cast<int>(attack + attack * attackRise); }));
    runAfter(
        this, seconds,
        [this] {
            manLi_ = false;
            for (int rise : manLiRises_) {
                attack_.remove(rise);
            }
            manLiRises_.clear();
            removeChildByName("manli");
        },
        SKILL_MANLI);
}

// Two timers run here. The chance rise ends after the plain seconds and is untagged, so each cast
// takes back its own rise; nuJi_ ends after the seconds with the bonus and is tagged, so a new
// cast restarts it. A chance of 20 with a rise of 0.25 becomes 45.
void General::nuJi(float chanceRise, int restoreSeconds, int seconds) {
    const int rise = baoJiLv_.add(
        [chanceRise](int chance) { return static_cast<int>(chance + chanceRise * 100); });
    runAfter(this, restoreSeconds, [this, rise] { baoJiLv_.remove(rise); });
    nuJi_ = true;
    runAfter(
        this, seconds,
        [this] {
            nuJi_ = false;
            removeChildByName("nuji");
        },
        SKILL_NUJI);
}

void General::attact(const engine::Vec2& target, const engine::Vec2& offset) {
    if (!dead_) {
        aim(target, offset, false);
    }
}

// The order of the steps sets the result. With attack 100 and defence 90 the difference of 10 is
// lifted to a fifth of the attack, 20; a critical factor of 1.5 makes it 20 * 1.5 + 1 = 31; a
// reduction of 0.5 leaves 15.
void General::hurt(float attack, int, int critChance, float critDamage) {
    if (invincible_ || dead_) {
        return;
    }
    // Played before the dodge roll, so a dodged hit is heard as well.
    data::Music::getInstance()->playEffect(data::Music::HURT);
    engine::VariantMap row =
        data::Chariot::getInstance()->getChariotByCidAndQuality(cid_, quality_);
    // Read per hit, so from the battle's book rather than the player's table.
    const int dodge =
        static_cast<int>(row["shanbi"].asFloat() + BattleBook::current().coe(COE_DODGE) * 100);
    // The coefficient is a fraction and the table value a percentage: 5 with a coefficient of 0.25
    // gives 30, so rolls from 0 to 29 dodge.
    if (custom::Random::below(100) < dodge) {
        showMark("shanbi.png");
        return;
    }
    int damage = std::max(static_cast<int>(attack - defense_), static_cast<int>(attack * 0.2));
    if (custom::Random::below(100) < critChance) {
        damage = static_cast<int>(damage * critDamage) + 1;
        showMark("baoji.png");
    }
    if (reducing_) {
        damage = static_cast<int>(damage * (1 - reduction_));
    }
    // A negative attack would give negative damage, which hpReduce() would add to the hit points.
    hpReduce(std::max(0, damage));
}

// The guard is repeated because skills and contact call this method without passing through
// hurt().
void General::hpReduce(int damage) {
    if (invincible_ || dead_) {
        return;
    }
    showHit(damage, -1.5f);
    hp_ -= damage;
    showHitPoints(hp_, maxHP_);
    // hp_ is not held at 0, so getHP() can be negative after the last hit.
    if (hp_ <= 0) {
        die();
    }
}

void General::die() {
    // Set before the events, so a hit from a listener cannot start a second death.
    dead_ = true;
    custom::send(DELETE_GENERAL, this);
    explode();
    data::Music::getInstance()->playEffect(data::Music::DEAD);
    custom::send(STOP_SKILL);
    // The chariot is hidden, not removed, and stays in place for the explosion during this second.
    runAfter(this, 1.0f, [this] {
        setVisible(false);
        custom::send(GAME_RESULT, nullptr);
    });
}

// The flame becomes a child of the weapon, so it follows the weapon's aim. Without a weapon node
// nothing is shown.
void General::lieYan(int seconds) {
    engine::Node* weapon = chariot_->getChildByName(WEAPON_NODE);
    if (weapon == nullptr) {
        return;
    }
    engine::Node* flame = playLayout("skilleffect/lieyan.csb", true);
    flame->setScale(2.0f);
    // Turns the flame back by the weapon's own offset angle.
    flame->setRotation(-weaponOffset_);
    const engine::Size& size = weapon->getContentSize();
    flame->setPosition(size.width / 2, size.height / 2);
    weapon->addChild(flame, -2, "lieyan");
    flame->runAction(
        engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
}
