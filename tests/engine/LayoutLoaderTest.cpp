/*
 * Checks that layout files become the right node trees and that faulty files are reported without
 * stopping the load. Most tests load a layout through LayoutLoader, find nodes by name and compare
 * their properties; the fixture layouts cover the good cases, and loadText() writes short faulty
 * ones on the spot. Log messages are captured from stderr around the load, so that both the
 * surviving nodes and the wording can be checked. Sizes and positions given in percent settle only
 * in doLayout(), after the root has been given a size.
 */
#include "engine/layout/LayoutLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "SceneProbe.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"

using engine::LayoutLoader;
using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

// Gives null both when no node has the name and when the node is of another type, so a check for
// null before use covers the two at once.
template <class T>
T* findAs(Node* root, const std::string& name) {
    return dynamic_cast<T*>(engine_test::findNode(root, name));
}

class Layouts : public engine_test::LayoutFixture {
  protected:
    // Loads a layout written on the spot; returns the root and what was logged.
    Node* loadText(const std::string& name, const std::string& content, std::string& logged) {
        // The pictures directory is also a search path, so the loader finds the file by its bare
        // name. The temporary stream closes here, before the load.
        std::ofstream(pictures.path() + "/" + name) << content;
        ::testing::internal::CaptureStderr();
        Node* root = LayoutLoader::createNode(name);
        // Holds only what was logged during this one load, since the capture starts just before
        // it.
        logged = ::testing::internal::GetCapturedStderr();
        return root;
    }
};

TEST_F(Layouts, PercentSizedAndNestedNodesTakeTheirPlaceOnceTheRootHasASize) {
    ::testing::internal::CaptureStderr();
    Node* root = LayoutLoader::createNode("screen.csb");
    // The fixture layout must load without a single message, or the checks below would run on a
    // partly built tree.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    scene()->addChild(root);
    // The size has to be set before the pass, because the percent values are taken from it.
    root->setContentSize(Size(1000, 500));
    LayoutLoader::doLayout(root);

    auto* background = findAs<engine::ImageView>(root, "background");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getContentSize(), Size(1000, 500));
    auto* bar = findAs<engine::Layout>(root, "bar");
    ASSERT_NE(bar, nullptr);
    // The full width and a tenth of the height: 500 gives 50, and after the resize below 1000
    // gives 100. The bar sits at the top, at 500 - 50 = 450.
    EXPECT_EQ(bar->getContentSize(), Size(1000, 50));
    EXPECT_EQ(bar->getPosition(), Vec2(0, 450));
    auto* back = findAs<engine::Button>(bar, "backjia");
    ASSERT_NE(back, nullptr);
    // The middle of the 1000 x 50 bar, measured from the bar and not from the root, so the bar has
    // to be placed first.
    EXPECT_EQ(back->getPosition(), Vec2(500, 25));
    EXPECT_EQ(back->getContentSize(), Size(100, 50));

    // A new size and a new pass move them again.
    root->setContentSize(Size(2000, 1000));
    LayoutLoader::doLayout(root);
    EXPECT_EQ(bar->getContentSize(), Size(2000, 100));
    EXPECT_EQ(back->getPosition(), Vec2(1000, 50));

    // The nested layout's root stands in the node's place with the node's name and position.
    auto* card = findAs<engine::Layout>(root, "card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getPosition(), Vec2(100, 200));
    EXPECT_EQ(card->getContentSize(), Size(120, 80));
    // Searched for below the card and not from the root, which shows that the nested file's
    // children came along.
    ASSERT_NE(findAs<engine::ImageView>(card, "icon"), nullptr);
}

