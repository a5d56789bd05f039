// The battle's skills of generals and enemy generals, their banners and carriers, the screen
// shake, and the two per-frame passes that resolve the skill objects and arrows of each side.

#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattleBook.h"
#include "battle/Boss.h"
#include "battle/Bullet.h"
#include "battle/Caller.h"
#include "battle/DiCi.h"
#include "battle/DiCiRow.h"
#include "battle/Dravik.h"
#include "battle/General.h"
#include "battle/HuBen.h"
#include "battle/JianTa.h"
#include "battle/LiBa.h"
#include "battle/SkillButtons.h"
#include "battle/UnitEffects.h"
#include "battle/UnitList.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Lineup.h"
#include "data/Music.h"
#include "data/Skill.h"
#include "engine/action/Actions.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Scheduler.h"
#include "engine/ui/ImageView.h"

namespace {

// Child order on the battle node for banners and for the fliers of enemy skills 1 and 2. EFFECT_Z
// is the lower order used for draviks, tigers of the enemy and their blasts.
constexpr int SKILL_Z = 6;
constexpr int EFFECT_Z = 3;
constexpr float SHAKE_STEP_SECONDS = 0.05f;
constexpr float SHAKE_DISTANCE = 13.2f;
constexpr float FLIER_SECONDS = 0.5f;
constexpr float FREEZE_DELAY_SECONDS = 0.5f;
constexpr float FLAME_TICK_SECONDS = 0.5f;
constexpr float DRAVIK_FLAG_SECONDS = 0.2f;
const char* const FLIER = "skilleffect/huben.csb";

// Indexed by skill id, the same ids runGeneralSkill switches on. The blanks at 11 to 16 keep 17 to
// 20 in their places, and a blank makes showBanner leave the title as the layout has it.
const char* const GENERAL_SKILL_NAMES[] = {"",
                                           "lieyan1.png",
                                           "jianyi1.png",
                                           "huben1.png",
                                           "lijian1.png",
                                           "manli1.png",
                                           "sheshui1.png",
                                           "nuji1.png",
                                           "tianyi1.png",
                                           "wudi1.png",
                                           "yuanjun1.png",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "wushuang1.png",
                                           "jianlou1.png",
                                           "dici1.png",
                                           "liba1.png"};
// Indexed by sid / 100, so sid 1203 takes entry 12, "jianlou1.png". The order must follow the
// cases of runEnemySkill.
const char* const ENEMY_SKILL_NAMES[] = {"",
                                         "bingdong1.png",
                                         "jinyan1.png",
                                         "toushiche1.png",
                                         "kuangnu1.png",
                                         "wankang1.png",
                                         "jianyi1.png",
                                         "huben1.png",
                                         "manli1.png",
                                         "nuji1.png",
                                         "wudi1.png",
                                         "yuanjun1.png",
                                         "jianlou1.png",
                                         "liba1.png",
                                         "wushuang1.png"};
// Indexed by the slot tag minus 2: tag 2 is the main general and tags 3 to 6 are the assistants.
const char* const LINEUP_SLOT_KEYS[] = {"maingeneralid", "assistant1generalid",
                                        "assistant2generalid", "assistant3generalid",
                                        "assistant4generalid"};

template <size_t N>
const char* nameOf(const char* const (&names)[N], int id) {
    // N comes from the array itself, so adding a name needs no other change. An id outside the
    // table gives an empty name instead of reading past the end, and showBanner accepts that.
    return id >= 0 && static_cast<size_t>(id) < N ? names[id] : "";
}

// A missing key reads as 0, so a skill row without some param, or no row at all, gives zero counts
// and durations rather than an error.
float floatOf(const engine::VariantMap& map, const char* key) {
    auto found = map.find(key);
    return found != map.end() ? found->second.asFloat() : 0.0f;
}

int intOf(const engine::VariantMap& map, const char* key) {
    auto found = map.find(key);
    return found != map.end() ? found->second.asInt() : 0;
}

// (int)p + coe(s): the count of a skill strengthened by a combination skill.
int plusCoe(float p, int seid) {
    // The param is cut to a whole number before the bonus is added, and the sum is cut again. A
    // param of 3.9 with a bonus of 0.5 gives 3 + 0.5 = 3.5, so 3; a bonus of 1.5 gives 4.
    return static_cast<int>(static_cast<float>(static_cast<int>(p)) +
                            BattleBook::current().coe(seid));
}

// A closure's hold on a unit: the unit stays valid until the closure is gone.
template <class T>
std::shared_ptr<T> hold(T* unit) {
    // One retain is taken here and given back by the deleter when the last copy of the pointer
    // goes. Copies of a closure share that one retain, so the count stays balanced however often
    // the closure is copied.
    unit->retain();
    return std::shared_ptr<T>(unit, [](T* held) { held->release(); });
}

// Degrees that turn a flier from `from` toward `to` (the engine turns clockwise).
float facing(const engine::Vec2& from, const engine::Vec2& to) {
    // The angle is measured with the height made positive, giving 0 to 180, and the sign is then
    // put back. A target 100 left and 100 up gives 135, returned as -135, which is 135
    // counter-clockwise: up and to the left.
    const engine::Vec2 d = to - from;
    const float degrees = std::atan2(std::fabs(d.y), d.x) * 57.29578f;
    return d.y > 0 ? -degrees : degrees;
}

engine::Node* flier(float scale) {
    engine::Node* node = playLayout(FLIER, true);
    node->setScale(scale);
    return node;
}

}  // namespace

// A snapshot of one use, copied into the delayed closure. The skill therefore works with the
// attack, blood and defense the general had when it was used, not when the delay ends.
struct Battle::GeneralSkillUse {
    int id = 0;
    float p1 = 0, p2 = 0, p3 = 0, p4 = 0;
    int slot = 0;
    int attack = 0, blood = 0, defense = 0;
    int quality = 0;
};

// The enemy counterpart of GeneralSkillUse, also copied into the delayed closure. The point is in
// battlefield coordinates, and the payload is kept whole because a catapult is created from it.
struct Battle::EnemySkillCast {
    int type = 0;
    float p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0;
    engine::Vec2 point;
    engine::VariantMap payload;
    int attack = 0, num = 0, level = 0, blood = 0, defense = 0;
};

// --- shared parts

void Battle::shockScreen() {
    // One shake runs at a time. The steps move the battle node to absolute places, so two shakes
    // at once would pull it in different directions; a request during a shake is dropped, not
    // queued.
    if (shaking_) {
        return;
    }
    shaking_ = true;
    std::vector<engine::FiniteTimeAction*> steps;
    const engine::Vec2 moves[] = {
        {0, SHAKE_DISTANCE}, {SHAKE_DISTANCE, 0}, {0, -SHAKE_DISTANCE}, {-SHAKE_DISTANCE, 0}};
    // Three rounds of four moves and the return home make 13 steps of 0.05 s, so a shake lasts
    // about 0.65 s.
    for (int round = 0; round < 3; ++round) {
        for (const engine::Vec2& to : moves) {
            steps.push_back(engine::MoveTo::create(SHAKE_STEP_SECONDS, to));
        }
    }
    // A round ends 13.2 to the left, so this last move brings the node back. It goes to the
    // origin, which means the battle node must rest at (0, 0).
    steps.push_back(engine::MoveTo::create(SHAKE_STEP_SECONDS, engine::Vec2()));
    steps.push_back(engine::CallFunc::create([this] { shaking_ = false; }));
    runAction(engine::Sequence::createWithVector(steps));
}

