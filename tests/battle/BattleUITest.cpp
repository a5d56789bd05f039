/*
 * Drives the battle interface through a whole fight: curtain, dialogue, countdown, provisions and
 * soldier waves, skills, mini-map and result pop-up. Input goes in as taps and as events sent with
 * custom::send, and the results are read from the node tree and from the events the fixture
 * records. The opening has a fixed order: the dialogue comes 4 s after build(), COUNT_DOWN follows
 * it, and GAME_START comes 1.2 s after that. startBattle() takes that path without reading the
 * dialogue, so database rows, guide progress and line-up must be set before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "battle/Battle.h"
#include "battle/BattleUI.h"
#include "battle/Dialogue.h"
#include "battle/General.h"
#include "battle/PopUp.h"
#include "battle/Soldier.h"
#include "core/Clock.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Battle.h"
#include "data/Huodong.h"
#include "data/Level.h"
#include "data/Mission.h"
#include "data/User.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/sched/Scheduler.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "shop/SlotMachine.h"
#include "support/BattleFixture.h"

using engine::Node;
using engine::Vec2;

namespace {

// 2027-03-14 12:00 UTC is what the interface takes as today in these cases.
constexpr int64_t MARCH_14_2027_NOON = 1805025600;

// Lines up general 1 as main general on stage 101 and keeps the interface under test in ui, which
// the lookup helpers read. A case has to call build() or startBattle(), or set ui itself, before
// it uses them.
class BattleUITest : public battle_test::BattleFixture {
  protected:
    explicit BattleUITest(Visible visible = Visible::EXAMPLES) : BattleFixture(visible) {}

    void SetUp() override {
        BattleFixture::SetUp();
        // The line-up precedes the stage and the interface, because the soldier and skill buttons
        // are made from the generals found in it.
        mainGeneral = lineUp(MAINGENERALID, 1);
        startStage(101);
        // Listening begins before any interface exists, so an event sent too early is recorded as
        // well and fails the checks for empty lists.
        events.listen(COUNT_DOWN, GAME_START, GAME_PAUSE, JIABING_START, JIABING, JIASU,
                      USE_CHARIOT_SKILL, USE_GENERAL_SKILL, GAME_WIN, GAME_LOSE);
    }

    BattleUI* build() {
        ui = BattleUI::create();
        sceneLayer()->addChild(ui, 5, "panel");
        return ui;
    }
    // Through the curtain and the dialogue to "GAME_START".
    void startBattle() {
        // A case that had to look at the interface before the start has already built it; a second
        // one would answer every event too.
        if (!ui) {
            build();
        }
        step(4.0f + FRAME);
        // Sent by hand in place of tapping through the lines. FRAME is added to each wait so that
        // rounding in the summed frame times cannot leave it just short.
        custom::send(COUNT_DOWN);
        step(1.2f + FRAME);
        ASSERT_EQ(events.of(GAME_START).size(), 1u);
        // Cases count from the first moment of play, so what the opening sent is dropped here.
        events.clear();
    }
    Node* find(const std::string& name) const { return seekChildByName(ui, name); }
    // std::stoi reads the leading digits and throws on a text without any, so an empty label fails
    // the case instead of counting as 0.
    int shown(Node* root, const std::string& atlas) const {
        return std::stoi(seekChildByNameWithRetType<engine::TextAtlas>(root, atlas)->getString());
    }
    // The soldier and skill buttons of a slot (1 chariot, 2 main general, 3 … assistants).
    Node* soldierButton(int slot) const {
        // Soldier and skill buttons of one slot share the same tag, so a child counts as a soldier
        // button only if it also holds AtlasLabel_2. The chariot's button may instead be the
        // layout's own Panel_2, hence the fallback for slot 1. Null for another slot means no
        // general stands there.
        for (Node* child : ui->getChildren()) {
            if (child->getTag() == slot && seekChildByName(child, "AtlasLabel_2")) {
                return child;
            }
        }
        return slot == 1 ? seekChildByName(ui, "Panel_2") : nullptr;
    }
    // Works as soldierButton() does, with Image_18 as the mark of a skill button and Panel_3 as
    // the chariot's fallback.
    Node* skillButton(int slot) const {
        for (Node* child : ui->getChildren()) {
            if (child->getTag() == slot && seekChildByName(child, "Image_18")) {
                return child;
            }
        }
        return slot == 1 ? seekChildByName(ui, "Panel_3") : nullptr;
    }
    void setSoldierCost(const char* table, int sid, int food, int cd) {
        ASSERT_TRUE(db()->query(
            std::string("UPDATE `") + table + "` SET `food` = " + std::to_string(food) +
            ", `cd` = " + std::to_string(cd) + " WHERE `sid` = " + std::to_string(sid)));
        // The data singletons are restarted so that the changed row is read again; this has to
        // happen before the interface is built from them.
        restartSingletons();
    }
    // Ends the placing mode first and then names the point, the order in which the queued waves
    // are released. The cancel alone sends no wave and drops none.
    void place(const Vec2& point) {
        custom::send(JIABING_CANCEL);
        custom::send(JIABINGBA, point);
    }
    int mainGeneral = 0;
    BattleUI* ui = nullptr;
};

// ---- The start ----

TEST_F(BattleUITest, TheCurtainFadesInHoldsAndFadesOut) {
    // The timeline is 0.5 s fading in, 2 s held, 0.5 s fading out and 1 s of pause, which adds up
    // to the 4 s the other cases wait for the dialogue.
    build();
    Node* curtain = find("baomu");
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->getOpacity(), 0);
    step(0.5f);
    EXPECT_EQ(curtain->getOpacity(), 255);
    step(2.0f);
    EXPECT_EQ(curtain->getOpacity(), 255);
    step(0.5f);
    EXPECT_EQ(curtain->getOpacity(), 0);
    EXPECT_EQ(find("dia"), nullptr);
    step(1.0f + FRAME);
    EXPECT_NE(find("dia"), nullptr);
    EXPECT_EQ(seekChildByNameWithRetType<engine::Text>(curtain, "Text_4")->getString(), "雁门道");
}

TEST_F(BattleUITest, TheDialogueTakesTapsAfterEachLineHasShownAndEndsWithTheCountdown) {
    build();
    step(4.0f + FRAME);
    auto* dialogue = dynamic_cast<Dialogue*>(find("dia"));
    ASSERT_NE(dialogue, nullptr);
    // No time has passed since the first line came, so this tap has to be lost; if it counted, the
    // three taps below would be one too many.
    tap(dialogue);
    EXPECT_EQ(dialogue->index(), 0) << "a tap within 0.8 s of the line";
    // The stage has three lines: the first two taps move on, and the third sends COUNT_DOWN and
    // removes the dialogue.
    for (int line = 1; line <= 3; ++line) {
        step(Dialogue::READ_SECONDS + FRAME);
        EXPECT_TRUE(events.of(COUNT_DOWN).empty());
        tap(dialogue);
    }
    EXPECT_EQ(events.of(COUNT_DOWN).size(), 1u);
    EXPECT_EQ(find("dia"), nullptr);
    EXPECT_NE(find("label"), nullptr) << "zhandoukaishi.png";
    // The start is pinned from both sides: one frame before 1.2 s nothing may have been sent, one
    // frame after it GAME_START must be there.
    step(1.2f - FRAME);
    EXPECT_TRUE(events.of(GAME_START).empty());
    step(2 * FRAME);
    EXPECT_EQ(events.of(GAME_START).size(), 1u);
    EXPECT_EQ(find("baomu"), nullptr);
}

// One row of dialogue speakers and the look expected at its last line. In who, 1 speaks on the
// left and 2 on the right; 3 stands for a speaker the dialogue does not know.
struct SpeakerCase {
    const char* name;
    std::vector<int> who;
    bool leftShown, rightShown;
    const char* leftText;
    const char* rightText;
};
void PrintTo(const SpeakerCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs the fixture's stage with its dialogue replaced by the lines of one case.
class DialogueSpeakers : public BattleUITest, public ::testing::WithParamInterface<SpeakerCase> {};

TEST_P(DialogueSpeakers, TheLastLineOfAKnownSpeakerStaysShown) {
    const SpeakerCase& c = GetParam();
    // The stage's own lines have to go first, or the index and the texts would count them too.
    ASSERT_TRUE(db()->query("DELETE FROM `dialogue_normal` WHERE `level` = 101"));
    for (size_t i = 0; i < c.who.size(); ++i) {
        ASSERT_TRUE(db()->query("INSERT INTO `dialogue_normal` VALUES (" + std::to_string(900 + i) +
                                ", 101, " + std::to_string(c.who[i]) + ", 'line" +
                                std::to_string(i) + "')"));
    }
    restartSingletons();
    build();
    step(4.0f + FRAME);
    auto* dialogue = dynamic_cast<Dialogue*>(find("dia"));
    ASSERT_NE(dialogue, nullptr);
    // One tap fewer than there are lines: the last line must still be on show, since one more tap
    // would close the dialogue.
    for (size_t i = 1; i < c.who.size(); ++i) {
        step(Dialogue::READ_SECONDS + FRAME);
        tap(dialogue);
    }
    // The index moves on even for an unknown speaker. With {2, 3} it reaches 1 while the right
    // side still shows "line0".
    EXPECT_EQ(dialogue->index(), static_cast<int>(c.who.size()) - 1);
    EXPECT_EQ(seekChildByName(dialogue, "left")->isVisible(), c.leftShown);
    EXPECT_EQ(seekChildByName(dialogue, "right")->isVisible(), c.rightShown);
    // The text of the side that is now hidden is not cleared: with {1, 2} the left side keeps
    // "line0" although only the right one is visible.
    EXPECT_EQ(seekChildByNameWithRetType<engine::Text>(dialogue, "Text_1")->getString(),
              c.leftText);
    EXPECT_EQ(seekChildByNameWithRetType<engine::Text>(dialogue, "Text_1_0")->getString(),
              c.rightText);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DialogueSpeakers,
    ::testing::Values(SpeakerCase{"left", {1}, true, false, "line0", ""},
                      SpeakerCase{"right", {1, 2}, false, true, "line0", "line1"},
                      SpeakerCase{"unknownKeepsTheLast", {2, 3}, false, true, "", "line0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleUITest, AStageWithoutLinesCountsDownTheFrameAfterTheDialogueComes) {
    ASSERT_TRUE(db()->query("DELETE FROM `dialogue_normal` WHERE `level` = 101"));
    restartSingletons();
    build();
    // No extra frame here: the dialogue has just come, and the check has to run before its next
    // update finds no lines and sends COUNT_DOWN.
    step(4.0f);
    ASSERT_NE(find("dia"), nullptr);
    EXPECT_TRUE(events.of(COUNT_DOWN).empty());
    stepFrames(2);
    EXPECT_EQ(events.of(COUNT_DOWN).size(), 1u);
    EXPECT_EQ(find("dia"), nullptr);
    step(1.2f + FRAME);
    EXPECT_EQ(events.of(GAME_START).size(), 1u);
}

TEST_F(BattleUITest, TheControlsStartOutOfViewAndSlideInAtTheCountdown) {
    build();
    Node* pause = find("pauseBtn");
    Node* provisions = find("Panel_5");
    // Both heights are read before the countdown, while the controls are still outside the view;
    // the slide is measured against them.
    const float hiddenTop = pause->getPositionY();
    const float hiddenBottom = provisions->getPositionY();
    step(4.0f + FRAME);
    custom::send(COUNT_DOWN);
    step(0.5f + FRAME);
    // The pause button sits above the view and comes down, the provisions panel sits below it and
    // comes up, both by the same offset.
    EXPECT_FLOAT_EQ(pause->getPositionY(), hiddenTop - BattleUI::HIDDEN_OFFSET);
    EXPECT_FLOAT_EQ(provisions->getPositionY(), hiddenBottom + BattleUI::HIDDEN_OFFSET);
    EXPECT_FLOAT_EQ(soldierButton(2)->getPositionY(), soldierButton(1)->getPositionY());
}

// ---- Provisions and soldier buttons ----

TEST_F(BattleUITest, ProvisionsGrowFromThirtyOnceTheBattleStarts) {
    build();
    step(4.0f + FRAME);
    custom::send(COUNT_DOWN);
    // Stops at the edge of the start, where the first unit has not yet grown.
    step(1.2f);
    EXPECT_EQ(ui->provisions(), 30);
    // Three growth periods plus two frames, one for the start itself and one for rounding: 30 + 3
    // = 33. Adding 12 then gives 45.
    step(BattleUI::PROVISIONS_SECONDS * 3 + 2 * FRAME);
    EXPECT_EQ(ui->provisions(), 33);
    EXPECT_EQ(shown(ui, "bingliang"), 33);
    custom::send(ADD_BINGLIANG, 12);
    EXPECT_EQ(shown(ui, "bingliang"), 45);
    custom::send(ADD_BINGLIANG2, 17);
    EXPECT_EQ(shown(ui, "bingliang2"), 17);
}

TEST_F(BattleUITest, TheCostLabelsSwapAtTheCost) {
    // Row 100 is the chariot's large soldier. A cost of 31 is one more than the 30 provisions at
    // the start, so a single unit decides which label shows.
    setSoldierCost("ssoldier", 100, 31, 8);
    startBattle();
    Node* chariot = soldierButton(1);
    EXPECT_TRUE(seekChildByName(chariot, "AtlasLabel_3")->isVisible());
    EXPECT_FALSE(seekChildByName(chariot, "AtlasLabel_2")->isVisible());
    EXPECT_EQ(shown(chariot, "AtlasLabel_2"), 31);
    // 31 provisions against a cost of 31: having exactly the cost is enough to pay.
    custom::send(ADD_BINGLIANG, 1);
    EXPECT_FALSE(seekChildByName(chariot, "AtlasLabel_3")->isVisible());
    EXPECT_TRUE(seekChildByName(chariot, "AtlasLabel_2")->isVisible());
}

TEST_F(BattleUITest, AMainGeneralAloneGivesTwoSoldierButtons150Apart) {
    build();
    EXPECT_NE(soldierButton(1), nullptr);
    ASSERT_NE(soldierButton(2), nullptr);
    EXPECT_EQ(soldierButton(3), nullptr);
    // The chariot's button is the layout's own and the general's is placed beside it, one step of
    // 150 to the right.
    EXPECT_FLOAT_EQ(soldierButton(2)->getPositionX() - soldierButton(1)->getPositionX(), 150);
    ASSERT_NE(skillButton(2), nullptr);
    EXPECT_EQ(skillButton(3), nullptr);
}

// One run of taps and the waves that must come of it. The two expected lists go together by index.
struct WaveCase {
    const char* name;
    int chariotCost;                   // the chariot's large soldier (cooldown 2 s)
    std::vector<int> taps;             // slots tapped before the placement
    std::vector<int> expectedSlots;    // "JIABING" in order
    std::vector<float> expectedTimes;  // seconds after the placement
};
void PrintTo(const WaveCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives the wave cases the fixture's battle, with the chariot's cost set for each case.
class Waves : public BattleUITest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(Waves, QueuedWavesAreSentAtThePlacementPoint) {
    const WaveCase& c = GetParam();
    // The cooldown of 2 s leads to the 2.5 s between two waves of the same button seen in the
    // expected times.
    setSoldierCost("ssoldier", 100, c.chariotCost, 2);
    startBattle();
    for (int slot : c.taps) {
        tap(soldierButton(slot));
    }
    // The fractions are there on purpose: the payload carries whole numbers, so 612.7 arrives as
    // 612 and 301.9 as 301, cut off and not rounded.
    const Vec2 point(612.7f, 301.9f);
    place(point);
    std::vector<int> slots;
    std::vector<float> times;
    // The events are read before each frame is stepped, so a wave sent during the placement itself
    // is timed at 0. Going on to 12 s, well past the last expected wave, also catches waves that
    // should not come.
    for (float t = 0; t < 12; t += FRAME) {
        const size_t before = slots.size();
        const auto sent = events.of(JIABING);
        for (size_t i = before; i < sent.size(); ++i) {
            const engine::VariantMap& payload = sent[i].value.asVariantMap();
            slots.push_back(payload.at("tag").asInt());
            times.push_back(t);
            EXPECT_EQ(payload.at("x").asInt(), 612);
            EXPECT_EQ(payload.at("y").asInt(), 301);
        }
        stepFrames(1);
    }
    EXPECT_EQ(slots, c.expectedSlots);
    ASSERT_EQ(times.size(), c.expectedTimes.size());
    for (size_t i = 0; i < times.size(); ++i) {
        // Waves leave on whole frames and t is a running sum, so each time may be off by up to two
        // and a half frames.
        EXPECT_NEAR(times[i], c.expectedTimes[i], 2.5f * FRAME) << i;
    }
}

// All cases start from 30 provisions. At a cost of 30 the second tap finds nothing left; at 10,
// three taps use up everything and leave at 0, 2.5 and 5 s. Tapping slot 2 before slot 1 still
// sends slot 1 first, with slot 2 a second later.
INSTANTIATE_TEST_SUITE_P(
    Taps, Waves,
    ::testing::Values(
        WaveCase{"oneTapOfAllTheProvisions", 30, {1, 1}, {1}, {0}},
        WaveCase{"threeTapsSendOneAfterEachCooldown", 10, {1, 1, 1}, {1, 1, 1}, {0, 2.5f, 5.0f}},
        WaveCase{"twoButtonsOneSecondApart", 10, {2, 1}, {1, 2}, {0, 1}},
        WaveCase{"anUnpaidTapSendsNothing", 31, {1}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleUITest, AnUnpaidTapLeavesTheNextWaveAlone) {
    setSoldierCost("ssoldier", 100, 31, 2);
    startBattle();
    tap(soldierButton(1));  // 30 provisions: refused
    // A refused tap does not enter the placing mode either.
    EXPECT_TRUE(events.of(JIABING_START).empty());
    // 40 more provisions would cover the refused wave as well, so only the queue keeps it from
    // being sent.
    custom::send(ADD_BINGLIANG, 40);
    tap(soldierButton(2));
    place(Vec2(400, 300));
    step(3.0f);
    ASSERT_EQ(events.of(JIABING).size(), 1u) << "no free wave for the refused tap";
    EXPECT_EQ(events.of(JIABING)[0].value.asVariantMap().at("tag").asInt(), 2);
}

TEST_F(BattleUITest, LeavingThePlacingModeKeepsTheQueueAndResetsTheLook) {
    startBattle();
    Node* chariot = soldierButton(1);
    tap(chariot);
    tap(chariot);
    EXPECT_EQ(events.of(JIABING_START).size(), 2u);
    EXPECT_FLOAT_EQ(chariot->getScale(), 1.3f);
    // The label counts the waves queued on this button; each tap was paid at once, 30 - 2 * 10 =
    // 10.
    EXPECT_EQ(shown(chariot, "AtlasLabel_4"), 2);
    EXPECT_EQ(ui->provisions(), 10);
    custom::send(JIABING_CANCEL);
    EXPECT_FLOAT_EQ(chariot->getScale(), 1.0f);
    EXPECT_FALSE(seekChildByName(chariot, "black")->isVisible());
    EXPECT_FALSE(seekChildByName(chariot, "AtlasLabel_4")->isVisible());
    custom::send(JIABINGBA, Vec2(300, 200));
    // One frame is enough for the first of the two waves; the second waits for the cooldown, so
    // exactly one is recorded.
    step(FRAME);
    EXPECT_EQ(events.of(JIABING).size(), 1u);
}

// ---- Skills ----

TEST_F(BattleUITest, ASkillButtonIsBusyWhileItsRingRuns) {
    // Two steps of guide progress make this the guided battle. Without them the skills would begin
    // on cooldown and the first tap would do nothing.
    data::User::getInstance()->addNewHandProgress();
    data::User::getInstance()->addNewHandProgress();  // the guided battle: no opening cooldown
    startBattle();
    Node* general = skillButton(2);
    tap(general);
    ASSERT_EQ(events.of(USE_GENERAL_SKILL).size(), 1u);
    const engine::VariantMap payload = events.of(USE_GENERAL_SKILL)[0].value.asVariantMap();
    EXPECT_EQ(payload.at("id").asInt(), 1);
    EXPECT_EQ(payload.at("tag").asInt(), 2);
    EXPECT_EQ(payload.at("quality").asInt(), 2);
    data::Mission* missions = data::Mission::getInstance();
    const auto progress = [missions](int panel) {
        return missions->getPanelByPiD(panel)["progress"].asInt();
    };
    // Using a skill counts towards its own daily panel alone: the general's tap leaves the
    // chariot's panel at 0 until the chariot's skill is used.
    EXPECT_EQ(progress(data::Mission::PANEL_GENERAL_SKILLS), 1);
    EXPECT_EQ(progress(data::Mission::PANEL_CHARIOT_SKILLS), 0);
    tap(skillButton(1));
    EXPECT_EQ(progress(data::Mission::PANEL_CHARIOT_SKILLS), 1);
    // Two frames before the end the tap must still be refused; three frames later, one frame past
    // 28 s, it must work again.
    step(28.0f - 2 * FRAME);  // general 1 cools down for 28 s
    tap(general);
    EXPECT_EQ(events.of(USE_GENERAL_SKILL).size(), 1u);
    step(3 * FRAME);
    tap(general);
    EXPECT_EQ(events.of(USE_GENERAL_SKILL).size(), 2u);
}

TEST_F(BattleUITest, SkillsStartWithTheirCooldownsExceptInTheGuidedBattle) {
    startBattle();
    tap(skillButton(1));
    tap(skillButton(2));
    EXPECT_TRUE(events.of(USE_CHARIOT_SKILL).empty());
    EXPECT_TRUE(events.of(USE_GENERAL_SKILL).empty());
    // 30 s outlasts the chariot skill's opening cooldown, so the tap that was refused at the start
    // now goes through.
    step(30.0f + FRAME);
    tap(skillButton(1));
    EXPECT_EQ(events.of(USE_CHARIOT_SKILL).size(), 1u);
    EXPECT_EQ(events.of(USE_CHARIOT_SKILL)[0].value.asVariantMap().at("tag").asInt(), 1);
}

TEST_F(BattleUITest, SkillsWaitForTheStart) {
    build();
    // The dialogue is on show and COUNT_DOWN has not been sent, so the battle has not begun.
    step(4.0f + FRAME);
    tap(skillButton(1));
    EXPECT_TRUE(events.of(USE_CHARIOT_SKILL).empty());
}

TEST_F(BattleUITest, TheGuidedBattleShowsEveryGroup) {
    data::User::getInstance()->addNewHandProgress();
    data::User::getInstance()->addNewHandProgress();
    build();
    // Taken before the countdown; startBattle() keeps the interface that is already built, so both
    // heights belong to the same button.
    const float hidden = soldierButton(1)->getPositionY();
    startBattle();
    EXPECT_FLOAT_EQ(soldierButton(1)->getPositionY(), hidden + BattleUI::HIDDEN_OFFSET);
    tap(skillButton(1));
    EXPECT_EQ(events.of(USE_CHARIOT_SKILL).size(), 1u);
}

TEST_F(BattleUITest, TheGuidePointsAtTheMainGeneralsButtons) {
    build();
    // What is handed to the guide is the picture inside the button, not the button node, and slot
    // 2 is used even though the chariot comes first.
    EXPECT_EQ(ui->getFirstJiaBingBtn(), seekChildByName(soldierButton(2), "Image_9"));
    EXPECT_EQ(ui->getFirstSkillBtn(), seekChildByName(skillButton(2), "Image_17"));
}

TEST_F(BattleUITest, ASilenceCountsDownOnTheButtonAndFreesIt) {
    data::User::getInstance()->addNewHandProgress();
    data::User::getInstance()->addNewHandProgress();
    startBattle();
    Node* general = skillButton(2);
    // The scripted draw picks which general is silenced; 0 is the main general.
    custom::Random::script({0});
    ui->useJinYanSkill(3);
    Node* count = seekChildByName(general, "text");
    // The count appears half a second after the call, so one frame before that it must still be
    // hidden.
    step(0.5f - FRAME);
    EXPECT_FALSE(count->isVisible());
    std::vector<int> seen;
    // Each round looks one frame after a change of the number and ends one frame before the next.
    // The numbers 3, 2 and 1 are thus read at about 0.5, 1.5 and 2.5 s, and every round also tries
    // a tap.
    for (int i = 0; i < 3; ++i) {
        step(2 * FRAME);
        EXPECT_TRUE(count->isVisible());
        seen.push_back(shown(general, "text"));
        tap(general);
        step(1.0f - 2 * FRAME);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(events.of(USE_GENERAL_SKILL).empty()) << "a silenced button takes no touch";
    step(2 * FRAME);  // 3.5 s after the call
    EXPECT_FALSE(count->isVisible());
    EXPECT_FALSE(seekChildByName(general, "Image_1")->isVisible());
    tap(general);
    EXPECT_EQ(events.of(USE_GENERAL_SKILL).size(), 1u);
}

TEST_F(BattleUITest, OverlappingSilencesBothEnd) {
    lineUp(ASSISTANT1GENERALID, 2);
    data::User::getInstance()->addNewHandProgress();
    data::User::getInstance()->addNewHandProgress();
    startBattle();
    // One draw for each call: main general, assistant, main general again.
    custom::Random::script({0, 1, 0});
    ui->useJinYanSkill(3);  // main general
    step(1.0f);
    ui->useJinYanSkill(2);  // assistant
    step(1.0f);
    ui->useJinYanSkill(3);  // main general again: starts over
    // The calls come at 0, 1 and 2 s. The assistant is free at 1 + 2.5 = 3.5 s, the main general
    // at 2 + 3.5 = 5.5 s because the last call replaces his first count. This step ends one frame
    // after that.
    step(3.5f + FRAME);
    for (int slot : {2, 3}) {
        tap(skillButton(slot));
        EXPECT_FALSE(seekChildByName(skillButton(slot), "text")->isVisible()) << slot;
    }
    EXPECT_EQ(events.of(USE_GENERAL_SKILL).size(), 2u);
}

TEST_F(BattleUITest, TheTestPanelSendsTheSkillOfEachTriggerItFinds) {
    // The packaged layout has no triggers: a copy of it with three, found first.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The layout is JSON text in spite of its extension, so the triggers can be put in as plain
    // text.
    std::string layout = files->getStringFromFile("panel.csb");
    const size_t children = layout.find("\"children\": [");
    ASSERT_NE(children, std::string::npos);
    std::string triggers;
    int x = 300;
    for (int n : {3, 12, 305}) {
        // Each entry ends with a comma because it goes in front of the children already in the
        // list. The x positions run 450, 600, 750, which keeps the triggers from covering one
        // another.
        triggers += "{\"type\": \"text\", \"name\": \"skill_" + std::to_string(n) +
                    "\", \"text\": \"" + std::to_string(n) + "\", \"fontSize\": 30, " +
                    "\"position\": [" + std::to_string(x += 150) + ", 400]},";
    }
    layout.insert(children + std::string("\"children\": [").size(), triggers);
    const std::string folder = writablePath() + "testpanel/";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the layout is loaded.
    std::ofstream(folder + "panel.csb") << layout;
    const std::vector<std::string> packaged = files->getSearchPaths();
    std::vector<std::string> paths{folder};
    paths.insert(paths.end(), packaged.begin(), packaged.end());
    files->setSearchPaths(paths);
    // A layout kept from an earlier load would be used in place of the copy, so the cache is
    // emptied before the interface is built.
    engine::LayoutLoader::purgeCache();
    startBattle();
    // The interface has read its layout by now; the packaged paths come back before any later
    // check can stop the case.
    files->setSearchPaths(packaged);

    // The number in the name decides the kind of skill: 3 goes out as a general's, 12 as a
    // chariot's and 305 as a boss's, the last with a fixed blood of 1000.
    for (int n : {3, 12, 305}) {
        Node* trigger = find("skill_" + std::to_string(n));
        ASSERT_NE(trigger, nullptr) << n;
        tap(trigger);
    }
    ASSERT_EQ(events.of(USE_GENERAL_SKILL).size(), 1u);
    EXPECT_EQ(events.of(USE_GENERAL_SKILL)[0].value.asVariantMap().at("id").asInt(), 3);
    ASSERT_EQ(events.of(USE_CHARIOT_SKILL).size(), 1u);
    EXPECT_EQ(events.of(USE_CHARIOT_SKILL)[0].value.asVariantMap().at("id").asInt(), 12);
    ASSERT_EQ(events.of(BOOS_SKILL).size(), 1u);
    const engine::VariantMap boss = events.of(BOOS_SKILL)[0].value.asVariantMap();
    EXPECT_EQ(boss.at("sid").asInt(), 305);
    EXPECT_EQ(boss.at("blood").asInt(), 1000);
}

// ---- Speed-up ----

TEST_F(BattleUITest, TheSpeedUpTogglesTheStoredFlagAndSendsThePreviousOne) {
    startBattle();
    EXPECT_EQ(data::Battle::getInstance()->getJiaSu(), 1);
    tap(find("jiasu"));
    EXPECT_EQ(data::Battle::getInstance()->getJiaSu(), 2);
    // Two nodes take turns as the button: jiasu shows while the flag is 1 and jiasu_0 while it is
    // 2, so the second tap needs the other node.
    EXPECT_FALSE(find("jiasu")->isVisible());
    EXPECT_TRUE(find("jiasu_0")->isVisible());
    tap(find("jiasu_0"));
    EXPECT_EQ(data::Battle::getInstance()->getJiaSu(), 1);
    ASSERT_EQ(events.of(JIASU).size(), 2u);
    // The payload is the flag from before the tap, so the stored value and the event differ: the
    // first tap stores 2 and sends 1.
    EXPECT_EQ(events.of(JIASU)[0].value.asInt(), 1);
    EXPECT_EQ(events.of(JIASU)[1].value.asInt(), 2);
}

// ---- Mini-map ----

TEST_F(BattleUITest, TheMapFrameIsTheVisiblePartOfTheBattlefield) {
    build();
    Node* area = find("quyu");
    Node* frame = find("kuang");
    // The battlefield is twice as wide as the view, so the frame covers half of the map.
    EXPECT_FLOAT_EQ(frame->getContentSize().width, area->getContentSize().width / 2);
    // The map moves left by one view of 1280, which shows the right half; the frame goes the other
    // way, to the right edge.
    custom::send(MAP_MOVE, Vec2(-1280, 0));
    EXPECT_FLOAT_EQ(frame->getPositionX() + frame->getContentSize().width,
                    area->getContentSize().width);
    custom::send(MAP_MOVE, Vec2(0, 0));
    EXPECT_FLOAT_EQ(frame->getPositionX(), 0);
}

TEST_F(BattleUITest, MarkersFollowTheirUnitsAndUnknownOnesDoNothing) {
    Soldier* soldier = Soldier::create({{"blood", 1000}, {"attack", 100}, {"defense", 100}}, 1, 0,
                                       false, false, false);
    ASSERT_NE(soldier, nullptr);
    // The soldier has no parent here, so the case holds its own reference until the last event
    // that carries the pointer has been handled.
    soldier->retain();
    // The middle of a battlefield of 2560 by 720, so the marker must end up in the middle of the
    // map area.
    soldier->setPosition(Vec2(1280, 360));
    build();
    Node* area = find("quyu");
    const size_t before = area->getChildrenCount();
    custom::send(MOVE_DIAN, soldier);  // not announced: nothing
    custom::send(DELETE_DIAN, soldier);
    EXPECT_EQ(area->getChildrenCount(), before);
    custom::send(ADD_BLUEDIAN, soldier);
    ASSERT_EQ(area->getChildrenCount(), before + 1);
    custom::send(MOVE_DIAN, soldier);
    // Children are kept in the order they came, so the newest marker is the last one.
    Node* dot = area->getChildren().back();
    EXPECT_FLOAT_EQ(dot->getPositionX(), area->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(dot->getPositionY(), area->getContentSize().height / 2);
    custom::send(DELETE_DIAN, soldier);
    EXPECT_EQ(area->getChildrenCount(), before);
    soldier->release();

    auto* boss = reinterpret_cast<Boss*>(this);  // only its address is used
    // Comes before ADD_BOSS on purpose: taking away a boss that was not announced must do nothing.
    custom::send(DELETE_BOSS, boss);
    custom::send(ADD_BOSS, boss);
    EXPECT_TRUE(find("hong1")->isVisible());
    custom::send(DELETE_BOSS, boss);
    EXPECT_FALSE(find("hong1")->isVisible());
    custom::send(DELETE_GENERAL, nullptr);
    EXPECT_EQ(find("lan"), nullptr);
}

// ---- The end ----

struct EndCase {
    const char* name;
    const char* stored;  // the last first win's date
    long draw;
    bool slotMachine;
    const char* storedAfter;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

// Plays one win for each stored date and draw, on a clock held at 14 March 2027.
class BattleEnd : public BattleUITest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(BattleEnd, AWinOpensTheSlotMachineOnTheDaysFirstWinOrADrawOfAtMost30) {
    const EndCase& c = GetParam();
    // Noon UTC is the 14th in nearly every time zone, so the date does not depend on where the
    // tests run.
    custom::Clock::setFixed(MARCH_14_2027_NOON);
    data::Huodong::getInstance()->setTime(c.stored);
    startBattle();
    // The stage reward draws too: every draw up to the slot machine's gives the same value.
    custom::Random::script(std::deque<long>(64, c.draw));
    // A result is a pointer: one to a value reports a win, null a loss.
    const int win = 1;
    custom::send(GAME_RESULT, &win);
    int machines = 0;
    int pops = 0;
    for (Node* child : ui->getChildren()) {
        machines += dynamic_cast<SlotMachine*>(child) != nullptr;
        pops += dynamic_cast<PopUp*>(child) != nullptr;
    }
    // One of the two opens, not both: the win pop-up waits until the slot machine has answered.
    EXPECT_EQ(machines, c.slotMachine ? 1 : 0);
    EXPECT_EQ(pops, c.slotMachine ? 0 : 1);
    EXPECT_EQ(data::Huodong::getInstance()->getAlldata().asVariantMap().at("time").asString(),
              c.storedAfter);
    // The clock is shared by the whole process; a fixed time left behind would reach the cases
    // that run after this one.
    custom::Clock::reset();
}

// Only a stored date before today makes a first win, and an empty one counts as before; the date
// is then moved to today, whatever the draw. Otherwise the draw decides, with 30 still opening the
// machine and 31 not. A date in the future is left as it is.
INSTANTIATE_TEST_SUITE_P(
    Wins, BattleEnd,
    ::testing::Values(EndCase{"firstWinOfTheDay", "20270313", 99, true, "20270314"},
                      EndCase{"firstWinEver", "", 99, true, "20270314"},
                      EndCase{"laterWinDrawing30", "20270314", 30, true, "20270314"},
                      EndCase{"laterWinDrawing31", "20270314", 31, false, "20270314"},
                      EndCase{"storedDateAfterToday", "20270320", 31, false, "20270320"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleUITest, TheFirstResultDecidesAndTheBattleIsPausedBeforeThePopUpOpens) {
    startBattle();
    // A battle played at double speed has to go back to normal once it is decided, or the pop-up
    // would run fast as well.
    engine::Director::getInstance()->getScheduler()->setTimeScale(2.0f);
    size_t childrenAtPause = 0;
    custom::Event probe;
    // Counts the children at the moment of the pause; a pop-up added later makes the count at the
    // end larger. The listener refers to locals, and probe, declared after childrenAtPause, is
    // destroyed before it.
    probe.addListener(GAME_PAUSE, [&](const int*) { childrenAtPause = ui->getChildrenCount(); });
    custom::send(GAME_RESULT, nullptr);
    custom::send(GAME_RESULT, nullptr);
    const int win = 1;
    custom::send(GAME_RESULT, &win);
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 1.0f);
    EXPECT_EQ(events.of(GAME_LOSE).size(), 1u);
    EXPECT_TRUE(events.of(GAME_WIN).empty());
    EXPECT_EQ(analyticsCalls("failLevel"), 1);
    int pops = 0;
    for (Node* child : ui->getChildren()) {
        pops += dynamic_cast<PopUp*>(child) != nullptr;
    }
    EXPECT_EQ(pops, 1);
    EXPECT_LT(childrenAtPause, ui->getChildrenCount()) << "paused after the pop-up came";
}

TEST_F(BattleUITest, TheSlotMachinesAnswerOpensOneWinPopUp) {
    // No real date is later than this one, so the win cannot be the first of the day and only the
    // draw can open the machine.
    data::Huodong::getInstance()->setTime("99999999");
    startBattle();
    custom::Random::script({0});
    const int win = 1;
    custom::send(GAME_RESULT, &win);
    custom::send(SLOTMACHINE_OVER, 1.5f);
    // A second answer must be ignored; otherwise a second pop-up would lie over the first.
    custom::send(SLOTMACHINE_OVER, 2.0f);
    int pops = 0;
    for (Node* child : ui->getChildren()) {
        pops += dynamic_cast<PopUp*>(child) != nullptr;
    }
    EXPECT_EQ(pops, 1);
}

TEST_F(BattleUITest, AResultPopUpsButtonsAnswerOverThePausedBattle) {
    startBattle();
    // The controller's answer to "GAME_PAUSE", standing in for it.
    custom::Event controller;
    // Everything in the scene at the time of the pause stops taking input. The pop-up is added
    // after it, so it is not paused and its buttons still work.
    controller.addListener(GAME_PAUSE, [this](const int*) { pauseAllChildren(sceneLayer()); });
    // Not among the events SetUp() listens for, so it is added before the button can send it.
    events.listen(GOTO_BATTLE);
    custom::send(GAME_RESULT, nullptr);
    step(1.0f);
    Node* lost = nullptr;
    for (Node* child : ui->getChildren()) {
        // The interface may have other children, so the pop-up is known by its type and the lost
        // panel by its name inside it.
        if (dynamic_cast<PopUp*>(child)) {
            lost = seekChildByName(child, "shibai");
        }
    }
    ASSERT_NE(lost, nullptr);
    screenshot("BattleLost");
    tap(seekChildByName(lost, "retry"));
    EXPECT_EQ(events.of(GOTO_BATTLE).size(), 1u);
}

TEST_F(BattleUITest, ThePauseButtonPausesTheBattleAndOpensThePausePopUp) {
    startBattle();
    tap(find("pauseBtn"));
    ASSERT_EQ(events.of(GAME_PAUSE).size(), 1u);
    // The button's pause carries a 1.
    EXPECT_EQ(events.of(GAME_PAUSE)[0].value.asInt(), 1);
    EXPECT_EQ(effectsPlayed().back(), "tips.mp3");
    int pops = 0;
    for (Node* child : ui->getChildren()) {
        pops += dynamic_cast<PopUp*>(child) != nullptr;
    }
    EXPECT_EQ(pops, 1);
}

TEST_F(BattleUITest, GuideMarksAfterAWin) {
    data::User* user = data::User::getInstance();
    // Sets the mark as it stands during the first guided battle; the win has to clear it.
    user->setNewHandbyMark(data::User::firstbattle, 1);
    data::Huodong::getInstance()->setTime("99999999");
    startBattle();
    // A high draw together with the late date keeps the slot machine shut, so the win goes
    // straight to its pop-up.
    custom::Random::script({99});
    const int win = 1;
    custom::send(GAME_RESULT, &win);
    EXPECT_EQ(user->getNewHandbyMark(data::User::firstbattle), 0);
    EXPECT_EQ(user->getNewHandbyMark(data::User::secondbattle), 0);
}

// ---- A whole battle ----

TEST_F(BattleUITest, ABattleRunsFromTheCurtainToItsResultPopUp) {
    Battle* battle = openBattle(101);
    // The battle makes its own interface, so ui is pointed at that one for the helpers to search.
    ui = dynamic_cast<BattleUI*>(battle->getChildByName("panel"));
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->getLocalZOrder(), 5);
    step(4.0f);
    auto* dialogue = dynamic_cast<Dialogue*>(find("dia"));
    ASSERT_NE(dialogue, nullptr);
    // Runs until the tap on the last line sends COUNT_DOWN. That tap also removes the dialogue, so
    // the pointer must not be used after the loop.
    while (events.of(COUNT_DOWN).empty()) {
        step(Dialogue::READ_SECONDS + FRAME);
        tap(dialogue);
    }
    step(1.2f + FRAME);
    ASSERT_EQ(events.of(GAME_START).size(), 1u);
    tap(soldierButton(2));
    // A tap on the field at walking height is a valid placement. The battle itself turns it into
    // the point that other cases send by hand.
    tapAt(Vec2(400, battle->walkingHeight(1)));
    step(1.0f);
    EXPECT_EQ(events.of(JIABING).size(), 1u);
    EXPECT_FALSE(battle->getPlayerSoldiers().empty());

    // Far more than the general's health, so a single blow loses the battle by the normal path
    // instead of by a result sent by hand.
    battle->getGeneral()->hpReduce(1000000);
    step(1.0f);
    ASSERT_EQ(events.of(GAME_RESULT).size(), 1u);
    EXPECT_EQ(events.of(GAME_LOSE).size(), 1u);
    int pops = 0;
    for (Node* child : ui->getChildren()) {
        pops += dynamic_cast<PopUp*>(child) != nullptr;
    }
    EXPECT_EQ(pops, 1);
}

// ---- What the player sees ----

class BattleUIScreen : public BattleUITest {
  protected:
    BattleUIScreen() : BattleUITest(Visible::GAME) {}
};

TEST_F(BattleUIScreen, TheCurtainAndTheDialogue) {
    build();
    // One second in, the curtain is fully opaque: it fades in until 0.5 s and holds until 2.5 s.
    step(1.0f);
    const screen_test::Screenshot curtain = screenshot("BattleCurtain");
    // The red title plate over the dark backdrop.
    const engine::Color4B plate =
        curtain.at(worldCentre(seekChildByName(find("baomu"), "Image_2")));
    const engine::Color4B backdrop = curtain.at(Vec2(40, 40));
    // The colour parts are widened to int by the addition, so adding 40 cannot wrap around. The
    // margin lets the shade vary while the plate still has to be clearly red and brighter than the
    // backdrop.
    EXPECT_GT(plate.r, plate.g + 40);
    EXPECT_GT(plate.r, backdrop.r + 40);
    // 4.5 s after the build, half a second after the dialogue came.
    step(3.5f);
    screenshot("BattleDialogue");
}

TEST_F(BattleUIScreen, TheControlsInPlay) {
    // Both assistants are added before the build so that the picture holds a full row of buttons.
    lineUp(ASSISTANT1GENERALID, 2);
    lineUp(ASSISTANT2GENERALID, 13);
    startBattle();
    custom::send(ADD_BINGLIANG2, 24);
    tap(soldierButton(1));
    ui->useJinYanSkill(2);
    // The silence shows its count after 0.5 s, so at 0.6 s the picture has both the pressed
    // chariot button and a silenced skill.
    step(0.6f);
    screenshot("BattleInterface");
}

}  // namespace
