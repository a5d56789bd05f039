/*
 * Implements byte-string editing, searching, splitting and number conversion on top of the
 * standard string. Members that edit the text mostly build their result apart and assign it at the
 * end, or change it in place, and return the object so calls can be chained. Searching and
 * splitting work on bytes. The character members instead walk from byte 0 in steps given by
 * charLength, which asks isgbk whether two bytes form a pair. The free functions at the end keep
 * no state.
 */
#include "core/String.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <set>
#include <sstream>

namespace webdevlib {

const char* const kTrimSet = " \t\n\r\v\f";

namespace {

std::string lowered(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c < 128 ? std::tolower(c) : c; });
    return text;
}

template <typename Text>
void joinInto(std::string& out, const std::vector<Text>& list, const std::string& separator) {
    if (list.empty()) {
        return;
    }
    // Built apart from the target, so a list element that is itself the target is still read
    // intact.
    std::string joined;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += list[i];
    }
    out = joined;
}

}  // namespace

// A null pointer becomes the empty text, since constructing std::string from null is undefined.
String::String(const char* text) : std::string(text ? text : "") {}

String& String::trim_left(const std::string& set) {
    // When every byte is in the set the search gives npos, and the minimum turns that into size(),
    // so the whole text goes.
    erase(0, std::min(find_first_not_of(set), size()));
    return *this;
}

String& String::trim_right(const std::string& set) {
    const size_type last = find_last_not_of(set);
    // With nothing to keep, npos selects 0 and the text is emptied; otherwise the cut falls just
    // after the last kept byte.
    erase(last == npos ? 0 : last + 1);
    return *this;
}

String& String::trim(const std::string& set) {
    return trim_left(set).trim_right(set);
}

String String::left(size_type n) const {
    return substr(0, n);
}

String String::right(size_type n) const {
    // The test comes first because size() - n would wrap around for a larger n.
    return n >= size() ? *this : String(substr(size() - n));
}

String String::mid(size_type start, size_type n) const {
    // A start past the end gives the empty text here, where substr alone would throw.
    return start >= size() ? String() : String(substr(start, n));
}

String::size_type String::count(const std::string& key) const {
    // An empty key matches everywhere and would never advance the search, so the loop could not
    // end.
    if (key.empty()) {
        return 0;
    }
    size_type found = 0;
    // Continuing after the whole match keeps occurrences apart: "aa" counts once in "aaa".
    for (size_type pos = find(key); pos != npos; pos = find(key, pos + key.size())) {
        ++found;
    }
    return found;
}

// Formats twice: the first pass only measures, the second writes. The text is assigned last, so
// arguments may point into this object's own bytes. A formatting error gives a negative length and
// leaves the text empty, yet the result is still true.
bool String::sprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    // Each vsnprintf call uses up its argument list, so measuring needs a copy.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string result(length > 0 ? static_cast<size_type>(length) : 0, '\0');
    // The extra byte is for the terminating zero, which lands on the one the string already keeps
    // after its last byte.
    std::vsnprintf(result.data(), result.size() + 1, format, args);
    va_end(args);
    assign(result);
    return true;
}

String::size_type String::replace_all(const std::string& from, const std::string& to) {
    if (from.empty()) {
        return 0;
    }
    size_type replaced = 0;
    // The search resumes behind the inserted text, so replacing "a" with "ab" in "aa" gives "abab"
    // and ends after 2.
    for (size_type pos = find(from); pos != npos; pos = find(from, pos + to.size())) {
        std::string::replace(pos, from.size(), to);
        ++replaced;
    }
    return replaced;
}

bool String::replace(const std::string& from, const std::string& to) {
    const size_type pos = from.empty() ? npos : find(from);
    if (pos == npos) {
        return false;
    }
    std::string::replace(pos, from.size(), to);
    return true;
}

