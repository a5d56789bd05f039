/*
 * Drives the home scene's battle button and checks when the stage selection becomes the running
 * scene. A tap either leads there directly or, with an unbought chariot selected, goes through a
 * purchase prompt first. Time moves only in explicit steps, so the checks before and after a step
 * bracket the scene change.
 */
#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "data/Chariot.h"
#include "data/User.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "home/BuyChariot.h"
#include "home/Level.h"

namespace {

// The home scene's battle button with the real stage selection behind it.
class MainBattleButtonTest : public home_test::HomeFixture {
  protected:
    static bool stageSelectionRuns() { return runningLayer<Level>() != nullptr; }
    int purchaseToasts() const {
        int found = 0;
        for (engine::Node* child : home->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            found += label && label->getString() == "购买成功";
        }
        return found;
    }
};

TEST_F(MainBattleButtonTest, OpensTheStageSelection) {
    open();
    tap("chuzhengjia");
    EXPECT_FALSE(stageSelectionRuns());
    step(FRAME);
    EXPECT_TRUE(stageSelectionRuns());
}

TEST_F(MainBattleButtonTest, AChariotBoughtFromThePromptLeadsToTheStageSelection) {
    data::Chariot* chariots = data::Chariot::getInstance();
    chariots->setSelectedChariot(2);
    // The balance is exactly the price, the smallest sum that can pay for chariot 2.
    data::User::getInstance()->setYuanbaoNum(chariots->getChariotByCid(2)["price"].asInt());
    open();
    tap("chuzhengjia");
    step(0.5f);
    ASSERT_EQ(childrenOf<BuyChariot>(), 1);
    for (engine::Node* child : home->getChildren()) {
        if (dynamic_cast<BuyChariot*>(child)) {
            tap(seekChildByName(child, "Button_1"));
        }
    }
    step(FRAME);
    EXPECT_EQ(purchaseToasts(), 1);
    EXPECT_EQ(data::User::getInstance()->getUserChuzhengBuyChariot(), 0);
    // The change waits after the purchase: not yet after this 0.6 s, done 0.15 s later.
    step(0.6f);
    EXPECT_FALSE(stageSelectionRuns());
    step(0.15f);
    EXPECT_TRUE(stageSelectionRuns());
}

}  // namespace
