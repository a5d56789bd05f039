/*
 * Follows a new player from the guide dialogue to the home scene: the first touch starts the draw,
 * about 1.5 s later the general and the confirm button appear, about 2 s after that the particles
 * go, and the confirm replaces the scene. The tests move time with step and stepFrames, so a
 * moment is the sum of the steps since the touch. They read the database as well as the screen,
 * because the draw is stored when the general appears and not when the player confirms.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/DBSqlite.h"
#include "core/UIHelpers.h"
#include "data/User.h"
#include "engine/platform/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/Main.h"
#include "home/NewHand.h"
#include "home/NewHandDialogue.h"
#include "support/ScreenTest.h"

namespace {

engine::Director* director() {
    return engine::Director::getInstance();
}

// Looks at direct children only, and counts objects of classes derived from T as well.
template <class T>
int childrenOf(engine::Node* node) {
    int count = 0;
    for (engine::Node* child : node->getChildren()) {
        count += dynamic_cast<T*>(child) != nullptr;
    }
    return count;
}

// A new player's first-run scene, running as the loading scene leaves it.
class NewHandTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        director()->replaceScene(NewHand::createScene());
        // The replacement needs a frame to become the running scene, so the layer is looked up
        // after it.
        stepFrames(1);
        newHand = dynamic_cast<NewHand*>(director()->getRunningScene()->getChildren().front());
        ASSERT_NE(newHand, nullptr);
    }

    // A touch anywhere, away from where the confirm button comes.
    void touchAnywhere() {
        touches().began(1, engine::Vec2(300, 700));
        touches().ended(1, engine::Vec2(300, 700));
    }

    engine::Node* drawLayout() { return seekChildByName(newHand, "choujiangdonghua"); }
    engine::Button* confirm() {
        return seekChildByNameWithRetType<engine::Button>(newHand, "skipbuttonjia");
    }

    // Counts rows instead of asking whether one exists, so a general granted twice shows as 2.
    int owned(int gid) {
        return db()
            ->getOne("SELECT COUNT(*) FROM `user_general` WHERE `gid` = " + std::to_string(gid))
            .asInt();
    }
    // This is the `id` of a `user_general` row, not a `gid`. It reads 0 until a main general is
    // set.
    int mainGeneral() { return db()->getOne("SELECT `maingeneralid` FROM `user_lineup`").asInt(); }
    int progress() { return db()->getOne("SELECT `progress` FROM `newhand`").asInt(); }

    NewHand* newHand = nullptr;
};

TEST_F(NewHandTest, TheFirstTouchStartsTheDrawAndShowsTheGeneralLater) {
    EXPECT_EQ(childrenOf<NewHandDialogue>(newHand), 1);
    step(1.0f);
    screenshot("NewHandGuide");

    touchAnywhere();
    EXPECT_EQ(childrenOf<NewHandDialogue>(newHand), 0);
    ASSERT_NE(drawLayout(), nullptr);
    ASSERT_NE(confirm(), nullptr);
    EXPECT_FALSE(confirm()->isVisible());

    // 1.45 s and 1.55 s bracket the reveal: at the first nothing is shown or owned, at the second
    // the button is up.
    step(1.45f);
    EXPECT_FALSE(confirm()->isVisible());
    EXPECT_EQ(owned(1), 0);
    step(0.1f);  // 1.55 s
    EXPECT_TRUE(confirm()->isVisible());
    // Two nodes make up the confirm: "skipbuttonjia" takes the touch and "skipbutton" carries the
    // title, so both must be visible.
    auto* button = seekChildByNameWithRetType<engine::Button>(newHand, "skipbutton");
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->getTitleText(), "确定");
    EXPECT_EQ(seekChildByNameWithRetType<engine::Text>(newHand, "generalname")->getString(),
              "李典");
    EXPECT_EQ(childrenOf<engine::ParticleSystem>(newHand), 1);
    EXPECT_EQ(childrenOf<engine::Sprite>(newHand), 1);
    step(0.5f);
    screenshot("NewHandDraw");

    // 1.55 + 0.5 + 1.4 = 3.45 s since the touch, just before the particles go.
    step(1.4f);  // 3.45 s
    EXPECT_EQ(childrenOf<engine::ParticleSystem>(newHand), 1);
    step(0.1f);  // 3.55 s: the particles alone go
    EXPECT_EQ(childrenOf<engine::ParticleSystem>(newHand), 0);
    EXPECT_EQ(childrenOf<engine::Sprite>(newHand), 1);
    EXPECT_EQ(drawLayout()->getParent(), newHand);
    EXPECT_TRUE(confirm()->isVisible());
}

TEST_F(NewHandTest, ASecondTouchChangesNothing) {
    // The touches fall at 0 s, 0.5 s and 1.7 s: before the draw, during it and after the reveal.
    // The last wait is longer than the 1.55 s a restarted draw would need, so a second grant would
    // show in the counts.
    touchAnywhere();
    step(0.5f);
    touchAnywhere();
    step(1.2f);
    touchAnywhere();
    step(2.5f);
    EXPECT_EQ(owned(1), 1);
    EXPECT_EQ(db()->getOne("SELECT COUNT(*) FROM `user_general`").asInt(), 1);
    int layouts = 0;
    for (engine::Node* child : newHand->getChildren()) {
        layouts += child->getName() == "choujiangdonghua";
    }
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(childrenOf<engine::Sprite>(newHand), 1);
}

TEST_F(NewHandTest, TheDrawGrantsGeneralOneAsMainGeneralAndEndsTheFirstRun) {
    ASSERT_EQ(progress(), 0);
    touchAnywhere();
    step(1.6f);
    EXPECT_EQ(owned(1), 1);
    EXPECT_EQ(db()->getOne("SELECT `soldier` FROM `user_general` WHERE `gid` = 1").asInt(), 7);
    EXPECT_EQ(mainGeneral(),
              db()->getOne("SELECT `id` FROM `user_general` WHERE `gid` = 1").asInt());
    EXPECT_EQ(progress(), -1);

    // Stopped before confirming: the next start sees the draw done, with general 1 owned once.
    restartSingletons();
    EXPECT_EQ(data::User::getInstance()->getNewHandProgress(), -1);
    EXPECT_EQ(owned(1), 1);
    EXPECT_EQ(mainGeneral(), 1);
}

TEST_F(NewHandTest, ADrawThatCannotBeStoredGrantsNothing) {
    // Only the progress update is refused. The general and the lineup could still be written, so
    // finding both unchanged shows that the three are stored together or not at all.
    refuseWrites("newhand", "UPDATE");
    touchAnywhere();
    step(1.6f);
    allowWrites();
    // As before the draw: the next start offers it again, and it grants general 1 once.
    EXPECT_EQ(owned(1), 0);
    EXPECT_EQ(mainGeneral(), 0);
    EXPECT_EQ(progress(), 0);
}

TEST_F(NewHandTest, TheConfirmOpensTheHomeSceneOnceOnTouchBegan) {
    touchAnywhere();
    step(1.6f);
    engine::Scene* firstRun = director()->getRunningScene();
    // Taken before the press, because the layer leaves its scene as soon as the touch begins.
    const engine::Vec2 at = worldCentre(confirm());
    touches().began(2, at);
    EXPECT_EQ(newHand->getParent(), nullptr);
    touches().ended(2, at);
    stepFrames(1);
    engine::Scene* home = director()->getRunningScene();
    ASSERT_NE(home, firstRun);
    ASSERT_EQ(home->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<Main*>(home->getChildren().front()), nullptr);
    // Two more frames would bring up a second home scene if the release had asked for one.
    stepFrames(2);
    EXPECT_EQ(director()->getRunningScene(), home);
}

}  // namespace
