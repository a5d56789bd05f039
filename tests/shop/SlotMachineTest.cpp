/*
 * Runs the slot machine pop-up from opening to prize with scripted random numbers, and checks its
 * price, its timing, the choice of a reel and what is granted. Draws are turned into symbols by a
 * table of thresholds, so fixed draws make known symbols land; the script therefore has to be set
 * before the buy button is tapped. Results are read from the label of each reel once it has
 * stopped. The SLOTMACHINE_OVER event sent on closing carries the income multiplier, or 0 when
 * there is none.
 */
#include "shop/SlotMachine.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/DBSqlite.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "data/Fragment.h"
#include "data/Goods.h"
#include "data/Huodong.h"
#include "data/User.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "home/BuyYuanbao.h"
#include "home/PopUpTest.h"
#include "home/YuanbaoPop.h"

using data::User;
using engine::Node;
using popup_test::TIPS;

namespace {

// Stage 205 drops general 15 (庞德): symbol 0 of the machine.
constexpr int STAGE = 205;
// Draws of symbols by the thresholds 12, 20, 26, 41, 49, 53, 78, 93, 99.
constexpr long SYMBOL_0 = 5;
// 45 lies between the thresholds 41 and 49, which is range 4 when counting from 0; the 60 below
// lies between 53 and 78, range 6.
constexpr long SYMBOL_4 = 45;
constexpr long SYMBOL_6 = 60;

class SlotMachineTest : public popup_test::PopUpTest {
  protected:
    void SetUp() override {
        PopUpTest::SetUp();
        events.listen(SLOTMACHINE_OVER);
    }

    static User* user() { return User::getInstance(); }

    SlotMachine* openMachine() { return open(SlotMachine::create(0, STAGE)); }
    static std::string label(SlotMachine* machine, int reel) {
        return textOf(machine, "name" + std::to_string(reel));
    }
    // Pays and lets every reel stop, each symbol drawn from `draws` in turn.
    void spin(SlotMachine* machine, const std::vector<long>& draws) {
        std::deque<long> script;
        // The draws are repeated in a cycle until there are at least 2000, so that the script does
        // not run out while the reels turn.
        while (script.size() < 2000) {
            script.insert(script.end(), draws.begin(), draws.end());
        }
        custom::Random::script(script);
        // The balance is set to exactly the price, so a spin leaves nothing over.
        user()->setYuanbaoNum(SlotMachine::NORMAL_COST);
        tap(in(machine, "buybutton"));
        // The last reel stops at 6 s, so 6.5 s covers all three.
        step(6.5f);
        // A fatal failure here ends only spin(); the calling test goes on, which is why callers
        // check the labels before relying on them.
        ASSERT_TRUE(in(machine, "receivebutton")->isVisible());
    }
    std::vector<float> multipliersSent() const {
        std::vector<float> sent;
        for (const auto& record : events.of(SLOTMACHINE_OVER)) {
            sent.push_back(record.value.asFloat());
        }
        return sent;
    }
    static int toasts(SlotMachine* machine) {
        int found = 0;
        for (Node* child : machine->getChildren()) {
            auto* toast = dynamic_cast<engine::Label*>(child);
            // The condition counts as 1 for a label with this text and as 0 for anything else, a
            // failed cast included.
            found += toast && toast->getString() == "请选择一个奖励!";
        }
        return found;
    }
};

TEST_F(SlotMachineTest, OnlyTheNormalModeOpensAndItShowsTheStagesGeneral) {
    EXPECT_EQ(SlotMachine::create(1, STAGE), nullptr);
    SlotMachine* machine = openMachine();
    EXPECT_EQ(machine->getTag(), 100);
    // Opening the machine stores the stage's general in this row, so the row is read only
    // afterwards.
    const engine::VariantMap row =
        data::Huodong::getInstance()->getSlotMachineNormalValue(1).asVariantMap();
    EXPECT_EQ(row.at("gid0").asInt(), 15);
    EXPECT_EQ(row.at("gid_0_photo").asString(), "wujiang15.png");
    for (const char* frame : {"xuanzhong1", "xuanzhong2", "xuanzhong3"}) {
        EXPECT_FALSE(in(machine, frame)->isVisible()) << frame;
    }
    EXPECT_FALSE(in(machine, "receivebutton")->isVisible());
    // Every symbol sprite is named by its picture, so a reel stopping on one it was built with
    // still names a prize.
    std::vector<std::string> names;
    for (Node* child :
         dynamic_cast<engine::ScrollView*>(in(machine, "ScrollView1"))->getChildren()) {
        if (dynamic_cast<engine::Sprite*>(child)) {
            names.push_back(child->getName());
        }
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "wujiang15.png", "wujiang13.png", "wujiang23.png", "goldbox1.png", "goldbox2.png",
                  "goldbox3.png", "jinbishouyi1.png", "jinbishouyi2.png", "jinbishouyi3.png"}));
    expectDrawnApart(machine, "SlotMachine", "laohuji_di", {"buybutton", "ScrollView1"});
}

