/*
 * Writes small property list files into a scratch directory, reads them back through FileUtils and
 * compares the resulting variants. The fixture makes that directory the resource root of a fresh
 * FileUtils, so the tests ask for files by bare name. Well-formed dictionary and array roots are
 * checked value by value. Malformed files are run from a table, with stderr captured around the
 * read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "support/ScratchDir.h"

using engine::FileUtils;
using engine::Variant;
using engine::VariantMap;
using engine::VariantVector;

namespace {

class PropertyLists : public ::testing::Test {
  protected:
    // The old instance goes first, so settings made by an earlier test do not carry over into this
    // one. The members are initialised before this body runs, so dir already holds the scratch
    // path.
    PropertyLists() {
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setDefaultResourceRootPath(dir);
    }
    ~PropertyLists() override { FileUtils::destroyInstance(); }

    void write(const std::string& name, const std::string& body) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read at once. The body goes in as it stands, so a caller has to
        // escape it for XML.
        std::ofstream(dir + "/" + name) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        << "<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" "
                                           "\"x.dtd\">\n"
                                        << "<plist version=\"1.0\">" << body << "</plist>\n";
    }

    // Must stay declared above dir: members are initialised in declaration order, and dir takes
    // its value from scratch.path().
    engine_test::ScratchDir scratch;
    const std::string dir = scratch.path();
};

TEST_F(PropertyLists, ReadsEveryValueKind) {
    write("all.xml",
          "<dict>"
          "  <key>name</key><string>CREATE TABLE t (a TEXT DEFAULT 'x &amp; y')</string>"
          "  <key>empty</key><string/>"
          "  <key>count</key><integer>-42</integer>"
          "  <key>big</key><integer>4294967296</integer>"
          "  <key>rate</key><real>0.25</real>"
          "  <key>on</key><true/>"
          "  <key>off</key><false/>"
          "  <key>when</key><date>2015-01-02T03:04:05Z</date>"
          "  <key>blob</key><data>AAEC</data>"
          "  <key>list</key><array><string>a</string><dict><key>k</key><integer>1</integer></dict>"
          "    <array/></array>"
          "</dict>");
    VariantMap map = FileUtils::getInstance()->getVariantMapFromFile("all.xml");
    EXPECT_EQ(map["name"].asString(), "CREATE TABLE t (a TEXT DEFAULT 'x & y')");
    // The type is checked as well as the text, to tell an empty string element from a key that was
    // never read.
    EXPECT_EQ(map["empty"].getType(), Variant::Type::STRING);
    EXPECT_EQ(map["empty"].asString(), "");
    EXPECT_EQ(map["count"].asInt(), -42);
    // 4294967296 is 2 to the power 32, one more than an unsigned 32-bit integer can hold, so
    // reading it through a 32-bit type would lose the value.
    EXPECT_EQ(map["big"].asInt64(), 4294967296LL);
    EXPECT_DOUBLE_EQ(map["rate"].asDouble(), 0.25);
    EXPECT_EQ(map["on"], Variant(true));
    EXPECT_EQ(map["off"], Variant(false));
    // Dates and data have no variant type of their own here: both come back as the text between
    // the tags, the data still encoded.
    EXPECT_EQ(map["when"].asString(), "2015-01-02T03:04:05Z");
    EXPECT_EQ(map["blob"].asString(), "AAEC");
    const VariantVector& list = map["list"].asVariantVector();
    // Stops the test on a wrong size, because the lines below index the list up to 2.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asString(), "a");
    EXPECT_EQ(list[1].asVariantMap().at("k").asInt(), 1);
    EXPECT_EQ(list[2].getType(), Variant::Type::VECTOR);
    EXPECT_TRUE(list[2].asVariantVector().empty());
}

TEST_F(PropertyLists, ReadsAnArrayRoot) {
    write("sql.xml",
          "<array><dict><key>user</key><string>CREATE TABLE user (id)</string></dict>"
          "</array>");
    VariantVector root = FileUtils::getInstance()->getVariantVectorFromFile("sql.xml");
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0].asVariantMap().at("user").asString(), "CREATE TABLE user (id)");
}

// Each bad file reads as empty and logs one line that names the file.
TEST_F(PropertyLists, BadFilesReadAsEmptyWithOneLogLine) {
    struct Case {
        const char* file;
        const char* content;  // null: no file at all; starts with '!': written raw
        bool asMap;
    } const cases[] = {
        {"missing.xml", nullptr, true},
        {"broken.xml", "!<plist><dict><key>a</key><string>x</dict>", true},
        {"notplist.xml", "!<root><dict/></root>", true},
        {"unknown.xml", "<dict><key>a</key><float>1</float></dict>", true},
        {"lonelykey.xml", "<dict><key>a</key></dict>", true},
        {"nokey.xml", "<dict><string>a</string><string>b</string></dict>", true},
        {"badint.xml", "<dict><key>a</key><integer>12abc</integer></dict>", true},
        {"badreal.xml", "<array><real></real></array>", false},
        {"wrongroot.xml", "<array><string>a</string></array>", true},
        {"wrongroot2.xml", "<dict/>", false},
        {"nested.xml", "<array><dict><key>a</key><array><foo/></array></dict></array>", false},
    };
    for (const Case& c : cases) {
        if (c.content != nullptr && c.content[0] == '!') {
            // Raw content goes without the usual header and plist element, so the wrapper itself
            // can be wrong: broken.xml never closes its plist, and notplist.xml has another root.
            // The added 1 skips the marker.
            std::ofstream(dir + "/" + c.file) << (c.content + 1);
        } else if (c.content != nullptr) {
            write(c.file, c.content);
        }
        ::testing::internal::CaptureStderr();
        // The reader is chosen per case, so a valid file can be asked for as the wrong kind. The
        // dictionary in wrongroot2.xml is empty anyway, so there only the log line shows that the
        // root was refused.
        bool empty = c.asMap ? FileUtils::getInstance()->getVariantMapFromFile(c.file).empty()
                             : FileUtils::getInstance()->getVariantVectorFromFile(c.file).empty();
        // Ends the capture before the checks run. Google Test allows one stderr capture at a time,
        // so the next round could not start its own otherwise.
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(empty) << c.file;
        EXPECT_NE(log.find(c.file), std::string::npos) << log;
        // An error deep in the tree may be reported only once. In nested.xml the bad element sits
        // in an array in a dictionary in an array, and the outer levels must not add lines of
        // their own.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

}  // namespace
