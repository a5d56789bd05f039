/*
 * Brings catapults onto the test battlefield and follows them from the drive in to the
 * destruction, through hits, throws, status effects and badges. bring starts the entry and arrived
 * runs it to its end, because a catapult cannot be hurt before that. Throws are seen as
 * CALLER_SHOOT events, whose senders are collected in senders. The tests move time with step and
 * stepFrames, so their waits add up from one call to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleTips.h"
#include "battle/Caller.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/LoadingBar.h"
#include "support/BattleFixture.h"

using engine::Vec2;

namespace {

// The enemy general's 1000 / 300 / 180 at 50 % each: 500 hit points, attack 150, defence 90.
class CallerTest : public battle_test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        recordSenders(CALLER_SHOOT);
    }
    Caller* bring(float interval = 1.0f) {
        const engine::VariantMap general = {{"blood", 1000}, {"attack", 300}, {"defense", 180}};
        Caller* catapult = Caller::create(general, 50, 50, 50, interval);
        catapult->setPosition(1280, 460);
        battlefield()->addChild(catapult);
        return catapult;
    }
    // The extra 0.05 s passes the end of the entry, where the first throw goes out. Clearing
    // senders drops that throw, so tests count only later ones; at the default interval the next
    // is due 0.95 s on.
    Caller* arrived(float interval = 1.0f) {
        Caller* catapult = bring(interval);
        step(Caller::ENTRY_SECONDS + 0.05f);
        senders.clear();
        return catapult;
    }
    static float barPercent(Caller* catapult) {
        for (engine::Node* child : catapult->getChildren()) {
            if (auto* bar = seekChildByNameWithRetType<engine::LoadingBar>(child, "blood")) {
                return bar->getPercent();
            }
        }
        return -1;
    }
    static engine::Timeline* timelineOf(Caller* catapult) {
        engine::Node* body = seekChildByName(catapult, "toushiche_diji");
        // The timeline runs as an action without a tag of its own, so it is looked up by the
        // invalid tag.
        return dynamic_cast<engine::Timeline*>(body->getActionByTag(engine::Action::INVALID_TAG));
    }
    static int badges(Caller* catapult) {
        int count = 0;
        for (engine::Node* child : catapult->getChildren()) {
            count += dynamic_cast<BattleTips*>(child) != nullptr;
        }
        return count;
    }
};

TEST_F(CallerTest, TakesTheCastingGeneralsValuesAtItsPercentages) {
    Caller* catapult = bring();
    ASSERT_NE(catapult, nullptr);
    EXPECT_EQ(catapult->getHP(), 500);
    EXPECT_EQ(catapult->getMaxHP(), 500);
    EXPECT_EQ(catapult->getAttack(), 150);
    EXPECT_EQ(catapult->getDefense(), 90);
    EXPECT_EQ(catapult->getTag(), -100);
    // The box is centred on x, 195.5 / 2 = 97.75, but reaches 63.75 below the position, which is
    // 0.6 of its height.
    EXPECT_EQ(catapult->getRect(), engine::Rect(1280 - 97.75f, 460 - 63.75f, 195.5f, 106.25f));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"checome.mp3"});
}

TEST_F(CallerTest, RollsInUntouchableForTwoSecondsThenThrowsEachInterval) {
    Caller* catapult = bring(1.0f);
    step(1.0f);
    // Counted so that an effect node added by the freeze or the storm would show; neither may
    // start during the entry.
    const size_t shown = catapult->getChildrenCount();
    EXPECT_TRUE(catapult->getMove());
    EXPECT_FALSE(catapult->hurt(1000, 0, 0, 0));
    EXPECT_FALSE(catapult->hpReduce(1000, HurtType::PLAIN));
    catapult->setBingShuang(5, 0);
    catapult->setKuangFeng(5, 0.5f);
    EXPECT_EQ(catapult->getChildrenCount(), shown);
    EXPECT_EQ(catapult->getHP(), 500);
    EXPECT_FALSE(catapult->getBingShuang());

    // This makes 1.98 s and the next step 2.02 s, on either side of the entry's end. The first
    // throw comes with the arrival, not one interval later.
    step(0.98f);
    EXPECT_TRUE(senders.empty());
    step(0.04f);
    EXPECT_FALSE(catapult->getMove());
    EXPECT_EQ(catapult->getPosition(), Vec2(1080, 460));
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], catapult);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"checome.mp3", "cheshoot.mp3"}));
    step(1.0f);
    EXPECT_EQ(senders.size(), 2u);
    EXPECT_FLOAT_EQ(barPercent(catapult), 100.0f);
}

TEST_F(CallerTest, AnIntervalOfZeroThrowsNothing) {
    arrived(0.0f);
    step(1.0f);
    EXPECT_TRUE(senders.empty());
}

struct Hit {
    float damage;
    int critFlag;
    int critChance;
    long draw;
    int hp;
};

// The loss is the largest of damage - 90, damage / 5 and 1. For 100 that is 20, since 100 - 90 is
// only 10; for 300 it is 210. A critical hit needs the flag and a draw below the chance, and then
// takes 31, which leaves 469.
TEST_F(CallerTest, AHitIsTheDamageLessTheDefenceButAtLeastAFifth) {
    const Hit hits[] = {
        {100, 0, 0, 0, 480},    // 100 - 90 < 100 / 5
        {300, 0, 0, 0, 290},    //
        {0, 0, 0, 0, 499},      // at least 1
        {100, 1, 50, 49, 469},  // critical: 20 x 1.5 + 1
        {100, 1, 50, 50, 480},  // the draw is not below the chance
        {100, 0, 100, 0, 480},  // no crit flag, no crit
    };
    for (const Hit& hit : hits) {
        SCOPED_TRACE(std::to_string(hit.damage) + " " + std::to_string(hit.draw));
        Caller* catapult = arrived();
        // Scripted after the arrival, so that no draw on the way in can use it up.
        custom::Random::script({hit.draw});
        EXPECT_FALSE(catapult->hurt(hit.damage, hit.critFlag, hit.critChance, 1.5f));
        EXPECT_EQ(catapult->getHP(), hit.hp);
        custom::Random::clearScript();
        catapult->removeFromParent();
    }
}

// The bar slides to its new value. One frame after the loss of 100 from 500 it stands between 100
// and 80, and 0.2 s later at 80. A loss of 5 is a single percent and must still bring it to 79.
TEST_F(CallerTest, ItsBarStepsToTheNewHitPointsEvenForASmallHit) {
    Caller* catapult = arrived();
    catapult->hpReduce(100, HurtType::PLAIN);
    stepFrames(1);
    const float first = barPercent(catapult);
    EXPECT_GT(first, 80.0f);
    EXPECT_LT(first, 100.0f);
    step(0.2f);
    EXPECT_FLOAT_EQ(barPercent(catapult), 80.0f);

    catapult->hpReduce(5, HurtType::PLAIN);
    step(0.2f);
    EXPECT_FLOAT_EQ(barPercent(catapult), 79.0f);
}

TEST_F(CallerTest, FrozenOrInAStormItHoldsItsThrows) {
    Caller* frozen = arrived();
    frozen->setBingShuang(3, 0);
    EXPECT_TRUE(frozen->getBingShuang());
    frozen->attack();  // a frozen catapult does not swing
    EXPECT_NE(timelineOf(frozen)->getStartFrame(), 0);
    step(2.9f);
    EXPECT_TRUE(senders.empty());
    // The freeze suspends the wait and does not restart it: 0.95 s were left, so the throw comes
    // 3.95 s after the freeze began, within the 4.1 s stepped.
    step(1.2f);
    EXPECT_FALSE(frozen->getBingShuang());
    EXPECT_FALSE(senders.empty());
    frozen->removeFromParent();

    Caller* whirled = arrived();
    senders.clear();
    whirled->setKuangFeng(3, 0.1f);
    stepFrames(1);
    EXPECT_EQ(whirled->getHP(), 450);  // the first tick at once
    step(2.88f);
    EXPECT_TRUE(senders.empty());
    // Three ticks of 0.1 x 500 = 50 have struck by now, each taken from the full hit points and
    // not from what is left. The end of the storm adds no fourth.
    EXPECT_EQ(whirled->getHP(), 350);
    step(1.2f);
    EXPECT_FALSE(senders.empty());
    EXPECT_EQ(whirled->getHP(), 350);
}

// Freeze and storm each hold the throws, and the end of one must not lift the hold of the other.
// At 2.9 s the freeze is over but the timeline still rests; at 3.1 s both are gone and it plays.
TEST_F(CallerTest, AFreezeEndingDuringAStormLeavesTheThrowsHeld) {
    Caller* catapult = arrived();
    catapult->setBingShuang(1, 0);
    catapult->setKuangFeng(3, 0);
    step(2.9f);
    EXPECT_FALSE(catapult->getBingShuang());
    EXPECT_TRUE(senders.empty());
    EXPECT_FALSE(timelineOf(catapult)->isPlaying());
    step(0.2f);
    EXPECT_TRUE(timelineOf(catapult)->isPlaying());
    step(1.0f);  // the wait goes on where it stopped
    EXPECT_FALSE(senders.empty());
}

TEST_F(CallerTest, ADestroyedCatapultPlaysItsDestructionAndLeaves) {
    Caller* catapult = arrived();
    // Frozen first, because the destruction has to play even though a freeze holds the timeline.
    catapult->setBingShuang(5, 0);
    EXPECT_TRUE(catapult->hpReduce(500, HurtType::PLAIN));
    EXPECT_TRUE(catapult->getDead());
    EXPECT_EQ(timelineOf(catapult)->getStartFrame(), 130);
    EXPECT_EQ(timelineOf(catapult)->getEndFrame(), 160);
    EXPECT_TRUE(timelineOf(catapult)->isPlaying());
    EXPECT_FALSE(catapult->hpReduce(10, HurtType::PLAIN));
    EXPECT_FALSE(catapult->hurt(1000, 0, 0, 0));

    // The 30 frames from 130 to 160 take 0.5 s at 60 a second, so the checks fall at 0.48 s, just
    // before the end, and at 0.52 s, just after it.
    step(0.48f);
    EXPECT_EQ(catapult->getParent(), battlefield());
    EXPECT_TRUE(senders.empty());
    step(0.04f);
    EXPECT_TRUE(battlefield()->getChildren().empty());
}

TEST_F(CallerTest, TheThrowSwingsItsArmThenItWalksOn) {
    Caller* catapult = arrived();
    catapult->attack();
    EXPECT_EQ(timelineOf(catapult)->getStartFrame(), 0);
    EXPECT_EQ(timelineOf(catapult)->getEndFrame(), 3);
    EXPECT_FLOAT_EQ(timelineOf(catapult)->getTimeSpeed(), 0.2f);
    // Three frames at speed 0.2 last 3 / (60 x 0.2) = 0.25 s, so the swing is over by now.
    step(0.32f);
    EXPECT_EQ(timelineOf(catapult)->getStartFrame(), 50);
    EXPECT_EQ(timelineOf(catapult)->getEndFrame(), 80);
    EXPECT_FLOAT_EQ(timelineOf(catapult)->getTimeSpeed(), 1.0f);

    // Stones start at the arm's tip, in the battlefield, wherever the shake takes the screen.
    engine::Node* pos = seekChildByName(catapult, "pos");
    const Vec2 atRest = catapult->getPDPosition();
    const Vec2 world = pos->convertToWorldSpace(Vec2());
    EXPECT_NEAR(atRest.x, world.x, 1e-3);
    EXPECT_NEAR(atRest.y, world.y, 1e-3);
    sceneLayer()->setPosition(13.2f, -6);
    EXPECT_NEAR(catapult->getPDPosition().x, atRest.x, 1e-3);
    EXPECT_NEAR(catapult->getPDPosition().y, atRest.y, 1e-3);
}

// The damage lands between 0.9 and 0.95 s after the call and passes the defence by: 100 takes off
// 100, where hurt would take 20.
TEST_F(CallerTest, TheGhostStrikesAfterItsSwoop) {
    Caller* catapult = arrived();
    catapult->setEGui(100);
    step(0.9f);
    EXPECT_EQ(catapult->getHP(), 500);
    step(0.05f);
    EXPECT_EQ(catapult->getHP(), 400);
}

// The defence rises by half, 90 x 1.5 = 135, for 2 s. Frenzy adds two badges for 1 s and leaves
// the attack at 150, so the count goes from 3 to 1 to 0. The manli node is not a badge and
// outlasts both.
TEST_F(CallerTest, DefenceRiseAndFrenzyShowTheirBadgesForTheirTime) {
    Caller* catapult = arrived();
    catapult->defenseUp(2, 50);
    EXPECT_EQ(catapult->getDefense(), 135);
    EXPECT_NE(catapult->getChildByName("manli"), nullptr);
    catapult->KuangNu(1, 10, 20);
    EXPECT_EQ(catapult->getAttack(), 150);
    EXPECT_EQ(badges(catapult), 3);
    step(1.05f);
    EXPECT_EQ(badges(catapult), 1);
    step(1.0f);
    EXPECT_EQ(catapult->getDefense(), 90);
    EXPECT_EQ(badges(catapult), 0);
    EXPECT_NE(catapult->getChildByName("manli"), nullptr);
}

// The tint of the freeze wins over that of the aiming, and ending the aiming while frozen must not
// turn the body white.
TEST_F(CallerTest, AimingAndFreezingTintItsBody) {
    Caller* catapult = arrived();
    engine::Node* body = seekChildByName(catapult, "toushiche_diji");
    catapult->beChoose(true);
    EXPECT_EQ(body->getColor(), engine::Color3B(238, 3, 0));
    catapult->setBingShuang(3, 0);
    EXPECT_EQ(body->getColor(), engine::Color3B(88, 94, 104));
    catapult->beChoose(false);
    EXPECT_EQ(body->getColor(), engine::Color3B(88, 94, 104));
    EXPECT_EQ(seekChildByName(body, "bi")->getDisplayedColor(), engine::Color3B(88, 94, 104));
    step(3.1f);
    EXPECT_EQ(body->getColor(), engine::Color3B(255, 255, 255));

    catapult->setDravik(true);
    EXPECT_TRUE(catapult->getDravik());
    step(0.22f);
    EXPECT_FALSE(catapult->getDravik());
}

}  // namespace