// A stage that drops no general shows one its chapter drops; a chapter with none keeps the
// stored symbol.
TEST_F(SlotMachineTest, AStageWithoutDropsTakesAGeneralOfItsChapter) {
    db()->query("UPDATE `barrier_list` SET `out_num` = 0 WHERE `num` = 205");
    custom::Random::script({0});
    openMachine();
    // The chapter's first row that drops generals, 201, drops general 11.
    EXPECT_EQ(data::Huodong::getInstance()->getSlotMachineNormalName(1, "gid0"), "11");

    // Now no stage of the chapter drops a general, so the 11 stored by the first opening has to
    // survive the second.
    db()->query("UPDATE `barrier_list` SET `out_num` = 0 WHERE `bid` = 2");
    openMachine();
    EXPECT_EQ(data::Huodong::getInstance()->getSlotMachineNormalName(1, "gid0"), "11");
}

TEST_F(SlotMachineTest, TheSpinCostsTwentyYuanbao) {
    user()->setYuanbaoNum(19);
    SlotMachine* machine = openMachine();
    tap(in(machine, "buybutton"));
    EXPECT_EQ(played(TIPS), 1);
    EXPECT_EQ(childrenAt<BuyYuanbao>(machine, SlotMachine::SHORTAGE_DEPTH), 1);
    EXPECT_EQ(user()->getYuanbao(), 19);
    // The prompt's answer opens the shop for this machine's number only.
    custom::send(YUANBAO_GOUMAI_TIAOZHUAN, 3);
    EXPECT_EQ(childrenAt<YuanbaoPop>(machine, SlotMachine::YUANBAO_DEPTH), 0);
    custom::send(YUANBAO_GOUMAI_TIAOZHUAN, SlotMachine::SHORTAGE_SOURCE);
    EXPECT_EQ(childrenAt<YuanbaoPop>(machine, SlotMachine::YUANBAO_DEPTH), 1);

    user()->setYuanbaoNum(20);
    machine = openMachine();
    tap(in(machine, "buybutton"));
    EXPECT_EQ(user()->getYuanbao(), 0);
    // The count runs over the whole test: the 1 is still from the attempt with 19, so the paid
    // spin played no shortage sound.
    EXPECT_EQ(played(TIPS), 1);
}

TEST_F(SlotMachineTest, TheBackgroundClosesOnceBeforeTheSpinAndNotAfter) {
    SlotMachine* machine = openMachine();
    // Clear of the machine's board, as a player taps beside it.
    const engine::Vec2 beside(40, 40);
    tapAt(beside);
    tapAt(beside);
    // Two taps but one event: the second meets a machine that is already closing. The 0 says that
    // no multiplier was won.
    EXPECT_EQ(multipliersSent(), std::vector<float>{0.0f});
    step(0.5f);
    EXPECT_EQ(machine->getParent(), nullptr);

    events.clear();
    SlotMachine* spinning = openMachine();
    user()->setYuanbaoNum(20);
    tap(in(spinning, "buybutton"));
    step(0.5f);
    // The spin has been paid for, so a tap beside the board must neither close the machine nor
    // send a result.
    tapAt(beside);
    step(0.5f);
    EXPECT_TRUE(multipliersSent().empty());
    EXPECT_EQ(spinning->getParent(), scene());
}

TEST_F(SlotMachineTest, TheReelsStopAtFourFiveAndSixSeconds) {
    SlotMachine* machine = openMachine();
    user()->setYuanbaoNum(20);
    custom::Random::script(std::deque<long>(2000, SYMBOL_4));
    tap(in(machine, "buybutton"));
    const struct {
        float after;  // seconds since the start
        std::vector<bool> stopped;
    } timeline[] = {
        {3.95f, {false, false, false}}, {4.05f, {true, false, false}},
        {4.95f, {true, false, false}},  {5.05f, {true, true, false}},
        {5.95f, {true, true, false}},   {6.05f, {true, true, true}},
    };
    float now = 0;
    for (const auto& moment : timeline) {
        // The times count from the start, so each step is the difference: from 3.95 to 4.05 it is
        // 0.1 s. Each stop is thus bracketed by 0.05 s on either side.
        step(moment.after - now);
        now = moment.after;
        for (int reel = 1; reel <= 3; ++reel) {
            // An empty label means that the reel is still turning.
            EXPECT_EQ(!label(machine, reel).empty(), moment.stopped[reel - 1])
                << "reel " << reel << " at " << now;
        }
    }
    EXPECT_FALSE(in(machine, "buybutton")->isVisible());
    EXPECT_TRUE(in(machine, "receivebutton")->isVisible());
}

