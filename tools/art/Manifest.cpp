/*
 * Turns the text of the art manifest into Entry records and stops at the first line that breaks a
 * rule. parseManifest takes the path off a line and hands the rest of the same stream to readLine,
 * which reads size, kind and settings in that order and checks them against a static table of
 * kinds. Faults travel back as strings, an empty one meaning success, and parseManifest adds the
 * file name and line number. The drawing code divides by and indexes with these values without
 * testing them again, so it depends on the checks made here.
 */
#include "Manifest.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace art {

namespace {

// How a setting's value is checked.
enum class Form { Words, Range, Text, Character, Size };

// One key=value word a kind accepts. `form` decides which of the other fields checkValue reads:
// `words` for Words, `low` and `high` (both included) for Range, neither for the rest.
struct Setting {
    std::string key;
    Form form;
    std::vector<std::string> words = {};  // Form::Words
    int low = 0;                          // Form::Range
    int high = 0;
    bool required = false;
};

// One row of the table. `picture` must agree with the file's extension, or readLine refuses the
// line.
struct Kind {
    std::string name;
    bool picture;
    std::vector<Setting> settings;
};

// Shared by the colour= check and colourWordOf. No word here is the start of another, so their
// order does not change what colourWordOf finds. A word added here also needs a row in
// colourOfWord, or drawings fall back to their default colour.
const std::vector<std::string> kColourWords = {"hong",  "lv",  "huang", "lan", "zi",
                                               "cheng", "bai", "hei",   "jin", "hui"};

Setting colour() {
    return {"colour", Form::Words, kColourWords};
}
// The range 1 to 5 matches the five rows of qualityColour.
Setting quality(bool required = false) {
    return {"quality", Form::Range, {}, 1, 5, required};
}
Setting state() {
    return {"state", Form::Words, {"normal", "pressed", "disabled"}};
}
Setting text(bool required = false) {
    return {"text", Form::Text, {}, 0, 0, required};
}
Setting words(const std::string& key, std::vector<std::string> values, bool required) {
    return {key, Form::Words, std::move(values), 0, 0, required};
}

// Built on the first call, so kColourWords is ready by the time colour() copies it. A kind marked
// as a picture also needs a row in drawPicture's map, whose lookup throws on a missing name.
const std::vector<Kind>& kindTable() {
    static const std::vector<Kind> table = {
        {"plain", true, {words("shape", {"rect", "ellipse"}, false), colour()}},
        {"backdrop", true, {colour()}},
        {"battlefield", true, {{"chapter", Form::Range, {}, 1, 5, true}}},
        {"board", true, {colour()}},
        {"frame", true, {quality(), colour()}},
        {"button", true, {colour(), state(), text()}},
        {"bar", true, {words("part", {"track", "fill"}, true), colour()}},
        {"checkbox", true, {words("part", {"box", "tick"}, true), state()}},
        {"knob", true, {state(), colour()}},
        {"arrow", true, {words("dir", {"left", "right", "up", "down"}, true), colour()}},
        {"soldier",
         true,
         {words("type",
                {"shield", "spear", "blade", "cavalry", "heavy-cavalry", "wolf-rider", "archer",
                 "fire-thrower", "crossbow", "tower-shield", "halberd", "axe", "tiger-rider",
                 "fire-cart", "crossbow-cart", "tiger"},
                true),
          words("side", {"blue", "red", "none"}, false)}},
        {"chariot", true, {colour(), quality(), words("side", {"blue", "red"}, false)}},
        {"portrait", true, {quality(true), {"number", Form::Range, {}, 0, 9999}}},
        {"projectile",
         true,
         {words("type", {"arrow", "bolt", "stone", "flame", "orb", "whirlwind"}, true), colour()}},
        {"catapult", true, {words("part", {"body", "arm"}, true)}},
        {"wheel", true, {}},
        {"turret", true, {colour()}},
        {"tower", true, {}},
        {"caltrops", true, {}},
        {"fence", true, {words("part", {"whole", "broken"}, false)}},
        {"star", true, {state()}},
        {"badge", true, {colour(), text()}},
        {"coin", true, {}},
        {"yuanbao", true, {}},
        {"stamina", true, {}},
        {"chest", true, {quality(), colour()}},
        {"goods", true, {colour(), text()}},
        {"fragment", true, {quality()}},
        {"icon", true, {colour(), text()}},
        {"word", true, {colour(), text(true)}},
        {"glow", true, {colour()}},
        {"ring", true, {colour()}},
        {"glyphs",
         true,
         {{"start", Form::Character, {}, 0, 0, true},
          {"cell", Form::Size, {}, 0, 0, true},
          {"chars", Form::Text, {}, 0, 0, true},
          {"shown", Form::Text},
          colour()}},
        {"click", false, {}},
        {"confirm", false, {}},
        {"notice", false, {}},
        {"purchase", false, {}},
        {"hit", false, {}},
        {"shoot", false, {}},
        {"skill", false, {}},
        {"alarm", false, {}},
        {"death", false, {}},
        {"win", false, {}},
        {"lose", false, {}},
        {"music", false, {words("mood", {"calm", "march"}, false)}},
    };
    return table;
}

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the ending.
bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

bool isPicture(const std::string& path) {
    return endsWith(path, ".png") || endsWith(path, ".jpg");
}

bool isSound(const std::string& path) {
    return endsWith(path, ".wav") || endsWith(path, ".mp3") || endsWith(path, ".ogg");
}

// Reads "64x32" as 64, 'x', 32 and then expects nothing more, so "64x32px" fails on the leftover
// "px". Width and height may be overwritten even when the result is false.
bool readSize(const std::string& text, int& width, int& height) {
    std::istringstream in(text);
    char x = 0;
    std::string rest;
    return static_cast<bool>(in >> width >> x >> height) && !(in >> rest) && x == 'x' &&
           width > 0 && height > 0 && width <= 4096 && height <= 4096;
}

// Refuses "3.5" and "3a" because something is left after the number, and numbers too large for an
// int. `value` can change on failure ("3a" leaves 3), so callers test the result first.
bool readWhole(const std::string& text, int& value) {
    std::istringstream in(text);
    std::string rest;
    return static_cast<bool>(in >> value) && !(in >> rest);
}

std::string join(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) {
        out += (out.empty() ? "" : ", ") + word;
    }
    return out;
}

