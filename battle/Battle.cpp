/*
 * Runs one battle: it spawns both sides, steers the soldiers, resolves shots and notices when the
 * player has won. init() builds the layers and registers listeners, so units and interface reach
 * it through events; gameStart() sets the timers for enemy groups and chariots and schedules
 * update(). In a frame, update() lets arrivals in, resolves shots and skills, sorts the drawing
 * order, clears out the dead and then moves the soldiers. The unit lists are the shared state:
 * spawning fills them, the shot and removal steps empty them, and the target queries read or
 * reorder them.
 */
#include "battle/Battle.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "battle/BattleBook.h"
#include "battle/BattleUI.h"
#include "battle/Boss.h"
#include "battle/Bullet.h"
#include "battle/Caller.h"
#include "battle/General.h"
#include "battle/HuBen.h"
#include "battle/JianTa.h"
#include "battle/LiBa.h"
#include "battle/UnitEffects.h"
#include "battle/UnitList.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Battle.h"
#include "data/Level.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/action/Actions.h"
#include "engine/action/BezierTo.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sched/Scheduler.h"
#include "engine/ui/Layout.h"

namespace {

constexpr int BACKDROP_Z = -2;
constexpr int PLACING_Z = 0;
constexpr int BATTLEFIELD_Z = 2;
constexpr int INTERFACE_Z = 5;
// Far above the positions sortBattleLayer() hands out, which run from 0 to the number of nodes
// less one, so a node with this value is drawn in front of the units.
constexpr int BULLET_Z = 1000000;
constexpr int FRONT_SHOT_Z = 100000;
constexpr float CONTACT_REACH = 100;
constexpr float ARRIVAL_FLASH_SPEED = 0.3f;
constexpr float STONE_DELAY_SECONDS = 0.1f;
constexpr float STONE_FLIGHT_SECONDS = 0.6f;
// sortBattleLayer() recognises projectiles by this name, so a shot added without it would be
// sorted among the units.
const char* const BULLET_NAME = "bullet";
// Indexed by slot less one: slot 1 reads "cid" and slots 2 to 6 read "g0" to "g4".
const char* const LINEUP_KEYS[] = {"cid", "g0", "g1", "g2", "g3", "g4"};

// The order the battle's exchange sorts leave: the first pass brings the first of the largest
// keys (the smallest when `descending`) to the front, and every later entry is then inserted
// after the entries of its own key. So: that first pass, then a stable sort.
template <class Key>
std::vector<size_t> exchangeOrder(const std::vector<Key>& keys, bool descending) {
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    auto before = [&keys, descending](size_t a, size_t b) {
        return descending ? keys[a] > keys[b] : keys[a] < keys[b];
    };
    // With keys 1, 1, 2 ascending, this pass swaps entries 0 and 2, giving the order 2, 1, 0; the
    // stable sort then yields 1, 0, 2. A stable sort alone would give 0, 1, 2, so the pass decides
    // who comes first among equals.
    for (size_t j = 1; j < order.size(); ++j) {
        if (before(order[0], order[j])) {
            std::swap(order[0], order[j]);
        }
    }
    std::stable_sort(order.begin(), order.end(), before);
    return order;
}

// The first entry in exchange order among those `allowed`, nearest first; -1 when none.
template <class Key, class Allowed>
int firstInExchangeOrder(const std::vector<Key>& keys, Allowed allowed) {
    if (keys.empty()) {
        return -1;
    }
    // Only the first pass matters for the first of the nearest: a stable sort keeps that order.
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    for (size_t j = 1; j < order.size(); ++j) {
        if (keys[order[0]] < keys[order[j]]) {
            std::swap(order[0], order[j]);
        }
    }
    int best = -1;
    for (size_t index : order) {
        // Strictly nearer, so the earliest of equal keys in this order wins. For keys 1, 1, 2 the
        // order is 2, 1, 0 and entry 1 is returned, the same one that heads the result of
        // exchangeOrder().
        if (allowed(index) && (best < 0 || keys[index] < keys[static_cast<size_t>(best)])) {
            best = static_cast<int>(index);
        }
    }
    return best;
}

// The battlefield: every unit, projectile and battlefield effect. While the battle is paused, a
// node added here (by a skill's carrier that the pause leaves running) joins the pause.
class BattlefieldLayer : public engine::Node {
  public:
    static BattlefieldLayer* create(std::function<void(engine::Node*)> joined) {
        auto* layer = new BattlefieldLayer();
        layer->joined_ = std::move(joined);
        return engine::initOrDelete(layer);
    }
    using Node::addChild;
    // Every other way of adding comes here, the tag and name already set.
    void addChild(engine::Node* child, int localZOrder) override {
        Node::addChild(child, localZOrder);
        joined_(child);
    }

  private:
    std::function<void(engine::Node*)> joined_;
};

}  // namespace

// --- Background

const char* Background::layoutOf(int stageId) {
    // Stage 305 gets "3.csb". Ids below 100 share the first picture and those from 500 on the
    // last, so no id is left without one.
    if (stageId <= 199) {
        return "1.csb";
    }
    if (stageId <= 299) {
        return "2.csb";
    }
    if (stageId <= 399) {
        return "3.csb";
    }
    if (stageId <= 499) {
        return "4.csb";
    }
    return "5.csb";
}

Background* Background::create(int stageId) {
    auto* background = new Background();
    background->stageId_ = stageId;
    return engine::initOrDelete(background);
}

bool Background::init() {
    if (!Layer::init()) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Node* picture = engine::LayoutLoader::createNode(layoutOf(stageId_));
    // One factor for both axes, based on a picture height of 720: a visible height of 960 scales
    // by about 1.33 and keeps the proportions.
    picture->setScale(visible.height / 720);
    picture->setPosition(visible.width / 2, visible.height / 2);
    addChild(picture, 0, "bg");
    return true;
}

// --- set-up and life cycle

engine::Scene* Battle::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (Battle* battle = create()) {
        scene->addChild(battle);
    }
    return scene;
}

Battle* Battle::create() {
    return engine::createWithInit<Battle>();
}

Battle::~Battle() {
    unscheduleUpdate();
    // pauseRunning() retained these nodes. A battle destroyed while paused gets no gameGoons(), so
    // the references are given back here, without resuming anything.
    for (engine::Node* node : pausedNodes_) {
        node->release();
    }
    dropAll(tigers_);
    dropAll(catapults_);
    dropAll(enemyChariotShots_);
    dropAll(playerChariotShots_);
    dropAll(playerTowerArrows_);
    dropAll(playerSoldierShots_);
    dropAll(enemyShots_);
    dropAll(arriving_);
    dropAll(*enemySoldiers_);
    dropAll(*playerSoldiers_);
    dropAll(*bosses_);
    dropAll(flameBullets_);
    dropAll(enemyStopFences_);
    dropAll(playerStopFences_);
    dropSkillObjects();
}

