/*
 * Checks the art manifest at two levels. The parser is fed text in memory, with a table of lines
 * it must refuse and a small list it must read. The generator is then run as a separate program on
 * manifests written to a scratch directory, and judged by its exit status, its printed text and
 * the files it leaves behind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "art/Manifest.h"
#include "support/ScratchDir.h"

namespace {

struct Refusal {
    const char* lines;
    const char* reason;  // found in the message after "<file>:<line>: "
    int line;
};

// GoogleTest finds this by argument type, so it must stay in the same namespace as Refusal.
// Without it, a failing case would be shown as raw bytes.
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << "line " << c.line << ": " << c.reason;
}

class ArtManifestRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ArtManifestRefusal, NamesTheLineAndWhy) {
    std::istringstream in(GetParam().lines);
    std::vector<art::Entry> entries;
    std::string error;
    EXPECT_FALSE(art::parseManifest(in, "m.txt", entries, error));
    EXPECT_NE(error.find("m.txt:" + std::to_string(GetParam().line) + ": "), std::string::npos)
        << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Apart from the second, each case is a single line with one thing wrong. The second puts its bad
// kind behind a comment, a blank line and a good entry, which shows that all of these count
// towards the line number 4. In the glyph cases a character's cell is its distance from the start:
// ':' follows '9', so from '0' it needs the eleventh cell, while 100x20 has room for ten.
INSTANTIATE_TEST_SUITE_P(
    Lines, ArtManifestRefusal,
    ::testing::Values(
        Refusal{"a.png 10x10\n", "no kind", 1},
        Refusal{"# pictures\n\na.png 10x10 board\nb.png 10x10 sprite\n", "unknown kind \"sprite\"",
                4},
        Refusal{"a.png 10x10 click\n", "kind \"click\" is for sounds", 1},
        Refusal{"a.wav 0.3 button\n", "kind \"button\" is for pictures", 1},
        Refusal{"a.png 10x10 button shape=rect\n", "takes no setting \"shape=rect\"", 1},
        Refusal{"a.png 10x10 button lv\n", "takes no setting \"lv\"", 1},
        Refusal{"a.png 10x10 button colour=pink\n", "colour is one of hong", 1},
        Refusal{"a.png 10x10 frame quality=6\n", "quality is a whole number from 1 to 5", 1},
        Refusal{"a.png 10x10 star state=on state=off\n", "state is one of", 1},
        Refusal{"a.png 10x10 icon text=a text=b\n", "\"text\" given twice", 1},
        Refusal{"a.png 10x10 soldier\n", "kind \"soldier\" needs type=", 1},
        Refusal{"a.png 10x10 glyphs start=0 cell=10x10\n", "needs chars=", 1},
        Refusal{"a.png 10x10 glyphs start=01 cell=10x10 chars=0\n", "start is one character", 1},
        Refusal{"a.png 10 board\n", "<width>x<height>", 1},
        Refusal{"a.wav 0 click\n", "length in seconds", 1},
        Refusal{"../a.png 10x10 board\n", "under res/", 1},
        Refusal{"a.txt 10x10 board\n", "not a .png", 1},
        // Glyph strips whose cells do not fit their picture.
        Refusal{"n.png 100x20 glyphs start=0 cell=10x20 chars=0123456789:\n",
                "':' needs cell 11 but 100x20 holds 10 cells of 10x20", 1},
        Refusal{"n.png 8x20 glyphs start=0 cell=10x20 chars=0\n", "does not fit the picture", 1},
        Refusal{"n.png 25x19 glyphs start=0 cell=10x20 chars=0\n", "does not fit the picture", 1},
        Refusal{"n.png 100x20 glyphs start=0 cell=10x20 chars=.0\n",
                "'.' comes before the start character", 1}));

TEST(ArtManifest, ReadsKindsSettingsAndCommentsAndFitsGlyphRows) {
    std::istringstream in(
        "# start-up\n"
        "ui/ok.png 220x90 button colour=lv text=确定  # the confirm button\n"
        "num.png 60x40 glyphs start=0 cell=10x20 chars=0123456789:;\n"
        "music/bgm.mp3 4 music\n");
    std::vector<art::Entry> entries;
    std::string error;
    // Has to stop the test on failure, as does the size check, because the entries are indexed
    // below.
    ASSERT_TRUE(art::parseManifest(in, "m.txt", entries, error)) << error;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].line, 2);
    EXPECT_EQ(entries[0].kind, "button");
    EXPECT_EQ(entries[0].name(), "ok");
    EXPECT_EQ(entries[0].setting("colour"), "lv");
    EXPECT_EQ(entries[0].setting("text"), "确定");
    // Two settings and no more: the words of the trailing comment were not read as settings.
    EXPECT_EQ(entries[0].settings.size(), 2u);
    // Twelve cells fill the strip's two rows of six exactly.
    const art::GlyphCells cells = art::glyphCellsOf(entries[1]);
    EXPECT_EQ(cells.start, '0');
    EXPECT_EQ(cells.width, 10);
    EXPECT_EQ(cells.height, 20);
    EXPECT_FALSE(entries[2].picture);
    EXPECT_DOUBLE_EQ(entries[2].seconds, 4);
}

TEST(ArtManifest, ColourWordsCountAtThePartsOfAName) {
    // A colour word counts at the start of a name or after an underscore or digit. "shouchong"
    // does end in "hong", but in the middle of a part, so it gives no colour.
    const std::pair<const char*, const char*> cases[] = {
        {"anniu_hong", "hong"},   {"lanselingjian", "lan"}, {"btn2lv", "lv"},
        {"huangjin_an", "huang"}, {"queding", ""},          {"shouchong", ""}};
    for (const auto& [name, word] : cases) {
        EXPECT_EQ(art::colourWordOf(name), word) << name;
    }
}

// Runs the generator on `manifest` into `dir`; its exit status and what it printed.
int generate(const std::string& manifest, const std::string& dir, std::string& output) {
    // The pipe carries standard output only, so the error stream is joined to it to catch refusals
    // wherever they are printed.
    const std::string command = std::string(BRIMEL_ART_GENERATOR) + " " + manifest + " " + dir +
                                " " + BRIMEL_SYSTEM_FONT + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return -1;
    }
    // Callers reuse one string over several runs, so the text of the run before must not satisfy
    // the next check.
    output.clear();
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    // This is the wait status, not the plain exit code: an exit code of 1 usually shows as 256.
    // Compare it with 0 only.
    return pclose(pipe);
}

TEST(ArtGenerator, StopsOnARefusedLineNamingIt) {
    engine_test::ScratchDir dir;
    const std::string manifest = dir.path() + "/bad.txt";
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // generator reads it. The good line comes first to show that the whole list is checked before
    // anything is drawn.
    std::ofstream(manifest) << "good.png 10x10 board\nbad.png 10x10 sprite\n";
    std::string output;
    EXPECT_NE(generate(manifest, dir.path(), output), 0);
    EXPECT_NE(output.find("bad.txt:2: unknown kind \"sprite\""), std::string::npos) << output;
    EXPECT_FALSE(std::ifstream(dir.path() + "/good.png")) << "nothing is drawn from a bad list";
}

TEST(ArtGenerator, RewritesOnlyWhatIsOlderThanTheManifest) {
    engine_test::ScratchDir dir;
    const std::string manifest = dir.path() + "/list.txt";
    std::ofstream(manifest) << "ui/ok.png 40x20 button\nmusic/tick.wav 0.1 click\n";
    std::string output;
    ASSERT_EQ(generate(manifest, dir.path(), output), 0) << output;
    EXPECT_NE(output.find("2 written"), std::string::npos) << output;
    EXPECT_TRUE(std::ifstream(dir.path() + "/ui/ok.png"));

    ASSERT_EQ(generate(manifest, dir.path(), output), 0) << output;
    EXPECT_NE(output.find("0 written"), std::string::npos) << output;

    // Moving the manifest's time forward replaces a wait and works on file systems with coarse
    // timestamps. Two seconds past the picture is also meant to pass the sound written in the same
    // run, hence two files written again.
    const auto later =
        std::filesystem::last_write_time(dir.path() + "/ui/ok.png") + std::chrono::seconds(2);
    std::filesystem::last_write_time(manifest, later);
    ASSERT_EQ(generate(manifest, dir.path(), output), 0) << output;
    EXPECT_NE(output.find("2 written"), std::string::npos) << output;
}

}  // namespace
