#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace art {

// One line of the art manifest: a packaged file, its fixed size (pixels or seconds), the kind
// of thing it shows or sounds like, and the kind's settings (key=value words).
struct Entry {
    int line = 0;
    std::string path;  // under res/
    std::string kind;
    bool picture = false;
    int width = 0;
    int height = 0;
    double seconds = 0;
    std::map<std::string, std::string> settings;

    std::string setting(const std::string& key, const std::string& fallback = "") const;
    int number(const std::string& key, int fallback) const;
    // The file name without folder and extension ("queding" for "studioRes/ui/queding.png").
    std::string name() const;
};

// The kinds a line may name (their settings: tools/README.md).
struct KindInfo {
    std::string name;
    bool picture;
};
std::vector<KindInfo> kinds();

// Reads a manifest. On the first line it cannot take it returns false with `error` naming
// the file, the line number and why ("art-manifest.txt:12: unknown kind \"sprite\"").
bool parseManifest(std::istream& in, const std::string& fileName, std::vector<Entry>& entries,
                   std::string& error);
bool readManifest(const std::string& file, std::vector<Entry>& entries, std::string& error);

// Colour words of names and `colour=` settings: hong, lv, huang, lan, zi, cheng, bai, hei,
// jin, hui. Empty when the name carries none (a word at the start of one of its parts).
std::string colourWordOf(const std::string& name);

// A stable number for a text, to vary drawings and tunes by name.
uint32_t hashOf(const std::string& text);

// A glyph strip's cell: the start character's code and the cell size.
struct GlyphCells {
    unsigned char start = 0;
    int width = 0;
    int height = 0;
};
GlyphCells glyphCellsOf(const Entry& entry);

}  // namespace art
