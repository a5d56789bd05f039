#include <gtest/gtest.h>

#include <cstdlib>

#include "battle/Boss.h"
#include "battle/General.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "engine/platform/Director.h"
#include "support/BattleFixture.h"

using engine::Vec2;

namespace {

// Both chariots where the battle puts them on the game's screen: the player's at (100, H / 2),
// an enemy's driven in from W + 100.
class ChariotsOnFieldTest : public battle_test::BattleFixture {
  protected:
    ChariotsOnFieldTest() : BattleFixture(Visible::GAME) {}

    static int distance(const engine::Color4B& a, const engine::Color4B& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    // Where a node's box has its (fx, fy) point, in world coordinates.
    static Vec2 inside(engine::Node* node, float fx, float fy) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width * fx, size.height * fy));
    }
};

TEST_F(ChariotsOnFieldTest, BothChariotsShowTheirBarsBadgesAndTheEnemysLine) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    lineUp("maingeneralid", 1);
    startStage(101);
    General* chariot = General::create();
    chariot->setPosition(100, visible.height * 0.5f);
    battlefield()->addChild(chariot);
    Boss* boss = Boss::create(1, false);
    boss->setPosition(visible.width + 100, visible.height / 3 + visible.height / 3 / 6 * 3);
    battlefield()->addChild(boss);
    step(2.1f);

    engine::VariantMap use;
    use["id"] = 2;
    use["quality"] = 1;
    use["tag"] = 2;
    custom::send(USE_GENERAL_SKILL, use);
    stepFrames(2);
    chariot->hpReduce(100);
    boss->hpReduce(100, HurtType::PLAIN);
    step(0.3f);

    const screen_test::Screenshot shot = screenshot("BattleChariots");
    ASSERT_FALSE(shot.rgba.empty());
    const engine::Color4B empty = shot.at(Vec2(visible.width / 2, visible.height - 20));
    // The player's bar, filled where its fill is; both bodies (the enemy's mirrored, its front
    // on the screen).
    EXPECT_GT(distance(shot.at(inside(seekChildByName(chariot, "blood"), 0.1f, 0.5f)), empty), 60);
    EXPECT_GT(distance(shot.at(inside(seekChildByName(chariot, "cheshen"), 0.5f, 0.45f)), empty),
              60);
    const Vec2 front = inside(seekChildByName(boss, "cheshen"), 0.75f, 0.45f);
    ASSERT_LT(front.x, visible.width);
    EXPECT_GT(distance(shot.at(front), empty), 60);
    // The badge of the damage reduction.
    EXPECT_NE(chariot->getChildByTag(2), nullptr);
    // The enemy's line stays on the screen.
    engine::Node* bubble = seekChildByName(boss, "duihuatips");
    ASSERT_NE(bubble, nullptr);
    engine::Node* board = seekChildByName(bubble, "di");
    EXPECT_LE(inside(board, 1, 0.5f).x, visible.width);
    EXPECT_GT(distance(shot.at(inside(board, 0.1f, 0.5f)), empty), 60);
}

}  // namespace
