/*
 * Checks that number strips, the code that cuts them into cells and the layouts that use them
 * agree. Text atlases are gathered from the packaged layouts and compared with the manifest, then
 * the manifest's own strips are added to the list. Each one is drawn in a real window over flat
 * grey, and the frame is read back. Pixels that differ from the grey are counted as ink and
 * assigned to cells, which shows empty, shifted, repeated or spilling characters.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "art/Manifest.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextAtlas.h"
#include "support/WindowTest.h"

namespace {

// A text atlas to draw: from a packaged layout, or a glyph strip no layout names.
struct Atlas {
    std::string where;  // "shanghai.csb AtlasLabel_1", or the manifest line
    // The picture as the layout names it, which may lack its folder; lineOf finds the manifest
    // entry for it.
    std::string charMap;
    int itemWidth;
    int itemHeight;
    std::string startChar;
};

std::vector<art::Entry> packagedEntries() {
    std::vector<art::Entry> entries;
    std::string error;
    // An expectation and not an assertion, since GoogleTest's fatal assertions cannot be used in a
    // function that returns a value. After a failure the caller still gets whatever was read.
    EXPECT_TRUE(art::readManifest(std::string(BRIMEL_RES_DIR) + "/../tools/art-manifest.txt",
                                  entries, error))
        << error;
    return entries;
}

void findAtlases(const rapidjson::Value& node, const std::string& file, std::vector<Atlas>& out) {
    if (!node.IsObject()) {
        return;
    }
    // Both readers check for the key first, because rapidjson asserts on a missing member. A
    // missing or wrongly typed value becomes "" or 0, which then shows up as a mismatch with the
    // manifest.
    auto text = [&](const char* key) {
        return node.HasMember(key) && node[key].IsString() ? node[key].GetString() : "";
    };
    auto whole = [&](const char* key) {
        return node.HasMember(key) && node[key].IsInt() ? node[key].GetInt() : 0;
    };
    if (std::string(text("type")) == "text-atlas") {
        out.push_back({file + " " + text("name"), text("charMap"), whole("itemWidth"),
                       whole("itemHeight"), text("startChar")});
    }
    // Atlases can sit at any depth, so every child is searched, including the children of an atlas
    // itself.
    if (node.HasMember("children") && node["children"].IsArray()) {
        for (const rapidjson::Value& child : node["children"].GetArray()) {
            findAtlases(child, file, out);
        }
    }
}

std::vector<Atlas> packagedLayoutAtlases() {
    std::vector<Atlas> atlases;
    const std::filesystem::path root(BRIMEL_RES_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".csb") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream json;
        json << in.rdbuf();
        rapidjson::Document document;
        document.Parse(json.str().c_str());
        // The layouts are read as JSON. One that does not parse is not an object and is passed
        // over; the object check must come first, as HasMember needs one.
        if (document.IsObject() && document.HasMember("root")) {
            findAtlases(document["root"], std::filesystem::relative(entry.path(), root).string(),
                        atlases);
        }
    }
    return atlases;
}

// The manifest line a picture name stands for: its path, or a search path and its file name.
const art::Entry* lineOf(const std::vector<art::Entry>& entries, const std::string& picture) {
    for (const art::Entry& entry : entries) {
        // The slash makes the match cover a whole file name: "num.png" fits "ui/num.png", compared
        // from position 2, but not "ui/bignum.png". The first match wins, and the pointer is good
        // only while the entries live.
        if (entry.path == picture || (entry.path.size() > picture.size() &&
                                      entry.path.compare(entry.path.size() - picture.size() - 1,
                                                         std::string::npos, "/" + picture) == 0)) {
            return &entry;
        }
    }
    return nullptr;
}

class GlyphStrips : public engine_test::WindowTest {};

// Whether the pixel differs from the ground colour by more than blending rounds.
bool isInk(const uint8_t* pixel, const uint8_t* ground) {
    int difference = 0;
    for (int channel = 0; channel < 3; ++channel) {
        difference += std::abs(pixel[channel] - ground[channel]);
    }
    // The sum covers red, green and blue. A shift of 10 in each makes 30 and is still ground; 31
    // is ink.
    return difference > 30;
}

TEST_F(GlyphStrips, ANumberThroughEachPackagedTextAtlasInksEveryCellItUsesAndNothingElse) {
    const std::vector<art::Entry> entries = packagedEntries();
    std::vector<Atlas> atlases = packagedLayoutAtlases();
    for (const Atlas& atlas : atlases) {
        SCOPED_TRACE(atlas.where);
        const art::Entry* line = lineOf(entries, atlas.charMap);
        ASSERT_NE(line, nullptr) << atlas.charMap << " is not in the manifest";
        ASSERT_EQ(line->kind, "glyphs") << atlas.charMap;
        const art::GlyphCells cells = art::glyphCellsOf(*line);
        EXPECT_EQ(cells.width, atlas.itemWidth);
        EXPECT_EQ(cells.height, atlas.itemHeight);
        EXPECT_EQ(std::string(1, static_cast<char>(cells.start)), atlas.startChar);
    }
    // Strips that a layout also names are drawn a second time, here with the manifest's own cell
    // size and start character.
    for (const art::Entry& entry : entries) {
        if (entry.kind == "glyphs") {
            const art::GlyphCells cells = art::glyphCellsOf(entry);
            atlases.push_back({"manifest line " + std::to_string(entry.line), entry.path,
                               cells.width, cells.height, entry.setting("start")});
        }
    }
    // With no atlases the loop below would pass without checking anything.
    ASSERT_FALSE(atlases.empty());

    // One design unit is 0.75 pixels: drawn 4/3 larger, a cell is its size in pixels.
    const float pixel = 4.0f / 3.0f;
    const engine::Color4B grey(128, 128, 128, 255);
    engine::Sprite* ground = engine::Sprite::createWithTexture(solidTexture(8, 8, grey));
    ground->setAnchorPoint(engine::Vec2());
    // 8 x 400 = 3200 design units, more than the visible 1707 x 960, so the grey fills the whole
    // frame.
    ground->setScale(400);
    scene()->addChild(ground);
    for (const Atlas& atlas : atlases) {
        SCOPED_TRACE(atlas.where);
        const art::Entry* line = lineOf(entries, atlas.charMap);
        ASSERT_NE(line, nullptr);
        // A number made of every character of the strip, so every cell it has is used.
        std::string number = line->setting("chars");
        // Sorting puts the characters in byte order however the manifest lists them. Each byte is
        // taken as one cell in the sums below, so the characters must be single-byte.
        std::sort(number.begin(), number.end());
        auto* label = engine::TextAtlas::create(number, line->path, atlas.itemWidth,
                                                atlas.itemHeight, atlas.startChar);
        label->setAnchorPoint(engine::Vec2());
        label->setScale(pixel);
        label->setPosition(engine::Vec2(60 * pixel, 400 * pixel));
        scene()->addChild(label);
        stepFrames(1);
        const engine::SdlRenderer::Frame shot = renderer()->readFrame();
        // Taken off before the next strip is drawn, or its ink would be counted there as well.
        label->removeFromParent();
        ASSERT_FALSE(shot.rgba.empty());
        const int width = shot.width;
        const int height = shot.height;
        // The top left pixel serves as the ground colour. It lies left of the label, which starts
        // at column 60, so it is bare grey.
        const uint8_t* background = shot.rgba.data();
        // The label's box in pixels: left 60, bottom at 720 - 400.
        const int left = 60;
        const int bottom = height - 400;
        const int top = bottom - atlas.itemHeight;
        const int right = left + static_cast<int>(number.size()) * atlas.itemWidth;
        std::vector<int> inkPerCell(number.size(), 0);
        std::vector<std::string> cellInk(
            number.size(),
            std::string(static_cast<size_t>(atlas.itemWidth) * atlas.itemHeight, ' '));
        int inkOnCellEdges = 0;
        int inkOutside = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!isInk(&shot.rgba[(static_cast<size_t>(y) * width + x) * 4], background)) {
                    continue;
                }
                if (x >= left && x < right && y >= top && y < bottom) {
                    // With cells 10 wide, x = 85 is 25 from the left: cell 2, column 5.
                    const int cell = (x - left) / atlas.itemWidth;
                    const int column = (x - left) % atlas.itemWidth;
                    ++inkPerCell[cell];
                    cellInk[cell][static_cast<size_t>(y - top) * atlas.itemWidth + column] = '#';
                    // Ink in a cell's first or last column means the character touches or crosses
                    // into its neighbour, so strips must keep those columns bare.
                    inkOnCellEdges += column == 0 || column == atlas.itemWidth - 1;
                } else if (x < left - 1 || x > right || y < top - 1 || y > bottom) {
                    ++inkOutside;  // a pixel's blur at the box's edge is no stray ink
                }
            }
        }
        for (size_t i = 0; i < number.size(); ++i) {
            // At least one fortieth of the cell must be ink: 5 pixels for a 10x20 cell.
            EXPECT_GE(inkPerCell[i], atlas.itemWidth * atlas.itemHeight / 40)
                << "'" << number[i] << "' left its cell empty";
        }
        // Each character in the middle of its own cell, not across two.
        EXPECT_EQ(inkOnCellEdges, 0);
        for (size_t i = 0; i + 1 < number.size(); ++i) {
            for (size_t j = i + 1; j < number.size(); ++j) {
                // Compares the cells pixel by pixel as ink or ground. Two equal ones mean that two
                // characters were cut from the same cell or drawn alike.
                EXPECT_NE(cellInk[i], cellInk[j])
                    << "'" << number[i] << "' looks like '" << number[j] << "'";
            }
        }
        EXPECT_EQ(inkOutside, 0);
    }
}

}  // namespace