TEST_F(Layouts, EachTypeGetsItsOptions) {
    // No layout pass runs in this test: what it checks has to be in place after loading alone.
    Node* root = LayoutLoader::createNode("screen.csb");

    auto* bar = findAs<engine::Layout>(root, "bar");
    EXPECT_EQ(bar->getBackGroundColorType(), engine::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(bar->getBackGroundColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(bar->getBackGroundColorOpacity(), 128);
    EXPECT_TRUE(bar->isClippingEnabled());

    auto* back = findAs<engine::Button>(root, "backjia");
    EXPECT_TRUE(back->isPressedActionEnabled());
    EXPECT_EQ(back->getTag(), 5);
    EXPECT_EQ(back->getLocalZOrder(), 2);
    EXPECT_EQ(back->getNormalFile(), "button.png");

    auto* title = findAs<engine::Text>(root, "title");
    EXPECT_EQ(title->getString(), "金币");
    EXPECT_EQ(title->getFontSize(), 30);
    EXPECT_EQ(title->getColor(), engine::Color3B(255, 237, 139));
    EXPECT_GT(title->getContentSize().width, 0);

    auto* list = findAs<engine::ListView>(root, "ListView");
    // Has to stop the test on a mismatch, because the checks below use the first item.
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItemsMargin(), 10);
    EXPECT_EQ(list->getItem(0)->getName(), "item");
    EXPECT_TRUE(list->getItem(0)->isTouchEnabled());
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 300));

    auto* scroll = findAs<engine::ScrollView>(root, "ScrollView_1");
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(200, 300));
    EXPECT_EQ(scroll->getDirection(), engine::ScrollView::Direction::VERTICAL);

    auto* loading = findAs<engine::LoadingBar>(root, "LoadingBar_1");
    EXPECT_EQ(loading->getPercent(), 40);
    EXPECT_EQ(loading->getDirection(), engine::LoadingBar::Direction::RIGHT);
    // The size of wide.png, not 40 percent of it: the percentage does not change the bar's content
    // size.
    EXPECT_EQ(loading->getContentSize(), Size(400, 40));

    EXPECT_EQ(findAs<engine::Slider>(root, "Slider_1")->getPercent(), 50);
    EXPECT_TRUE(findAs<engine::CheckBox>(root, "CheckBox_1")->isSelected());

    auto* atlas = findAs<engine::TextAtlas>(root, "AtlasLabel_1");
    EXPECT_EQ(atlas->getString(), ".12");
    // Three characters from cells of 10 x 20 make 30 x 20.
    EXPECT_EQ(atlas->getContentSize(), Size(30, 20));

    auto* field = findAs<engine::TextField>(root, "TextField");
    EXPECT_EQ(field->getPlaceHolder(), "code");
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 8);
    EXPECT_EQ(field->getContentSize(), Size(200, 40));

    auto* logo = findAs<engine::Sprite>(root, "logo");
    EXPECT_TRUE(logo->isFlippedX());
    // Flipping is kept apart from scaling, so the scale stays positive although the sprite is
    // flipped.
    EXPECT_EQ(logo->getScaleX(), 2);
    EXPECT_EQ(logo->getScaleY(), 3);
    EXPECT_EQ(logo->getRotation(), 45);
    EXPECT_EQ(logo->getOpacity(), 100);
    EXPECT_FALSE(logo->isVisible());
    // The content size leaves out scale and rotation: 100 x 50 and not 200 x 150.
    EXPECT_EQ(logo->getContentSize(), Size(100, 50));
}

TEST_F(Layouts, TwoLoadsGiveIndependentTrees) {
    Node* first = LayoutLoader::createNode("card.csb");
    Node* second = LayoutLoader::createNode("card.csb");
    // If the two loads shared nodes, through the cache for instance, this move would show in the
    // second tree too.
    engine_test::findNode(first, "icon")->setPosition(Vec2(1, 1));
    EXPECT_EQ(engine_test::findNode(second, "icon")->getPosition(), Vec2(60, 40));
}

