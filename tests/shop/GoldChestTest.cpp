/*
 * Tests the gold chest screen with scripted random numbers and a stepped clock. Grid prizes and
 * the coming prizes of the track are read from two database tables, so changes to them are made
 * before open(). Building the screen uses nine random numbers for the shuffle, and a press then
 * uses one for its draw. A press runs the light to the chosen box, credits the gold, lets the
 * prize fly off and puts the next track prize on the empty box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Goods.h"
#include "data/User.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "shop/ChaKan.h"
#include "shop/JinBiBaoXiang.h"
#include "support/ScreenTest.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::Widget;

constexpr int CHEST = 6;

class GoldChestTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        useVisible(Visible::EXAMPLES);
        // Two chests, so that taking one can be told apart from taking all.
        data::Goods::getInstance()->UserGoodsPlus(CHEST, 2);
    }
    // Every grid prize worth `gold`: the middle and large ones get an empty range.
    void equalPrizes(int gold) {
        db()->query("UPDATE `huodong_jinbijiangli` SET `num` = " + std::to_string(gold) +
                    ", `num2` = 0");
    }
    JinBiBaoXiang* open() {
        chest = JinBiBaoXiang::create(CHEST);
        scene()->addChild(chest);
        step(0.5f);
        return chest;
    }
    // Where a prize of box `i` (0 to 8) rests, in the chest's space.
    Vec2 boxPlace(int i) {
        // Boxes are named from 1, so index 8 is "box_9". The position goes through world space
        // because the box and the chest may have different parents, and a prize rests 15 above its
        // box.
        Node* box = seekChildByName(chest, "box_" + std::to_string(i + 1));
        return chest->convertToNodeSpace(
                   box->getParent()->convertToWorldSpace(box->getPosition())) +
               Vec2(0, 15);
    }
    // The prize resting on box `i`: the newest when several were put there.
    Widget* prizeOn(int i) {
        Widget* found = nullptr;
        for (Node* child : chest->getChildren()) {
            auto* prize = dynamic_cast<Widget*>(child);
            engine::Text* text =
                prize ? seekChildByNameWithRetType<engine::Text>(prize, "text") : nullptr;
            // The tag of the text holds the box index, but a prize on its way can carry it too, so
            // the prize must also lie within half a unit of its place. The loop runs to the end,
            // so the last matching child wins.
            if (text && text->getTag() == i && prize->getPosition().distance(boxPlace(i)) < 0.5f &&
                prize->isVisible()) {
                found = prize;
            }
        }
        return found;
    }
    static std::string textOf(Widget* prize) {
        return seekChildByNameWithRetType<engine::Text>(prize, "text")->getString();
    }
    void press() { tap(seekChildByName(chest, "btn_single")); }

    JinBiBaoXiang* chest = nullptr;
};

TEST_F(GoldChestTest, NineEqualPrizesAreDrawnByElevenPercentsAndTheRestFallsOnTheLast) {
    equalPrizes(10000);
    custom::Random::script({0, 0, 0, 0, 0, 0, 0, 0, 0});  // the shuffle
    open();
    struct Case {
        long r;
        int box;
    };
    // Each of nine equal prizes gets 100 / 9 = 11 whole percent. So r 0 to 10 picks box 0, 11 to
    // 21 box 1, and 88 to 98 box 8. The sum is only 99, so r 99 is past every share and falls to
    // the last prize.
    for (const Case c : {Case{0, 0}, Case{10, 0}, Case{11, 1}, Case{98, 8}, Case{99, 8}}) {
        custom::Random::script({c.r});
        Widget* chosen = chest->chooseOne();
        EXPECT_EQ(seekChildByName(chosen, "text")->getTag(), c.box) << "r " << c.r;
    }
}

TEST_F(GoldChestTest, TheLightStopsOnTheChosenBoxAtItsSecondPass) {
    equalPrizes(10000);
    // Together with the fixture's two this makes three chests. Each pass opens a new screen, whose
    // first press takes one.
    data::Goods::getInstance()->UserGoodsPlus(CHEST, 1);  // one chest for each opening
    struct Case {
        long r;
        float stopsAt;  // seconds from the press to the credit
    };
    // Boxes 5, 1 and 9: ticks 13, 17 and 9, a tick each 0.1 s from 0, credited 0.1 s later.
    for (const Case c : {Case{44, 1.3f}, Case{0, 1.7f}, Case{99, 0.9f}}) {
        // Nine zeros go to the shuffle in open() and the tenth number to the draw: r 44 lies in
        // the fifth share of eleven, so it picks box index 4.
        custom::Random::script({0, 0, 0, 0, 0, 0, 0, 0, 0, c.r});
        open();
        const int gold = data::User::getInstance()->getGold();
        press();
        // Checks on both sides of the credit. For r 44 the gold is unchanged at 1.25 s and has
        // grown at 1.35 s.
        step(c.stopsAt - 0.05f);
        EXPECT_EQ(data::User::getInstance()->getGold(), gold) << "r " << c.r;
        step(0.1f);
        EXPECT_EQ(data::User::getInstance()->getGold(), gold + 10000) << "r " << c.r;
        chest->removeFromParent();
    }
}

TEST_F(GoldChestTest, TheFirstOpeningTakesOneChestAndLaterOnesAreFree) {
    open();
    events.listen(JINBIBAOXIANG);
    press();
    step(2.5f);
    press();
    step(2.5f);
    // Two presses on one screen take a single chest, 2 - 1 = 1, and send a single event.
    EXPECT_EQ(data::Goods::getInstance()->getGoodsNumByGoodsid(CHEST), 1);
    ASSERT_EQ(events.of(JINBIBAOXIANG).size(), 1u);
    EXPECT_EQ(events.of(JINBIBAOXIANG)[0].value.asInt(), 1);
}

TEST_F(GoldChestTest, NoChestLeftMeansNoDraw) {
    // Takes away both chests from SetUp, so the press has nothing to pay with.
    data::Goods::getInstance()->UserGoodsReduce(CHEST, 2);
    open();
    const int gold = data::User::getInstance()->getGold();
    press();
    step(2.5f);
    EXPECT_EQ(data::User::getInstance()->getGold(), gold);
}

TEST_F(GoldChestTest, RefillsTakeTheTrackRowsInOrderThenTheLastAgain) {
    custom::Random::script({0, 0, 0, 0, 0, 0, 0, 0, 0});
    open();
    // r 0 takes the first prize of the pool: boxes 0 to 8, then box 0's and box 1's refills.
    const int boxes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2};
    const char* refills[] = {"0.3万", "0.3万", "0.4万", "0.4万", "0.5万", "0.6万",
                             "0.7万", "0.8万", "0.9万", "1.0万", "1.2万", "1.2万"};
    for (int draw = 0; draw < 12; ++draw) {
        custom::Random::script({0});
        press();
        // Box 0 is credited 1.7 s after the press; 2.5 s also gives the refill time to come to
        // rest, which prizeOn() needs.
        step(2.5f);
        Widget* refill = prizeOn(boxes[draw]);
        ASSERT_NE(refill, nullptr) << "draw " << draw + 1;
        // The last two texts are the same: when the track's rows run out, its last row is used
        // again.
        EXPECT_EQ(textOf(refill), refills[draw]) << "draw " << draw + 1;
    }
}

TEST_F(GoldChestTest, APressDuringTheFlightDrawsAmongNineAndPaysEachOnce) {
    equalPrizes(10000);
    // The shuffle, then box 0; then r 99, above the percentages' sum: the last of the pool,
    // which is the refill (3,000) once the flying prize has left it, not a prize of 10,000.
    custom::Random::script({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99});
    open();
    const int gold = data::User::getInstance()->getGold();
    press();
    step(1.8f);  // credited; the prize still flies
    press();
    step(2.5f);
    // The second draw has to pay the refill's 3,000. Another 10,000 would mean that the flying
    // prize was still in the pool.
    EXPECT_EQ(data::User::getInstance()->getGold(), gold + 10000 + 3000);
    int resting = 0;
    for (int i = 0; i < 9; ++i) {
        resting += prizeOn(i) != nullptr;
    }
    EXPECT_EQ(resting, 9);
}

TEST_F(GoldChestTest, AmountsAboveTheSmallOnesReadInTenThousands) {
    // Equal `num` and `num2` leave a range of one value, so these amounts are fixed without
    // scripting them.
    db()->query("UPDATE `huodong_jinbijiangli` SET `num` = 5000, `num2` = 5000 WHERE `id` = 8");
    db()->query("UPDATE `huodong_jinbijiangli` SET `num` = 50000, `num2` = 50000 WHERE `id` = 9");
    db()->query("UPDATE `huodong_jinbijiangli2` SET `num` = 35000 WHERE `id` = 1");
    custom::Random::script({0, 0, 0, 0, 0, 0, 0, 0, 0});
    open();
    std::vector<std::string> texts;
    for (int i = 0; i < 9; ++i) {
        texts.push_back(textOf(prizeOn(i)));
    }
    // 5,000 is shown as 0.5 and 50,000 as 5 of the ten-thousand unit, while a small 500 stays a
    // plain number.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0.5万"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "5万"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "500"), texts.end());
    // The coming prize rests on no box, so prizeOn() cannot find it. All the chest's children are
    // searched for a visible one with the right text.
    bool track = false;
    for (Node* child : chest->getChildren()) {
        auto* text = seekChildByNameWithRetType<engine::Text>(child, "text");
        track = track || (text && child->isVisible() && text->getString() == "3.5万");
    }
    EXPECT_TRUE(track) << "the first coming prize";
}

TEST_F(GoldChestTest, ThePrizeViewHasRowsOfFiveAndAtLeast450OfHeight) {
    open();
    std::vector<Widget*> won;
    for (int i = 0; i < 6; ++i) {
        won.push_back(prizeOn(i % 9));
    }
    ChaKan* view = ChaKan::create(won);
    scene()->addChild(view);
    auto* scroll = seekChildByNameWithRetType<engine::ScrollView>(view, "ScrollView_1");
    // Six prizes need two rows of five, and these still fit within the minimum height.
    EXPECT_FLOAT_EQ(scroll->getInnerContainerSize().height, 450);
    EXPECT_FLOAT_EQ(scroll->getInnerContainerSize().width, 615);
}

TEST_F(GoldChestTest, TheChestReadsInAScreenshot) {
    useVisible(Visible::GAME);
    open();
    press();
    // The light moves every 0.1 s from 0, so four ticks have passed and the picture shows it still
    // running.
    step(0.35f);
    const screen_test::Screenshot shot = screenshot("GoldChest");
    EXPECT_GT(shot.width, 0);
}

}  // namespace
