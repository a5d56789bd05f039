#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "data/Chariot.h"
#include "data/User.h"
#include "engine/platform/AudioSilent.h"
#include "engine/platform/Director.h"
#include "engine/sched/Scheduler.h"
#include "home/CoinPop.h"
#include "home/HomeFixture.h"
#include "home/YuanbaoPop.h"

namespace {

using engine::Node;
using engine::Vec2;
using home_test::StandIn;

class MainTest : public home_test::HomeFixture {};

TEST_F(MainTest, InitResetsTheTimeScaleAppliesTheVolumesAndPlaysTheHomeMusic) {
    // A doubled time scale stands for one left behind by another scene; without the reset
    // everything at home would run twice as fast.
    engine::Director::getInstance()->getScheduler()->setTimeScale(2.0f);
    // Volumes are stored as percentages, while the audio engine takes fractions: 30 becomes 0.3
    // and 70 becomes 0.7.
    data::User::getInstance()->setBGM(30);
    data::User::getInstance()->setSE(70);
    open();
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Audio::getInstance()->getBackgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(engine::Audio::getInstance()->getEffectsVolume(), 0.7f);
    bool music = false;
    for (const auto& request : audio()->requests()) {
        music = music || (request.operation == "playMusic" && request.file == "mainbgm.mp3");
    }
    EXPECT_TRUE(music);
    EXPECT_EQ(text("CoinText"), std::to_string(data::User::getInstance()->getGold()));
}

TEST_F(MainTest, StaminaRecoversAtOnceAndThenEveryFiveMinutes) {
    custom::Clock::setFixed(1'000'000);
    data::User* user = data::User::getInstance();
    user->setFoldNum(100);
    // Marks the start of recovery at the fixed time, so it must come after the clock is fixed. The
    // 600 s that follow hold two periods of 300 s, which gives 100 + 2 = 102 on opening.
    user->setRecoveryFoldTime();
    custom::Clock::advance(600);
    open();
    EXPECT_EQ(user->getFold(), 102);
    EXPECT_EQ(text("PowerText_Copy"), "102");
    custom::Clock::advance(300);
    // The clock and the scene's stepped time are separate and both must move: one says how much
    // time has passed, the other lets the open scene notice it.
    step(300);
    EXPECT_EQ(user->getFold(), 103);
    EXPECT_EQ(text("PowerText_Copy"), "103");
}

TEST_F(MainTest, ATabCoversTheHomeSceneUntilItsScreenIsBuilt) {
    StandIn* opened = nullptr;
    // The variable stays null until the factory is called, so it also shows when the screen is
    // built.
    Main::screens().warehouse = [&] { return opened = StandIn::create(); };
    open();
    // Stands for a sub-screen that is already open and that the new tab has to close.
    StandIn* previous = StandIn::create();
    home->addChild(previous, 1, "lineupLayer");
    tap("button_5_jia");
    Node* cover = nullptr;
    for (Node* child : home->getChildren()) {
        cover = child->getLocalZOrder() == 1000 ? child : cover;
    }
    ASSERT_NE(cover, nullptr);
    // Directly after the tap the cover is there but still fully transparent, and the screen has
    // not been built; the factory runs during the 0.6 s stepped below.
    EXPECT_EQ(cover->getChildByName("sp")->getOpacity(), 0);
    EXPECT_EQ(opened, nullptr);
    step(0.6f);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(home->getChildByName("warehouse"), opened);
    step(0.5f);
    EXPECT_EQ(home->getChildByName("lineupLayer"), nullptr) << "the open sub-screen slid out";
    EXPECT_FALSE(node("button_5_on")->isVisible());
    EXPECT_TRUE(node("button_5_off")->isVisible());

    // The flag serves as a probe: the event clears it only when there is a cover to take away. Set
    // again and sent again without a cover, it stays 1.
    data::User::getInstance()->setUserFirstInqianghua(1);
    custom::send(LOAD_INTERFACE_OVER);
    for (Node* child : home->getChildren()) {
        EXPECT_NE(child->getLocalZOrder(), 1000) << "the cover is gone";
    }
    EXPECT_EQ(data::User::getInstance()->getUserFirstInqianghua(), 0);
    data::User::getInstance()->setUserFirstInqianghua(1);
    custom::send(LOAD_INTERFACE_OVER);
    EXPECT_EQ(data::User::getInstance()->getUserFirstInqianghua(), 1) << "no cover: nothing";
}

TEST_F(MainTest, ATabWhoseScreenIsNotBuiltOnlyPlaysItsEffect) {
    // Without a factory there is nothing to open, so the tap must not raise a cover or change the
    // tabs.
    Main::screens().shop = nullptr;
    open();
    const size_t before = effectsPlayed().size();
    tap("button_1_jia");
    EXPECT_EQ(effectsPlayed().size(), before + 1);
    EXPECT_EQ(effectsPlayed().back(), "windows.wav");
    step(1.0f);
    EXPECT_EQ(childrenOf<LayerBase>(), 0);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(node("button_" + std::to_string(n) + "_on")->isVisible()) << n;
    }
}