bool Battle::init() {
    if (!SceneTools::init()) {
        return false;
    }
    visible_ = engine::Director::getInstance()->getVisibleSize();
    BattleBook::startBattle();
    data::Music::getInstance()->playBGM(1);
    paused_ = false;
    if (BattleUI* ui = BattleUI::create()) {
        addChild(ui, INTERFACE_Z, "panel");
    }

    // Soldiers are handed these shared pointers when placed, so the lists must exist before the
    // first spawn.
    enemySoldiers_ = std::make_shared<SoldierList>();
    playerSoldiers_ = std::make_shared<SoldierList>();
    bosses_ = std::make_shared<BossList>();

    const int stageId = data::Level::getInstance()->getLevelNum();
    battlefield_ =
        BattlefieldLayer::create([this](engine::Node* node) { joinedBattlefield(node); });
    addChild(battlefield_, BATTLEFIELD_Z);
    if (Background* background = Background::create(stageId)) {
        addChild(background, BACKDROP_Z, "bg");
    }

    // Both values are cut to whole units. At a height of 720 they are 95 and 130; at 960 they are
    // 126 and 173. The lane arithmetic below rests on these rounded values.
    laneHeight_ = static_cast<int>(visible_.height / 720 * 95);
    laneBase_ = static_cast<int>(visible_.height / 720 * 130);

    general_ = General::create();
    general_->setPosition(100, visible_.height * 0.5f);
    battlefield_->addChild(general_);

    addListener(CALLER_SHOOT, [this](Caller* catapult) { callerShoot(catapult); });
    addListener(JIANTA_SHOOT, [this](JianTa* tower) { jiantaShoot(tower, false); });
    addListener(ENEMY_JIANTA_SHOOT, [this](JianTa* tower) { jiantaShoot(tower, true); });
    addListener(HELPER_SHOOT, [this](Soldier* shooter) { soldierShoot(shooter, false); });
    addListener(SODIER_SHOOT, [this](Soldier* shooter) { soldierShoot(shooter, true); });
    addListener(GAME_START, [this] { gameStart(); });
    addListener(GAME_PAUSE, [this](const int*) { gamePauses(); });
    addListener(GAME_GOON, [this] { gameGoons(); });
    addListener(GAME_RESULT, [this](const int*) { onGameResult(); });
    addListener(JIASU, [this](int mode) { onSpeedUp(mode); });
    addListener(JIABING_CANCEL, [this] { onJiaBingCancel(); });
    addListener(DELETE_BOSS, [this](Boss*) { onDeleteBoss(); });
    addListener(JIABING_START, [this] { onJiaBingStart(); });
    addListener(JIABING, [this](const engine::VariantMap& payload) { addBing(payload); });
    initChariotSkillListener();
    initGeneralSkillListener();
    initEnemySkillListener();

    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([] { data::User::getInstance()->recoveryFold(); }),
        engine::DelayTime::create(FOLD_RECOVERY_SECONDS))));
    // Deferred a moment, so init() has returned before the first ADD_BINGLIANG2 goes out.
    // gameStart() relies on the divisor set by this call.
    runAfter(this, 0.01f, [this] { initEnemyProvisions(); });
    return true;
}

void Battle::pauseRunning(engine::Node* node) {
    // Records only nodes this call really pauses, so gameGoons() leaves alone what was paused for
    // another reason. The retain keeps the pointer valid if the node is removed from the tree
    // during the pause.
    if (node->getTag() != PAUSE_EXEMPT_TAG && !node->isPaused()) {
        node->pause();
        node->retain();
        pausedNodes_.push_back(node);
    }
    // Children are visited even when the node itself is exempt or already paused: the exemption
    // covers one node, not its subtree.
    for (engine::Node* child : node->getChildren()) {
        pauseRunning(child);
    }
}

void Battle::joinedBattlefield(engine::Node* node) {
    if (paused_) {
        pauseRunning(node);
    }
}

void Battle::gamePauses() {
    // The battle's own pause is remembered in a flag instead of the list, so gameGoons() resumes
    // it only if this method did the pausing. A repeated GAME_PAUSE leaves the flag as it is.
    if (!isPaused()) {
        pause();
        pausedSelf_ = true;
    }
    paused_ = true;
    for (engine::Node* child : getChildren()) {
        pauseRunning(child);
    }
}

void Battle::gameGoons() {
    paused_ = false;
    if (pausedSelf_) {
        resume();
        pausedSelf_ = false;
    }
    // The list is emptied before any node resumes, so a pause set off by a resuming node would
    // fill a fresh list and not disturb this loop.
    std::vector<engine::Node*> held;
    held.swap(pausedNodes_);
    for (engine::Node* node : held) {
        node->resume();
        node->release();
    }
}

void Battle::onSpeedUp(int mode) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (mode == 1) {
        scheduler->setTimeScale(2.0f);
        speedUp_ = true;
    } else if (mode == 2) {
        scheduler->setTimeScale(1.0f);
        speedUp_ = false;
    }
}

void Battle::onGameResult() {
    // A win still waiting out its delay in onDeleteBoss() checks this flag and gives way, so it
    // does not follow a result already given.
    decided_ = true;
    // An aiming in progress ends without firing; the interface sets the time scale.
    aimingSkill_ = 0;
    closeAiming();
    battlefield_->removeChildByName("fanwei");
    onSkillsDecided();
}

// --- geometry

float Battle::walkingHeight(int lane) const {
    // The middle of a lane, counted in half lanes with whole-number division. At a height of 720
    // half a lane is 47, so lane 0 walks at 130 + 47 = 177 and lane 3 at 130 + 7 * 47 = 459.
    return static_cast<float>(laneBase_ + (2 * lane + 1) * (laneHeight_ / 2));
}

engine::Vec2 Battle::bossEntry(int number) const {
    const int third = static_cast<int>(visible_.height / 3);
    // At a height of 960 a third is 320 and this is 53, so numbers 1, 2 and 3 enter at 479, 373
    // and 585. The chariot starts 100 units beyond the right edge.
    const int sixth = third / 6;
    // Numbers above 3 take the heights of 1 to 3 again.
    const int place = (std::max(number, 1) - 1) % 3 + 1;
    const int heights[] = {third + 3 * sixth, third + sixth, third + 5 * sixth};
    return engine::Vec2(visible_.width + 100, static_cast<float>(heights[place - 1]));
}

