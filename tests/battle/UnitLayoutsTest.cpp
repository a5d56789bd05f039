/*
 * Checks that the battle units refuse a layout missing parts they need. Each case first builds its
 * unit from the packaged layout, then shadows that file with a stripped copy in the writable
 * folder and expects creation to give null. The copy is removed and the old search paths restored
 * before the next case.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "battle/Caller.h"
#include "battle/JianTa.h"
#include "battle/LiBa.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/FileUtils.h"
#include "support/BattleFixture.h"

namespace {

// A unit is not made from a layout that lacks what it reads.
struct Refused {
    const char* file;
    const char* content;
    // True when creation gave a non-null unit; it is called once before and once after shadowing.
    std::function<bool()> made;
};

class UnitLayoutsTest : public battle_test::BattleFixture {
  protected:
    // `file` is found in the writable folder before the packaged one, until unshadow().
    void shadow(const std::string& file, const std::string& content) {
        std::ofstream(writablePath() + file) << content;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // Saved before the writable folder is added. A second shadow() without an unshadow() would
        // save the already changed list.
        packagedPaths_ = files->getSearchPaths();
        std::vector<std::string> paths = packagedPaths_;
        paths.insert(paths.begin(), writablePath());
        files->setSearchPaths(paths);
        // The packaged layout was just loaded, so a cached copy could hide the new file.
        engine::LayoutLoader::purgeCache();
    }
    void unshadow(const std::string& file) {
        std::remove((writablePath() + file).c_str());
        engine::FileUtils::getInstance()->setSearchPaths(packagedPaths_);
        engine::LayoutLoader::purgeCache();
    }

  private:
    std::vector<std::string> packagedPaths_;
};

TEST_F(UnitLayoutsTest, AUnitIsNotMadeFromALayoutLackingWhatItReads) {
    const engine::VariantMap general = {{"blood", 1000}, {"attack", 300}, {"defense", 180}};
    const Refused cases[] = {
        {"toushiche_diji.csb", R"({"root": {"children": [{"name": "pt"}]}})",
         [&] { return Caller::create(general, 50, 50, 50, 1.0f) != nullptr; }},
        {"blood.csb", R"({"root": {"children": [{"type": "image", "name": "blood"}]}})",
         [&] { return Caller::create(general, 50, 50, 50, 1.0f) != nullptr; }},
        {"blood.csb", R"({"root": {"name": "xuetiao"}})",
         [] { return LiBa::create(1, 100, 0, 0, false) != nullptr; }},
        {"jianta_1.csb",
         R"({"root": {}, "timeline": {"duration": 60, "animations": [
              {"name": "jianli", "start": 0, "end": 20}, {"name": "attack", "start": 30, "end": 40}]}})",
         [] { return JianTa::create(true) != nullptr; }},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.file);
        ASSERT_TRUE(refused.made()) << "the packaged layout serves";
        shadow(refused.file, refused.content);
        // EXPECT, unlike ASSERT, lets the test go on to unshadow() when a unit is wrongly made.
        EXPECT_FALSE(refused.made());
        unshadow(refused.file);
    }
}

}  // namespace