// However long a frame, a reel takes one row of its schedule in it: reel 1 stops on its fifth.
TEST_F(SlotMachineTest, ALongFrameTakesOneScheduleRow) {
    SlotMachine* machine = openMachine();
    user()->setYuanbaoNum(20);
    custom::Random::script(std::deque<long>(2000, SYMBOL_4));
    tap(in(machine, "buybutton"));
    for (int frame = 1; frame <= 4; ++frame) {
        // Four frames of 2.5 s make 10 s, well past the 4 s at which reel 1 stops with short
        // frames, yet it must still be turning, because the number of frames counts here and not
        // their length.
        engine::Director::getInstance()->mainLoop(2.5f);
        EXPECT_TRUE(label(machine, 1).empty()) << frame;
    }
    engine::Director::getInstance()->mainLoop(2.5f);
    EXPECT_FALSE(label(machine, 1).empty());
}

TEST_F(SlotMachineTest, ThreeEqualResultsGiveTheTriplePrizeOnce) {
    struct Case {
        const char* what;
        long draw;
        const char* label;
        float multiplier;
        int fragments;  // of general 15
    };
    // The coefficient is fixed in the table so that the expected label and prize do not depend on
    // the stored value.
    db()->query("UPDATE `slotmachine_normal` SET `gid_6_coe` = '1.5' WHERE `id` = 1");
    // Three equal multipliers of 1.5 pay 1.5 × 3 = 4.5 and no fragments; three equal generals pay
    // 3 fragments and send 0.
    const Case cases[] = {
        {"multiplier", SYMBOL_6, "金币收益×1.5", 4.5f, 0},
        {"fragments", SYMBOL_0, "庞德", 0.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        const int fragments = data::Fragment::getInstance()->getFragmentNumByGid(15);
        SlotMachine* machine = openMachine();
        spin(machine, {c.draw});
        for (int reel = 1; reel <= 3; ++reel) {
            ASSERT_EQ(label(machine, reel), c.label) << reel;
        }
        auto* window = dynamic_cast<engine::ScrollView*>(in(machine, "ScrollView1"));
        // With three equal results there is nothing to choose, so the reel must not take a touch.
        EXPECT_FALSE(window->isTouchEnabled());
        Node* receive = in(machine, "receivebutton");
        // The second tap must find the prize already handed out: the checks below allow one event
        // and one grant of fragments.
        tap(receive);
        tap(receive);
        EXPECT_EQ(multipliersSent(), std::vector<float>{c.multiplier});
        EXPECT_EQ(data::Fragment::getInstance()->getFragmentNumByGid(15) - fragments, c.fragments);
        step(0.5f);
        EXPECT_EQ(machine->getParent(), nullptr);
    }
}

TEST_F(SlotMachineTest, TheChosenReelAloneCounts) {
    SlotMachine* machine = openMachine();
    // The two draws alternate, so the symbol that lands depends on how many draws come before a
    // reel stops. The labels are asserted first because the rest of the test builds on this exact
    // outcome.
    spin(machine, {SYMBOL_4, SYMBOL_6});
    // The script lands a chest pair on reels 1 and 2 and a multiplier on reel 3.
    ASSERT_EQ(label(machine, 1), "金币宝箱×2");
    ASSERT_EQ(label(machine, 2), "金币宝箱×2");
    ASSERT_EQ(label(machine, 3), "金币收益×1.5");
    screenshot("SlotMachineStopped");

    // Nothing chosen: a prompt, nothing granted, nothing sent.
    const int chests = data::Goods::getInstance()->getGoodsNumByGoodsid(6);
    tap(in(machine, "receivebutton"));
    EXPECT_EQ(toasts(machine), 1);
    EXPECT_TRUE(multipliersSent().empty());
    step(0.8f);
    EXPECT_EQ(toasts(machine), 0);

    // Choosing reel 3 has to replace the choice of reel 2, so only one frame may stay lit.
    tap(in(machine, "ScrollView2"));
    tap(in(machine, "ScrollView3"));
    EXPECT_FALSE(in(machine, "xuanzhong1")->isVisible());
    EXPECT_FALSE(in(machine, "xuanzhong2")->isVisible());
    EXPECT_TRUE(in(machine, "xuanzhong3")->isVisible());
    screenshot("SlotMachineChosen");
    tap(in(machine, "receivebutton"));
    // Reel 2 showed a chest pair, so an unchanged count shows that the earlier choice was dropped
    // and not paid as well.
    EXPECT_EQ(data::Goods::getInstance()->getGoodsNumByGoodsid(6), chests);
    EXPECT_EQ(multipliersSent(), std::vector<float>{1.5f});

    // Reel 3, then reel 1: its two gold chests, and no multiplier.
    events.clear();
    SlotMachine* again = openMachine();
    spin(again, {SYMBOL_4, SYMBOL_6});
    tap(in(again, "ScrollView3"));
    tap(in(again, "ScrollView1"));
    tap(in(again, "receivebutton"));
    // `chests` is still the count from before the first machine was paid out, which granted none,
    // so the gain of two comes from reel 1 of this one.
    EXPECT_EQ(data::Goods::getInstance()->getGoodsNumByGoodsid(6), chests + 2);
    EXPECT_EQ(multipliersSent(), std::vector<float>{0.0f});
}

}  // namespace