int Battle::laneOf(float y) const {
    for (int lane = 0; lane < 3; ++lane) {
        // Only upper limits are tested: a point below the lanes counts as lane 0 and one above
        // them as lane 3. At a height of 720 the limits are 225, 320 and 415, so y = 300 lies in
        // lane 1.
        if (y < laneBase_ + (lane + 1) * laneHeight_) {
            return lane;
        }
    }
    return 3;
}

// --- provisions and spawning

void Battle::initEnemyProvisions() {
    const int chapter = data::Level::getInstance()->getLevelNum() / 100;
    // Level 305 is chapter 3, step 2: 30 + 20 = 50 provisions and a divisor of 6 + 4 = 10.
    // Chapters outside 1 to 4, below as well as above, take step 4, which gives 70 and 14.
    const int step = chapter >= 1 && chapter <= 4 ? chapter - 1 : 4;
    enemyProvisions_ = 30 + 10 * step;
    enemyDivisor_ = 6 + 2 * step;
    custom::send(ADD_BINGLIANG2, enemyProvisions_);
}

void Battle::addEnemyProvisions() {
    ++enemyProvisions_;
    custom::send(ADD_BINGLIANG2, enemyProvisions_);
}

void Battle::gameStart() {
    const engine::VariantMap row = data::Battle::getInstance()->getCurrentData();
    auto value = [&row](const std::string& key) {
        auto found = row.find(key);
        return found != row.end() ? found->second.asInt() : 0;
    };
    const int stageId = data::Level::getInstance()->getLevelNum();
    groups_ = data::Battle::getInstance()->getNewBattleByID(stageId);

    // The divisor is the number of provisions gained in ten seconds: 10 adds one each second. The
    // check keeps out a division by zero.
    if (enemyDivisor_ > 0) {
        runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(10.0f / static_cast<float>(enemyDivisor_)),
            engine::CallFunc::create([this] { addEnemyProvisions(); }))));
    }
    runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(GROUP_CHECK_SECONDS),
                                 engine::CallFunc::create([this] { spawnNextGroup(); }))));

    const int count = data::Level::getInstance()->getDifficulty() == 1 ? 6 : 3;
    // Whole-number division: an "all_sec" of 100 with 6 soldiers gives a step of 16, so they come
    // at 16, 32 and so on up to 96.
    const int step = value("all_sec") / count;
    for (int i = 1; i <= count; ++i) {
        const int sid = value("ss" + std::to_string(i) + "_id");
        runAfter(this, static_cast<float>(i * step), [this, sid] { addSoldier(sid, 1, true); });
    }
    for (int j = 1; j <= 4; ++j) {
        const std::string key = "g" + std::to_string(j);
        // The first empty slot ends the search, so chariots must be listed without gaps: with
        // "g2_id" at 0, "g3" is not looked at.
        if (value(key + "_id") == 0) {
            break;
        }
        // The number is the counter at the moment of arrival, not j, so it depends on the order of
        // arrival and on the chariots destroyed so far. onDeleteBoss() counts the same value down.
        runAfter(this, static_cast<float>(value(key + "_appear_sec")), [this] {
            addBoss(chariotCounter_);
            ++chariotCounter_;
        });
    }
    scheduleUpdate();
}

void Battle::spawnNextGroup() {
    // Disarmed between the decision and the delayed spawn, so that the repeating check does not
    // order the same group again while its delay runs.
    if (!groupCheckArmed_ || groups_.empty()) {
        return;
    }
    const engine::VariantVector group =
        groups_[static_cast<size_t>(nextGroup_) % groups_.size()].asVariantVector();
    if (group.size() < 2) {
        return;
    }
    // The last two entries are the price and the delay, the ones before them soldier ids: 11, 12,
    // 20, 3 means kinds 11 and 12 for 20 provisions after 3 seconds.
    const int cost = group[group.size() - 2].asInt();
    const int delay = group.back().asInt();
    if (enemyProvisions_ < cost) {
        return;
    }
    groupCheckArmed_ = false;
    // Nothing is paid here; addGroup() takes the price when the delay has passed, and only then
    // does the index move on, cycling through 0 to 5.
    runAfter(this, static_cast<float>(delay), [this, group] {
        groupCheckArmed_ = true;
        addGroup(group);
        nextGroup_ = (nextGroup_ + 1) % 6;
    });
}

engine::VariantMap Battle::lastEnemyGeneral() const {
    const engine::VariantMap row = data::Battle::getInstance()->getCurrentData();
    // Searches from slot 4 down, so the general in the highest filled slot lends its data to the
    // soldiers being spawned. With slots 1 and 2 filled that is 2; with none filled, slot 0 is
    // asked for.
    for (int k = 4; k >= 1; --k) {
        auto found = row.find("g" + std::to_string(k) + "_id");
        if (found != row.end() && found->second.asInt() != 0) {
            return data::Battle::getInstance()->getLevelGeneralById(k);
        }
    }
    return data::Battle::getInstance()->getLevelGeneralById(0);
}

void Battle::addGroup(const engine::VariantVector& group) {
    if (group.size() < 2) {
        return;
    }
    enemyProvisions_ -= group[group.size() - 2].asInt();
    custom::send(ADD_BINGLIANG2, enemyProvisions_);
    const engine::VariantMap data = lastEnemyGeneral();
    // A lone kind sends one soldier. Otherwise n kinds send n soldiers apiece, n times n in all:
    // with three kinds, the first comes at seconds 1, 2, 3, the second at 2, 3, 4 and the third at
    // 3, 4, 5.
    const size_t kinds = group.size() - 2;
    if (kinds == 1) {
        const int sid = group[0].asInt();
        runAfter(this, 1, [this, sid, data] { spawnEnemySoldier(sid, getDao(), false, data); });
        return;
    }
    for (size_t c = 0; c < kinds; ++c) {
        const int sid = group[c].asInt();
        // Drawn once per kind, so its soldiers march in one file; getDao() makes the next kind
        // take another lane.
        const int lane = getDao();
        for (size_t k = 1; k <= kinds; ++k) {
            runAfter(this, static_cast<float>(c + k),
                     [this, sid, lane, data] { spawnEnemySoldier(sid, lane, false, data); });
        }
    }
}

void Battle::addSoldier(int sid, int count, bool large) {
    const engine::VariantMap data = lastEnemyGeneral();
    for (int i = 0; i < count; ++i) {
        runAfter(this, SOLDIER_SPACING_SECONDS * static_cast<float>(i),
                 [this, sid, large, data] { spawnEnemySoldier(sid, getDao(), large, data); });
    }
}