void Battle::restoreTimeScale() {
    // The scheduler belongs to the director, so the scale touches everything it runs. The value is
    // rebuilt from the player's speed choice rather than from a saved one, so calling this twice
    // does no harm.
    engine::Director::getInstance()->getScheduler()->setTimeScale(speedUp_ ? 2.0f : 1.0f);
}

// Runs `then` after a delay on a node of its own. The wait can thus be cancelled by itself, as
// onSkillsDecided does, without stopping the other actions of the battle node.
void Battle::runOnCarrier(float seconds, std::function<void()> then) {
    engine::Node* carrier = engine::Node::create();
    carrier->setTag(PAUSE_EXEMPT_TAG);
    addChild(carrier);
    holdIn(carriers_, carrier);
    carrier->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                                engine::CallFunc::create([this, carrier, then] {
                                                    // The carrier leaves the list before `then` runs.
                                                    // Should `then` lead to onSkillsDecided, the list no
                                                    // longer names the node whose action is still
                                                    // running; the parent keeps that node alive until
                                                    // RemoveSelf.
                                                    drop(carriers_, carrier);
                                                    then();
                                                }),
                                                engine::RemoveSelf::create()));
}

// Builds the banner, plays it and calls `close` once after BANNER_SECONDS. If onSkillsDecided
// removes the banner first, `close` does not run. The returned node is owned by the battle and the
// banner list, so the caller must not release it.
engine::Node* Battle::showBanner(const std::string& portrait, const std::string& name,
                                 bool chariotPortraits, std::function<void()> close) {
    data::Music::getInstance()->playEffect(data::Music::SKILL1);
    data::Music::getInstance()->playEffect(data::Music::SKILL2);
    engine::Node* banner = engine::LayoutLoader::createNode("skilleffect.csb");
    auto* title = seekChildByNameWithRetType<engine::ImageView>(banner, "Image_13");
    auto* left = seekChildByNameWithRetType<engine::ImageView>(banner, "Image_3");
    auto* right = seekChildByNameWithRetType<engine::ImageView>(banner, "Image_2");
    for (engine::ImageView* image : {left, right}) {
        if (image == nullptr) {
            continue;
        }
        if (chariotPortraits) {
            image->ignoreContentAdaptWithSize(true);
        }
        image->loadTexture(portrait);
    }
    // The chariot variant puts a copy of the player's chariot on each portrait. A node has one
    // parent, so the layout is loaded twice; its own "wujiang" picture is hidden so that it does
    // not cover the portrait.
    if (chariotPortraits) {
        const engine::Vec2 places[] = {{-100, 20}, {0, 0}};
        int k = 0;
        for (engine::ImageView* image : {left, right}) {
            const std::string file = general_->getChariotStr();
            engine::Node* chariot = engine::LayoutLoader::createNode(file);
            if (engine::Node* photo = seekChildByName(chariot, "wujiang")) {
                photo->setVisible(false);
            }
            engine::Timeline* timeline = engine::LayoutLoader::createTimeline(file);
            chariot->runAction(timeline);
            // Start and end frame are both 0, so the chariot stands still on its first frame.
            timeline->gotoFrameAndPlay(0, 0, false);
            chariot->setPosition(places[k++]);
            if (image != nullptr) {
                image->addChild(chariot);
            }
        }
    }
    // Reading name[0] is valid for an empty string too, where it gives the terminating zero. An
    // empty name leaves the title picture that came with the layout.
    if (title != nullptr && name[0] != '\0') {
        title->loadTexture(name);
    }
    banner->setTag(PAUSE_EXEMPT_TAG);
    for (const char* band : {"bg1", "bg2"}) {
        engine::Node* node = seekChildByName(banner, band);
        if (node == nullptr) {
            continue;
        }
        const engine::Size size = node->getContentSize();
        // The third character tells the bands apart: "bg1" is fitted to the screen height and
        // "bg2" to its width. A bg1 180 high on a screen 720 high is scaled by 4. The size checks
        // keep a band without content from dividing by zero.
        if (band[2] == '1' && size.height > 0) {
            node->setScale(visible_.height / size.height);
        } else if (size.width > 0) {
            node->setScale(visible_.width / size.width);
        }
        node->setVisible(chariotPortraits);
    }
    // The layout is drawn for 1280 × 720, and this centres it on other sizes. A visible area of
    // 1600 × 720 shifts it by 160 sideways and 0 upward.
    banner->setPosition((visible_.width - 1280) * 0.5f, (visible_.height - 720) * 0.5f);
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline("skilleffect.csb");
    banner->runAction(timeline);
    timeline->setTimeSpeed(1.0f);
    timeline->gotoFrameAndPlay(0, false);
    addChild(banner, SKILL_Z);
    holdIn(banners_, banner);
    // The same order as in runOnCarrier: leave the list, call back, then leave the scene.
    // RemoveSelf comes last because it may free the banner that owns this very action.
    banner->runAction(engine::Sequence::create(engine::DelayTime::create(BANNER_SECONDS),
                                               engine::CallFunc::create([this, banner, close] {
                                                   drop(banners_, banner);
                                                   close();
                                               }),
                                               engine::RemoveSelf::create()));
    return banner;
}

void Battle::onSkillsDecided() {
    // Whatever waited to run after the banners is moot now, and the result's time scale stands.
    for (std::vector<engine::Node*>* list : {&carriers_, &banners_}) {
        // The list is emptied by the swap before any node is touched, so code that runs while a
        // node is removed finds an empty list instead of one being walked.
        std::vector<engine::Node*> pending;
        pending.swap(*list);
        for (engine::Node* node : pending) {
            // Stopping the actions first is what cancels the waiting callbacks, restoreTimeScale
            // among them. The release at the end gives back the hold taken by holdIn, and it must
            // come last because it can free the node.
            node->stopAllActions();
            node->removeFromParent();
            node->release();
        }
    }
    for (const char* name : {"bar_top", "bar_bottom"}) {
        removeChildByName(name);
    }
}

// Gives up the holds on the skill objects and on the chosen boss. A new list filled through holdIn
// for a skill object needs its line here as well, or its units stay retained.
void Battle::dropSkillObjects() {
    dropAll(carriers_);
    dropAll(banners_);
    dropAll(playerDraviks_);
    dropAll(enemyDraviks_);
    dropAll(playerTowers_);
    dropAll(enemyTowers_);
    dropAll(caltropRows_);
    engine::setRetained(chosenBoss_, static_cast<Boss*>(nullptr));
}

// Adds a dravik to its side's list, where generalSkill or bossSkill moves it and tests its hits
// each frame, and ends it after `seconds`. Null comes back when none could be created, and nothing
// is scheduled then.
Dravik* Battle::addDravik(bool enemy, const engine::Vec2& at, float seconds) {
    Dravik* dravik = Dravik::create();
    if (dravik == nullptr) {
        return nullptr;
    }
    std::vector<Dravik*>& list = enemy ? enemyDraviks_ : playerDraviks_;
    holdIn(list, dravik);
    battlefield_->addChild(dravik, EFFECT_Z, "dravik");
    dravik->setPosition(at);
    for (int i = 1; i <= Dravik::FOLLOWERS; ++i) {
        engine::Sprite* follower = engine::Sprite::create("dravik.png");
        if (follower == nullptr) {
            continue;
        }
        // The followers get more solid one by one: 51, 102, 153 and so on. The fifth reaches 255,
        // so with more than five the value would no longer fit the byte.
        follower->setOpacity(static_cast<uint8_t>(i * 0.2 * 255));
        follower->setPosition(at);
        battlefield_->addChild(follower, EFFECT_Z);
        dravik->setFollower(follower);
    }
    // The list's hold may be the last one, so the dravik is retained across the drop and destroy()
    // still has a valid object. It leaves the list first, which keeps the per-frame pass from
    // meeting a destroyed dravik.
    runAfter(this, seconds, [this, enemy, dravik] {
        std::vector<Dravik*>& draviks = enemy ? enemyDraviks_ : playerDraviks_;
        dravik->retain();
        drop(draviks, dravik);
        dravik->destroy();
        dravik->release();
    });
    return dravik;
}

