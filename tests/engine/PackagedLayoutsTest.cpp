#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SceneProbe.h"
#include "engine/layout/LayoutFile.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystem.h"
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
#include "support/Harness.h"

using engine::LayoutLoader;
using engine::Node;

namespace {

// The game's search paths, in its order.
const char* const kSearchPaths[] = {"sql",
                                    "studioRes",
                                    "studioRes/ui",
                                    "studioRes/shibing",
                                    "studioRes/zhanche",
                                    "studioRes/toushiche",
                                    "studioRes/dici",
                                    "studioRes/jianta",
                                    "studioRes/blood",
                                    "studioRes/liba",
                                    "battletips",
                                    "battletips/battletips",
                                    "particle",
                                    "GeneralIcon",
                                    "skill",
                                    "skilleffect",
                                    "pd",
                                    "music",
                                    "other",
                                    "effects",
                                    "battlebg"};

// A node the code finds by name in a layout, and the kind it takes it for.
struct LookedUp {
    const char* file;
    const char* node;
    const char* kind;
};

// Screens add the names they look up here.
const LookedUp kLookedUp[] = {
    {"tuichu.csb", "quedingjia", "button"}, {"tuichu.csb", "quxiaojia", "button"},
    {"tuichu.csb", "okbutton", "node"},     {"tuichu.csb", "cancelbutton", "node"},
    {"tuichu.csb", "Image_3", "node"},
};

template <class T>
bool is(Node* node) {
    return dynamic_cast<T*>(node) != nullptr;
}

const std::map<std::string, std::function<bool(Node*)>>& kinds() {
    static const std::map<std::string, std::function<bool(Node*)>> kinds = {
        {"node", [](Node*) { return true; }},     {"sprite", is<engine::Sprite>},
        {"widget", is<engine::Widget>},           {"image", is<engine::ImageView>},
        {"button", is<engine::Button>},           {"text", is<engine::Text>},
        {"text-atlas", is<engine::TextAtlas>},    {"loading-bar", is<engine::LoadingBar>},
        {"slider", is<engine::Slider>},           {"check-box", is<engine::CheckBox>},
        {"text-field", is<engine::TextField>},    {"layout", is<engine::Layout>},
        {"scroll-view", is<engine::ScrollView>},  {"list-view", is<engine::ListView>},
        {"particle", is<engine::ParticleSystem>},
    };
    return kinds;
}

class PackagedLayouts : public engine_test::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(BRIMEL_RES_DIR);
        for (const char* path : kSearchPaths) {
            files->addSearchPath(path);
        }
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        LayoutLoader::purgeCache();
        engine::FileUtils::destroyInstance();
    }
};

TEST_F(PackagedLayouts, EveryLayoutLoadsWithoutAProblem) {
    const std::filesystem::path root(BRIMEL_RES_DIR);
    int layouts = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".csb") {
            continue;
        }
        ++layouts;
        const std::string file = std::filesystem::relative(entry.path(), root).string();
        SCOPED_TRACE(file);
        ::testing::internal::CaptureStderr();
        Node* node = LayoutLoader::createNode(file);
        if (engine::LayoutFile::get(file)->hasTimeline()) {
            node->runAction(LayoutLoader::createTimeline(file));
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
    if (layouts == 0) {
        GTEST_SKIP() << "no packaged layouts yet";
    }
}

TEST_F(PackagedLayouts, TheNodesTheCodeLooksUpAreThereWithTheirKind) {
    for (const LookedUp& expected : kLookedUp) {
        SCOPED_TRACE(std::string(expected.file) + " " + expected.node);
        ASSERT_EQ(kinds().count(expected.kind), 1u) << "unknown kind " << expected.kind;
        Node* found = engine_test::findNode(LayoutLoader::createNode(expected.file), expected.node);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(kinds().at(expected.kind)(found)) << "not a " << expected.kind;
    }
}

}  // namespace