void Battle::placeSoldier(Soldier* soldier, const engine::Vec2& at) {
    soldier->setData(general_, bosses_, enemySoldiers_, playerSoldiers_);
    soldier->setPosition(at);
    battlefield_->addChild(soldier);
    arrivalFlash(at);
}

void Battle::spawnEnemySoldier(int sid, int lane, bool large, const engine::VariantMap& data) {
    Soldier* soldier = Soldier::create(data, sid, lane, true, large, false, false);
    if (soldier == nullptr) {
        return;
    }
    // Goes to the arriving list, not the enemy list, so the shot loops and target queries here
    // pass it over until update() has walked it in.
    holdIn(arriving_, soldier);
    placeSoldier(soldier, engine::Vec2(visible_.width - BASE_X, walkingHeight(lane)));
}

void Battle::arrivalFlash(const engine::Vec2& at) {
    engine::Node* flash = engine::LayoutLoader::createNode("skilleffect/yuanjun.csb");
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline("skilleffect/yuanjun.csb");
    flash->setScale(3.0f);
    flash->setPosition(at);
    flash->runAction(timeline);
    timeline->setTimeSpeed(ARRIVAL_FLASH_SPEED);
    timeline->gotoFrameAndPlay(0, false);
    battlefield_->addChild(flash, 0);
    flash->runAction(engine::Sequence::create(engine::DelayTime::create(ARRIVAL_FLASH_SECONDS),
                                              engine::RemoveSelf::create()));
}

int Battle::getDao() {
    int lane = 0;
    // Draws again until the lane differs from the last one. Both sides share lastLane_, so two
    // draws in a row never give the same lane, whichever side they are for.
    do {
        lane = static_cast<int>(custom::Random::below(4));
    } while (lane == lastLane_);
    lastLane_ = lane;
    return lane;
}

void Battle::addBoss(int number) {
    Boss* boss = Boss::create(number, false);
    if (boss == nullptr) {
        return;
    }
    // Lets sortBattleLayer() tell chariots from other nodes, because it leaves them at their
    // height while lifting others.
    boss->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(BOSS_MARK)));
    boss->setPosition(bossEntry(number));
    holdIn(*bosses_, boss);
    battlefield_->addChild(boss);
}

void Battle::onDeleteBoss() {
    --chariotCounter_;
    // The counter is the number the next chariot will get, so 1 means that none is left on the
    // field.
    if (chariotCounter_ != 1) {
        return;
    }
    runAfter(this, WIN_DELAY_SECONDS, [this] {
        // A chariot that arrived meanwhile, or a result already given, cancels the win.
        if (chariotCounter_ != 1 || decided_) {
            return;
        }
        // The payload is the address of a local, so it is valid only while the send runs; a
        // listener that needs it later must copy the value.
        const int win = 1;
        custom::send(GAME_RESULT, &win);
    });
}

void Battle::onJiaBingStart() {
    if (placing_) {
        return;
    }
    placing_ = true;
    engine::Layout* layer = engine::Layout::create();
    layer->setContentSize(visible_);
    layer->setTouchEnabled(true);
    layer->setSwallowTouches(false);
    layer->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
        jiabingEvent(sender, type);
    });
    addChild(layer, PLACING_Z, "jiabing");
}

void Battle::jiabingEvent(engine::Ref* sender, engine::Widget::TouchEventType type) {
    auto* layer = static_cast<engine::Widget*>(sender);
    if (type == engine::Widget::TouchEventType::BEGAN) {
        placingStart_ = layer->getTouchBeganPosition() - battlefieldOffset_;
    } else if (type == engine::Widget::TouchEventType::ENDED) {
        const engine::Vec2 end = layer->getTouchEndPosition() - battlefieldOffset_;
        // A tap counts when it ends near where it began and began inside the four lanes. The start
        // point is the one judged and sent, so a slight slide over a lane's edge changes nothing.
        if (end.distance(placingStart_) < TAP_DISTANCE && placingStart_.y > laneBase_ &&
            placingStart_.y < laneBase_ + 4 * laneHeight_) {
            // The cancel event makes onJiaBingCancel() remove the very layer being handled, so the
            // code after it uses only the member placingStart_.
            custom::send(JIABING_CANCEL);
            custom::send(JIABINGBA, placingStart_);
        }
    }
}

void Battle::onJiaBingCancel() {
    removeChildByName("jiabing");
    placing_ = false;
}

void Battle::addBing(const engine::VariantMap& payload) {
    auto value = [&payload](const char* key) {
        auto found = payload.find(key);
        return found != payload.end() ? found->second.asInt() : 0;
    };
    data::Music::getInstance()->playEffect(data::Music::YUANJUN);
    const int lane = laneOf(static_cast<float>(value("y")));
    const int slot = value("tag");
    const engine::VariantMap generals = general_->getGeneralData();
    engine::VariantMap data;
    // Slot 1 is the one that makes a large soldier and takes the "cid" entry. A slot outside 1 to
    // 6, or one without an entry, leaves the data empty, and the soldier is still asked for.
    if (slot >= 1 && slot <= 6) {
        auto found = generals.find(LINEUP_KEYS[slot - 1]);
        if (found != generals.end()) {
            data = found->second.asVariantMap();
        }
    }
    Soldier* soldier = Soldier::create(data, value("sid"), lane, false, slot == 1, false, false);
    if (soldier == nullptr) {
        return;
    }
    holdIn(*playerSoldiers_, soldier);
    placeSoldier(soldier, engine::Vec2(BASE_X, walkingHeight(lane)));
}

void Battle::addHelper(int count, int sid, int slot) {
    const engine::VariantMap generals = general_->getGeneralData();
    engine::VariantMap data;
    // Slot 1 is left out, unlike in addBing(), so helpers get data only from "g0" to "g4".
    if (slot >= 2 && slot <= 6) {
        auto found = generals.find(LINEUP_KEYS[slot - 1]);
        if (found != generals.end()) {
            data = found->second.asVariantMap();
        }
    }
    for (int i = 0; i < count; ++i) {
        const int lane = getDao();
        Soldier* soldier = Soldier::create(data, sid, lane, false, false, true, false);
        if (soldier == nullptr) {
            continue;
        }
        holdIn(*playerSoldiers_, soldier);
        placeSoldier(soldier, engine::Vec2(BASE_X, walkingHeight(lane)));
    }
}