// Mind the flag: JianTa::create takes true for the player's side, the opposite of `enemy` here.
JianTa* Battle::addTower(bool enemy, const engine::Vec2& at, float seconds) {
    JianTa* tower = JianTa::create(!enemy);
    if (tower == nullptr) {
        return nullptr;
    }
    std::vector<JianTa*>& list = enemy ? enemyTowers_ : playerTowers_;
    holdIn(list, tower);
    battlefield_->addChild(tower);
    tower->setPosition(at);
    runAfter(this, seconds, [this, enemy, tower] {
        // die() comes before the drop because the list's hold keeps the tower valid while it dies.
        tower->die();
        drop(enemy ? enemyTowers_ : playerTowers_, tower);
    });
    return tower;
}

// Places a row of caltrops that removes itself after `seconds`. The timer is an action of the row
// itself, so it goes away together with the row. The caller gets the row to aim its strikes and
// must hold it if it needs it longer.
DiCiRow* Battle::addCaltropRow(float x, int quality, float seconds) {
    DiCiRow* row = DiCiRow::create(quality);
    if (row == nullptr) {
        return nullptr;
    }
    holdIn(caltropRows_, row);
    row->setPositionX(x);
    battlefield_->addChild(row);
    row->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                            engine::CallFunc::create([this, row] {
                                                // Both removeFromParent and drop give up a hold. The
                                                // extra retain keeps the row valid until both are
                                                // done, since the second call still needs the
                                                // pointer.
                                                row->retain();
                                                row->removeFromParent();
                                                drop(caltropRows_, row);
                                                row->release();
                                            })));
    return row;
}

// Lane centres with the two middle lanes first. With a base of 50 and lanes 100 high the centres
// are 100, 200, 300 and 400, returned as 200, 300, 100, 400, so a small number of towers covers
// the middle before the edges.
std::vector<int> Battle::towerLaneOrder() const {
    const int half = laneHeight_ / 2;
    const int c0 = laneBase_ + half;
    const int c1 = c0 + 2 * half;
    const int c2 = c1 + 2 * half;
    const int c3 = c2 + 2 * half;
    return {c1, c2, c0, c3};
}

// --- general skills

void Battle::initGeneralSkillListener() {
    addListener(USE_GENERAL_SKILL,
                [this](const engine::VariantMap& payload) { onUseGeneralSkill(payload); });
}

// Finds the portrait by way of the lineup: slot tag, owned general id, general kind, then its
// "photoname". A tag outside 2 to 6 skips the search and the banner is shown with an empty
// portrait.
void Battle::playGeneralSkillEffect(int id, int slot) {
    std::string portrait;
    if (slot >= 2 && slot <= 6) {
        const engine::VariantMap lineup = data::Lineup::getInstance()->getLineupInfomation();
        const int owned = intOf(lineup, LINEUP_SLOT_KEYS[slot - 2]);
        const int gid = data::General::getInstance()->getGidbyID(owned);
        auto row = data::General::getInstance()->getGeneralByGID(gid);
        auto found = row.find("photoname");
        if (found != row.end()) {
            portrait = found->second.asString();
        }
    }
    showBanner(portrait, nameOf(GENERAL_SKILL_NAMES, id), false, [this] { restoreTimeScale(); });
}

// Starts the banner at once, gathers the stats and params into a snapshot and leaves the effect to
// runGeneralSkill after GENERAL_SKILL_DELAY. A tag outside 2 to 6, or a general who is not found,
// leaves attack, blood and defense at 0, so skills that scale with them deal nothing.
void Battle::onUseGeneralSkill(const engine::VariantMap& payload) {
    GeneralSkillUse use;
    use.id = intOf(payload, "id");
    use.quality = intOf(payload, "quality");
    use.slot = intOf(payload, "tag");
    playGeneralSkillEffect(use.id, use.slot);
    if (use.slot >= 2 && use.slot <= 6) {
        const engine::VariantMap generals = general_->getGeneralData();
        auto found = generals.find("g" + std::to_string(use.slot - 2));
        // The general's data counts from 0, so tag 4 is looked up as "g2".
        if (found != generals.end()) {
            const engine::VariantMap general = found->second.asVariantMap();
            use.blood = intOf(general, "blood");
            // A "blood" that is missing or 0 is replaced by "hp". Fences made by skill 20 take
            // their strength from this value.
            if (use.blood == 0) {
                use.blood = intOf(general, "hp");
            }
            use.attack = intOf(general, "attack");
            use.defense = intOf(general, "defense");
        }
    }
    const engine::VariantMap row = data::Skill::getInstance()->getSkillData(use.id, use.quality);
    use.p1 = floatOf(row, "param1");
    use.p2 = floatOf(row, "param2");
    use.p3 = floatOf(row, "param3");
    use.p4 = floatOf(row, "param4");
    // These are members and are written at once, ahead of the delay. Skill 17 takes its damage
    // factor from the third one.
    skillParams_[0] = use.p1;
    skillParams_[1] = use.p2;
    skillParams_[2] = use.p3;
    runOnCarrier(GENERAL_SKILL_DELAY, [this, use] { runGeneralSkill(use); });
}

// One damage pulse of skill 1: a bullet fired 200 units along the direction the general faces. It
// goes through addFlameBullet, so it takes part in the flame hits and not in the arrow passes
// below.
void Battle::flameTick(int damage) {
    const engine::Vec2 start = general_->getPDPosition() - battlefieldOffset_;
    // Rotation is in clockwise degrees, while cos and sin want counter-clockwise radians, hence
    // the minus and the factor pi / 180. A rotation of -30 gives about 0.52, and the end lies some
    // 173 right of the start and 100 above it.
    const float angle = -general_->getRotation() * 0.017453292f;
    const engine::Vec2 end = start + engine::Vec2(std::cos(angle) * 200, std::sin(angle) * 200);
    Bullet* flame = Bullet::create(damage, start, end, 8, 0, 0, engine::VariantMap());
    if (flame == nullptr) {
        return;
    }
    // The bullet carries the damage alone and stays hidden, as the flames on screen come from
    // lieYan.
    flame->setVisible(false);
    addFlameBullet(flame);
    battlefield_->addChild(flame, 0, "bullet");
}