// Empty when the value suits the setting, else why not.
std::string checkValue(const Setting& setting, const std::string& value) {
    // Declared ahead of the switch because a case label may not jump over an initialised variable.
    int whole = 0;
    int width = 0;
    int height = 0;
    switch (setting.form) {
        case Form::Words:
            if (std::find(setting.words.begin(), setting.words.end(), value) ==
                setting.words.end()) {
                return setting.key + " is one of " + join(setting.words);
            }
            return "";
        case Form::Range:
            if (!readWhole(value, whole) || whole < setting.low || whole > setting.high) {
                return setting.key + " is a whole number from " + std::to_string(setting.low) +
                       " to " + std::to_string(setting.high);
            }
            return "";
        // The value holds no blanks, since readLine splits the line at white space.
        case Form::Text:
            return value.empty() ? setting.key + " needs a text" : "";
        // A character outside ASCII takes several bytes in UTF-8 and fails the size test. The cast
        // keeps a lone high byte from counting as negative where char is signed.
        case Form::Character:
            return value.size() == 1 && static_cast<unsigned char>(value[0]) < 128
                       ? ""
                       : setting.key + " is one character";
        case Form::Size:
            return readSize(value, width, height) ? "" : setting.key + " is <width>x<height>";
    }
    return "";
}

