/*
 * Checks the badges shown during a battle effect: their icon, their number, the bar that drains
 * with time, and the slots that TipsStack hands out. Time passes through the fixture's step(), so
 * a five second badge is followed to its end without waiting. A badge comes from create() with
 * slot 0; place() then gives it a slot and, for the first four, a position.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleTips.h"
#include "battle/TipsStack.h"
#include "core/UIHelpers.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/ui/TextAtlas.h"
#include "support/BattleFixture.h"

using engine::Vec2;

namespace {

class BattleTipsTest : public battle_test::BattleFixture {
  protected:
    // The bar is found by its type among the direct children, and the first match wins; null means
    // the badge has none.
    static engine::ProgressTimer* barOf(BattleTips* tip) {
        for (engine::Node* child : tip->getChildren()) {
            if (auto* bar = dynamic_cast<engine::ProgressTimer*>(child)) {
                return bar;
            }
        }
        return nullptr;
    }
    static std::string numberOf(BattleTips* tip) {
        auto* num = seekChildByNameWithRetType<engine::TextAtlas>(tip, "num");
        // The marker text keeps a missing label apart from a label that is present but empty,
        // which is what a value of 0 gives.
        return num ? num->getString() : "<no num>";
    }
};

TEST_F(BattleTipsTest, EachKindShowsItsOwnIcon) {
    const struct {
        TipsName kind;
        const char* layout;
    } cases[] = {{TipsName::fangyu, "fangyu"},
                 {TipsName::pushang, "pushang"},
                 {TipsName::baojilv, "baojilv"},
                 {TipsName::wudi, "wudi"},  // the badge, not the invincibility effect
                 {TipsName::gongsu, "gongsu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        BattleTips* tip = BattleTips::create(c.kind, 5, 0);
        ASSERT_NE(tip, nullptr);
        EXPECT_NE(tip->getChildByName(c.layout), nullptr);
        EXPECT_EQ(tip->getPos(), 0);
    }
}

TEST_F(BattleTipsTest, ANumberIsFollowedByASlashAndNoneLeavesTheLayoutsText) {
    EXPECT_EQ(numberOf(BattleTips::create(TipsName::fangyu, 5, 30)), "30/");
    EXPECT_EQ(numberOf(BattleTips::create(TipsName::pushang, 5, 0)), "");
}

TEST_F(BattleTipsTest, TheBarUnderTheIconDrainsOverTheDuration) {
    BattleTips* tip = BattleTips::create(TipsName::wudi, 5, 0);
    battlefield()->addChild(tip);
    engine::ProgressTimer* bar = barOf(tip);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPosition(), Vec2(0, -40));
    EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::BAR);
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 1));
    // A change rate of (1, 0) makes the bar shrink in width alone, its height staying full.
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 0));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);

    step(2.5f);
    EXPECT_NEAR(bar->getPercentage(), 50, 1);
    step(2.5f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
    // Emptied, it stays until its owner takes it away.
    step(1);
    EXPECT_EQ(tip->getParent(), battlefield());
}

TEST_F(BattleTipsTest, BadgesStackInFourSlotsAndAFifthTakesSlotOneAtTheOrigin) {
    TipsStack stack;
    const Vec2 base(0, 200);
    const Vec2 up(0, 80);
    BattleTips* tips[5];
    for (int i = 0; i < 5; ++i) {
        tips[i] = BattleTips::create(TipsName::fangyu, 5, 0);
        stack.place(tips[i], base, up);
        battlefield()->addChild(tips[i], 10, 20 + i);
    }
    // The position is base + up * (slot - 1), so slot 3 lies at 200 + 2 * 80 = 360. With all four
    // taken, the fifth badge reports slot 1 but keeps the origin.
    const struct {
        int slot;
        Vec2 position;
    } expected[] = {{1, {0, 200}}, {2, {0, 280}}, {3, {0, 360}}, {4, {0, 440}}, {1, {0, 0}}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tips[i]->getPos(), expected[i].slot);
        EXPECT_EQ(tips[i]->getPosition(), expected[i].position);
    }

    // A freed slot is taken again; badges stay listed (and alive) until taken away.
    stack.removeTagged(battlefield(), 21);
    EXPECT_EQ(tips[1]->getParent(), nullptr);
    EXPECT_EQ(stack.tips().size(), 4u);
    BattleTips* next = BattleTips::create(TipsName::wudi, 5, 0);
    stack.place(next, base, up);
    EXPECT_EQ(next->getPos(), 2);
    EXPECT_EQ(next->getPosition(), Vec2(0, 280));
}

}  // namespace