void Battle::addEnemyHelper(int count, int sid, int general) {
    const engine::VariantMap data = data::Battle::getInstance()->getLevelGeneralById(general);
    for (int i = 0; i < count; ++i) {
        const int lane = getDao();
        Soldier* soldier = Soldier::create(data, sid, lane, true, false, false, false);
        if (soldier == nullptr) {
            continue;
        }
        // Enters the enemy list directly, without the arriving stage, so it can be hit and
        // targeted from this moment.
        holdIn(*enemySoldiers_, soldier);
        placeSoldier(soldier, engine::Vec2(visible_.width - BASE_X, walkingHeight(lane)));
    }
}

void Battle::addFlameBullet(Bullet* bullet) {
    holdIn(flameBullets_, bullet);
}

void Battle::addCatapult(Caller* catapult) {
    holdIn(catapults_, catapult);
}

void Battle::addFence(LiBa* fence, bool stopsEnemies) {
    // A fence in the first list halts enemy soldiers and takes the enemy's shots; one in the
    // second does the same to the player's.
    holdIn(stopsEnemies ? enemyStopFences_ : playerStopFences_, fence);
}

void Battle::addTiger(HuBen* tiger) {
    holdIn(tigers_, tiger);
}

// --- the frame

void Battle::update(float dt) {
    if (paused_) {
        return;
    }
    for (size_t i = 0; i < arriving_.size();) {
        Soldier* soldier = arriving_[i];
        soldier->moveToPosition(engine::Vec2(MAP_WIDTH - 100, soldier->getPositionY()), dt);
        if (soldier->getPositionX() < MAP_WIDTH - 20) {
            // Put into the new list before it leaves the old one, so it is held by one of them
            // throughout. The index stays, because the next soldier moves into this place.
            holdIn(*enemySoldiers_, soldier);
            dropAt(arriving_, i);
        } else {
            ++i;
        }
    }
    // Shots and skills run before removeObj(), so what they kill is gone before the soldiers below
    // choose targets.
    generalBullet();
    bossBullet();
    generalSkill();
    bossSkill();
    sortBattleLayer();
    removeObj();

    for (size_t i = 0; i < enemySoldiers_->size(); ++i) {
        Soldier* soldier = (*enemySoldiers_)[i];
        if (soldier->getPositionX() < BASE_X + CONTACT_REACH && !general_->getDt()) {
            general_->setDt();
            generalShoot(soldier->getPosition());
        }
    }
    for (size_t i = 0; i < playerSoldiers_->size(); ++i) {
        Soldier* soldier = (*playerSoldiers_)[i];
        for (size_t b = 0; b < bosses_->size(); ++b) {
            Boss* boss = (*bosses_)[b];
            // A frozen chariot's freeze holds its pose and casts: it fires nothing either.
            if (soldier->getPositionX() > visible_.width - BASE_X - CONTACT_REACH &&
                !boss->getDt() && !boss->getBingShuang()) {
                boss->setDt();
                bossShoot(boss, soldier->getPosition());
            }
        }
    }
    updateEnemySoldiers(dt);
    updatePlayerSoldiers(dt);
}

void Battle::updateEnemySoldiers(float dt) {
    SoldierList& enemies = *enemySoldiers_;
    for (size_t i = 0; i < enemies.size();) {
        Soldier* soldier = enemies[i];
        if (soldier->getHP() < 1) {
            dropAt(enemies, i);
            continue;
        }
        // Advanced here rather than at the end, so that the early exits below move on to the next
        // soldier; only a removal keeps the index.
        ++i;
        if (soldier->getTianYi() || soldier->getBingShuang() || soldier->getHurt()) {
            continue;
        }
        const engine::Vec2 at = soldier->getPosition();
        bool blocked = false;
        for (LiBa* fence : enemyStopFences_) {
            // The soldier must be to the right of the fence's middle, in its lane, and within
            // reach of its right edge. For a fence at 500 of width 40 and a reach of 60, it is
            // blocked from 580 down to just above 500.
            if (at.x - (fence->getPositionX() + fence->getWidth() / 2) <=
                    soldier->getAttackDistance() &&
                at.x > fence->getPositionX() && soldier->getDao() == fence->getDao()) {
                blocked = true;
                if (!soldier->getAttackStage() ||
                    (!soldier->getChange() && soldier->getDuiXiang())) {
                    soldier->attack(fence, Soldier::FENCE);
                }
            }
        }
        // A fence outranks everything else: a blocked soldier neither looks for a target nor walks
        // this frame.
        if (blocked) {
            continue;
        }
        // Side 1 means the player's soldiers, and only those in this soldier's own lane. Within
        // attack distance it attacks, within its range it closes in, and otherwise it falls
        // through to the march below.
        Soldier* target = getNearSoldier(soldier, 1);
        const float d = target != nullptr ? at.distance(target->getPosition()) : 0;
        if (target != nullptr && static_cast<int>(d) < soldier->getRange()) {
            if (d < soldier->getAttackDistance()) {
                if (!soldier->getAttackStage()) {
                    soldier->attack(target, Soldier::SOLDIER);
                }
            } else {
                if (!soldier->getRunStage()) {
                    soldier->stopAttack();
                }
                soldier->moveToEnemy(target->getPosition(), dt);
            }
        } else if (at.x > visible_.width * 0.5f) {
            // The march has stages: first to the middle of the screen, then on towards the left
            // edge. The general is attacked once the soldier is left of BASE_X and nearer to him
            // than half the visible height.
            soldier->moveToPosition(engine::Vec2(visible_.width * 0.5f, at.y), dt);
        } else if (general_->getDead()) {
            soldier->moveToPosition(engine::Vec2(0, at.y), dt);
        } else if (at.distance(general_->getPosition()) < visible_.height * 0.5f && at.x < BASE_X) {
            if (!soldier->getAttackStage()) {
                soldier->attack(general_, Soldier::CHARIOT);
            }
            soldier->setFlipX(true);
        } else {
            soldier->moveToPosition(engine::Vec2(0, at.y), dt);
        }
    }
}