// Empty when every character of the strip has a cell inside the picture, else why not.
std::string checkGlyphStrip(const Entry& entry) {
    // Runs after the required settings were checked, so the cell size has been parsed and is at
    // least 1x1, and the divisions below do not meet a zero.
    const GlyphCells cells = glyphCellsOf(entry);
    if (cells.width > entry.width || cells.height > entry.height) {
        return "a " + entry.setting("cell") + " cell does not fit the picture";
    }
    // Whole cells only: a 330x64 picture with 32x32 cells holds 10 * 2 = 20, and the 10 pixels
    // left over at the right go unused.
    const int capacity = (entry.width / cells.width) * (entry.height / cells.height);
    const std::string chars = entry.setting("chars");
    if (entry.settings.count("shown") && entry.setting("shown").size() != chars.size()) {
        return "shown= gives one character for each of chars=";
    }
    // drawGlyphs walks both texts byte by byte, which would cut a multi-byte character into
    // pieces.
    for (unsigned char c : chars + entry.setting("shown")) {
        if (c >= 128) {
            return "chars and shown are single-byte characters";
        }
    }
    for (unsigned char c : chars) {
        if (c < cells.start) {
            return std::string("'") + static_cast<char>(c) + "' comes before the start character";
        }
        // The cell index is the distance from the start character. With start '0' and 10 cells,
        // '9' has index 9 and fits, while ':' has index 10 and is reported as needing cell 11.
        if (c - cells.start >= capacity) {
            return std::string("'") + static_cast<char>(c) + "' needs cell " +
                   std::to_string(c - cells.start + 1) + " but " + std::to_string(entry.width) +
                   "x" + std::to_string(entry.height) + " holds " + std::to_string(capacity) +
                   " cells of " + entry.setting("cell");
        }
    }
    return "";
}

// Empty when the line's fields make an entry, else why not.
std::string readLine(std::istringstream& fields, Entry& entry) {
    std::string size;
    if (!(fields >> size)) {
        return "no size";
    }
    // The extension decides how the size word is read further down, so this is settled before the
    // size is parsed.
    entry.picture = isPicture(entry.path);
    // Looks for ".." anywhere in the path, so a name such as "a..png" is refused as well.
    if (entry.path.find("..") != std::string::npos || entry.path[0] == '/') {
        return "the path must stay under res/";
    }
    if (!entry.picture && !isSound(entry.path)) {
        return "not a .png, .jpg, .wav, .mp3 or .ogg file";
    }
    if (entry.picture && !readSize(size, entry.width, entry.height)) {
        return "a picture's size is <width>x<height>, 1 to 4096 pixels";
    }
    if (!entry.picture) {
        std::istringstream length(size);
        if (!(length >> entry.seconds) || entry.seconds <= 0 || entry.seconds > 60) {
            return "a sound's size is its length in seconds, up to 60";
        }
    }
    // A comment starting where the kind belongs counts as a missing kind.
    if (!(fields >> entry.kind) || entry.kind[0] == '#') {
        return "no kind";
    }
    const std::vector<Kind>& table = kindTable();
    const auto kind = std::find_if(table.begin(), table.end(),
                                   [&](const Kind& k) { return k.name == entry.kind; });
    if (kind == table.end()) {
        return "unknown kind \"" + entry.kind + "\"";
    }
    if (kind->picture != entry.picture) {
        return "kind \"" + entry.kind + "\" is for " + (kind->picture ? "pictures" : "sounds");
    }
    // A word that begins with '#' ends the settings, but a '#' inside a word stays part of it, as
    // in text=a#b.
    for (std::string word; fields >> word && word[0] != '#';) {
        const size_t equals = word.find('=');
        const std::string key = word.substr(0, equals);
        const auto setting = std::find_if(kind->settings.begin(), kind->settings.end(),
                                          [&](const Setting& s) { return s.key == key; });
        // Without '=' the key is the whole word, so a bare "colour" would match a setting; the
        // npos test catches that.
        if (equals == std::string::npos || setting == kind->settings.end()) {
            return "kind \"" + entry.kind + "\" takes no setting \"" + word + "\"";
        }
        // Splits at the first '=', so text=a=b gives "a=b". An empty value, as in "colour=", is
        // refused by checkValue for each form.
        const std::string value = word.substr(equals + 1);
        const std::string fault = checkValue(*setting, value);
        if (!fault.empty()) {
            return "\"" + word + "\": " + fault;
        }
        // emplace leaves the first value in place and reports false for a repeated key.
        if (!entry.settings.emplace(key, value).second) {
            return "\"" + key + "\" given twice";
        }
    }
    // Waits until the whole line is read, because settings may come in any order.
    for (const Setting& setting : kind->settings) {
        if (setting.required && entry.settings.count(setting.key) == 0) {
            return "kind \"" + entry.kind + "\" needs " + setting.key + "=";
        }
    }
    return entry.kind == "glyphs" ? checkGlyphStrip(entry) : "";
}

}  // namespace