String& String::upper() {
    std::transform(begin(), end(), begin(),
                   [](unsigned char c) { return c < 128 ? std::toupper(c) : c; });
    return *this;
}

String& String::lower() {
    assign(lowered(*this));
    return *this;
}

bool String::isnum() const {
    // Only digits pass, so "-5", "1.5" and the empty text all give false.
    return !empty() && std::all_of(begin(), end(), [](unsigned char c) { return std::isdigit(c); });
}

bool String::load_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without a zero byte find gives npos, and assign then takes everything. A file that fails to
    // open leaves the old text in place.
    assign(bytes, 0, bytes.find('\0'));
    return true;
}

String& String::replaceEach(const std::vector<std::pair<const char*, const char*>>& pairs) {
    for (const auto& [from, to] : pairs) {
        replace_all(from, to);
    }
    return *this;
}

String& String::escape_html(int mode) {
    if (mode == 0) {
        // The ampersand goes first; later, it would also hit the entities just inserted and turn
        // "&lt;" into "&amp;lt;".
        return replaceEach({{"&", "&amp;"}, {"\"", "&quot;"}, {"<", "&lt;"}, {">", "&gt;"}});
    }
    if (mode == 1) {
        return replaceEach({{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}});
    }
    return *this;
}

String& String::escape_xml(int mode) {
    if (mode == 0) {
        return replaceEach(
            {{"&", "&amp;"}, {"'", "&apos;"}, {"\"", "&quot;"}, {"<", "&lt;"}, {">", "&gt;"}});
    }
    if (mode == 1) {
        return replaceEach(
            {{"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&quot;", "\""}, {"&amp;", "&"}});
    }
    return *this;
}

long String::find_case(const std::string& text, size_type from) const {
    // Lowering keeps the length, so a position in the lowered copy is valid in the original text.
    const size_type pos = lowered(*this).find(lowered(text), from);
    return pos == npos ? -1 : static_cast<long>(pos);
}

long String::rfind_case(const std::string& text) const {
    const size_type pos = lowered(*this).rfind(lowered(text));
    return pos == npos ? -1 : static_cast<long>(pos);
}

String& String::join(const std::vector<String>& list, const std::string& separator) {
    joinInto(*this, list, separator);
    return *this;
}

String& String::join(const std::vector<std::string>& list, const std::string& separator) {
    joinInto(*this, list, separator);
    return *this;
}

// A last byte has no partner and counts as 1, as does a lead byte without a fitting second byte,
// so each walk moves forward and stays within the text.
String::size_type String::charLength(size_type pos) const {
    return pos + 1 < size() && isgbk(static_cast<unsigned char>((*this)[pos]),
                                     static_cast<unsigned char>((*this)[pos + 1]))
               ? 2
               : 1;
}

std::vector<String> String::split_char() const {
    std::vector<String> characters;
    for (size_type pos = 0; pos < size(); pos += charLength(pos)) {
        characters.emplace_back(substr(pos, charLength(pos)));
    }
    return characters;
}

String::size_type String::w_length() const {
    size_type characters = 0;
    for (size_type pos = 0; pos < size(); pos += charLength(pos)) {
        ++characters;
    }
    return characters;
}

String String::w_substr(size_type start, size_type count) const {
    if (start >= size()) {
        return String();
    }
    // Comparing with the remaining length avoids the overflow of start + count when count is npos.
    const size_type end = count >= size() - start ? size() : start + count;
    size_type first = npos;
    size_type last = start;
    // The walk begins at byte 0, not at start, because only the bytes before it tell whether start
    // falls inside a pair. For bytes B0 A1 41 with start 1 and count 2, the pair at 0 is skipped
    // and only "A" is returned.
    for (size_type pos = 0; pos < end; pos += charLength(pos)) {
        if (pos >= start && pos + charLength(pos) <= end) {
            first = std::min(first, pos);
            last = pos + charLength(pos);
        }
    }
    return first == npos ? String() : substr(first, last - first);
}