TEST_F(MainTest, AScreenThatFailsToBuildLeavesNoCover) {
    // Here the factory exists but yields nothing. The failure shows only when the factory runs, so
    // the tab states must end up as if nothing had been tapped.
    Main::screens().shop = []() -> Node* { return nullptr; };
    open();
    tap("button_1_jia");
    step(0.6f);
    for (Node* child : home->getChildren()) {
        EXPECT_NE(child->getLocalZOrder(), 1000);
    }
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(node("button_" + std::to_string(n) + "_on")->isVisible()) << n;
    }
}

TEST_F(MainTest, DeletePreInterfaceClosesOnlyTheFirstInItsOrder) {
    open();
    StandIn* mission = StandIn::create();
    StandIn* lineup = StandIn::create();
    // Mission is added first and lies higher, yet lineupLayer is the one closed. The choice
    // follows the method's own order of names, not the order or depth of the children.
    home->addChild(mission, 2, "Mission");
    home->addChild(lineup, 1, "lineupLayer");
    step(0.5f);
    home->deletePreInterface();
    step(0.5f);
    EXPECT_EQ(home->getChildByName("lineupLayer"), nullptr);
    EXPECT_EQ(home->getChildByName("Mission"), mission);
}

TEST_F(MainTest, TabStatesFollowUpdateButtonAndGoToMain) {
    open();
    home->updateButton(3);
    for (int n = 1; n <= 5; ++n) {
        const std::string id = std::to_string(n);
        EXPECT_EQ(node("button_" + id + "_on")->isVisible(), n != 3) << n;
        EXPECT_EQ(node("button_" + id + "_off")->isVisible(), n == 3) << n;
        EXPECT_EQ(dynamic_cast<engine::Widget*>(node("button_" + id + "_jia"))->isTouchEnabled(),
                  n != 3)
            << n;
    }
    custom::send(GOTO_MAIN);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(node("button_" + std::to_string(n) + "_on")->isVisible()) << n;
    }
}

// One event with its source number and how many pop-ups of each kind it should open.
struct ListenerCase {
    custom::EventName<int> event;
    int source;
    int yuanbaoPops;
    int coinPops;
};

TEST_F(MainTest, SourceNumberedEventsOpenOnePopUpForTheHomeScenesNumbers) {
    // The numbers accepted differ by event: 40 opens a pop-up for YUANBAO_BUZU but nothing for
    // JINBI_GOUMAI_TIAOZHUAN.
    const ListenerCase cases[] = {
        {YUANBAO_BUZU, 0, 1, 0},
        {YUANBAO_BUZU, 7, 1, 0},
        {YUANBAO_BUZU, 40, 1, 0},
        {YUANBAO_BUZU, 50, 1, 0},
        {YUANBAO_BUZU, 10, 0, 0},
        {YUANBAO_GOUMAI_TIAOZHUAN, 0, 1, 0},
        {YUANBAO_GOUMAI_TIAOZHUAN, 3, 0, 0},
        {JINBI_GOUMAI_TIAOZHUAN, 0, 0, 1},
        {JINBI_GOUMAI_TIAOZHUAN, 40, 0, 0},
    };
    for (const ListenerCase& c : cases) {
        // A new scene for each row keeps the pop-up of the row before out of the counts.
        open();
        int source = c.source;
        custom::send(c.event, source);
        EXPECT_EQ(childrenOf<YuanbaoPop>(), c.yuanbaoPops) << c.event.text() << " " << c.source;
        EXPECT_EQ(childrenOf<CoinPop>(), c.coinPops) << c.event.text() << " " << c.source;
    }
}