// Applies the skill once the delay is over. The params change their meaning with the id: p1 is a
// number of seconds for skill 1 but a number of units for skill 3, so read each case by itself. An
// unknown id does nothing.
void Battle::runGeneralSkill(const GeneralSkillUse& use) {
    data::Music* music = data::Music::getInstance();
    BattleBook& book = BattleBook::current();
    const float w = visible_.width;
    const float h = visible_.height;
    switch (use.id) {
        case 1: {
            music->playEffect(data::Music::LIEYAN);
            const int n = plusCoe(use.p1, 110200);
            general_->lieYan(n);
            // The factor 0.5 goes with the half-second tick, so p2 is damage per second. An attack
            // of 100 and a p2 of 2 make 100 per tick, and n = 4 seconds make 8 ticks, the first of
            // them at once.
            const int damage = static_cast<int>(static_cast<float>(use.attack) * use.p2 * 0.5f);
            // Needed before the cast below: a negative count turned into an unsigned number would
            // become a huge number of repeats.
            if (n > 0) {
                runAction(engine::Repeat::create(
                    engine::Sequence::create(
                        engine::CallFunc::create([this, damage] { flameTick(damage); }),
                        engine::DelayTime::create(FLAME_TICK_SECONDS)),
                    static_cast<unsigned>(2 * n)));
            }
            break;
        }
        case 2:
            // getNearHelper yields units of the player's side. The player's rows hold p2 as a
            // fraction while halfHurt takes a percentage, so 0.5 is passed as 50; enemy skill 6
            // has the percentage in its row already.
            for (Soldier* soldier : getNearHelper(static_cast<int>(use.p1))) {
                soldier->halfHurt(static_cast<int>(use.p3), static_cast<int>(use.p2 * 100));
            }
            break;
        case 3: {
            music->playEffect(data::Music::HUBEN);
            const int n = plusCoe(use.p1, 110500);
            // Exactly n targets are gathered, from soldiers, then catapults, then bosses, then
            // plain points. With n = 5 and two soldiers, one catapult and one boss on the field,
            // one point is made up.
            std::vector<engine::Vec2> targets;
            for (Soldier* soldier : getNearSoldier(n)) {
                targets.push_back(soldier->getPosition());
            }
            for (size_t i = 0; i < catapults_.size() && static_cast<int>(targets.size()) < n; ++i) {
                targets.push_back(catapults_[i]->getPosition());
            }
            for (size_t i = 0; i < bosses_->size() && static_cast<int>(targets.size()) < n; ++i) {
                targets.push_back((*bosses_)[i]->getPosition());
            }
            const int band = static_cast<int>(h * 0.5f);
            for (int missing = n - static_cast<int>(targets.size()); missing > 0; --missing) {
                // Made-up points lie in the middle half of the height: on a screen 720 high y
                // starts at 180 and the band above it is 360. The check on `band` keeps below()
                // from being asked for a range of 0.
                const int y = static_cast<int>(
                    static_cast<float>(band > 0 ? custom::Random::below(band) : 0) + h * 0.25f);
                targets.push_back(engine::Vec2(-100, static_cast<float>(y)));
            }
            for (const engine::Vec2& target : targets) {
                if (HuBen* tiger = HuBen::create(use.attack, target)) {
                    battlefield_->addChild(tiger);
                    addTiger(tiger);
                }
            }
            break;
        }
        case 4: {
            if (enemySoldiers_->empty()) {
                break;
            }
            music->playEffect(data::Music::LIJIAN);
            // For t seconds the chosen enemies fight on the player's side. Being on a side means
            // being in its list, so the switch is a move between the lists.
            const int t = static_cast<int>(use.p2);
            // Both sides drop their attacks, because a soldier may be fighting one who is about to
            // change sides. The lists are read when the closure runs, so the same closure serves
            // for the way back.
            auto stopAll = [this] {
                for (Soldier* soldier : *enemySoldiers_) {
                    soldier->stopAttack();
                }
                for (Soldier* soldier : *playerSoldiers_) {
                    soldier->stopAttack();
                }
            };
            std::vector<std::shared_ptr<Soldier>> turned;
            for (Soldier* target : getNearSoldier(plusCoe(use.p1, 111000))) {
                stopAll();
                // Asked again after stopAll, so that a dead soldier is not carried over to the
                // other list.
                if (target->getDead()) {
                    continue;
                }
                target->setLiJian(t);
                // The shared hold keeps each soldier valid until the way back, even if he dies and
                // leaves the lists before that.
                turned.push_back(hold(target));
                // He joins the new list before he leaves the old one, so at no moment is he
                // without an owner. The way back keeps the same order.
                holdIn(*playerSoldiers_, target);
                drop(*enemySoldiers_, target);
            }
            stopAll();
            runAfter(this, static_cast<float>(t), [this, turned, stopAll] {
                stopAll();
                for (const std::shared_ptr<Soldier>& soldier : turned) {
                    // Those who died on the player's side are not put back among the enemies.
                    if (soldier->getDead()) {
                        continue;
                    }
                    holdIn(*enemySoldiers_, soldier.get());
                    drop(*playerSoldiers_, soldier.get());
                }
            });
            break;
        }
        case 5: {
            // The duration is p4 strengthened by the bonus, and p3 is a fraction passed as a
            // percentage. The third value of manLi is 0 here, while enemy skill 8 fills it from
            // its row.
            const int seconds = plusCoe(use.p4, 110400);
            for (Soldier* soldier : getNearHelper(static_cast<int>(use.p2))) {
                soldier->manLi(seconds, static_cast<int>(use.p3 * 100), 0);
            }
            break;
        }
        case 6: {
            if (enemySoldiers_->empty()) {
                break;
            }
            music->playEffect(data::Music::SHESHUI);
            // The effect is a child of the battlefield, so the unit's own position can be used
            // without an offset. It stays where the unit stood and does not follow it.
            auto splash = [this](const engine::Vec2& at) {
                engine::Node* effect = playLayoutFor("skilleffect/sheshui.csb", 1.3333334f);
                effect->setScale(0.5f);
                effect->setPosition(at + engine::Vec2(-30, -50));
                battlefield_->addChild(effect, 0);
            };
            for (Soldier* soldier : getNearSoldier(plusCoe(use.p1, 110800))) {
                soldier->setSheShui(static_cast<int>(use.p3), use.p2);
                splash(soldier->getPosition());
            }
            // The count limits the soldiers alone; every boss is hit in addition.
            for (Boss* boss : *bosses_) {
                boss->setSheShui(static_cast<int>(use.p3), use.p2);
                splash(boss->getPosition());
            }
            break;
        }
        case 7:
            music->playEffect(data::Music::NUJI);
            for (Soldier* soldier : getNearHelper(static_cast<int>(use.p1))) {
                soldier->setNuJi(static_cast<int>(use.p3), use.p2);
            }
            break;
        case 8:
            if (enemySoldiers_->empty()) {
                break;
            }
            music->playEffect(data::Music::TIANYI);
            for (Soldier* soldier : getFarSoldier(plusCoe(use.p1, 110900))) {
                soldier->setTianYi(static_cast<int>(use.p2));
            }
            break;
        case 9:
            // Here p2 is the number of units and p1 goes to wuDi, the reverse of enemy skill 10.
            for (Soldier* soldier : getNearHelper(static_cast<int>(use.p2))) {
                soldier->wuDi(static_cast<int>(use.p1));
            }
            break;
        case 10:
            music->playEffect(data::Music::YUANJUN);
            addHelper(plusCoe(use.p1, 110600), static_cast<int>(use.p2), use.slot);
            break;
        case 17: {
            // One damage value serves all the player's draviks and is read at the moment of a hit,
            // so using the skill again also changes what draviks already under way will deal.
            playerDravikDamage_ =
                static_cast<int>(static_cast<float>(use.attack) * skillParams_[2]);
            // The bonus counts extra draviks on top of the first: 0 gives one, 1 gives two. They
            // start at the same place and share p2 as their lifetime.
            const int count = static_cast<int>(book.coe(110100) + 1.0f);
            for (int i = 0; i < count; ++i) {
                addDravik(false, general_->getPosition(), use.p2);
            }
            break;
        }
        case 18: {
            playerTowerDamage_ = use.attack;
            // The bonus is added before anything is cut off, unlike in plusCoe: 1.5 and 0.5 make 2
            // towers here.
            const int count = static_cast<int>(book.coe(111200) + use.p1);
            const std::vector<Soldier*> nearest = getNearSoldier(1);
            // The first tower stands 100 in front of the nearest enemy, and without an enemy near
            // the right edge. Each further one stands 25 more to the left and takes the next lane
            // of towerLaneOrder. With the enemy at 900, the tower with t = 5 is at 675 in the
            // second lane of that order.
            const int x0 = nearest.empty() ? static_cast<int>(w - BASE_X - 50)
                                           : static_cast<int>(nearest[0]->getPositionX() - 100);
            const std::vector<int> order = towerLaneOrder();
            for (int t = 0; t < count; ++t) {
                addTower(false,
                         engine::Vec2(static_cast<float>(x0 - 25 * t),
                                      static_cast<float>(order[static_cast<size_t>(t % 4)] - 30)),
                         use.p2);
            }
            break;
        }
        case 19: {
            const std::vector<Soldier*> nearest = getNearSoldier(1);
            const float x = nearest.empty() ? w - BASE_X - 200 : nearest[0]->getPositionX();
            caltropDamage_ =
                static_cast<int>(static_cast<float>(use.attack) * (book.coe(111300) + 1.0f));
            // The extra 0.2 s lets the row outlast its final strike. With p2 = 5 the strikes fall
            // at 0, 1, 2, 3, 4 and 5 seconds, six in all, and the row goes at 5.2.
            DiCiRow* row = addCaltropRow(static_cast<float>(static_cast<int>(x)), use.quality,
                                         static_cast<float>(static_cast<double>(use.p2) + 0.2));
            if (row == nullptr) {
                break;
            }
            // Captured by value, so a later use that changes caltropDamage_ leaves this row's
            // strikes as they are. An attack of 200 with a bonus of 0.5 and a p3 of 0.5 gives 300,
            // then 150 per strike.
            const int amount = static_cast<int>(static_cast<float>(caltropDamage_) * use.p3);
            auto strike = [this, row, amount] {
                for (DiCi* caltrop : row->getDiCiVec()) {
                    // The loop goes by index and asks for the size each round, so it stays valid
                    // if hpReduce changes the list. Feet decide, not the body, and a soldier whose
                    // feet are inside two caltrops is struck by both.
                    for (size_t s = 0; s < enemySoldiers_->size(); ++s) {
                        Soldier* soldier = (*enemySoldiers_)[s];
                        if (caltrop->getRect().containsPoint(soldier->getFootPos())) {
                            soldier->hpReduce(amount, HurtType::COUNTED);
                        }
                    }
                }
            };
            // `strike` has the bare pointer, so the repeating action also carries this hold. The
            // action ends with a one-second delay and so outlives the row's own timer, which would
            // otherwise free the row under it.
            auto heldRow = hold(row);
            runAction(engine::Repeat::create(
                engine::Sequence::create(engine::CallFunc::create([heldRow, strike] { strike(); }),
                                         engine::DelayTime::create(1.0f)),
                static_cast<unsigned>(use.p2 + 1.0f)));
            break;
        }
        case 20: {
            // Turns the bonus into a factor, so no bonus leaves the stats unchanged. With 1000
            // blood, p1 = 0.5 and a bonus of 0.5 a fence gets 1000 × 0.5 × 1.5 = 750.
            const float f = book.coe(111400) + 1.0f;
            const std::vector<Soldier*> targets = getNearSoldier(2);
            // Two fences are attempted, one for each of the two nearest enemies. A missing target
            // is replaced by a random lane with the fence at w - 400, so an empty field still gets
            // both.
            for (size_t k = 0; k < 2; ++k) {
                float x = w - 400;
                int lane = 0;
                if (k < targets.size()) {
                    // 100 in front of the target, but not beyond w - 400. On a width of 1280 a
                    // target at 1200 gives 880, and one at 600 gives 500.
                    x = std::min(w - 400, targets[k]->getPositionX() - 100);
                    lane = targets[k]->getDao();
                } else {
                    lane = static_cast<int>(custom::Random::below(4));
                }
                // An enemy close to the general would push the fence behind the base line, so it
                // is put back there. The small random shift keeps two such fences from standing
                // exactly in one column.
                if (x < BASE_X) {
                    x = static_cast<float>(BASE_X + static_cast<int>(custom::Random::below(20)));
                }
                LiBa* fence = LiBa::create(
                    use.quality, static_cast<int>(static_cast<float>(use.blood) * use.p1 * f),
                    static_cast<int>(static_cast<float>(use.defense) * use.p1 * f), lane, false);
                if (fence == nullptr) {
                    continue;
                }
                // The middle of the lane: with a base of 50 and lanes 100 high, lane 2 gives 50 +
                // 200 + 50 = 300.
                fence->setPosition(
                    x, static_cast<float>(laneBase_ + lane * laneHeight_ + laneHeight_ / 2));
                // The flag means the player's side here, whereas the last argument of LiBa::create
                // means the enemy's, so the two must be opposite. Enemy skill 13 passes true and
                // then false.
                addFence(fence, true);
                battlefield_->addChild(fence);
            }
            break;
        }
        default:
            break;
    }
}