String& String::filter(const std::string& characters, const std::string& replacement) {
    // Both texts are compared by whole characters, so the second byte of a pair is never mistaken
    // for a listed single byte.
    const std::vector<String> listed = String(characters).split_char();
    const std::set<std::string> wanted(listed.begin(), listed.end());
    std::string filtered;
    for (const String& character : split_char()) {
        filtered += wanted.count(character) ? replacement : character;
    }
    assign(filtered);
    return *this;
}

// Cuts "a,,b" at "," into "a" and "b", or into "a", "" and "b" with resultMode 1. An empty
// separator never cuts, so the whole text is the one piece.
std::vector<String> String::split(const std::string& separator, int limit, int resultMode,
                                  int splitMode) const {
    std::vector<String> pieces;
    const auto keep = [&](size_type from, size_type to) {
        if (to > from || resultMode == 1) {
            pieces.emplace_back(substr(from, to - from));
        }
    };
    const auto nextCut = [&](size_type from) {
        if (separator.empty()) {
            return npos;
        }
        return splitMode == 1 ? find_first_of(separator, from) : find(separator, from);
    };
    const size_type step = splitMode == 1 ? 1 : separator.size();
    size_type start = 0;
    int cuts = 0;
    for (size_type cut = nextCut(0); cut != npos && (limit <= 0 || cuts < limit);
         cut = nextCut(start)) {
        keep(start, cut);
        start = cut + step;
        // Cuts are counted even when the piece is dropped: ",a,b" with limit 1 gives just "a,b".
        ++cuts;
    }
    keep(start, size());
    return pieces;
}

std::map<std::string, std::string> String::tohash(const std::string& itemSeparator,
                                                  const std::string& keyValueSeparator) const {
    std::map<std::string, std::string> hash;
    if (itemSeparator.empty() || keyValueSeparator.empty()) {
        return hash;
    }
    for (const String& item : split(itemSeparator)) {
        const size_type cut = item.find(keyValueSeparator);
        std::string key = item.substr(0, cut);
        if (key.empty()) {
            continue;
        }
        // An item without the separator maps to the empty text, and later separators stay in the
        // value: "k=a=b" gives "a=b" for "k".
        hash[key] = cut == npos ? std::string() : item.substr(cut + keyValueSeparator.size());
    }
    return hash;
}

void trim(std::string& text) {
    const std::string::size_type first = text.find_first_not_of(kTrimSet);
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(text.find_last_not_of(kTrimSet) + 1);
    text.erase(0, first);
}

std::string itos(long number, std::ios_base::fmtflags base) {
    std::ostringstream out;
    // The mask clears the stream's default decimal flag before the new base is set.
    out.setf(base, std::ios::basefield);
    out << std::uppercase << number;
    return out.str();
}

std::string ftos(double number, int decimals) {
    std::ostringstream out;
    // With fixed notation the precision counts decimals, so 2.5 with 2 gives "2.50".
    out << std::fixed << std::setprecision(decimals) << number;
    return out.str();
}

long stoi(std::string text, std::ios_base::fmtflags base) {
    trim(text);
    const int radix = (base & std::ios::hex) ? 16 : (base & std::ios::oct) ? 8 : 10;
    // Reading stops at the first character that is no digit of the base, so "12px" gives 12;
    // values out of range are clamped to the limits of long.
    return std::strtol(text.c_str(), nullptr, radix);
}

double stof(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

bool isgbk(unsigned char first, unsigned char second) {
    return first >= 0x81 && first <= 0xFE &&
           ((second >= 0x40 && second <= 0x7E) || (second >= 0xA1 && second <= 0xFE));
}

int custom_snprintf(char* buffer, std::size_t size, const char* format, int number) {
    // Returns the length the full text needs, so a result of size or more means it was cut. The
    // format must take exactly one int.
    return std::snprintf(buffer, size, format, number);
}

}  // namespace webdevlib
