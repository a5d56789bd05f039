/*
 * Checks two pop-ups tied to a stage: one listing what the stage drops, the other confirming the
 * start of a battle. The drop cases build the pop-up from `barrier_list` rows, some rewritten
 * first, and read the items back from its panel. The battle cases set stamina and chariot
 * ownership in shared data, tap a button and look at the events, the running layer and the stored
 * level. Each fixture holds its own reference to the open pop-up and gives it up in forget(),
 * which runs before the next open and before the base tear-down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Chariot.h"
#include "data/Level.h"
#include "data/User.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "home/GotoBattle.h"
#include "home/Tips.h"
#include "support/ScreenTest.h"

using engine::Node;

namespace {

// One drop item as shown: its x in the panel, caption and picture.
struct Item {
    float x;
    std::string name;
    std::string picture;
};

class TipsTest : public screen_test::ScreenTest {
  protected:
    void TearDown() override {
        forget();
        ScreenTest::TearDown();
    }
    // Kept past its closing, so a case can ask whether it closed.
    Tips* open(int stageId, int difficulty) {
        forget();
        tips = Tips::create(stageId, difficulty);
        // Without this reference, closing could destroy the node, and a later getParent() would
        // read freed memory.
        tips->retain();
        scene()->addChild(tips);
        step(0.5f);
        return tips;
    }
    // Gives up only the fixture's reference. A pop-up that was not closed stays in the scene,
    // which does not disturb items(), as it reads through `tips`.
    void forget() {
        if (tips) {
            tips->release();
            tips = nullptr;
        }
    }
    Node* panel() const { return seekChildByName(tips, "panel"); }
    std::vector<Item> items() const {
        std::vector<Item> shown;
        for (Node* item : panel()->getChildren()) {
            auto* icon = seekChildByNameWithRetType<engine::ImageView>(item, "icon");
            auto* name = seekChildByNameWithRetType<engine::Text>(item, "name");
            EXPECT_FLOAT_EQ(item->getPositionY(), 150);
            shown.push_back({item->getPositionX(), name->getString(), icon->getTextureFile()});
        }
        // Sorting by x makes index 0 the leftmost item, whatever order the panel's children were
        // added in.
        std::sort(shown.begin(), shown.end(),
                  [](const Item& a, const Item& b) { return a.x < b.x; });
        return shown;
    }

    Tips* tips = nullptr;
};

TEST_F(TipsTest, ItemsSpreadEvenlyWithGoldLast) {
    // The rows must be changed before open(), since the pop-up is created from the stage number.
    // Stage 203 gets three drops, 101 none.
    db()->query(
        "UPDATE `barrier_list` SET `out_num` = 3, `out_gid1` = 1, `out_gname1` = '李典', "
        "`out_gid2` = 2, `out_gname2` = '周仓', `out_gid3` = 3, `out_gname3` = '廖化' "
        "WHERE `num` = 203");
    db()->query("UPDATE `barrier_list` SET `out_num` = 0 WHERE `num` = 101");
    struct Case {
        int stage;
        int difficulty;
        std::vector<float> fractions;  // of the panel's width
        std::vector<std::string> names;
    };
    // With n items, item k stands at k/(n + 1) of the width. Three drops and gold make four items,
    // at 100, 200, 300 and 400 in a panel 500 wide; gold alone stands in the middle.
    const Case cases[] = {
        {101, 0, {1.0f / 2}, {"金币"}},
        {203, 0, {1.0f / 5, 2.0f / 5, 3.0f / 5, 4.0f / 5}, {"李典", "周仓", "廖化", "金币"}},
        // Hard: the part and gold, whatever out_num says.
        {203, 1, {1.0f / 3, 2.0f / 3}, {"绿色零件", "金币"}},
        {101, 1, {1.0f / 3, 2.0f / 3}, {"绿色零件", "金币"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " difficulty " + std::to_string(c.difficulty));
        open(c.stage, c.difficulty);
        const float width = panel()->getContentSize().width;
        const std::vector<Item> shown = items();
        // Stops before the loop, which uses the same index into the expected lists.
        ASSERT_EQ(shown.size(), c.fractions.size());
        for (size_t k = 0; k < shown.size(); ++k) {
            EXPECT_NEAR(shown[k].x, width * c.fractions[k], 0.01f) << k;
            EXPECT_EQ(shown[k].name, c.names[k]) << k;
        }
    }
}

TEST_F(TipsTest, PicturesComeFromTheGeneralsAndTheGoodsKind) {
    open(203, 0);
    std::vector<Item> shown = items();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].picture, "wujiang13.png");
    EXPECT_EQ(shown[1].picture, "wujiang3.png");
    EXPECT_EQ(shown[2].picture, "jinbi.png");  // the template's
    // Takes the first child, not the leftmost item. At scale 0.6 its 120 by 120 picture shows as
    // 72 by 72.
    Node* face = seekChildByName(panel()->getChildren().front(), "icon");
    EXPECT_FLOAT_EQ(face->getScale(), 0.6f);
    EXPECT_EQ(face->getContentSize(), engine::Size(120, 120));
    // Only takes it off the scene; the fixture's reference lasts until the next open().
    tips->removeFromParent();

    for (int goods : {1, 2, 3, 4}) {
        db()->query("UPDATE `barrier_list` SET `out2_goods_id` = " + std::to_string(goods) +
                    " WHERE `num` = 101");
        open(101, 1);
        shown = items();
        // On hard the part comes first and gold last, so index 0 is the part. The expected file
        // comes from goodsPicture, so this checks that the row's goods id reaches the item.
        EXPECT_EQ(shown[0].picture, Tips::goodsPicture(goods));
    }
}

TEST_F(TipsTest, AnyTouchClosesIt) {
    open(101, 0);
    touches().began(1, engine::Vec2(20, 20));
    touches().ended(1, engine::Vec2(20, 20));
    step(0.5f);
    EXPECT_EQ(tips->getParent(), nullptr);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"noname.wav"});
}

class GotoBattleTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Listening starts before any pop-up exists, and the record then grows over the whole
        // case.
        events.listen(GOTO_BATTLE);
    }
    void TearDown() override {
        forget();
        ScreenTest::TearDown();
    }
    // On the running scene (a start replaces it), kept past its closing.
    void open(int stageId) {
        forget();
        pop = GotoBattle::create(stageId);
        pop->retain();
        engine::Director::getInstance()->getRunningScene()->addChild(pop);
        step(0.5f);
    }
    void forget() {
        if (pop) {
            // Also takes the pop-up off its scene, because a refused start leaves it open and it
            // would lie there with the next one the loop opens.
            pop->removeFromParent();
            pop->release();
            pop = nullptr;
        }
    }
    static void setStamina(int stamina) {
        // Cases expect getFold() to give back exactly this number afterwards, so the recovery time
        // is set along with it.
        data::User::getInstance()->setFoldNum(stamina);
        data::User::getInstance()->setRecoveryFoldTime();
    }

    GotoBattle* pop = nullptr;
};

TEST_F(GotoBattleTest, ConfirmNeedsMoreThanFiveStaminaAndTheChariotBought) {
    struct Case {
        int stamina;
        bool bought;
        bool starts;
    };
    // Stamina 5 is refused and 6 accepted, which fixes the limit; 120 with the chariot not bought
    // shows that stamina alone is not enough. The starting case must stay last: events are not
    // cleared between rounds, so a refused one after it would still count 1.
    const Case cases[] = {{5, true, false}, {0, true, false}, {120, false, false}, {6, true, true}};
    data::Chariot* chariots = data::Chariot::getInstance();
    chariots->setSelectedChariot(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stamina) + (c.bought ? " bought" : " not bought"));
        setStamina(c.stamina);
        chariots->setSelectedChariotBuyOrnot(2, c.bought ? 1 : 0);
        open(205);
        tap(seekChildByName(pop, "Button_1"));
        // Gives the director a frame to bring in the battle scene before runningLayer looks for
        // it.
        step(FRAME);
        EXPECT_EQ(effectsPlayed().back(), "noname.wav");
        EXPECT_EQ(events.of(GOTO_BATTLE).size(), c.starts ? 1u : 0u);
        if (c.starts) {
            EXPECT_NE(runningLayer<Battle>(), nullptr);
            EXPECT_EQ(data::Level::getInstance()->getLevelNum(), 205);
        } else {
            EXPECT_NE(pop->getParent(), nullptr);  // stays open
        }
        // Holds after a start too: 6 stays 6, so confirming takes no stamina.
        EXPECT_EQ(data::User::getInstance()->getFold(), c.stamina);
    }
}

TEST_F(GotoBattleTest, StartsOnNormalOnceWhateverTheLastDifficulty) {
    // Starts from hard, so the zeros below show that the start overwrote the last difficulty and
    // did not reuse it.
    data::Level::getInstance()->setLastLevelDiff(1);
    setStamina(120);
    open(104);
    tap(seekChildByName(pop, "Button_1"));
    // Sent before the step below; the two taps together must give one event and one startLevel
    // call.
    tap(seekChildByName(pop, "Button_1"));
    step(FRAME);
    EXPECT_EQ(events.of(GOTO_BATTLE).size(), 1u);
    EXPECT_EQ(analyticsCalls("startLevel"), 1);
    EXPECT_EQ(data::Level::getInstance()->getDifficulty(), 0);
    EXPECT_EQ(data::Level::getInstance()->getLastDifficulty(), 0);
    EXPECT_EQ(data::Level::getInstance()->getLastLevel(0), 104);
}

TEST_F(GotoBattleTest, CancelClosesWithoutStarting) {
    setStamina(120);
    open(104);
    screenshot("GotoBattle");
    tap(seekChildByName(pop, "Button_2"));
    step(0.5f);
    // The pop-up can still be asked here, and searched below, because the fixture retains it.
    EXPECT_EQ(pop->getParent(), nullptr);
    EXPECT_TRUE(events.of(GOTO_BATTLE).empty());
    EXPECT_FLOAT_EQ(seekChildByName(pop, "cancel")->getScale(), 1.0f);
}

}  // namespace
