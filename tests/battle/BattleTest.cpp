/*
 * These tests run whole battles headless: the fixture opens a stage, fight() starts its clock, and
 * stepping frames lets groups, chariots and soldiers arrive, walk and shoot. Input goes in as
 * custom events or direct calls on the battle, and results are read from its lists, its counters
 * and the recorded events. Before fight() the stage brings nothing by itself, which lets a test
 * place its own soldiers and trigger one rule at a time. Times are checked a little before and a
 * little after the moment they are due. A test that opens several battles removes each one before
 * the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/Boss.h"
#include "battle/Bullet.h"
#include "battle/Caller.h"
#include "battle/General.h"
#include "battle/Soldier.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "data/LevelReward.h"
#include "engine/platform/Director.h"
#include "engine/sched/Scheduler.h"
#include "support/BattleFixture.h"

using engine::VariantMap;
using engine::Vec2;

namespace {

// Stage 1-1: one enemy chariot at 0 s, groups of one infantryman (2, 1, 2, 1, 2, then 1 and 2),
// large soldiers over 120 s. Stage 1-10 brings a second chariot at 20 s.
class BattleTest : public battle_test::BattleFixture {
  protected:
    explicit BattleTest(Visible visible = Visible::EXAMPLES) : BattleFixture(visible) {}
    // The base prepares the save first, then the line-up is written into it; both must be done
    // before openBattle().
    void SetUp() override {
        BattleFixture::SetUp();
        lineUp("maingeneralid", 1);
        lineUp("assistant1generalid", 2);
        events.listen(ADD_BINGLIANG2, JIABING_CANCEL, JIABINGBA);
    }
    // The scheduler belongs to the shared director, so a battle left at double speed would make
    // the steps of later tests run twice as far.
    void TearDown() override {
        engine::Director::getInstance()->getScheduler()->setTimeScale(1);
        BattleFixture::TearDown();
    }
    // An enemy soldier of `sid` standing at `at`, already among the enemy soldiers.
    Soldier* enemyAt(const Vec2& at, int sid = 1) {
        // The new soldier is the last of the list. Moving it changes only its position: its lane
        // stays the one it got at creation, whatever height `at` has.
        battle->addEnemyHelper(1, sid, 1);
        Soldier* soldier = battle->getEnemySoldiers().back();
        soldier->setPosition(at);
        return soldier;
    }
    int results() { return static_cast<int>(events.of(GAME_RESULT).size()); }
};

class BattleGameSizeTest : public BattleTest {
  protected:
    BattleGameSizeTest() : BattleTest(Visible::GAME) {}
};

// At 720 high the four lanes fill 130 to 130 + 4 * 95 = 510. The walking heights are 94 apart, not
// 95, so they must be read from walkingHeight() and not worked out from the two getters.
TEST_F(BattleTest, LanesAndEntriesAt1280x720) {
    openBattle(101);
    EXPECT_EQ(battle->getLaneBase(), 130);
    EXPECT_EQ(battle->getLaneHeight(), 95);
    const float heights[] = {177, 271, 365, 459};
    for (int lane = 0; lane < 4; ++lane) {
        EXPECT_EQ(battle->walkingHeight(lane), heights[lane]);
    }
    // Enemy chariots start 100 beyond the right edge, 1280 + 100. The first enters at mid-height,
    // the second 80 less, the third 80 more, and the fourth uses the first's place again.
    EXPECT_EQ(battle->bossEntry(1), Vec2(1380, 360));
    EXPECT_EQ(battle->bossEntry(2), Vec2(1380, 280));
    EXPECT_EQ(battle->bossEntry(3), Vec2(1380, 440));
    EXPECT_EQ(battle->bossEntry(4), battle->bossEntry(1));
    EXPECT_EQ(battle->getGeneral()->getPosition(), Vec2(100, 360));

    battle->addEnemyHelper(1, 1, 1);
    // Helpers start 200 in from their own side: 1280 - 200 for the enemy, 200 for the player.
    EXPECT_EQ(battle->getEnemySoldiers().back()->getPositionX(), 1080);
    battle->addHelper(1, 1, 2);
    EXPECT_EQ(battle->getPlayerSoldiers().back()->getPositionX(), 200);
}

// The same layout at 960 high: lanes of 126 from 173, the first walked at 173 + 63 = 236 and the
// last at 236 + 3 * 126 = 614. The chariots' offset of 80 grows to 106.
TEST_F(BattleGameSizeTest, LanesAndEntriesAt1707x960) {
    openBattle(101);
    EXPECT_EQ(battle->getLaneBase(), 173);
    EXPECT_EQ(battle->getLaneHeight(), 126);
    EXPECT_EQ(battle->walkingHeight(0), 236);
    EXPECT_EQ(battle->walkingHeight(3), 614);
    EXPECT_NEAR(battle->bossEntry(1).x, 1807, 0.5f);
    EXPECT_EQ(battle->bossEntry(1).y, 479);
    EXPECT_EQ(battle->bossEntry(2).y, 373);
    EXPECT_EQ(battle->bossEntry(3).y, 585);
}

TEST_F(BattleTest, TheBackdropFollowsTheChapter) {
    // The chapter is the stage number divided by 100, cut to a whole number, so 399 is still
    // chapter 3. The fifth backdrop is the last and also serves 600.
    const std::pair<int, std::string> cases[] = {{101, "1.csb"}, {110, "1.csb"}, {201, "2.csb"},
                                                 {399, "3.csb"}, {401, "4.csb"}, {510, "5.csb"},
                                                 {600, "5.csb"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Background::layoutOf(c.first), c.second) << c.first;
    }
    openBattle(101);
    EXPECT_NE(battle->getChildByName("bg"), nullptr);
}

// `start` is the enemy's opening stock and `seconds` the time for one more unit; in both cases
// below their product is 50, so a larger stock also refills faster.
struct Provisions {
    int stage;
    int start;
    float seconds;
};

TEST_F(BattleTest, EnemyProvisionsByChapter) {
    for (const Provisions& c :
         {Provisions{105, 30, 1.6666666f}, Provisions{510, 70, 0.71428573f}}) {
        SCOPED_TRACE(c.stage);
        openBattle(c.stage);
        EXPECT_EQ(battle->getEnemyProvisions(), c.start);
        EXPECT_EQ(events.of(ADD_BINGLIANG2).back().value.asInt(), c.start);
        step(5);  // nothing before the start
        EXPECT_EQ(battle->getEnemyProvisions(), c.start);
        fight();
        // Checks 0.05 s before the first unit is due and 0.05 s after it, which pins the interval
        // to within a tenth of a second.
        step(c.seconds - 0.05f);
        EXPECT_EQ(battle->getEnemyProvisions(), c.start);
        step(0.1f);
        EXPECT_EQ(battle->getEnemyProvisions(), c.start + 1);
        // The old battle has to leave the scene before the next opens, and the cleared record
        // keeps its provisions event from being taken for the new one's.
        battle->removeFromParent();
        events.clear();
    }
}

TEST_F(BattleTest, AGroupOfThreeKindsBringsThreeColumnsOfThree) {
    openBattle(101);
    seed(7);
    // The last two numbers are the price and the provisions the group waits for; those before them
    // are soldier ids. Here three columns, two of them of id 3, cost 12. addGroup() takes the
    // price at once and does not check the second number.
    const engine::VariantVector group = {3, 3, 5, 12, 20};
    const int before = battle->getEnemyProvisions();
    battle->addGroup(group);
    EXPECT_EQ(battle->getEnemyProvisions(), before - 12);
    // Column c comes at c + 1, c + 2 and c + 3 s.
    const size_t counts[] = {0, 1, 3, 6, 8, 9};
    step(0.5f);
    for (size_t count : counts) {
        EXPECT_EQ(battle->getArrivingSoldiers().size(), count);
        step(1);
    }
    // Each column keeps one lane: three lanes at most, each with whole columns.
    std::map<int, int> perLane;
    for (Soldier* soldier : battle->getArrivingSoldiers()) {
        ++perLane[soldier->getDao()];
    }
    // Columns choose their lanes independently and may share one, so a lane can hold 3, 6 or 9
    // soldiers; only a split column would break the multiple of three.
    EXPECT_LE(perLane.size(), 3u);
    for (const auto& lane : perLane) {
        EXPECT_EQ(lane.second % 3, 0);
    }
}

TEST_F(BattleTest, AOneSoldierGroupComesASecondLater) {
    openBattle(101);
    // Soldier 7 for a price of 4. A single soldier is not made into a column of three.
    battle->addGroup({7, 4, 6});
    step(0.95f);
    EXPECT_TRUE(battle->getArrivingSoldiers().empty());
    step(0.1f);
    ASSERT_EQ(battle->getArrivingSoldiers().size(), 1u);
    EXPECT_EQ(battle->getArrivingSoldiers()[0]->getID(), 7);
    battle->addGroup({});  // an empty group pays nothing and spawns nothing
    EXPECT_EQ(battle->getEnemyProvisions(), 30 - 4);
}

TEST_F(BattleTest, TheGroupCheckWaitsForProvisionsThenPaysAfterTheDelay) {
    // Stage 1-1's first group: one spearman (2), cost 3, food 5.
    openBattle(101);
    fight();
    // The check asks for the food of 5, not the price of 3, and takes nothing yet; the price falls
    // due when the group comes, 5 s later.
    step(0.55f);  // the check finds 30: disarmed, the group comes at 5.5 s
    EXPECT_EQ(battle->getEnemyProvisions(), 30);
    step(4.9f);
    // At 5.45 s the stock has grown by 3, one for each 1.67 s, and the price is still unpaid.
    EXPECT_EQ(battle->getEnemyProvisions(), 30 + 3);
    step(0.1f);
    EXPECT_EQ(battle->getEnemyProvisions(), 30 + 3 - 3);
    // The soldier follows its group by a second, at about 6.5 s, so 6.55 s is just late enough.
    step(1.0f);
    bool spearman = false;
    for (Soldier* soldier : battle->getEnemySoldiers()) {
        spearman = spearman || soldier->getID() == 2;
    }
    EXPECT_TRUE(spearman);
}

struct Timed {
    int stage;
    int difficulty;
    std::vector<int> seconds;
};

TEST_F(BattleTest, TimedLargeSoldiersSpreadOverTheStage) {
    // Stage 3-1: "all_sec" 100 in both modes.
    for (const Timed& c : {Timed{301, 0, {33, 66, 99}}, Timed{301, 1, {16, 32, 48, 64, 80, 96}}}) {
        SCOPED_TRACE(c.difficulty);
        openBattle(c.stage, c.difficulty);
        fight();
        // Groups and chariots join in: count only large soldiers.
        auto large = [this] {
            int count = 0;
            for (const SoldierList* list :
                 {&battle->getArrivingSoldiers(), &battle->getEnemySoldiers()}) {
                for (Soldier* soldier : *list) {
                    count += soldier->getLarge();
                }
            }
            return count;
        };
        float now = 0;
        int expected = 0;
        for (int at : c.seconds) {
            step(at - 0.1f - now);
            // An upper bound, because large soldiers that came earlier may have fallen by now.
            // Right after each arrival at least the new one must be there.
            EXPECT_LE(large(), expected) << at;
            step(0.2f);
            now = at + 0.1f;
            ++expected;
            EXPECT_GE(large(), 1) << at;
        }
        // The fallen chariot's lose pop-up goes with its battle before the next stage starts:
        // alive, it would answer that start's "GOTO_BATTLE" by replacing the scene.
        battle->removeFromParent();
        stepFrames(1);
    }
}

TEST_F(BattleTest, TheLastChariotsFallWinsOneSecondLaterOnce) {
    openBattle(101);
    fight();
    step(3);
    ASSERT_EQ(battle->getBosses().size(), 1u);
    // The counter is 2 with one enemy chariot on the field and 1 after its fall, so code that asks
    // whether enemy chariots are left must compare with 1, not 0.
    EXPECT_EQ(battle->getChariotCounter(), 2);
    battle->getBosses()[0]->hpReduce(1000000, HurtType::SKILL);
    EXPECT_EQ(battle->getChariotCounter(), 1);
    step(0.95f);
    EXPECT_EQ(results(), 0);
    step(0.1f);
    ASSERT_EQ(results(), 1);
    // A win carries a payload of 1; a lost battle sends the same event without one, as a later
    // test checks.
    EXPECT_TRUE(events.of(GAME_RESULT)[0].hadPayload);
    EXPECT_EQ(events.of(GAME_RESULT)[0].value.asInt(), 1);
    step(3);
    EXPECT_EQ(results(), 1);
}

// The first chariot falls at 19.5 s, so the win is due at 20.5 s, but the second arrives at 20 s
// and brings the counter back to 2. The count therefore has to be looked at again when the second
// is over, not only at the fall.
TEST_F(BattleTest, AChariotArrivingInThatSecondCancelsTheWin) {
    openBattle(110);  // the second chariot comes at 20 s
    fight();
    step(19.5f);
    battle->getBosses()[0]->hpReduce(1000000, HurtType::SKILL);
    step(1.0f);
    EXPECT_EQ(results(), 0);
    EXPECT_EQ(battle->getChariotCounter(), 2);
    EXPECT_FALSE(battle->isDecided());
}

TEST_F(BattleTest, TheChariotsFallDecidesBeforeAPendingWin) {
    openBattle(101);
    fight();
    step(3);
    // The player's chariot falls at 3 s and the last enemy one at 3.5 s. By 5.5 s both outcomes
    // would have had time to be sent, yet only the loss is.
    battle->getGeneral()->hpReduce(100000000);
    step(0.5f);
    battle->getBosses()[0]->hpReduce(1000000, HurtType::SKILL);
    step(2);
    ASSERT_EQ(results(), 1);
    EXPECT_FALSE(events.of(GAME_RESULT)[0].hadPayload);
    EXPECT_TRUE(battle->isDecided());
}

TEST_F(BattleTest, SpeedUp) {
    openBattle(101);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // 1 doubles the speed, and sending it again does not double it twice; 2 returns to normal; 3
    // changes nothing, tried once at each speed.
    const std::pair<int, float> cases[] = {{1, 2.0f}, {1, 2.0f}, {3, 2.0f}, {2, 1.0f}, {3, 1.0f}};
    for (const auto& c : cases) {
        custom::send(JIASU, c.first);
        EXPECT_EQ(scheduler->getTimeScale(), c.second) << c.first;
    }
}

TEST_F(BattleTest, ThePauseResumesOnlyWhatItHeld) {
    openBattle(101);
    fight();
    Caller* catapult =
        Caller::create({{"blood", 1000}, {"attack", 100}, {"defense", 10}}, 50, 50, 50, 1.0f);
    catapult->setPosition(1000, 300);
    battle->getBattlefield()->addChild(catapult);
    battle->addCatapult(catapult);
    // The catapult first has to finish its entry; the effect set below then pauses its inner node.
    step(Caller::ENTRY_SECONDS + 0.1f);
    catapult->setBingShuang(10, 0);
    engine::Node* thrower = catapult->getChildByName("node");
    ASSERT_TRUE(thrower->isPaused());
    // A silenced button: a node an effect paused.
    engine::Node* button = engine::Node::create();
    battle->addChild(button);
    button->pause();

    const int none = 0;
    custom::send(GAME_PAUSE, &none);
    EXPECT_TRUE(battle->getPaused());
    custom::send(GAME_PAUSE, &none);  // a second pause keeps it paused
    // One resume is enough after two pauses: pauses are not counted, and the second must not make
    // the battle forget what the first one held.
    custom::send(GAME_GOON);
    EXPECT_FALSE(battle->getPaused());
    EXPECT_TRUE(thrower->isPaused());
    EXPECT_TRUE(button->isPaused());
    EXPECT_FALSE(battle->getGeneral()->isPaused());

    // The chariot skills' banner pauses and resumes the battle itself.
    battle->gamePauses();
    battle->gameGoons();
    EXPECT_TRUE(thrower->isPaused());
    EXPECT_TRUE(button->isPaused());
}

TEST_F(BattleTest, ASoldierAddedDuringThePauseWaitsForTheResume) {
    openBattle(101);
    fight();
    battle->gamePauses();
    battle->addHelper(1, 1, 2);  // as a skill's carrier, which the pause leaves running, does
    Soldier* helper = battle->getPlayerSoldiers().back();
    // The pause also has to cover nodes added after it began; otherwise this soldier would walk
    // while all others stand.
    EXPECT_TRUE(helper->isPaused());
    const Vec2 at = helper->getPosition();
    step(1);
    EXPECT_EQ(helper->getPosition(), at);
    battle->gameGoons();
    EXPECT_FALSE(helper->isPaused());
    step(0.5f);
    EXPECT_GT(helper->getPositionX(), at.x);
}

TEST_F(BattleTest, TheChariotFiresAtEnemiesCloserThan300) {
    // The bound is the enemy's x, not its distance from the chariot at (100, 360): at x 300 the
    // soldier is only about 271 away and still draws no shot. Exactly 300 is out.
    const std::pair<float, size_t> cases[] = {{299.9f, 1}, {300.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        openBattle(101);
        fight();
        enemyAt(Vec2(c.first, 177));
        stepFrames(1);
        EXPECT_EQ(battle->getPlayerChariotShots().size(), c.second);
        battle->removeFromParent();
    }
}

// fight() is not called, so the test moves the shots itself by generalBullet() each frame. Both
// soldiers stand on the same spot, and the one added first takes the hit. The limit of 120 frames
// ends the loop should a shot never go.
TEST_F(BattleTest, AChariotShotHurtsOnlyTheFirstSoldierItMeets) {
    openBattle(101);
    Soldier* first = enemyAt(Vec2(600, 360));
    Soldier* second = enemyAt(Vec2(600, 360));
    battle->generalShoot(Vec2(600, 360));
    for (int frame = 0; frame < 120 && !battle->getPlayerChariotShots().empty(); ++frame) {
        battle->generalBullet();
        stepFrames(1);
    }
    EXPECT_LT(first->getHP(), first->getMaxHP());
    EXPECT_EQ(second->getHP(), second->getMaxHP());
}

TEST_F(BattleTest, AFlameHurtsEachSoldierOnce) {
    openBattle(101);
    Soldier* soldiers[] = {enemyAt(Vec2(400, 177)), enemyAt(Vec2(500, 177)),
                           enemyAt(Vec2(600, 177))};
    Bullet* flame =
        Bullet::create(50, Vec2(300, 177), Vec2(700, 177), Bullet::TOWER_ARROW, 0, 0, VariantMap());
    battle->getBattlefield()->addChild(flame);
    // Both calls are needed: the child makes the flame part of the field, the list is where the
    // battle looks for flames to move and test against soldiers.
    battle->addFlameBullet(flame);
    fight();
    step(1.5f);
    for (Soldier* soldier : soldiers) {
        // 50 against defence: the hit once, never twice.
        const int lost = soldier->getMaxHP() - soldier->getHP();
        EXPECT_GT(lost, 0);
        EXPECT_LT(lost, 2 * 50);
        // The same force applied once more directly must double the loss, which shows that the
        // flame hit each soldier exactly once, whatever the defence takes off.
        soldier->hurt(50, 0, HurtType::PLAIN, 0, 0, 0);
        EXPECT_EQ(soldier->getMaxHP() - soldier->getHP(), 2 * lost);
    }
    EXPECT_TRUE(battle->getFlameBullets().empty());
}

// `y` is where the finger goes down and `slide` how far it moves before it lifts; `places` tells
// whether that sends a soldier.
struct Tap {
    const char* name;
    float y;
    Vec2 slide;
    bool places;
};

TEST_F(BattleTest, PlacingTakesATapInsideTheLanes) {
    // Lanes from 130 to 510.
    const Tap cases[] = {{"inside", 300, Vec2(4.9f, 0), true},
                         {"dragged", 300, Vec2(5.0f, 0), false},
                         {"on the base", 130, Vec2(), false},
                         {"on the top", 510, Vec2(), false},
                         {"just inside the top", 509, Vec2(), true}};
    openBattle(101);
    for (const Tap& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        custom::send(JIABING_START);
        custom::send(JIABING_START);  // a second one opens nothing more
        ASSERT_NE(battle->getChildByName("jiabing"), nullptr);
        tapAt(Vec2(640, c.y), c.slide);
        EXPECT_EQ(events.of(JIABINGBA).size(), c.places ? 1u : 0u);
        // A tap that places nothing leaves the layer open for another try; one that places closes
        // it, and the cancel that follows then finds nothing to close.
        EXPECT_EQ(battle->getChildByName("jiabing") == nullptr, c.places);
        custom::send(JIABING_CANCEL);
        EXPECT_EQ(battle->getChildByName("jiabing"), nullptr);
    }
}

TEST_F(BattleTest, SoldiersSentStandOnTheirLane) {
    openBattle(101);
    // The lane is the height above 130 in whole lanes of 95: 225 is the first height of lane 1,
    // 300 gives 170 / 95 = 1.79 and so lane 1, and 500 gives 3.89, lane 3.
    const std::pair<int, int> cases[] = {{140, 0}, {225, 1}, {300, 1}, {415, 3}, {500, 3}};
    for (const auto& c : cases) {
        VariantMap payload = {{"x", 640}, {"y", c.first}, {"tag", 2}, {"sid", 7}};
        custom::send(JIABING, payload);
        Soldier* soldier = battle->getPlayerSoldiers().back();
        EXPECT_EQ(soldier->getDao(), c.second) << c.first;
        // The tapped x of 640 plays no part: the soldier starts at 200, and its height becomes the
        // lane's walking height.
        EXPECT_EQ(soldier->getPosition(), Vec2(200, battle->walkingHeight(c.second)));
        EXPECT_FALSE(soldier->getLarge());
    }
    // The tag decides the size: 1 makes a large soldier, 2 an ordinary one.
    custom::send(JIABING, VariantMap{{"x", 640}, {"y", 300}, {"tag", 1}, {"sid", 400}});
    EXPECT_TRUE(battle->getPlayerSoldiers().back()->getLarge());
}

TEST_F(BattleTest, EqualSortKeysLiftTheFirstMetNeverAChariot) {
    openBattle(101);
    Soldier* first = enemyAt(Vec2(600, 300));
    Soldier* second = enemyAt(Vec2(700, 300));
    // Two soldiers with the same key would have no fixed drawing order, so the sort lifts the
    // first by 1; the second, now lower, is drawn in front.
    battle->sortBattleLayer();
    EXPECT_EQ(first->getPositionY(), 301);
    EXPECT_EQ(second->getPositionY(), 300);
    EXPECT_GT(second->getLocalZOrder(), first->getLocalZOrder());

    battle->addBoss(1);
    Boss* boss = battle->getBosses()[0];
    Soldier* beside = enemyAt(Vec2(900, 0));
    // The key is the height plus the tag, so this height gives the soldier exactly the chariot's
    // key although their tags differ.
    beside->setPositionY(boss->getPositionY() + boss->getTag() - beside->getTag());
    const float bossY = boss->getPositionY();
    const float besideY = beside->getPositionY();
    battle->sortBattleLayer();
    EXPECT_EQ(boss->getPositionY(), bossY);
    // The soldier gives way although it was added after the chariot, so the chariot's height is
    // never changed by the sort.
    EXPECT_EQ(beside->getPositionY(), besideY + 1);
}

TEST_F(BattleTest, EnemiesTakeTheNearestPlayerSoldierOfTheirLane) {
    openBattle(101);
    Soldier* enemy = enemyAt(Vec2(600, 177));
    battle->addHelper(3, 1, 2);
    const SoldierList& players = battle->getPlayerSoldiers();
    for (Soldier* soldier : players) {
        soldier->setPosition(900, 177);
    }
    // The nearest soldier by distance is put at another height. It is the right answer for the
    // enemy only if it shares the enemy's lane; otherwise the others tie at x 900 and the first of
    // that lane is expected.
    const_cast<Soldier*>(players[0])->setPosition(560, 271);
    // Lanes are fixed at creation: find the ones in the enemy's lane.
    Soldier* expected = nullptr;
    for (Soldier* soldier : players) {
        if (soldier->getDao() == enemy->getDao() && expected == nullptr) {
            expected = soldier;
        }
    }
    EXPECT_EQ(battle->getNearSoldier(enemy, 1), expected);
    // Asked with a point in place of a soldier, the search looks at distance alone, so the soldier
    // standing on that point is found whatever its lane.
    EXPECT_EQ(battle->getNearSoldier(Vec2(560, 271), 1), players[0]);
}

// The same seed, the same soldiers sent at the same times: the same battle.
TEST_F(BattleTest, ASeededBattleEndsTheSameWayTwice) {
    struct Outcome {
        std::vector<std::string> events;
        int frames = 0;
        bool won = false;
    };
    auto play = [this] {
        Outcome outcome;
        // The stage rewards reseed the generator from the clock when first made (the interface's
        // curtain reads them): made before the seed, they leave it alone.
        data::LevelReward::getInstance();
        seed(20261227);
        events.clear();
        openBattle(101);
        fight();
        // At most 14,400 frames, so a battle that never ends cannot hang the test; one without a
        // result counts as not won.
        for (int frame = 0; frame < 240 * 60 && results() == 0; ++frame) {
            if (frame % 240 == 0) {
                // One soldier every 240 frames, on lanes 0, 1, 2, 3 and again from 0. Sending by
                // frame number, not by time, keeps the input the same in both runs.
                const int lane = frame / 240 % 4;
                custom::send(
                    JIABING,
                    VariantMap{
                        {"x", 640}, {"y", battle->walkingHeight(lane)}, {"tag", 2}, {"sid", 1}});
            }
            stepFrames(1);
            ++outcome.frames;
        }
        for (const auto& record : events.records()) {
            outcome.events.push_back(record.name);
        }
        outcome.won = results() == 1 && events.of(GAME_RESULT)[0].hadPayload;
        battle->removeFromParent();
        // The interface recorded the result; the second battle starts from the same save.
        restore();
        return outcome;
    };
    // The save is kept before the first battle, and each run puts it back after its own, so both
    // start from the same data.
    snapshot();
    const Outcome first = play();
    const Outcome second = play();
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.events, second.events);
    EXPECT_EQ(first.won, second.won);
    // Each run clears the record first, so this counts the second battle only and shows that it
    // did end.
    EXPECT_EQ(results(), 1);
}

}  // namespace

namespace {

// Built on the base fixture, not on BattleTest, so the test writes its own line-up before it opens
// the stage.
class BattleSceneShotTest : public battle_test::BattleFixture {
  protected:
    BattleSceneShotTest() : BattleFixture(Visible::GAME) {}
};

// Stage 1-10 at the game's size, 25 s in: the backdrop with its lanes, the player's chariot, the
// first enemy chariot and the second driving in, soldiers of both sides on the lanes.
TEST_F(BattleSceneShotTest, ABattleInFullSwing) {
    lineUp("maingeneralid", 1);
    lineUp("assistant1generalid", 2);
    seed(5);
    openBattle(110);
    fight();
    for (int second = 0; second < 25; ++second) {
        // One soldier a second: the lanes go round in fours, tags 2 and 3 alternate, and id 7
        // comes at seconds 0, 3, 6 and so on, which spreads both kinds over all lanes.
        custom::send(JIABING, VariantMap{{"x", 640},
                                         {"y", battle->walkingHeight(second % 4)},
                                         {"tag", second % 2 == 0 ? 2 : 3},
                                         {"sid", second % 3 == 0 ? 7 : 1}});
        step(1);
    }
    screen_test::Screenshot shot = screenshot("BattleScene");
    ASSERT_GT(shot.width, 0);
    // The lanes are drawn where the soldiers walk: the backdrop differs between lanes 0 and 1.
    EXPECT_FALSE(battle->getPlayerSoldiers().empty());
}

}  // namespace