// The pass for the player's side: it settles what towers, draviks, shooters, tigers and caltrops
// do to the enemies. Lists shrink while they are walked, so an index moves on when nothing was
// dropped; after dropAt the next element already sits at the same index.
void Battle::generalSkill() {
    SoldierList& enemies = *enemySoldiers_;
    // Tower arrows.
    for (size_t s = 0; s < enemies.size(); ++s) {
        Soldier* soldier = enemies[s];
        // A soldier who dies here takes no further arrows, which leaves the rest for the next
        // soldier and then for the bosses.
        for (size_t a = 0; a < playerTowerArrows_.size() && !soldier->getDead();) {
            Bullet* arrow = playerTowerArrows_[a];
            if (!arrow->getDead() && arrow->getRect().intersectsRect(soldier->getRect())) {
                soldier->hurt(arrow->getDamage(), 0, HurtType::COUNTED, 0, 0, 0);
                // The burst comes before the drop, while the list's hold still keeps the arrow
                // valid.
                bulletBoom(arrow);
                dropAt(playerTowerArrows_, a);
            } else {
                ++a;
            }
        }
    }
    for (size_t b = 0; b < bosses_->size(); ++b) {
        Boss* boss = (*bosses_)[b];
        for (size_t a = 0; a < playerTowerArrows_.size() && !boss->getDead();) {
            Bullet* arrow = playerTowerArrows_[a];
            if (!arrow->getDead() && arrow->getRect().intersectsRect(boss->getRect())) {
                boss->hurt(arrow->getDamage(), 0, 0, 0);
                bulletBoom(arrow);
                dropAt(playerTowerArrows_, a);
            } else {
                ++a;
            }
        }
    }
    // Draviks.
    for (size_t d = 0; d < playerDraviks_.size(); ++d) {
        Dravik* dravik = playerDraviks_[d];
        // The box is taken before update(), so hits are tested at the place where the dravik stood
        // when the frame began.
        const engine::Rect box = dravik->getRect();
        dravik->update();
        const int damage = playerDravikDamage_;
        for (size_t s = 0; s < enemies.size(); ++s) {
            Soldier* soldier = enemies[s];
            // A dravik overlaps a unit for many frames, and this mark makes it count once. The
            // mark sits on the unit, not on the dravik, so while it is set no other dravik of this
            // side hurts the unit either.
            if (!soldier->getDravik() && soldier->getRect().intersectsRect(box)) {
                soldier->setDravik(true);
                soldier->hpReduce(damage, HurtType::COUNTED);
            }
        }
        for (size_t b = 0; b < bosses_->size(); ++b) {
            Boss* boss = (*bosses_)[b];
            if (!boss->getDravik() && boss->getRect().intersectsRect(box)) {
                boss->setDravik(true);
                boss->hpReduce(damage, HurtType::COUNTED);
            }
        }
        for (Caller* catapult : catapults_) {
            if (!catapult->getDravik() && catapult->getRect().intersectsRect(box)) {
                catapult->setDravik(true);
                catapult->hpReduce(damage, HurtType::COUNTED);
            }
        }
        for (LiBa* fence : playerStopFences_) {
            if (!fence->getDravik() && fence->getRect().intersectsRect(box)) {
                fence->setDravik(true);
                fence->hpReduce(damage);
            }
        }
    }
    // Shooters' arrows: catapults, then soldiers, then chariots; each arrow hits once.
    for (size_t a = 0; a < playerSoldierShots_.size();) {
        Bullet* arrow = playerSoldierShots_[a];
        bool hit = false;
        // A dead arrow hits nothing and stays in the list; the index just moves past it.
        if (!arrow->getDead()) {
            const engine::Rect box = arrow->getRect();
            // Each of the three loops also stops on `hit`, so the first unit touched takes the
            // arrow and the order of the loops is the order of priority.
            for (size_t c = 0; c < catapults_.size() && !hit; ++c) {
                if (catapults_[c]->getRect().intersectsRect(box)) {
                    hit = true;
                    if (catapults_[c]->hurt(arrow->getDamage(), 0, arrow->getBaoJiLv(),
                                            arrow->getBaoJiDamage())) {
                        // hurt() returning true is the sign to take the unit off its list.
                        // Dropping inside the loop is fine because `hit` ends it before the
                        // shifted index is used.
                        dropAt(catapults_, c);
                    }
                }
            }
            for (size_t s = 0; s < enemies.size() && !hit; ++s) {
                if (enemies[s]->getRect().intersectsRect(box)) {
                    hit = true;
                    // Arrows of helpers are reported as COUNTED, those of other shooters as PLAIN.
                    const HurtType kind = arrow->getHelper() ? HurtType::COUNTED : HurtType::PLAIN;
                    if (enemies[s]->hurt(arrow->getDamage(), 0, kind, arrow->getBaoJiLv(),
                                         arrow->getBaoJiDamage(), arrow->getSoldierType())) {
                        dropAt(enemies, s);
                    }
                }
            }
            for (size_t b = 0; b < bosses_->size() && !hit; ++b) {
                if ((*bosses_)[b]->getRect().intersectsRect(box)) {
                    hit = true;
                    if ((*bosses_)[b]->hurt(arrow->getDamage(), 0, arrow->getBaoJiLv(),
                                            arrow->getBaoJiDamage())) {
                        dropAt(*bosses_, b);
                    }
                }
            }
        }
        if (hit) {
            bulletBoom(arrow);
            dropAt(playerSoldierShots_, a);
        } else {
            ++a;
        }
    }
    // Tigers: each strikes one unit and explodes.
    for (size_t t = 0; t < tigers_.size();) {
        HuBen* tiger = tigers_[t];
        const engine::Rect box = tiger->getRect();
        bool hit = false;
        // The order differs from that of the arrows: soldiers first, then bosses, then catapults.
        for (size_t s = 0; s < enemies.size() && !hit; ++s) {
            if (enemies[s]->getRect().intersectsRect(box)) {
                hit = true;
                if (enemies[s]->hpReduce(static_cast<int>(tiger->getDamage()), HurtType::PLAIN)) {
                    dropAt(enemies, s);
                }
            }
        }
        for (size_t b = 0; b < bosses_->size() && !hit; ++b) {
            if ((*bosses_)[b]->getRect().intersectsRect(box)) {
                hit = true;
                if ((*bosses_)[b]->hurt(tiger->getDamage(), 0, 0, 0)) {
                    dropAt(*bosses_, b);
                }
            }
        }
        for (size_t c = 0; c < catapults_.size() && !hit; ++c) {
            // A catapult that is still moving is passed over, so the tiger runs on and can strike
            // something else.
            if (!catapults_[c]->getMove() && catapults_[c]->getRect().intersectsRect(box)) {
                hit = true;
                if (catapults_[c]->hurt(tiger->getDamage(), 0, 0, 0)) {
                    dropAt(catapults_, c);
                }
            }
        }
        if (hit) {
            // Boom() needs a valid tiger, so it comes before the list lets go.
            tiger->Boom();
            dropAt(tigers_, t);
        } else {
            ++t;
        }
    }
    // Caltrops show their strike while an enemy stands on them.
    for (DiCiRow* row : caltropRows_) {
        for (DiCi* caltrop : row->getDiCiVec()) {
            bool trodden = false;
            // One soldier is enough, so the search stops at the first. This part changes the
            // picture and takes no blood; the damage comes from the strikes that skill 19 repeats
            // each second.
            for (size_t s = 0; s < enemies.size() && !trodden; ++s) {
                trodden = caltrop->getRect().containsPoint(enemies[s]->getFootPos());
            }
            if (trodden) {
                caltrop->playAttackEffect();
            } else {
                caltrop->playNormalEffect();
            }
        }
    }
    // The reach is 0.1875 of the screen width, 240 on a width of 1280.
    const double reach = static_cast<double>(visible_.width) * 0.125 * 1.5;
    for (size_t s = 0; s < enemies.size(); ++s) {
        for (JianTa* tower : playerTowers_) {
            if (static_cast<double>(enemies[s]->getPosition().distance(tower->getPosition())) <
                reach) {
                // Called for each enemy in reach, so one tower can be told to attack several times
                // in a frame. The pace of its shots has to be kept by the tower.
                tower->attack();
            }
        }
    }
}