void Battle::updatePlayerSoldiers(float dt) {
    SoldierList& players = *playerSoldiers_;
    for (size_t i = 0; i < players.size();) {
        Soldier* soldier = players[i];
        if (soldier->getDead()) {
            dropAt(players, i);
            continue;
        }
        ++i;
        // Unlike an enemy, a player's soldier in its attack stage is skipped whole, so it neither
        // walks nor changes target until that stage is over.
        if (soldier->getAttackStage() || soldier->getHurt() || soldier->getBingShuang()) {
            continue;
        }
        const engine::Vec2 at = soldier->getPosition();
        bool blocked = false;
        for (LiBa* fence : playerStopFences_) {
            // The mirror image of the enemy's test: here the left edge counts. A fence at 500 of
            // width 40 blocks a soldier with a reach of 60 from 420 up to just below 500.
            if ((fence->getPositionX() - fence->getWidth() / 2) - at.x <=
                    soldier->getAttackDistance() &&
                at.x < fence->getPositionX() && soldier->getDao() == fence->getDao()) {
                blocked = true;
                if (!soldier->getAttackStage() ||
                    (!soldier->getChange() && soldier->getDuiXiang())) {
                    soldier->attack(fence, Soldier::FENCE);
                }
            }
        }
        if (blocked) {
            continue;
        }
        // Catapults are sought in any lane, and none of this ends the turn: the soldier still goes
        // through the search for enemy soldiers below.
        for (Caller* catapult : catapults_) {
            const int d = static_cast<int>(at.distance(catapult->getPosition()));
            if (d < soldier->getRange()) {
                if (d <= soldier->getAttackDistance()) {
                    if (!soldier->getAttackStage()) {
                        soldier->attack(catapult, Soldier::CATAPULT);
                    }
                } else {
                    soldier->moveToEnemy(catapult->getPosition(), dt);
                }
            }
        }
        // Read again, because the walk towards a catapult may have moved the soldier, and the
        // distances below must start from where it is now.
        const engine::Vec2 now = soldier->getPosition();
        Soldier* target = getNearSoldier(soldier, 0);
        const float d = target != nullptr ? now.distance(target->getPosition()) : 0;
        if (target != nullptr && static_cast<int>(d) <= soldier->getRange()) {
            soldier->moveToEnemy(target->getPosition(), dt);
            if (d < soldier->getAttackDistance() && !soldier->getAttackStage()) {
                soldier->attack(target, Soldier::SOLDIER);
            }
        } else if (now.x < visible_.width - BASE_X - 5) {
            soldier->moveToEnemy(engine::Vec2(visible_.width - BASE_X - 5, now.y), dt);
        } else if (!bosses_->empty()) {
            // The list has just been found not empty, so getNearBoss() has a chariot to return
            // here. Lanes play no part in this choice.
            soldier->attack(getNearBoss(now), Soldier::BOSS);
            soldier->setFlipX(false);
        } else {
            soldier->playStopEffect();
        }
    }
}