std::string Entry::setting(const std::string& key, const std::string& fallback) const {
    const auto found = settings.find(key);
    return found == settings.end() ? fallback : found->second;
}

// readWhole may have changed `value` before failing, so a bad number returns `fallback` itself
// rather than `value`.
int Entry::number(const std::string& key, int fallback) const {
    int value = fallback;
    const auto found = settings.find(key);
    return found != settings.end() && readWhole(found->second, value) ? value : fallback;
}

// Cuts the folder first, so a dot in a folder name is not taken for the extension. Only the last
// dot counts: "a.b.png" gives "a.b".
std::string Entry::name() const {
    const size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    return file.substr(0, file.find_last_of('.'));
}

std::vector<KindInfo> kinds() {
    std::vector<KindInfo> out;
    for (const Kind& kind : kindTable()) {
        out.push_back({kind.name, kind.picture});
    }
    return out;
}

// Appends to `entries` without clearing it, and lines accepted before a bad one stay there when it
// returns false.
bool parseManifest(std::istream& in, const std::string& fileName, std::vector<Entry>& entries,
                   std::string& error) {
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        std::istringstream fields(text);
        Entry entry;
        entry.line = number;
        // Blank lines and comment lines are skipped but still counted, so reported numbers match
        // the file.
        if (!(fields >> entry.path) || entry.path[0] == '#') {
            continue;
        }
        const std::string fault = readLine(fields, entry);
        if (!fault.empty()) {
            error = fileName + ":" + std::to_string(number) + ": " + fault + " in \"" + text + "\"";
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

bool readManifest(const std::string& file, std::vector<Entry>& entries, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    return parseManifest(in, file, entries, error);
}

std::string colourWordOf(const std::string& name) {
    // Names are pinyin words run together or split by '_' and digits; a colour word counts at
    // the start of a part ("anniu_hong", "lanselingjian").
    for (size_t i = 0; i < name.size(); ++i) {
        const bool partStart =
            i == 0 || name[i - 1] == '_' || std::isdigit(static_cast<unsigned char>(name[i - 1]));
        if (!partStart) {
            continue;
        }
        for (const std::string& colour : kColourWords) {
            // compare stops at the end of the name, so a shorter remainder does not match. In
            // "anniu_hong" position 0 fits no colour and position 6, after '_', gives "hong"; in
            // "lan_hong" the earlier "lan" wins.
            if (name.compare(i, colour.size(), colour) == 0) {
                return colour;
            }
        }
    }
    return "";
}

// The multiplication wraps modulo 2^32 on purpose. Taking bytes as unsigned gives the same number
// where char is signed; changing the result would recolour pictures that use hashedColour.
uint32_t hashOf(const std::string& text) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : text) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

// checkGlyphStrip and drawGlyphs both take the grid from here, so they agree on it. Without a cell
// setting the width and height stay 0, so callers that divide need a checked entry.
GlyphCells glyphCellsOf(const Entry& entry) {
    GlyphCells cells;
    const std::string start = entry.setting("start");
    cells.start = start.empty() ? 0 : static_cast<unsigned char>(start[0]);
    readSize(entry.setting("cell"), cells.width, cells.height);
    return cells;
}

}  // namespace art