// --- enemy skills

void Battle::initEnemySkillListener() {
    addListener(BOOS_SKILL, [this](const engine::VariantMap& payload) { onEnemySkill(payload); });
}

// sid / 100 picks the title and gid the portrait. A general without a "photoname" gets a banner
// with an empty portrait.
void Battle::playEnemySkillEffect(int sid, int gid) {
    auto row = data::General::getInstance()->getGeneralByGID(gid);
    auto found = row.find("photoname");
    const std::string portrait = found != row.end() ? found->second.asString() : std::string();
    showBanner(portrait, nameOf(ENEMY_SKILL_NAMES, sid / 100), false,
               [this] { restoreTimeScale(); });
}

void Battle::onEnemySkill(const engine::VariantMap& payload) {
    // While a skill is being aimed, an enemy skill is dropped for good, not put off until later.
    if (aimingSkill_ != 0) {
        return;
    }
    EnemySkillCast cast;
    const int sid = intOf(payload, "sid");
    // The sid packs two numbers: 1203 is type 12 at level 3. The full sid is still what the skill
    // table is asked for.
    cast.type = sid / 100;
    cast.level = sid % 100;
    // The payload has the caster's place on the screen. Taking off the offset makes it comparable
    // with unit positions, and effects added to the battle node must add it back.
    cast.point = engine::Vec2(floatOf(payload, "x"), floatOf(payload, "y")) - battlefieldOffset_;
    cast.payload = payload;
    cast.attack = intOf(payload, "attack");
    cast.num = intOf(payload, "num");
    cast.blood = intOf(payload, "blood");
    cast.defense = intOf(payload, "defense");
    const engine::VariantMap row = data::Skill::getInstance()->getEnemySkillData(sid);
    cast.p1 = floatOf(row, "param1");
    cast.p2 = floatOf(row, "param2");
    cast.p3 = floatOf(row, "param3");
    cast.p4 = floatOf(row, "param4");
    cast.p5 = floatOf(row, "param5");
    // Two catapults are the limit, so the skill is given up before a banner is shown.
    // runEnemySkill checks the number again, as it can change during the delay.
    if (cast.type == 3 && catapults_.size() == 2) {
        return;
    }
    playEnemySkillEffect(sid, intOf(payload, "gid"));
    // The delay equals the life of the banner, so the skill takes effect as the banner closes.
    runOnCarrier(BANNER_SECONDS, [this, cast] { runEnemySkill(cast); });
}

