/*
 * Drives the pop-ups that sell a general, show a general's card and upgrade a combination skill by
 * tapping named nodes, then reads the result back. Each case sets up gold, generals or guide marks
 * through the data singletons before it creates the pop-up. Checks then compare the singletons,
 * the recorded events and whether the pop-up still has a parent. The recorder has to be told which
 * event names to listen for before the tap that sends them. Where a pop-up closes with a delay,
 * half a second is stepped before its parent is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopUpTest.h"
#include "core/DBSqlite.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "data/FragmentPrice.h"
#include "data/General.h"
#include "data/NumericalHelp.h"
#include "data/Skillenhance.h"
#include "data/User.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "home/SaleGeneral.h"
#include "home/SkillenhanceGeneral.h"
#include "home/UpSkillenhance.h"

using data::User;
using engine::Node;
using popup_test::CLICK;
using popup_test::PopUpTest;

namespace {

// A quality-3 general.
constexpr int GID = 13;

class GrowthPopUps : public PopUpTest {
  protected:
    static engine::Text* text(Node* pop, const char* name) {
        return seekChildByNameWithRetType<engine::Text>(pop, name);
    }
    static User* user() { return User::getInstance(); }
    static data::General* generals() { return data::General::getInstance(); }
};

TEST_F(GrowthPopUps, AGeneralSellsForHisQualityPriceAndTheGoldOfHisLevels) {
    const int base = data::FragmentPrice::getInstance()->getGeneralPrice(3);
    // At level 1 the price is the base alone, so with a base of 0 the gold would stay at 10
    // whether or not the sale paid.
    ASSERT_GT(base, 0);
    // What raising a quality-3 general from level 1 to `level` cost.
    const auto goldOfLevels = [](int level) {
        int gold = 0;
        // The loop stops before the target level: level 1 costs nothing, level 2 adds the step
        // from 1, and level 7 sums the steps from 1 to 6.
        for (int i = 1; i < level; ++i) {
            gold += data::NumericalHelp::generalRankUpgradeCaculate(i, 3);
        }
        return gold;
    };
    events.listen(AFTER_SALE_GENERAL);
    for (int level : {1, 2, 7}) {
        SCOPED_TRACE(level);
        // The sale removes the general, so each round needs a new one. The returned id names this
        // one general, while GID names his kind.
        const int id = generals()->UserGeneralPlus(GID);
        generals()->setGeneralLevel(id, level);
        user()->setGold(10);
        // Drops the previous round's sale event, so that exactly one can be expected after the
        // tap.
        events.clear();
        SaleGeneral* pop = open(SaleGeneral::create(id));
        const int price = base + goldOfLevels(level);
        EXPECT_EQ(text(pop, "goldnumber")->getString(), std::to_string(price));
        EXPECT_EQ(text(pop, "generallv")->getString(), std::to_string(level));
        EXPECT_EQ(text(pop, "generalname")->getString(),
                  generals()->getGeneralByGID(GID)["name"].asString());
        EXPECT_EQ(text(pop, "generalname")->getColor(), hexToColor3BByLevel(3));

        tap(in(pop, "quedingjia"));
        EXPECT_EQ(user()->getGold(), 10 + price);
        ASSERT_EQ(events.of(AFTER_SALE_GENERAL).size(), 1u);
        EXPECT_EQ(events.of(AFTER_SALE_GENERAL)[0].value.asInt(), id);
        // The general left with the payment, in one unit, before the listeners heard of it.
        EXPECT_EQ(generals()->getGidbyID(id), 0);
        // Payment and event are already checked by now; leaving the scene is what may take up to
        // half a second.
        step(0.5f);
        EXPECT_EQ(pop->getParent(), nullptr);
    }
}

TEST_F(GrowthPopUps, AGeneralGoneBeforeTheSaleIsConfirmedSellsForNothing) {
    const int id = generals()->UserGeneralPlus(GID);
    user()->setGold(10);
    events.listen(AFTER_SALE_GENERAL);
    SaleGeneral* pop = open(SaleGeneral::create(id));
    // The general goes while the pop-up is open with his price on show. Confirming must notice
    // that he is gone and not pay the price worked out at opening.
    generals()->UserGeneralReduce(id);

    tap(in(pop, "quedingjia"));

    EXPECT_EQ(user()->getGold(), 10);
    EXPECT_TRUE(events.records().empty());
    step(0.5f);
    EXPECT_EQ(pop->getParent(), nullptr);
}

TEST_F(GrowthPopUps, ASaleThatCannotBePaidHandsNothingToTheListener) {
    const int id = generals()->UserGeneralPlus(GID);
    user()->setGold(10);
    events.listen(AFTER_SALE_GENERAL);
    SaleGeneral* pop = open(SaleGeneral::create(id));
    // The refusal starts after the setup, so that setGold(10) is still stored and the payment is
    // the write that fails.
    refuseWrites("user", "UPDATE OF gold");
    tap(in(pop, "quedingjia"));
    // Lifted before the checks, so that the refusal covers just the one tap.
    allowWrites();
    EXPECT_EQ(user()->getGold(), 10);
    EXPECT_TRUE(events.records().empty());
}

TEST_F(GrowthPopUps, CancellingASaleSellsNothing) {
    const int id = generals()->UserGeneralPlus(GID);
    user()->setGold(10);
    SaleGeneral* pop = open(SaleGeneral::create(id));
    // The node that takes the touch and the picture that shows the press are different: touching
    // quxiaojia scales cancelbutton.
    Node* picture = in(pop, "cancelbutton");
    const engine::Vec2 cancel = worldCentre(in(pop, "quxiaojia"));
    touches().began(1, cancel);
    EXPECT_FLOAT_EQ(picture->getScale(), 1.1f);
    // A cancelled touch undoes the press picture but does not count as a tap, so the pop-up must
    // still be in the scene afterwards.
    touches().cancelled(1, cancel);
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(pop->getParent(), scene());
    tap(in(pop, "quxiaojia"));
    step(0.5f);
    EXPECT_EQ(pop->getParent(), nullptr);
    EXPECT_EQ(user()->getGold(), 10);
    // Getting GID back for the id shows that the general is still owned; a sold one gives 0.
    EXPECT_EQ(generals()->getGidbyID(id), GID);
}

TEST_F(GrowthPopUps, TheGeneralCardShowsHisQualityInStarsAndClosesOnATouch) {
    SkillenhanceGeneral* card = open(SkillenhanceGeneral::create(GID));
    engine::VariantMap general = generals()->getGeneralByGID(GID);
    engine::VariantMap skill = general["skill"].asVariantMap();
    engine::VariantMap frames = general["generalcoefficient"].asVariantMap();
    // Three lit stars for quality 3, then two dark ones to fill the row of five.
    const std::vector<std::string> expected = {"star1.png", "star1.png", "star1.png", "hei1.png",
                                               "hei1.png"};
    // Star names count from 1 and the vector from 0, so star4 is compared with expected[3], the
    // first dark picture.
    for (int k = 1; k <= 5; ++k) {
        auto* star =
            seekChildByNameWithRetType<engine::ImageView>(card, "star" + std::to_string(k));
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->getTextureFile(), expected[k - 1]) << k;
    }
    EXPECT_EQ(seekChildByNameWithRetType<engine::ImageView>(card, "waikuang")->getTextureFile(),
              frames["sewaikuang"].asString());
    EXPECT_EQ(seekChildByNameWithRetType<engine::ImageView>(card, "neikuang")->getTextureFile(),
              general["photoname"].asString());
    EXPECT_EQ(text(card, "generalname")->getString(), general["name"].asString());
    EXPECT_EQ(text(card, "skillname")->getString(), skill["skillname"].asString());

    tap(in(card, "Image_1"));
    step(0.5f);
    EXPECT_EQ(card->getParent(), nullptr);
}

// A description of more than four characters (twelve bytes) gets the two-line box.
TEST_F(GrowthPopUps, ALongSkillDescriptionGetsTheTwoLineBox) {
    const int sid = generals()->getGeneralByGID(GID)["skillid"].asInt();
    ASSERT_GT(sid, 0);
    // The box a short description keeps is read from the untouched layout, so the case follows a
    // change of the layout file.
    const engine::Size layoutBox =
        text(engine::LayoutLoader::createNode("xiangqingtanchuang.csb"), "skilldes")
            ->getTextAreaSize();
    struct Case {
        const char* description;
        engine::Size box;
    };
    // The two cases sit on either side of the limit. The first text is four characters of three
    // bytes each in UTF-8, 12 bytes in all, and the added plus sign makes it 13.
    const Case cases[] = {{"箭楼数量", layoutBox}, {"箭楼数量+", engine::Size(276, 69)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Restarted before the row is changed, so that the card created below does not work from
        // skill data read earlier.
        restartSingletons();
        ASSERT_TRUE(db()->query(std::string("UPDATE `skill` SET `skilldes` = '") + c.description +
                                "' WHERE `sid` = " + std::to_string(sid)));
        // The card is not added to a scene here: its text and box are already set when create()
        // returns.
        engine::Text* description = text(SkillenhanceGeneral::create(GID), "skilldes");
        EXPECT_EQ(description->getString(), c.description);
        EXPECT_EQ(description->getTextAreaSize(), c.box);
    }
}

TEST_F(GrowthPopUps, TheSaleAndTheCardAreDrawnOnTheirBoards) {
    SaleGeneral* sale = open(SaleGeneral::create(generals()->UserGeneralPlus(GID)));
    expectDrawnApart(sale, "SaleGeneral", "Image_1", {"okbutton", "cancelbutton"});
    // Removed so that the sale does not appear in the card's picture.
    sale->removeFromParent();
    SkillenhanceGeneral* card = open(SkillenhanceGeneral::create(GID));
    expectDrawnApart(card, "SkillenhanceGeneral", "Image_1", {"neikuang", "waikuang"});
    // A quality-3 general: the third star lit, the fourth not.
    const screen_test::Screenshot shot = screenshot("SkillenhanceGeneral");
    const engine::Color4B lit = shot.at(worldCentre(in(card, "star3")));
    const engine::Color4B unlit = shot.at(worldCentre(in(card, "star4")));
    // Both samples come from the centres of stars in one screenshot, so red plus green differs by
    // the star picture.
    EXPECT_GT(lit.r + lit.g - unlit.r - unlit.g, 100);
}

// --- Combination-skill upgrade

class SkillUpgrade : public GrowthPopUps {
  protected:
    // The guided upgrade of the collection's guide.
    static constexpr int SEID = 111200;
    static constexpr int CID = 111201;
    // Owning this general is what lets the upgrade through: cases that add him reach level 1, and
    // the refused case leaves him out and stays at 0.
    static constexpr int MEMBER = 7;

    void SetUp() override {
        GrowthPopUps::SetUp();
        // Both names go to one recorder, so events.names() also tells in which order they were
        // sent.
        events.listen(NEWHAND_GENERALLOCCECT_BACK);
        events.listen(UPGRADE_ZUHESKILL_SUCCESS);
    }
    static int level() { return data::Skillenhance::getInstance()->getLevelBySkillSeid(SEID); }
    // The mark is 1 while the guide runs and 0 otherwise.
    static void guide(bool runs) { user()->setNewHandbyMark(User::ismainend, runs ? 1 : 0); }
};

TEST_F(SkillUpgrade, TheGuidedUpgradeHandsTheGuideBackFirstAndActsOnce) {
    guide(true);
    user()->setNewHandbyMark(User::gamefirstcollect, 1);
    generals()->UserGeneralPlus(MEMBER);
    // Stays -1 if the listener is not called, which keeps that apart from a mark of 0.
    int markWhenUpgraded = -1;
    // Reads the mark at the moment the upgrade is announced. A check after the tap could not tell
    // whether the mark was cleared before or after the event.
    auto* listener = custom::listen(UPGRADE_ZUHESKILL_SUCCESS, [&] {
        markWhenUpgraded = user()->getNewHandbyMark(User::gamefirstcollect);
    });
    UpSkillenhance* pop = open(UpSkillenhance::create(SEID, CID, true));
    Node* confirm = in(pop, "Button_2");
    // Taken now because the second tap has to hit the same spot after the pop-up has gone.
    const engine::Vec2 where = worldCentre(confirm);

    tap(confirm);
    // The listener holds a reference to a local variable, so it must not outlive this case.
    custom::centralDispatcher()->removeEventListener(listener);
    EXPECT_EQ(pop->getParent(), nullptr);
    // The repeated touch must add nothing: one event of each name, level 1 and a single click
    // sound.
    tapAt(where);
    step(0.5f);

    EXPECT_EQ(events.names(),
              (std::vector<std::string>{NEWHAND_GENERALLOCCECT_BACK, UPGRADE_ZUHESKILL_SUCCESS}));
    EXPECT_EQ(markWhenUpgraded, 0);
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(played(CLICK), 1);
}

TEST_F(SkillUpgrade, ARefusedGuidedUpgradeStillMovesTheGuideOnAndTakesNothing) {
    guide(true);
    user()->setNewHandbyMark(User::gamefirstcollect, 1);
    UpSkillenhance* pop = open(UpSkillenhance::create(SEID, CID, true));
    tap(in(pop, "Button_2"));
    // No general was added, so the upgrade event is missing, yet the guide's event is sent and its
    // mark falls from 1 to 0. A refusal therefore does not hold the guide up.
    EXPECT_EQ(events.names(), std::vector<std::string>{NEWHAND_GENERALLOCCECT_BACK});
    EXPECT_EQ(user()->getNewHandbyMark(User::gamefirstcollect), 0);
    EXPECT_EQ(level(), 0);
}

TEST_F(SkillUpgrade, InTheGuideOnlyTheConfirmButtonCanBeTouched) {
    guide(true);
    generals()->UserGeneralPlus(MEMBER);
    UpSkillenhance* pop = open(UpSkillenhance::create(SEID, CID, true));
    tap(in(pop, "Button_1"));
    step(0.5f);
    EXPECT_EQ(pop->getParent(), scene());
    EXPECT_EQ(played(CLICK), 0);
    // Not even the press picture may react under the guide.
    EXPECT_FLOAT_EQ(in(pop, "cancelbutton")->getScale(), 1.0f);

    // The confirm button still works in the same pop-up, so touches are held back by place and not
    // altogether.
    tap(in(pop, "Button_2"));
    EXPECT_EQ(pop->getParent(), nullptr);
    EXPECT_EQ(level(), 1);
}

TEST_F(SkillUpgrade, OutsideTheMainGuideThereIsNoMaskAndCancelCloses) {
    guide(false);
    user()->setNewHandbyMark(User::gamefirstcollect, 1);
    generals()->UserGeneralPlus(MEMBER);
    UpSkillenhance* cancelled = open(UpSkillenhance::create(SEID, CID, false));
    tap(in(cancelled, "Button_1"));
    step(0.5f);
    EXPECT_EQ(cancelled->getParent(), nullptr);
    EXPECT_EQ(level(), 0);

    // Ample gold, so that a price cannot be what stops the upgrade outside the guide.
    user()->setGold(100000);
    UpSkillenhance* confirmed = open(UpSkillenhance::create(SEID, CID, false));
    tap(in(confirmed, "Button_2"));
    EXPECT_EQ(events.names(), std::vector<std::string>{UPGRADE_ZUHESKILL_SUCCESS});
    // Outside the guide the mark is left at 1, unlike the guided cases, which clear it.
    EXPECT_EQ(user()->getNewHandbyMark(User::gamefirstcollect), 1);
    EXPECT_EQ(level(), 1);
}

// The guide's mask darkens the prompt but for the confirm button.
TEST_F(SkillUpgrade, TheGuideMaskLeavesOnlyTheConfirmButtonLit) {
    guide(true);
    UpSkillenhance* pop = open(UpSkillenhance::create(SEID, CID, true));
    expectDrawnApart(pop, "UpSkillenhance", "Image_3", {"okbutton"});
    const screen_test::Screenshot shot = screenshot("UpSkillenhance");
    const auto brightness = [&](const char* name) {
        // The same offset from both centres compares like parts of the two button pictures.
        const engine::Color4B colour = shot.at(worldCentre(in(pop, name)) + engine::Vec2(-80, 25));
        return colour.r + colour.g + colour.b;
    };
    // The same picture kind, one under the hole and one under the mask.
    EXPECT_GT(brightness("okbutton"), brightness("cancelbutton") + 60);
}

}  // namespace
