/*
 * Tests the growth hub laid over the home scene: which screen each tab shows, the cover during a
 * switch, the guide to the skill tab and the ways back. Most tests enter through the home scene's
 * third tab, others through an entry mode. The tab screens come from the factory table in
 * Improvepower::screens(), which outlives a test, so the fixture saves and restores it. A tab
 * takes touches only when its factory is set, so a test that replaces one does so before the hub
 * opens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Event.h"
#include "core/EventNames.h"
#include "data/Chariot.h"
#include "data/Fragment.h"
#include "data/General.h"
#include "data/Lineup.h"
#include "data/User.h"
#include "engine/scene/ClippingNode.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "growth/GeneralBook.h"
#include "growth/GeneralBookPop.h"
#include "growth/GeneralDevelop.h"
#include "growth/Improvepower.h"
#include "growth/chariotDevelop.h"
#include "home/HomeFixture.h"

namespace {

using engine::Node;
using engine::Vec2;

// A growth screen that reports being built only when told.
class QuietScreen : public engine::Layer {
  public:
    static QuietScreen* create() { return engine::createWithInit<QuietScreen>(); }
};

class ImprovepowerTest : public home_test::HomeFixture {
  protected:
    // The base fixture is set up first, and the factory table is copied before a test body can
    // replace an entry.
    void SetUp() override {
        HomeFixture::SetUp();
        // The game's own area: at 1280 x 720 the home scene's flash-sale corner lies over the
        // back button.
        useVisible(Visible::GAME);
        savedTabs = Improvepower::screens();
    }
    // Puts the factories back even after a failed test. A replaced one may capture a local
    // variable by reference, which must not be called once its test has ended.
    void TearDown() override {
        Improvepower::screens() = savedTabs;
        HomeFixture::TearDown();
    }

    // The hub the home scene holds, named or not.
    Improvepower* hub() const {
        // Goes by type because the name depends on the way in: "improvepower" from the tab, empty
        // from an entry mode.
        for (Node* child : home->getChildren()) {
            if (auto* found = dynamic_cast<Improvepower*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    Node* inHub(const std::string& name) const { return seekChildByName(hub(), name); }
    // The cover has no name to search for and is known by its z-order of 1000 among the hub's
    // direct children. Null means uncovered; the hub itself must be open.
    Node* hubCover() const {
        for (Node* child : hub()->getChildren()) {
            if (child->getLocalZOrder() == 1000) {
                return child;
            }
        }
        return nullptr;
    }
    // The same search one level up: the home scene has its own cover, which is separate from the
    // hub's.
    Node* homeCover() const {
        for (Node* child : home->getChildren()) {
            if (child->getLocalZOrder() == 1000) {
                return child;
            }
        }
        return nullptr;
    }
    // The names read the other way round from what one may expect: the tab in use shows its "_off"
    // picture and hides the "_on" one. Both are checked, so a half-switched tab does not count as
    // selected.
    bool selected(int tab) const {
        return inHub("button_" + std::to_string(tab) + "_off")->isVisible() &&
               !inHub("button_" + std::to_string(tab) + "_on")->isVisible();
    }
    // Touches go to the separate "_jia" widget, not to the pictures, so a tab can look normal and
    // still be closed to touches.
    bool touchable(int tab) const {
        auto* area = dynamic_cast<engine::Widget*>(inHub("button_" + std::to_string(tab) + "_jia"));
        return area && area->isTouchEnabled();
    }
    // Opens the hub from the home scene's growth tab and lets it slide in.
    void openFromHome() {
        open();
        tap("button_3_jia");
        step(1.0f);
        ASSERT_NE(hub(), nullptr);
    }

    Improvepower::Screens savedTabs;
};

TEST_F(ImprovepowerTest, TheGrowthTabOpensGeneralDevelopmentOnTabOne) {
    data::General* generals = data::General::getInstance();
    data::Lineup::getInstance()->setLineup(MAINGENERALID, generals->UserGeneralPlus(7, 1));
    generals->UserGeneralPlus(2, 2);
    generals->UserGeneralPlus(2, 3);
    data::General::getInstance()->setSelectedGeneral(1);
    openFromHome();
    EXPECT_EQ(home->getChildByName("improvepower"), hub());
    EXPECT_NE(dynamic_cast<GeneralDevelop*>(hub()->getChildByName("generaldev")), nullptr);
    EXPECT_TRUE(selected(1));
    // The tab already open refuses touches, which is why the loop below starts at 2.
    EXPECT_FALSE(touchable(1));
    EXPECT_EQ(homeCover(), nullptr) << "general development reported to the home scene";
    EXPECT_EQ(hubCover(), nullptr);
    EXPECT_EQ(data::User::getInstance()->getUserFirstInqianghua(), 0);
    const Improvepower::Screens& tabs = Improvepower::screens();
    // An entry without a factory converts to false. The array starts at tab 2, so tab 4, the
    // catalogue, is read from built[2].
    const bool built[] = {static_cast<bool>(tabs.chariotdev), static_cast<bool>(tabs.skilldev),
                          static_cast<bool>(tabs.generalbook)};
    for (int tab = 2; tab <= 4; ++tab) {
        EXPECT_EQ(touchable(tab), built[tab - 2]) << "tab " << tab << " takes touches once built";
    }
    screenshot("GrowthHub");
}

TEST_F(ImprovepowerTest, EntryModesOpenTheHubOverAHomeSceneThatDoesNotDrag) {
    for (int mode : {1, 2}) {
        // Chariot 3 has neighbours on both sides, so a drag that reached the chariot screen would
        // show as a changed number.
        data::Chariot::getInstance()->setSelectedChariot(3);
        open(mode);
        ASSERT_NE(hub(), nullptr) << mode;
        EXPECT_EQ(hub()->getLocalZOrder(), 400);
        EXPECT_TRUE(hub()->getName().empty());
        if (mode == 2) {
            EXPECT_NE(dynamic_cast<chariotDevelop*>(hub()->getChildByName("chariotdev")), nullptr);
            EXPECT_EQ(hub()->getChildByName("generaldev"), nullptr);
            EXPECT_TRUE(selected(2));
        } else {
            EXPECT_NE(hub()->getChildByName("generaldev"), nullptr);
            EXPECT_TRUE(selected(1));
        }
        // Drags 300 to the right from a node of the home scene, further than the 250 a chariot
        // turn needs. The selected chariot must still be 3, also in mode 2 where the chariot
        // screen is the one on top.
        const Vec2 start = worldCentre(node("maingeneral"));
        touches().began(1, start);
        touches().moved(1, start + Vec2(150, 0));
        touches().moved(1, start + Vec2(300, 0));
        touches().ended(1, start + Vec2(300, 0));
        step(1.0f);
        EXPECT_EQ(data::Chariot::getInstance()->getSelectedChariot(), 3) << mode;
        if (mode == 2) {
            screenshot("ChariotDevelopFromHome");
        }
    }
    // Besides opening the hub, the mode must leave the scene with Main as its single child.
    engine::Scene* scene = Main::createScene(1);
    ASSERT_EQ(scene->getChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<Main*>(scene->getChildren().front()), nullptr);
}

TEST_F(ImprovepowerTest, ATabSwitchHidesBehindACoverUntilTheNewScreenIsBuilt) {
    // The flag decides which event lifts the cover: LOAD_INTERFACE_OVER when it is 1,
    // LOAD_QIANGHUAINTERFACE_OVER when it is 0.
    for (int flag : {0, 1}) {
        QuietScreen* opened = nullptr;
        // QuietScreen sends no event of its own, so the cover stays long enough to be examined.
        // The factory also hands the new screen to `opened`, to be compared with the hub's child.
        Improvepower::screens().skilldev = [&] { return opened = QuietScreen::create(); };
        openFromHome();
        // Set only after the hub has opened, so it affects the tab switch and not the opening.
        data::User::getInstance()->setUserFirstInqianghua(flag);
        ASSERT_TRUE(touchable(3));
        tap(inHub("button_3_jia"));
        EXPECT_TRUE(selected(3));
        Node* cover = hubCover();
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(effectsPlayed().back(), "windows.wav");
        // Tried while the cover is up: the selection must not jump back to tab 1.
        tap(inHub("button_1_jia"));
        EXPECT_TRUE(selected(3)) << "the cover swallows the other tabs";
        // Within this time the old screen is replaced, yet the same cover node must still be
        // there, since the swap alone does not lift it.
        step(0.6f);
        EXPECT_EQ(hub()->getChildByName("generaldev"), nullptr);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(hub()->getChildByName("skilldev"), opened);
        EXPECT_EQ(hubCover(), cover) << "still covered until the screen reports";
        if (flag == 1) {
            custom::send(LOAD_INTERFACE_OVER);
        } else {
            custom::send(LOAD_QIANGHUAINTERFACE_OVER);
        }
        EXPECT_EQ(hubCover(), nullptr) << "flag " << flag;

        // Switches back to a screen that does report, so here the cover goes without the test
        // sending anything.
        tap(inHub("button_1_jia"));
        step(0.6f);
        EXPECT_NE(hub()->getChildByName("generaldev"), nullptr);
        EXPECT_EQ(hub()->getChildByName("skilldev"), nullptr);
        EXPECT_EQ(hubCover(), nullptr) << "general development reports itself built";
    }
}

TEST_F(ImprovepowerTest, TheBackButtonClosesTheHubAndReturnsHome) {
    openFromHome();
    // Listening starts after the hub is open, so the list holds only what the back button sends,
    // in that order.
    events.listen(GOTO_MAIN, CLOSE_QIANGHUA_DILAN);
    tap(inHub("gobackbuttonjia"));
    ASSERT_EQ(events.names(), (std::vector<std::string>{"GOTO_MAIN", "CLOSE_QIANGHUA_DILAN"}));
    EXPECT_EQ(hub(), nullptr);
    EXPECT_TRUE(node("button_3_on")->isVisible()) << "the home tabs are back";
    EXPECT_EQ(effectsPlayed().back(), "noname.wav");
}

TEST_F(ImprovepowerTest, FromHomeTheCatalogueComposesAndItsBackReturnsHome) {
    // Fragments and gold are just enough for one general: both stand at zero after composing.
    data::Fragment::getInstance()->insertFragment(2, 10);
    data::User::getInstance()->setGold(1000);
    openFromHome();
    tap(inHub("button_4_jia"));
    step(0.6f);
    auto* book = dynamic_cast<GeneralBook*>(hub()->getChildByName("generalbook"));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(hubCover(), nullptr);
    step(0.5f);
    screenshot("GeneralBookFromHome");

    Node* icon = seekChildByNameWithRetType<engine::ListView>(book, "ListView")
                     ->getItem(0)
                     ->getChildByTag(0);
    tap(icon);
    step(0.5f);
    // The pop-up was added last, so it is the last child of the catalogue.
    Node* pop = book->getChildren().back();
    ASSERT_NE(dynamic_cast<GeneralBookPop*>(pop), nullptr);
    tap(seekChildByName(pop, "hechengjia"));
    EXPECT_EQ(data::General::getInstance()->getGeneralNumbyGid(2), 1);
    EXPECT_EQ(data::User::getInstance()->getGold(), 0);
    EXPECT_EQ(data::Fragment::getInstance()->getFragmentNumByGid(2), 0);
    pop->removeFromParent();

    // The catalogue's own back button; its name differs from the hub's "gobackbuttonjia" only in
    // capitals, so the search starts from the book.
    tap(seekChildByName(book, "GoBackButtonjia"));
    EXPECT_EQ(hub(), nullptr);
    EXPECT_TRUE(node("button_3_on")->isVisible()) << "the home tabs are back";
}

TEST_F(ImprovepowerTest, TheGuidePointsAtTheSkillTabAndLetsOnlyItBeTouched) {
    Improvepower::screens().skilldev = [] { return QuietScreen::create(); };
    data::User* user = data::User::getInstance();
    // With the first mark set and the chariot mark clear the guide appears; the next test adds one
    // more mark and gets none.
    user->setNewHandbyMark(data::User::gamefirstcollect, 1);
    user->setNewHandbyMark(data::User::firstchariotdeveloper, 0);
    open();
    // Opens by hand instead of through openFromHome, whose full second would finish the slide;
    // after half a second the loop below can still check the hole in motion.
    tap("button_3_jia");
    step(0.5f);
    ASSERT_NE(hub(), nullptr);
    Node* veil = hub()->getChildByName("clippnodelineup");
    ASSERT_NE(veil, nullptr);
    auto* clip = dynamic_cast<engine::ClippingNode*>(veil);
    ASSERT_NE(clip, nullptr);
    // Sliding in: the hole moves with the tab.
    for (int frame = 0; frame < 30; ++frame) {
        Node* tab = inHub("button_3_on");
        // Stencil and tab have different parents, so their positions can only be compared in world
        // coordinates.
        const Vec2 hole = clip->convertToWorldSpace(clip->getStencil()->getPosition());
        const Vec2 at = tab->getParent()->convertToWorldSpace(tab->getPosition());
        EXPECT_NEAR(hole.x, at.x, 0.5f) << frame;
        EXPECT_NEAR(hole.y, at.y, 0.5f) << frame;
        stepFrames(1);
    }
    step(0.5f);
    screenshot("GrowthHubGuide");
    // Tabs 4 and 2 lie outside the hole: no cover appears, and the finger stays for the next try.
    tap(inHub("button_4_jia"));
    tap(inHub("button_2_jia"));
    EXPECT_EQ(hubCover(), nullptr) << "touches beside the tab are swallowed";
    EXPECT_NE(hub()->getChildByName("fingerlineup"), nullptr);
    tap(inHub("button_3_jia"));
    EXPECT_NE(hubCover(), nullptr) << "the touch on the tab switches";
    // The veil is only hidden, so the pointer taken earlier is still good, while the finger is
    // removed from the hub.
    EXPECT_FALSE(veil->isVisible());
    EXPECT_EQ(hub()->getChildByName("fingerlineup"), nullptr);
}

TEST_F(ImprovepowerTest, NoGuideOnceAGrowthStepIsDone) {
    data::User* user = data::User::getInstance();
    user->setNewHandbyMark(data::User::gamefirstcollect, 1);
    // The marks are those of the guide test except for this one, which is enough to keep the veil
    // away.
    user->setNewHandbyMark(data::User::firstgeneraluprade, 1);
    user->setNewHandbyMark(data::User::firstchariotdeveloper, 0);
    openFromHome();
    EXPECT_EQ(hub()->getChildByName("clippnodelineup"), nullptr);
}

}  // namespace