// Seen from the enemy, getNearHelper gives the victims and getNearSoldier the comrades to
// strengthen. Many params in these rows are percentages, where the player's rows hold fractions.
void Battle::runEnemySkill(const EnemySkillCast& cast) {
    data::Music* music = data::Music::getInstance();
    const float w = visible_.width;
    const float h = visible_.height;
    switch (cast.type) {
        case 1: {
            std::vector<std::shared_ptr<Soldier>> targets;
            for (Soldier* target : getNearHelper(static_cast<int>(cast.p1))) {
                engine::Node* node = flier(2);
                // The flier belongs to the battle node, so both ends of its flight need the
                // offset. The angle can do without it, because the offset cancels out in the
                // difference.
                node->setPosition(cast.point + battlefieldOffset_);
                node->setRotation(facing(cast.point, target->getPosition()));
                addChild(node, SKILL_Z);
                node->runAction(engine::Sequence::create(
                    engine::MoveTo::create(FLIER_SECONDS,
                                           target->getPosition() + battlefieldOffset_),
                    engine::RemoveSelf::create()));
                // The freeze comes half a second later, and a target may die and be released
                // before that.
                targets.push_back(hold(target));
            }
            const int percent = static_cast<int>(cast.p2);
            const int seconds = static_cast<int>(cast.p3);
            // The delay matches FLIER_SECONDS, so the freeze sets in as the fliers arrive. If one
            // of the two times changes, the other should follow.
            runAfter(this, FREEZE_DELAY_SECONDS, [targets, percent, seconds] {
                for (const std::shared_ptr<Soldier>& target : targets) {
                    target->setBingDong(percent, seconds);
                }
            });
            break;
        }
        case 2: {
            auto* buttons = dynamic_cast<SkillButtons*>(getChildByName("panel"));
            if (buttons == nullptr) {
                break;
            }
            // The skill is applied to the buttons at once, and the returned point is where the
            // flier is sent. The flier is for show and nothing waits for its arrival.
            const engine::Vec2 to = buttons->useJinYanSkill(static_cast<int>(cast.p2));
            engine::Node* background = getChildByName("bg");
            const engine::Vec2 from =
                cast.point +
                engine::Vec2(background != nullptr ? background->getPositionX() : 0, 0);
            engine::Node* node = flier(2);
            node->setPosition(from);
            node->setRotation(facing(from, to));
            addChild(node, SKILL_Z);
            node->runAction(engine::Sequence::create(engine::MoveTo::create(FLIER_SECONDS, to),
                                                     engine::RemoveSelf::create()));
            break;
        }
        case 3: {
            const int upper = static_cast<int>(h * 0.5f + 100);
            const int lower = static_cast<int>(h * 0.5f - 100);
            for (int i = 0; i < 2 && catapults_.size() < 2; ++i) {
                int height = upper;
                if (catapults_.size() == 1) {
                    // A catapult carries its height as a plain number in its user data, which is
                    // no pointer and must not be followed. On a screen 720 high the places are 460
                    // and 260; if the one left stands at 260, the new one gets 460.
                    const auto taken =
                        static_cast<int>(reinterpret_cast<intptr_t>(catapults_[0]->getUserData()));
                    height = taken == upper ? lower : upper;
                }
                Caller* catapult =
                    Caller::create(cast.payload, static_cast<int>(cast.p2),
                                   static_cast<int>(cast.p3), static_cast<int>(cast.p4), cast.p5);
                if (catapult == nullptr) {
                    break;
                }
                // It enters at the right edge. The same height must go into the user data below,
                // or the next catapult could be put on a place already taken.
                catapult->setPosition(w, static_cast<float>(height));
                catapult->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(height)));
                addCatapult(catapult);
                battlefield_->addChild(catapult);
            }
            break;
        }
        case 4:
            for (Soldier* soldier : getNearSoldier(static_cast<int>(cast.p4))) {
                soldier->kuangNu(static_cast<int>(cast.p1), static_cast<int>(cast.p2),
                                 static_cast<int>(cast.p3));
            }
            break;
        case 5:
            for (Soldier* soldier : getNearSoldier(static_cast<int>(cast.p4))) {
                soldier->defenseUp(static_cast<int>(cast.p3), static_cast<int>(cast.p1));
            }
            // Soldiers are limited by p4 and bosses are not. Both get the duration p3, but
            // soldiers are raised by p1 and bosses by p2.
            for (Boss* boss : *bosses_) {
                boss->defenseUp(static_cast<int>(cast.p3), static_cast<int>(cast.p2));
            }
            break;
        case 6:
            for (Soldier* soldier : getNearSoldier(static_cast<int>(cast.p1))) {
                soldier->halfHurt(static_cast<int>(cast.p3), static_cast<int>(cast.p2));
            }
            // Bosses get the same p3 and p2 by way of defenseUp, where the soldiers get halfHurt.
            for (Boss* boss : *bosses_) {
                boss->defenseUp(static_cast<int>(cast.p3), static_cast<int>(cast.p2));
            }
            break;
        case 7: {
            music->playEffect(data::Music::HUBEN);
            const int n = plusCoe(cast.p1, 110500);
            const int amount = cast.attack * static_cast<int>(cast.p2);
            const std::vector<Soldier*> targets = getNearHelper(n);
            for (Soldier* target : targets) {
                const engine::Vec2 to = target->getPosition();
                engine::Node* node = flier(1);
                // The negative width mirrors the flier so that it faces left, and it replaces the
                // scale given to flier().
                node->setScale(-4, 4);
                node->setPosition(w + 50, to.y);
                battlefield_->addChild(node, EFFECT_Z);
                // The target may be released while the flier is on its way, and the callback still
                // takes blood from it. The blow lands wherever the target has gone, while the
                // blast appears at the spot it had at the start.
                auto held = hold(target);
                node->runAction(engine::Sequence::create(
                    engine::MoveTo::create(((w - to.x) + 50) / w, to),
                    engine::CallFunc::create([this, held, amount, to] {
                        shockScreen();
                        engine::Node* blast = playLayoutFor("skilleffect/hubendone.csb", 0.5f);
                        blast->setPosition(to + engine::Vec2(30, 0));
                        battlefield_->addChild(blast, EFFECT_Z);
                        held->hpReduce(amount, HurtType::PLAIN);
                    }),
                    engine::RemoveSelf::create()));
            }
            // When there are fewer soldiers than n, the general is struck once, however many are
            // missing: n = 5 with two soldiers sends three fliers in all.
            if (static_cast<int>(targets.size()) < n && !general_->getDead()) {
                const engine::Vec2 to = general_->getPosition();
                engine::Node* node = flier(1);
                node->setScale(-4, 4);
                node->setPosition(w + 50, to.y);
                battlefield_->addChild(node, EFFECT_Z);
                node->runAction(engine::Sequence::create(
                    engine::MoveTo::create(((w - to.x) + 50) / w, to),
                    engine::CallFunc::create([this, amount, to] {
                        shockScreen();
                        engine::Node* blast = playLayoutFor("skilleffect/hubendone.csb", 0.5f);
                        // This blast is a child of the battle node and not of the battlefield, so
                        // the offset has to be added.
                        blast->setPosition(to + engine::Vec2(30, 0) + battlefieldOffset_);
                        addChild(blast, EFFECT_Z);
                        general_->hpReduce(amount);
                    }),
                    engine::RemoveSelf::create()));
            }
            break;
        }
        case 8:
            for (Soldier* soldier : getNearSoldier(static_cast<int>(cast.p1))) {
                soldier->manLi(static_cast<int>(cast.p4), static_cast<int>(cast.p3),
                               static_cast<int>(cast.p2));
            }
            break;
        case 9:
            for (Soldier* soldier : getNearSoldier(static_cast<int>(cast.p3))) {
                // This row has a percentage where setNuJi wants a fraction: 50 becomes 0.5. The
                // param is a float, so the division keeps its decimals.
                soldier->setNuJi(static_cast<int>(cast.p2), cast.p1 / 100);
            }
            break;
        case 10:
            for (Soldier* soldier : getNearSoldier(static_cast<int>(cast.p1))) {
                soldier->wuDi(static_cast<int>(cast.p2));
            }
            for (Boss* boss : *bosses_) {
                boss->WuDi(static_cast<int>(cast.p2));
            }
            break;
        case 11:
            music->playEffect(data::Music::YUANJUN);
            addEnemyHelper(static_cast<int>(cast.p1), static_cast<int>(cast.p2), cast.num);
            break;
        case 12: {
            // Shared by all enemy towers, so a new cast also changes the value for those already
            // standing.
            enemyTowerDamage_ = cast.attack;
            const std::vector<Soldier*> nearest = getNearHelper(1);
            // The mirror image of skill 18: 100 beyond the player's nearest unit, or just right of
            // the base line when there is none, with each further tower 25 more to the right.
            const int x0 =
                nearest.empty() ? BASE_X + 50 : static_cast<int>(nearest[0]->getPositionX() + 100);
            const std::vector<int> order = towerLaneOrder();
            for (int t = 0; t < static_cast<int>(cast.p1); ++t) {
                addTower(true,
                         engine::Vec2(static_cast<float>(x0 + 25 * t),
                                      static_cast<float>(order[static_cast<size_t>(t % 4)] - 30)),
                         cast.p2);
            }
            break;
        }
        case 13: {
            const std::vector<Soldier*> targets = getNearHelper(2);
            for (size_t k = 0; k < 2; ++k) {
                float x = 400;
                int lane = 0;
                if (k < targets.size()) {
                    // At least 400 from the left edge, and the line after the branch also keeps it
                    // 200 from the right one. On a width of 1280 a unit at 200 gives 400, and one
                    // at 1200 gives 1300, cut to 1080.
                    x = std::max(400.0f, targets[k]->getPositionX() + 100);
                    lane = targets[k]->getDao();
                } else {
                    lane = static_cast<int>(custom::Random::below(4));
                }
                x = std::min(x, w - 200);
                LiBa* fence =
                    LiBa::create(cast.level, static_cast<int>(cast.blood * cast.p1 / 100),
                                 static_cast<int>(cast.defense * cast.p1 / 100), lane, true);
                if (fence == nullptr) {
                    continue;
                }
                fence->setPosition(
                    x, static_cast<float>(laneBase_ + lane * laneHeight_ + laneHeight_ / 2));
                addFence(fence, false);
                battlefield_->addChild(fence);
            }
            break;
        }
        case 14:
            // Both attack and 30 are whole numbers, so the first division drops its remainder:
            // 1000 gives 33, and a p3 of 200 percent makes it 66.
            enemyDravikDamage_ =
                static_cast<int>(static_cast<float>(cast.attack / 30) * cast.p3 / 100);
            addDravik(true, engine::Vec2(w - 100, h * 0.5f), cast.p2);
            break;
        default:
            break;
    }
}