void Battle::sortBattleLayer() {
    std::vector<engine::Node*> children(battlefield_->getChildren().begin(),
                                        battlefield_->getChildren().end());
    auto isBoss = [](const engine::Node* node) {
        return node->getUserData() == reinterpret_cast<void*>(static_cast<intptr_t>(BOSS_MARK));
    };
    // The tag shifts the height used for sorting, so a node can be drawn as if it stood higher or
    // lower than it does.
    auto keyOf = [](const engine::Node* node) { return node->getPositionY() + node->getTag(); };
    // Nodes of one key: every one but the last is lifted by 1, so their keys differ from now on;
    // with an enemy chariot among them (never lifted) every other one is.
    std::vector<float> keys(children.size());
    std::vector<size_t> byKey(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        keys[i] = keyOf(children[i]);
    }
    std::iota(byKey.begin(), byKey.end(), 0);
    std::stable_sort(byKey.begin(), byKey.end(),
                     [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    for (size_t start = 0; start < byKey.size();) {
        size_t end = start + 1;
        while (end < byKey.size() && keys[byKey[end]] == keys[byKey[start]]) {
            ++end;
        }
        if (end - start > 1) {
            bool withBoss = false;
            size_t lastSoldier = end;
            for (size_t k = start; k < end; ++k) {
                if (isBoss(children[byKey[k]])) {
                    withBoss = true;
                } else {
                    lastSoldier = k;
                }
            }
            // Three soldiers at key 200 become 201, 201 and 200. If nobody moves, the next frame
            // parts the two at 201 into 202 and 201. With a chariot in the group, the soldiers all
            // go up and the chariot stays.
            for (size_t k = start; k < end; ++k) {
                engine::Node* node = children[byKey[k]];
                if (isBoss(node) || (!withBoss && k == lastSoldier)) {
                    continue;
                }
                node->setPositionY(node->getPositionY() + 1);
                keys[byKey[k]] += 1;
            }
        }
        start = end;
    }
    // Highest first: nodes at 459, 300 and 177 get positions 0, 1 and 2, so the one lowest on the
    // screen is drawn in front.
    const std::vector<size_t> order = exchangeOrder(keys, true);
    for (size_t position = 0; position < order.size(); ++position) {
        engine::Node* child = children[order[position]];
        if (child->getName() == "fanwei") {
            battlefield_->reorderChild(child, 0);
        } else if (child->getName() == BULLET_NAME) {
            battlefield_->reorderChild(child, BULLET_Z);
        } else {
            battlefield_->reorderChild(child, static_cast<int>(position));
        }
    }
    // Must follow the loop above, which has just given these shots BULLET_Z by their name. A shot
    // stays at 0 until it is past BASE_X, and only then comes to the front.
    for (Bullet* shot : playerChariotShots_) {
        battlefield_->reorderChild(shot, shot->getPositionX() > BASE_X ? FRONT_SHOT_Z : 0);
    }
    for (Bullet* shot : enemyChariotShots_) {
        battlefield_->reorderChild(
            shot, shot->getPositionX() < visible_.width - BASE_X ? FRONT_SHOT_Z : 0);
    }
}

void Battle::removeObj() {
    for (size_t i = 0; i < enemySoldiers_->size(); ++i) {
        (*enemySoldiers_)[i]->update();
    }
    for (size_t i = 0; i < playerSoldiers_->size(); ++i) {
        (*playerSoldiers_)[i]->update();
    }
    auto dead = [](auto* unit) { return unit->getDead(); };
    // The steering loops do not test fences or catapults for death, so this pass has to run before
    // them in the frame.
    dropIf(catapults_, dead);
    dropIf(enemyStopFences_, dead);
    dropIf(playerStopFences_, dead);
    dropIf(*bosses_, dead);
    dropIf(*enemySoldiers_, dead);
    dropIf(*playerSoldiers_, dead);
    dropIf(playerChariotShots_, dead);
    dropIf(enemyChariotShots_, dead);
    dropIf(playerTowerArrows_, dead);
    dropIf(playerSoldierShots_, dead);
    dropIf(enemyShots_, dead);
    dropIf(flameBullets_, dead);
    // A tiger leaves the battlefield when its run or its explosion ends.
    dropIf(tigers_, [](HuBen* tiger) { return tiger->getParent() == nullptr; });
}

// --- projectiles

void Battle::bulletBoom(Bullet* bullet) {
    // Marks and detaches the shot but leaves it in its list, whose hold keeps the pointer good.
    // The caller then drops it there, or removeObj() does so by the mark.
    bullet->setDead();
    bullet->removeFromParent();
}

void Battle::hitFences(const std::vector<LiBa*>& fences, std::vector<Bullet*>& chariotShots,
                       std::initializer_list<std::vector<Bullet*>*> arrowLists) {
    auto strike = [this](LiBa* fence, std::vector<Bullet*>& shots, bool chariot) {
        for (size_t i = 0; i < shots.size();) {
            Bullet* shot = shots[i];
            if (!shot->getDead() && shot->getRect().intersectsRect(fence->getRect())) {
                if (chariot) {
                    fence->hurt(shot->getDamage(), 1, shot->getBaoJiLv(), shot->getBaoJiDamage());
                } else {
                    fence->hurt(shot->getDamage(), 0, 0, 0);
                }
                bulletBoom(shot);
                dropAt(shots, i);
            } else {
                ++i;
            }
        }
    };
    for (LiBa* fence : fences) {
        if (fence->getDead()) {
            continue;
        }
        strike(fence, chariotShots, true);
        for (std::vector<Bullet*>* arrows : arrowLists) {
            strike(fence, *arrows, false);
        }
    }
}

void Battle::generalBullet() {
    // Fences come first, so a shot they stop is out of its list before it could reach a unit.
    hitFences(playerStopFences_, playerChariotShots_, {&playerSoldierShots_, &playerTowerArrows_});
    SoldierList& enemies = *enemySoldiers_;
    for (Bullet* flame : flameBullets_) {
        if (flame->getDead()) {
            continue;
        }
        for (size_t s = 0; s < enemies.size();) {
            Soldier* soldier = enemies[s];
            // A flame is not used up by a hit. Remembering it on the soldier keeps it from hurting
            // the same soldier again in the next frame they overlap.
            if (soldier->getBullet() != flame &&
                soldier->getRect().intersectsRect(flame->getRect())) {
                soldier->setBullet(flame);
                if (soldier->hurt(flame->getDamage(), 0, HurtType::PLAIN, 0, 0, 0)) {
                    dropAt(enemies, s);
                    continue;
                }
            }
            ++s;
        }
    }

    for (size_t i = 0; i < playerChariotShots_.size();) {
        Bullet* shot = playerChariotShots_[i];
        bool hit = false;
        if (!shot->getDead()) {
            const HurtType kind =
                general_->getManLi() || general_->getNuJi() ? HurtType::COUNTED : HurtType::PLAIN;
            // One shot hits one unit: soldiers are tried first, then chariots, then catapults, and
            // a hit ends all three loops. That is also why dropping an entry here needs no care
            // for the index.
            for (size_t s = 0; s < enemies.size() && !hit; ++s) {
                Soldier* soldier = enemies[s];
                if (shot->getRect().intersectsRect(soldier->getRect())) {
                    hit = true;
                    if (soldier->hurt(shot->getDamage(), 1, kind, shot->getBaoJiLv(),
                                      shot->getBaoJiDamage(), 0)) {
                        dropAt(enemies, s);
                    }
                }
            }
            for (size_t b = 0; b < bosses_->size() && !hit; ++b) {
                Boss* boss = (*bosses_)[b];
                if (shot->getRect().intersectsRect(boss->getRect())) {
                    hit = true;
                    if (boss->hurt(shot->getDamage(), 1, shot->getBaoJiLv(),
                                   shot->getBaoJiDamage())) {
                        dropAt(*bosses_, b);
                    }
                }
            }
            for (size_t c = 0; c < catapults_.size() && !hit; ++c) {
                Caller* catapult = catapults_[c];
                if (!catapult->getMove() && shot->getRect().intersectsRect(catapult->getRect())) {
                    hit = true;
                    if (catapult->hurt(shot->getDamage(), 1, shot->getBaoJiLv(),
                                       shot->getBaoJiDamage())) {
                        dropAt(catapults_, c);
                    }
                }
            }
        }
        if (hit) {
            bulletBoom(shot);
            dropAt(playerChariotShots_, i);
        } else {
            ++i;
        }
    }
}

void Battle::bossBullet() {
    hitFences(enemyStopFences_, enemyChariotShots_, {&enemyShots_});
    SoldierList& players = *playerSoldiers_;
    for (size_t i = 0; i < enemyChariotShots_.size();) {
        Bullet* shot = enemyChariotShots_[i];
        bool hit = false;
        if (!shot->getDead()) {
            for (size_t s = 0; s < players.size() && !hit; ++s) {
                Soldier* soldier = players[s];
                if (shot->getRect().intersectsRect(soldier->getRect())) {
                    hit = true;
                    if (soldier->hurt(shot->getDamage(), 2, HurtType::PLAIN, shot->getBaoJiLv(),
                                      shot->getBaoJiDamage(), 0)) {
                        dropAt(players, s);
                    }
                }
            }
            // The general is tried last, so a soldier touched by the same shot shields him.
            if (!hit && shot->getRect().intersectsRect(general_->getRect())) {
                hit = true;
                general_->hurt(shot->getDamage(), 1, shot->getBaoJiLv(), shot->getBaoJiDamage());
            }
        }
        if (hit) {
            bulletBoom(shot);
            dropAt(enemyChariotShots_, i);
        } else {
            ++i;
        }
    }
}

void Battle::generalShoot(const engine::Vec2& target) {
    if (general_->getDead()) {
        return;
    }
    general_->attact(target, battlefieldOffset_);
    data::Music::getInstance()->playEffect(data::Music::SHOOT);
    const int damage = static_cast<int>(std::floor(general_->getAttack()));
    // The muzzle position has the battlefield's offset taken off, while the target is used as it
    // comes, so callers must pass it in battlefield units.
    Bullet* shot =
        Bullet::create(damage, general_->getPDPosition() - battlefieldOffset_, target,
                       general_->getCID(), general_->getQuality(), 0, general_->getSoldierData());
    if (shot == nullptr) {
        return;
    }
    holdIn(playerChariotShots_, shot);
    battlefield_->addChild(shot, 0, BULLET_NAME);
}

void Battle::bossShoot(Boss* chariot, const engine::Vec2& target) {
    if (chariot->getDead()) {
        return;
    }
    chariot->attack(target, battlefieldOffset_);
    Bullet* shot =
        Bullet::create(chariot->getAttack(), chariot->getPDPosition() - battlefieldOffset_, target,
                       chariot->getCID(), chariot->getQuality(), 1, chariot->getSoldierData());
    if (shot == nullptr) {
        return;
    }
    holdIn(enemyChariotShots_, shot);
    battlefield_->addChild(shot, 0, BULLET_NAME);
}

void Battle::callerShoot(Caller* catapult) {
    if (general_->getDead()) {
        return;
    }
    catapult->attack();
    // Copied before the delay, so the stone no longer depends on the catapult, which may be
    // destroyed in the meantime.
    const int attack = catapult->getAttack();
    const engine::Vec2 from = catapult->getPosition();
    runAfter(this, STONE_DELAY_SECONDS, [this, attack, from] {
        engine::Node* stone = engine::LayoutLoader::createNode("shitou.csb");
        engine::Timeline* timeline = engine::LayoutLoader::createTimeline("shitou.csb");
        stone->setScale(0.4f);
        battlefield_->addChild(stone, 0, BULLET_NAME);
        stone->runAction(timeline);
        timeline->gotoFrameAndPause(0);
        stone->setPosition(from + engine::Vec2(-60, 140));
        // The goal is fixed at launch. On landing the damage is dealt outright, with no test of
        // where the general is or what lies between, so fences do not stop it.
        const engine::Vec2 to = general_->getPosition();
        engine::BezierConfig path{to, from + engine::Vec2(0, 300), to + engine::Vec2(0, 300)};
        stone->runAction(
            engine::Sequence::create(engine::BezierTo::create(STONE_FLIGHT_SECONDS, path),
                                     engine::CallFunc::create([this, attack, timeline] {
                                         general_->hurt(static_cast<float>(attack), 0, 0, 0);
                                         timeline->gotoFrameAndPlay(0, false);
                                     })));
    });
}

void Battle::jiantaShoot(JianTa* tower, bool enemy) {
    const engine::Vec2 start = tower->getPosition() + engine::Vec2(0, 100);
    Soldier* target = getNearSoldier(start, enemy ? 1 : 0);
    if (target == nullptr) {
        return;
    }
    // A value of 33 gives 6 for an enemy tower (33 / 5 = 6.6) and 16 for the player's (16.5).
    const int damage = enemy ? static_cast<int>(std::floor(enemyTowerDamage_ / 5.0))
                             : static_cast<int>(std::floor(playerTowerDamage_ * 0.5));
    Bullet* arrow = Bullet::create(damage, start, target->getPosition(), Bullet::TOWER_ARROW, 0, 0,
                                   engine::VariantMap());
    if (arrow == nullptr) {
        return;
    }
    holdIn(enemy ? enemyShots_ : playerTowerArrows_, arrow);
    battlefield_->addChild(arrow, 0, BULLET_NAME);
}

void Battle::soldierShoot(Soldier* shooter, bool enemy) {
    const engine::Vec2 target = shooter->getEnemyPos();
    // A position of exactly zero stands for having no target, so no arrow is made.
    if (target == engine::Vec2()) {
        return;
    }
    const engine::Vec2 start =
        shooter->getPosition() - engine::Vec2(0, shooter->getLarge() ? 45.0f : 20.0f);
    Bullet* arrow = Bullet::create(static_cast<int>(std::floor(shooter->getAttack())), start,
                                   target, Bullet::SOLDIER_ARROW, 0, 0, shooter->getSoldierData());
    if (arrow == nullptr) {
        return;
    }
    holdIn(enemy ? enemyShots_ : playerSoldierShots_, arrow);
    battlefield_->addChild(arrow, 0, BULLET_NAME);
}

// --- target queries

std::vector<Soldier*> Battle::collectByDistance(SoldierList& list, int n, bool nearest,
                                                bool skipHeld) {
    const engine::Vec2 from = general_->getPosition();
    std::vector<int> keys(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // Cut to whole units, so distances of 210.2 and 210.9 count as equal and the exchange
        // order settles who comes first.
        keys[i] = static_cast<int>(list[i]->getPosition().distance(from));
    }
    const std::vector<size_t> order = exchangeOrder(keys, !nearest);
    SoldierList sorted;
    sorted.reserve(list.size());
    for (size_t index : order) {
        sorted.push_back(list[index]);
    }
    // The caller's list itself is left sorted, which also changes the order other loops see. Do
    // not call this while walking the same list by index.
    list.swap(sorted);
    std::vector<Soldier*> found;
    for (Soldier* soldier : list) {
        if (static_cast<int>(found.size()) >= n) {
            break;
        }
        // Soldiers in one of these three states are passed over without using up a place, so n
        // others are found if there are that many.
        if (skipHeld &&
            (soldier->getBingShuang() || soldier->getTianYi() || soldier->getSheShui())) {
            continue;
        }
        found.push_back(soldier);
    }
    return found;
}

std::vector<Soldier*> Battle::getNearSoldier(int n) {
    return collectByDistance(*enemySoldiers_, n, true, true);
}

std::vector<Soldier*> Battle::getFarSoldier(int n) {
    return collectByDistance(*enemySoldiers_, n, false, true);
}

std::vector<Soldier*> Battle::getNearHelper(int n) {
    // The third argument is false, so the player's soldiers farthest from the general come first,
    // and those in a held state are included.
    return collectByDistance(*playerSoldiers_, n, false, false);
}

Soldier* Battle::getNearSoldier(const engine::Vec2& point, int side) const {
    const SoldierList& list = side == 0 ? *enemySoldiers_ : *playerSoldiers_;
    std::vector<float> keys(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        keys[i] = list[i]->getPosition().distance(point);
    }
    const int found = firstInExchangeOrder(keys, [](size_t) { return true; });
    return found < 0 ? nullptr : list[static_cast<size_t>(found)];
}

Soldier* Battle::getNearSoldier(const Soldier* soldier, int side) const {
    const SoldierList& list = side == 0 ? *enemySoldiers_ : *playerSoldiers_;
    const engine::Vec2 point = soldier->getPosition();
    std::vector<float> keys(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        keys[i] = list[i]->getPosition().distance(point);
    }
    const int lane = soldier->getDao();
    // Only entries of the soldier's own lane are allowed. Asked for its own side, a soldier in the
    // list would find itself at distance 0, so callers pass the other side.
    const int found =
        firstInExchangeOrder(keys, [&list, lane](size_t i) { return list[i]->getDao() == lane; });
    return found < 0 ? nullptr : list[static_cast<size_t>(found)];
}

Boss* Battle::getNearBoss(const engine::Vec2& point) const {
    Boss* nearest = nullptr;
    float best = 0;
    for (Boss* boss : *bosses_) {
        const float d = boss->getPosition().distance(point);
        // The first in the list wins a tie; an empty list gives null, which callers must rule out.
        if (nearest == nullptr || d < best) {
            nearest = boss;
            best = d;
        }
    }
    return nearest;
}
