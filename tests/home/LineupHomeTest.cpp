/*
 * Walks from the home scene into the line-up and back out, as a player would by tapping. Both
 * tests put an owned general in the main slot before opening the home scene, then let time pass in
 * steps. The first watches the cover that bridges the gap between the tap and the finished
 * line-up; the second leaves again by the back button at two visible sizes.
 */
#include <gtest/gtest.h>

#include "core/EventNames.h"
#include "data/General.h"
#include "data/Lineup.h"
#include "data/User.h"
#include "home/HomeFixture.h"
#include "home/Lineup.h"

using engine::Node;

namespace {

class LineupHomeTest : public home_test::HomeFixture {
  protected:
    // Recognises the cover by its z-order of 1000 alone, so another direct child of home at that
    // order would count as the cover too.
    bool covered() const {
        for (Node* child : home->getChildren()) {
            if (child->getLocalZOrder() == 1000) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(LineupHomeTest, TheMainGeneralOpensTheLineupUnderTheCoverItsBuildRemoves) {
    const int main = data::General::getInstance()->UserGeneralPlus(1, 7);
    data::Lineup::getInstance()->setLineup(MAINGENERALID, main);
    for (auto m : {data::User::firstlineup, data::User::issecondlineup, data::User::leftcao}) {
        data::User::getInstance()->setNewHandbyMark(m, 0);
    }
    open();
    tap("maingeneral");
    EXPECT_TRUE(covered());
    EXPECT_EQ(home->getChildByName("lineupLayer"), nullptr);

    // The line-up is built after the tap, not during it: the layer must be absent at once and
    // present, uncovered, within 0.6 s.
    step(0.6f);
    EXPECT_NE(dynamic_cast<Lineup*>(home->getChildByName("lineupLayer")), nullptr);
    EXPECT_FALSE(covered());
}

}  // namespace

namespace {

// The home guide's skip item floats over every sub-screen in the top-right corner: the line-up's
// back button must not lie under it, or backing out of the line-up would skip the guide.
TEST_F(LineupHomeTest, BackLeavesTheLineupWithoutTouchingTheGuidesSkipItem) {
    const int main = data::General::getInstance()->UserGeneralPlus(1, 7);
    data::Lineup::getInstance()->setLineup(MAINGENERALID, main);
    for (Visible visible : {Visible::GAME, Visible::EXAMPLES}) {
        useVisible(visible);
        open();
        tap("maingeneral");
        step(1.0f);
        Node* lineup = home->getChildByName("lineupLayer");
        ASSERT_NE(lineup, nullptr);
        tap(seekChildByName(lineup, "gobackButtonjia"));
        step(FRAME);
        EXPECT_EQ(home->getChildByName("lineupLayer"), nullptr);
        EXPECT_NE(data::User::getInstance()->getNewHandbyMark(data::User::ismainend), 0);
    }
}

}  // namespace