// The enemy's counterpart of generalSkill, with the same rules for dropping from lists. Victims
// are the player's soldiers, the general and fences; hurts to soldiers are PLAIN throughout.
void Battle::bossSkill() {
    SoldierList& players = *playerSoldiers_;
    for (size_t d = 0; d < enemyDraviks_.size(); ++d) {
        Dravik* dravik = enemyDraviks_[d];
        const engine::Rect box = dravik->getRect();
        dravik->update();
        const int damage = enemyDravikDamage_;
        for (size_t s = 0; s < players.size(); ++s) {
            Soldier* soldier = players[s];
            // As on the other side, the mark on the unit keeps a dravik that overlaps it for many
            // frames from hurting it again in each.
            if (!soldier->getDravik() && soldier->getRect().intersectsRect(box)) {
                soldier->setDravik(true);
                soldier->hpReduce(damage, HurtType::PLAIN);
            }
        }
        // The general is a single member and not in a list, so he is tested apart from the
        // soldiers and nothing is dropped when he is hurt.
        if (!general_->getDravik() && general_->getRect().intersectsRect(box)) {
            general_->setDravik(true);
            general_->hpReduce(damage);
        }
        for (LiBa* fence : enemyStopFences_) {
            if (!fence->getDravik() && fence->getRect().intersectsRect(box)) {
                fence->setDravik(true);
                fence->hpReduce(damage);
            }
        }
    }
    for (size_t a = 0; a < enemyShots_.size();) {
        Bullet* arrow = enemyShots_[a];
        bool hit = false;
        if (!arrow->getDead()) {
            const engine::Rect box = arrow->getRect();
            for (size_t s = 0; s < players.size() && !hit; ++s) {
                if (players[s]->getRect().intersectsRect(box)) {
                    hit = true;
                    if (players[s]->hurt(arrow->getDamage(), 0, HurtType::PLAIN,
                                         arrow->getBaoJiLv(), arrow->getBaoJiDamage(),
                                         arrow->getSoldierType())) {
                        dropAt(players, s);
                    }
                }
            }
            // Tested after the soldiers, so a soldier touched by the same arrow shields the
            // general.
            if (!hit && general_->getRect().intersectsRect(box)) {
                hit = true;
                general_->hurt(arrow->getDamage(), 0, arrow->getBaoJiLv(), arrow->getBaoJiDamage());
            }
        }
        if (hit) {
            // The burst needs the arrow, so the list lets go of it afterwards.
            bulletBoom(arrow);
            dropAt(enemyShots_, a);
        } else {
            ++a;
        }
    }
    // The same reach as for the player's towers; the two formulas should be changed together to
    // keep the sides equal.
    const double reach = static_cast<double>(visible_.width) * 0.125 * 1.5;
    for (size_t s = 0; s < players.size(); ++s) {
        for (JianTa* tower : enemyTowers_) {
            if (static_cast<double>(players[s]->getPosition().distance(tower->getPosition())) <
                reach) {
                tower->attack();
            }
        }
    }
}
