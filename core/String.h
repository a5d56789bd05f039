#pragma once

#include <cstddef>
#include <ios>
#include <map>
#include <string>
#include <vector>

namespace webdevlib {

// Blank, tab, line feed, carriage return, vertical tab and form feed.
extern const char* const kTrimSet;

// A standard text with general-purpose operations. Lengths and positions are bytes unless a
// member says characters; the "w_" members and the character splitters treat a GBK
// double-byte pair as one character.
class String : public std::string {
  public:
    String() = default;
    String(const char* text);
    String(const std::string& text) : std::string(text) {}
    String(const String& other) = default;
    String& operator=(const String& other) = default;
    virtual ~String() = default;

    using std::string::replace;
    using std::string::resize;

    String& trim_left(const std::string& set = kTrimSet);
    String& trim_right(const std::string& set = kTrimSet);
    String& trim(const std::string& set = kTrimSet);

    String left(size_type n) const;
    String right(size_type n) const;
    String mid(size_type start, size_type n) const;

    // Cuts to n bytes or pads with blanks up to n.
    void resize(size_type n) { std::string::resize(n, ' '); }

    // Non-overlapping occurrences, left to right; an empty key counts 0.
    size_type count(const std::string& key) const;

    // Replaces the text with the formatted result, whatever its length.
    bool sprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Inserted text is not rescanned; returns how many were replaced.
    size_type replace_all(const std::string& from, const std::string& to);
    // The first occurrence only; false when from is empty or absent.
    bool replace(const std::string& from, const std::string& to);

    // ASCII only: bytes of 128 and above stay as they are.
    String& upper();
    String& lower();

    bool isnum() const;

    // Raw bytes up to the first zero byte; false when the file cannot be opened.
    bool load_file(const std::string& path);

    // Mode 0 escapes, mode 1 unescapes ("&amp;" is undone last, so "&amp;lt;" gives "&lt;").
    String& escape_html(int mode);
    String& html_escape() { return escape_html(0); }
    String& html_unescape() { return escape_html(1); }
    String& escape_xml(int mode);
    String& xml_escape() { return escape_xml(0); }
    String& xml_unescape() { return escape_xml(1); }

    // ASCII case is ignored; -1 when there is no match.
    long find_case(const std::string& text, size_type from = 0) const;
    long rfind_case(const std::string& text) const;

    // An empty list leaves the text unchanged.
    String& join(const std::vector<String>& list, const std::string& separator);
    String& join(const std::vector<std::string>& list, const std::string& separator);

    std::vector<String> split_char() const;
    size_type w_length() const;
    // Only whole characters inside [start, start + count) are kept, so no GBK pair is cut.
    String w_substr(size_type start, size_type count = npos) const;
    // Every character that occurs in characters becomes replacement.
    String& filter(const std::string& characters, const std::string& replacement);

    // splitMode 0 cuts at the whole separator, 1 at any one of its characters; a limit above 0
    // caps the number of cuts (the rest is the last piece); empty pieces are kept only when
    // resultMode is 1.
    std::vector<String> split(const std::string& separator, int limit = 0, int resultMode = 0,
                              int splitMode = 0) const;

    // Items at itemSeparator, each cut at its first keyValueSeparator; empty keys are skipped,
    // later items win.
    std::map<std::string, std::string> tohash(const std::string& itemSeparator,
                                              const std::string& keyValueSeparator) const;

  private:
    // Byte length of the character starting at pos: 2 for a GBK pair, else 1.
    size_type charLength(size_type pos) const;
    // Applies each (from, to) pair in order with replace_all.
    String& replaceEach(const std::vector<std::pair<const char*, const char*>>& pairs);
};

// Strips kTrimSet from both ends, in place.
void trim(std::string& text);

// Decimal, or octal / upper-case hexadecimal for std::ios::oct / std::ios::hex.
std::string itos(long number, std::ios_base::fmtflags base = std::ios::dec);
std::string ftos(double number, int decimals);
// Trims first; base as for itos. No digits gives 0.
long stoi(std::string text, std::ios_base::fmtflags base = std::ios::dec);
double stof(const std::string& text);
bool isgbk(unsigned char first, unsigned char second);
int custom_snprintf(char* buffer, std::size_t size, const char* format, int number);

}  // namespace webdevlib