TEST_F(Layouts, ProblemsAreLoggedWithFileAndNodeAndNeverStopTheLoad) {
    struct Case {
        const char* what;
        const char* content;
        // Every fragment must be in the log line.
        std::vector<std::string> logged;
        // A node that must still be there, or "" for an empty root.
        const char* survivor;
    };
    // The fragments show how a node is named in the log: by the names from the root down, such as
    // "top/pages", or by its index, such as "top/#0", when the child has no name to give.
    const std::vector<Case> cases = {
        {"malformed",
         R"({"root": {"type": "panel", "children": [)",
         {"bad.csb", "not valid JSON"},
         ""},
        {"no root", R"({"nodes": []})", {"bad.csb", "no \"root\""}, ""},
        {"unknown type",
         R"({"root": {"name": "top", "children": [{"type": "page-view", "name": "pages"},
             {"type": "image", "name": "after"}]}})",
         {"bad.csb", "top/pages", "unknown type \"page-view\""},
         "after"},
        {"missing picture",
         R"({"root": {"name": "top", "children": [{"type": "image", "name": "icon",
             "picture": "nothere.png"}]}})",
         {"bad.csb", "top/icon", "no picture \"nothere.png\""},
         "icon"},
        {"wrong form",
         R"({"root": {"name": "top", "position": "left", "tag": 3}})",
         {"bad.csb", "\"top\"", "\"position\" is not a list of 2 numbers"},
         "top"},
        {"child not an object",
         R"({"root": {"name": "top", "children": [7]}})",
         {"top/#0", "not an object"},
         "top"},
        {"percent on a plain node",
         R"({"root": {"name": "top", "children": [{"name": "plain", "sizePercent": [1, 1]}]}})",
         {"top/plain", "\"sizePercent\" needs a widget type"},
         "plain"},
        {"unknown word",
         R"({"root": {"type": "list-view", "name": "l", "gravity": "up"}})",
         {"\"gravity\" has the unknown value \"up\""},
         "l"},
        {"nests itself",
         R"({"root": {"name": "top", "children": [{"type": "nested", "name": "again",
             "file": "bad.csb"}]}})",
         {"top/again", "contains itself"},
         "again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes the same file name, so a layout cached from the case before would be
        // used in place of the new content. The name cannot vary freely, because the last case
        // nests "bad.csb" in itself.
        LayoutLoader::purgeCache();
        std::string logged;
        Node* root = loadText("bad.csb", c.content, logged);
        ASSERT_NE(root, nullptr);
        for (const std::string& fragment : c.logged) {
            EXPECT_NE(logged.find(fragment), std::string::npos) << logged;
        }
        // An empty survivor means that nothing of the file could be used, yet the caller still
        // gets a root, just without children.
        if (std::string(c.survivor).empty()) {
            EXPECT_EQ(root->getChildrenCount(), 0u);
        } else {
            // Some survivors, such as "top", are the root itself, so the search has to include the
            // node it starts from.
            EXPECT_NE(engine_test::findNode(root, c.survivor), nullptr);
        }
    }
}

TEST_F(Layouts, AMissingFileGivesAnEmptyRootAndAnEmptyTimeline) {
    ::testing::internal::CaptureStderr();
    // Both calls return an object even without a file, so a caller can go on without checking for
    // null.
    Node* root = LayoutLoader::createNode("nothere.csb");
    engine::Timeline* timeline = LayoutLoader::createTimeline("nothere.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getDuration(), 0);

    // Played on a node, the empty timeline does nothing.
    root->runAction(timeline);
    // An unknown animation name is only logged. The capture is still running, so it collects this
    // message along with the one about the file.
    timeline->play("walk", true);
    timeline->gotoFrameAndPlay(0);
    step(0.5f);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("\"nothere.csb\": no such file"), std::string::npos) << logged;
    EXPECT_NE(logged.find("no animation \"walk\""), std::string::npos) << logged;
}

TEST_F(Layouts, TimelineTracksOfAbsentNodesAndPicturesAreReported) {
    std::string logged;
    // Only the node is created here, never the timeline, so these messages must come from reading
    // the file and not from playing it. The tracks fail in three ways: an absent node, an absent
    // picture and an unknown property.
    loadText("anim.csb", R"({"root": {"name": "top"}, "timeline": {"duration": 5, "tracks": [
        {"node": "ghost", "property": "opacity", "frames": [{"frame": 0, "value": 1}]},
        {"node": "top", "property": "picture", "frames": [{"frame": 2, "value": "gone.png"}]},
        {"node": "top", "property": "colour", "frames": [{"frame": 0, "value": 1}]}]}})",
             logged);
    EXPECT_NE(logged.find("node \"ghost\": animated but not in the layout"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("no picture \"gone.png\" at frame 2"), std::string::npos) << logged;
    EXPECT_NE(logged.find("has no known property"), std::string::npos) << logged;
}

}  // namespace