TEST_F(MainTest, BalanceEventsWriteTheCurrencyBar) {
    open();
    int gold = 4321;
    int yuanbao = 77;
    int fold = 9;
    custom::send(GOLD_CHANGE, gold);
    custom::send(YUANBAO_CHANGE, yuanbao);
    custom::send(FOLD_CHANGE, fold);
    EXPECT_EQ(text("CoinText"), "4321");
    EXPECT_EQ(text("CoinText_Copy"), "77");
    EXPECT_EQ(text("PowerText_Copy"), "9");
    // The reply carries new totals, not amounts to add: 9 becomes 240, not 249, and 77 becomes 5.
    engine::VariantMap bought{{"fold", 240}, {"yuanbao", 5}};
    custom::send(BUY_FOLD_SUCCESS, bought);
    EXPECT_EQ(text("PowerText_Copy"), "240");
    EXPECT_EQ(text("CoinText_Copy"), "5");
}

TEST_F(MainTest, AFailedStaminaPurchaseOpensTheShopOnlyForTheHomeScenesOwnPopUp) {
    open();
    custom::send(BUY_FOLD_FAILED);
    EXPECT_EQ(childrenOf<YuanbaoPop>(), 0);
    // The same event did nothing above. With the scene's own stamina pop-up open, it now leads to
    // the yuanbao shop.
    tap("tilijia");
    ASSERT_NE(home->getChildByName("buytili"), nullptr);
    custom::send(BUY_FOLD_FAILED);
    EXPECT_EQ(childrenOf<YuanbaoPop>(), 1);
}

TEST_F(MainTest, TheDragClaimsNothingWhileAPopUpIsUp) {
    open();
    const int chariot = data::Chariot::getInstance()->getSelectedChariot();
    tap("yuanbaojia");
    ASSERT_EQ(childrenOf<YuanbaoPop>(), 1);
    // A drag of 300 is past the 250 that turns the carousel, so the selection can stay the same
    // only because the pop-up blocks the drag.
    drag(node("maingeneral"), worldCentre(node("maingeneral")) + Vec2(-300, 0));
    EXPECT_EQ(data::Chariot::getInstance()->getSelectedChariot(), chariot);
}

TEST_F(MainTest, TheBackKeyOpensOneQuitPopUp) {
    open();
    back();
    back();
    int quits = 0;
    for (Node* child : home->getChildren()) {
        quits += child->getName() == "quit";
    }
    EXPECT_EQ(quits, 1);
}

TEST_F(MainTest, CoinPosIsTheIconsWorldCentreAndStartsItsPulse) {
    open();
    Node* coin = node("CoinSprite");
    const engine::Size size = coin->getContentSize();
    // The node's lower left corner in world space plus half its size. This is taken before
    // getCoinPos() is called, because that call also starts the pulse, which scales the icon.
    const Vec2 expected = coin->convertToWorldSpace(Vec2()) + Vec2(size.width / 2, size.height / 2);
    EXPECT_EQ(home->getCoinPos(), expected);
    // The icon is enlarged 0.9 s into the pulse and back at its normal size 1 s later, so the
    // pulse leaves no lasting change.
    step(0.9f);
    EXPECT_GT(coin->getScale(), 1.0f);
    step(1.0f);
    EXPECT_FLOAT_EQ(coin->getScale(), 1.0f);
}

}  // namespace
