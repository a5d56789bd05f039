/*
 * Checks how file names are resolved to paths, how contents are read back and where the writable
 * directory ends up, using real files in a scratch directory. The fixture replaces the FileUtils
 * singleton before each test and points its resource root at a res folder; write() fills that
 * folder and the test then asks for the same files by name. The singleton is dropped again
 * afterwards, so that search paths set by one test do not reach the next.
 */
#include "engine/platform/FileUtils.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using engine::FileUtils;
namespace fs = std::filesystem;

namespace {

// A fresh FileUtils over a scratch resource tree.
class Files : public ::testing::Test {
  protected:
    Files() {
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        files->setDefaultResourceRootPath(dir + "/res");
    }
    ~Files() override { FileUtils::destroyInstance(); }

    void write(const std::string& relative, const std::string& content) {
        fs::path path = fs::path(dir) / "res" / relative;
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the test reads it; binary mode keeps each byte as given.
        std::ofstream(path, std::ios::binary) << content;
    }

    engine_test::ScratchDir scratch;
    // Members are initialised in the order they are declared, so this has to stay below scratch,
    // whose path it copies.
    const std::string dir = scratch.path();
    // Stays valid only as long as the constructor's instance; a test that destroys it must go
    // through getInstance() afterwards.
    FileUtils* files;
};

TEST_F(Files, RootComesFirstThenSearchPathsInOrder) {
    write("both.png", "root");
    write("studioRes/both.png", "studioRes");
    write("studioRes/shared.png", "studioRes");
    write("studioRes/ui/shared.png", "ui");
    write("studioRes/ui/only.png", "ui");
    files->addSearchPath("studioRes");
    files->addSearchPath("studioRes/ui");

    // both.png lies in the root and in studioRes, and the root wins. shared.png lies in both
    // search paths, and the one added first wins.
    struct Case {
        const char* name;
        const char* content;
    } const cases[] = {
        {"both.png", "root"}, {"shared.png", "studioRes"},
        {"only.png", "ui"},   {"studioRes/ui/only.png", "ui"},
        {"missing.png", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files->getStringFromFile(c.name), c.content) << c.name;
        // Empty content stands for "not found" here, so a file listed as existing must not be
        // empty.
        EXPECT_EQ(files->isFileExist(c.name), c.content[0] != '\0') << c.name;
    }
    EXPECT_EQ(files->fullPathForFilename("only.png"), dir + "/res/studioRes/ui/only.png");
    EXPECT_EQ(files->fullPathForFilename("missing.png"), "");
    // A directory is not a file.
    EXPECT_FALSE(files->isFileExist("studioRes"));
}

TEST_F(Files, MovingTheRootMovesTheSearchPathsAndForgetsOldHits) {
    write("a/pic.png", "old");
    files->addSearchPath("a");
    // This read comes before the move on purpose: it gives the old path a chance to be remembered,
    // which the read after the move must not reuse.
    ASSERT_EQ(files->getStringFromFile("pic.png"), "old");
    fs::create_directories(dir + "/other/a");
    std::ofstream(dir + "/other/a/pic.png") << "new";
    files->setDefaultResourceRootPath(dir + "/other/");
    EXPECT_EQ(files->getDefaultResourceRootPath(), dir + "/other/");
    // The path was added as "a", so it is expected to be resolved against the new root, with a
    // slash at its end.
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>{dir + "/other/a/"});
    EXPECT_EQ(files->getStringFromFile("pic.png"), "new");
}

TEST_F(Files, ReadsBytesWholeAndAbsolutePathsDirectly) {
    // The length is passed because the text holds a zero byte, at which a plain C string would end
    // after "a".
    const std::string bytes("a\0b\xff", 4);
    write("blob.bin", bytes);
    std::vector<unsigned char> data = files->getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files->getStringFromFile(dir + "/res/blob.bin"), bytes);
    EXPECT_TRUE(files->getDataFromFile("nothing.bin").empty());
}

TEST_F(Files, WritablePathFollowsXdgThenHomeAndIsCreated) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied at once, since a later setenv() may invalidate what getenv() returned.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", (dir + "/xdg").c_str(), 1);
    // The environment has changed, so a new instance has to work out the path afresh.
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dir + "/xdg/brimel/");
    EXPECT_TRUE(fs::is_directory(dir + "/xdg/brimel"));

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (dir + "/home").c_str(), 1);
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dir + "/home/.local/share/brimel/");
    EXPECT_TRUE(fs::is_directory(dir + "/home/.local/share/brimel"));

    FileUtils::getInstance()->setWritablePath(dir + "/mine");
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dir + "/mine/");
    EXPECT_TRUE(fs::is_directory(dir + "/mine"));

    oldXdg ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
