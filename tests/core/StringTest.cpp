/*
 * Pins down the results of the webdevlib string class and its free functions, mostly through
 * tables of input and expected output. Cases with a single text result go through expectAll, which
 * runs the lambda of each and names the case on failure; tables with several results per input are
 * looped over in their own test. Many rows hold edge cases: empty patterns, ranges past the end,
 * halves of GBK pairs and text that is no number. Some methods change the object they are called
 * on, so those tests work on copies.
 */
#include "core/String.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

namespace {

using webdevlib::String;

// Two GBK double-byte characters.
const std::string kNi = "\xC4\xE3";
const std::string kHao = "\xBA\xC3";

struct TextCase {
    const char* name;
    // The result type is std::string, so a lambda that returns a String fits as well through
    // conversion.
    std::function<std::string()> run;
    std::string expected;
};

void expectAll(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.run(), c.expected) << c.name;
    }
}

TEST(WebdevlibTrim, StripsTheTrimSetFromBothEndsOnly) {
    // Vertical tab and form feed are in the trim set too, while the line break inside "a\r\nb"
    // stays.
    const std::pair<std::string, std::string> cases[] = {
        {" \t\r\n\v\f", ""},  {"", ""},   {"abc\r", "abc"},
        {"\t a b \n", "a b"}, {"x", "x"}, {"a\r\nb", "a\r\nb"},
    };
    for (const auto& [text, expected] : cases) {
        std::string trimmed = text;
        webdevlib::trim(trimmed);
        EXPECT_EQ(trimmed, expected) << '"' << text << '"';
    }
}

TEST(WebdevlibString, TrimsAndCuts) {
    // The argument of the trim methods is a set of characters, not a word: "yxaxy" trimmed by "xy"
    // leaves "a". Lengths are cut to what is there, so mid(4, 9) of six characters gives two, and
    // a start at the very end gives an empty text.
    expectAll({
        {"null C text", [] { return String(static_cast<const char*>(nullptr)); }, ""},
        {"trim_left set", [] { return String("xxaxx").trim_left("x"); }, "axx"},
        {"trim_right set", [] { return String("xxaxx").trim_right("x"); }, "xxa"},
        {"trim set", [] { return String("yxaxy").trim("xy"); }, "a"},
        {"trim all", [] { return String("xyx").trim("xy"); }, ""},
        {"left", [] { return String("abcdef").left(2); }, "ab"},
        {"left short", [] { return String("ab").left(5); }, "ab"},
        {"right", [] { return String("abcdef").right(2); }, "ef"},
        {"right short", [] { return String("ab").right(5); }, "ab"},
        {"mid", [] { return String("abcdef").mid(2, 3); }, "cde"},
        {"mid to end", [] { return String("abcdef").mid(4, 9); }, "ef"},
        {"mid past end", [] { return String("abc").mid(3, 1); }, ""},
        {"resize cut",
         [] {
             String s("abcdef");
             s.resize(3);
             return s;
         },
         "abc"},
        {"resize pad",
         [] {
             String s("ab");
             // Growing pads with spaces, where std::string would add zero bytes.
             s.resize(4);
             return s;
         },
         "ab  "},
    });
}

TEST(WebdevlibString, CountsAndReplaces) {
    // Matches do not overlap, so "aaaa" holds "aa" twice, not three times. Inserted text is not
    // searched again: replacing "ab" by "abab" in "abab" stops after two, though the result
    // contains the pattern. An empty pattern matches nothing.
    const struct {
        std::string text, from, to;
        std::size_t count;
        std::size_t replaced;
        std::string all;
        bool first;
        std::string once;
    } cases[] = {
        {"aaaa", "aa", "b", 2, 2, "bb", true, "baa"},
        {"abab", "ab", "abab", 2, 2, "abababab", true, "ababab"},
        {"abc", "", "x", 0, 0, "abc", false, "abc"},
        {"abc", "z", "x", 0, 0, "abc", false, "abc"},
        {"a.b.c", ".", "", 2, 2, "abc", true, "ab.c"},
    };
    for (const auto& c : cases) {
        // Both replace methods work in place, so each gets its own copy.
        String all(c.text);
        String once(c.text);
        EXPECT_EQ(all.count(c.from), c.count) << c.text << " / " << c.from;
        EXPECT_EQ(all.replace_all(c.from, c.to), c.replaced) << c.text << " / " << c.from;
        EXPECT_EQ(all, c.all) << c.text << " / " << c.from;
        EXPECT_EQ(once.replace(c.from, c.to), c.first) << c.text << " / " << c.from;
        EXPECT_EQ(once, c.once) << c.text << " / " << c.from;
    }
}

TEST(WebdevlibString, CaseAndDigits) {
    // Just ASCII letters change case. The bytes C4 and C1 would be capitals in Latin-1, but here
    // they may be halves of a GBK pair and must stay.
    expectAll({
        {"upper", [] { return String("aB1z" + kNi).upper(); }, "AB1Z" + kNi},
        {"lower", [] { return String("AbZ\xC4\xC1").lower(); }, "abz\xC4\xC1"},
    });
    // Only a non-empty run of digits counts, so a minus sign makes it false.
    EXPECT_TRUE(String("0123").isnum());
    EXPECT_FALSE(String("").isnum());
    EXPECT_FALSE(String("12a").isnum());
    EXPECT_FALSE(String("-1").isnum());

    const String text("Hello hello HELLO");
    EXPECT_EQ(text.find_case("HELLO"), 0);
    // Starting at 1 skips the match at 0 and finds the one at 6; no match gives -1.
    EXPECT_EQ(text.find_case("hello", 1), 6);
    EXPECT_EQ(text.rfind_case("hello"), 12);
    EXPECT_EQ(text.find_case("bye"), -1);
    EXPECT_EQ(text.rfind_case("bye"), -1);
}

TEST(WebdevlibString, EscapesHtmlAndXml) {
    // Unescaping takes off one layer only, so "&amp;amp;" comes back as "&amp;". The apostrophe is
    // escaped for XML but not for HTML, and an unknown mode leaves the text as it is.
    expectAll({
        {"html", [] { return String("<a href=\"x\">&</a>").html_escape(); },
         "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;"},
        {"html back", [] { return String("&lt;b&gt; &quot;&amp;&quot;").html_unescape(); },
         "<b> \"&\""},
        // The escaped form of "&lt;" must come back as "&lt;", so "&amp;" is undone last.
        {"html round trip of an entity",
         [] { return String("&lt;").html_escape().html_unescape(); }, "&lt;"},
        {"html leaves apostrophe", [] { return String("it's").html_escape(); }, "it's"},
        {"xml", [] { return String("<'&\">").xml_escape(); }, "&lt;&apos;&amp;&quot;&gt;"},
        {"xml back", [] { return String("&lt;&apos;&amp;amp;&quot;&gt;").xml_unescape(); },
         "<'&amp;\">"},
        {"unknown mode", [] { return String("<&>").escape_xml(2); }, "<&>"},
    });
}

TEST(WebdevlibString, Joins) {
    // join replaces the text of the object it is called on, except with an empty list, which
    // leaves "old" in place.
    expectAll({
        {"strings",
         [] {
             return String().join(std::vector<std::string>{"a", "b", "c"}, ", ");
         },
         "a, b, c"},
        {"one element", [] { return String("old").join(std::vector<String>{"a"}, ","); }, "a"},
        {"empty list keeps text", [] { return String("old").join(std::vector<String>{}, ","); },
         "old"},
    });
}

TEST(WebdevlibString, CountsGbkPairsAsOneCharacter) {
    // The calls probe the edges of both ranges. A second byte may be as low as 0x40, which is "@"
    // in ASCII, so it cannot be told from a plain character without its lead byte.
    EXPECT_TRUE(webdevlib::isgbk(0xC4, 0xE3));
    EXPECT_TRUE(webdevlib::isgbk(0x81, 0x40));
    EXPECT_FALSE(webdevlib::isgbk(0x80, 0x40));
    EXPECT_FALSE(webdevlib::isgbk(0x81, 0x7F));
    EXPECT_FALSE(webdevlib::isgbk(0xFF, 0xA1));

    const String mixed("ab" + kNi);
    EXPECT_EQ(mixed.w_length(), 3u);
    EXPECT_EQ(mixed.split_char(), (std::vector<String>{"a", "b", kNi}));
    // A lead byte at the very end has no partner and is one character.
    EXPECT_EQ(String("a\xC4").w_length(), 2u);

    const String text("a" + kNi + "b" + kHao);  // bytes: a, pair at 1-2, b, pair at 4-5
    // w_substr takes its start and length in bytes but returns whole characters. Start 2 and
    // length 3 cover bytes 2 to 4, which are half a pair, "b" and half a pair, so "b" is left.
    // filter puts one "*" for each character, also for a pair of two bytes.
    expectAll({
        {"whole", [&] { return text.w_substr(0); }, text},
        {"from a pair", [&] { return text.w_substr(1, 3); }, kNi + "b"},
        {"start inside a pair", [&] { return text.w_substr(2, 3); }, "b"},
        {"end inside a pair", [&] { return text.w_substr(0, 2); }, "a"},
        {"only half a pair", [&] { return text.w_substr(1, 1); }, ""},
        {"past the end", [&] { return text.w_substr(9, 1); }, ""},
        {"filter", [&] { return String(text).filter(kNi + "b", "*"); }, "a**" + kHao},
        // The second byte of a pair is no character of its own and is not filtered alone.
        {"filter keeps pairs whole", [&] { return String(kNi).filter("\xE3", "*"); }, kNi},
    });
}

TEST(WebdevlibString, Splits) {
    // resultMode 1 keeps empty pieces and 0 drops them; splitMode 1 takes each character of the
    // separator as one of its own. A limit of 2 allows two cuts and leaves the rest whole, and a
    // dropped empty piece still uses up a cut: "a,,b,c" gives "a" and "b,c". Limit 0 means no
    // limit.
    const struct {
        std::string text, separator;
        int limit, resultMode, splitMode;
        std::vector<String> pieces;
    } cases[] = {
        {"a,b,,c", ",", 0, 0, 0, {"a", "b", "c"}},
        {"a,b,,c", ",", 0, 1, 0, {"a", "b", "", "c"}},
        {",a,", ",", 0, 1, 0, {"", "a", ""}},
        {"a::b:c", "::", 0, 0, 0, {"a", "b:c"}},
        {"a;b,c", ",;", 0, 0, 1, {"a", "b", "c"}},
        {"a,b,c,d", ",", 2, 0, 0, {"a", "b", "c,d"}},
        {"a,,b,c", ",", 2, 0, 0, {"a", "b,c"}},
        {"abc", "", 0, 0, 0, {"abc"}},
        {"", ",", 0, 0, 0, {}},
        {"", ",", 0, 1, 0, {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(String(c.text).split(c.separator, c.limit, c.resultMode, c.splitMode), c.pieces)
            << c.text << " / " << c.separator << " limit " << c.limit;
    }

    using Hash = std::map<std::string, std::string>;
    // A later key replaces an earlier one, an entry with an empty key is dropped, a key without
    // "=" gets an empty value, and only the first "=" divides an entry.
    EXPECT_EQ(String("b=2&a=1&=x&b=3&c&d=e=f").tohash("&", "="),
              (Hash{{"a", "1"}, {"b", "3"}, {"c", ""}, {"d", "e=f"}}));
    EXPECT_EQ(String("a=1").tohash("", "="), Hash{});
    EXPECT_EQ(String("a=1").tohash("&", ""), Hash{});
}

TEST(WebdevlibString, FormatsAndConverts) {
    String formatted("old");
    const std::string longText(5000, 'x');
    EXPECT_TRUE(formatted.sprintf("%s-%d", longText.c_str(), 42));
    EXPECT_EQ(formatted, longText + "-42");

    char buffer[8];
    // The count leaves out the closing zero, so "n=123" gives 5.
    EXPECT_EQ(webdevlib::custom_snprintf(buffer, sizeof buffer, "n=%d", 123), 5);
    EXPECT_STREQ(buffer, "n=123");

    expectAll({
        {"itos dec", [] { return webdevlib::itos(-255); }, "-255"},
        {"itos oct", [] { return webdevlib::itos(8, std::ios::oct); }, "10"},
        {"itos hex", [] { return webdevlib::itos(255, std::ios::hex); }, "FF"},
        {"ftos", [] { return webdevlib::ftos(3.14159, 2); }, "3.14"},
        {"ftos none", [] { return webdevlib::ftos(2.5, 0); }, "2"},
    });

    EXPECT_EQ(webdevlib::stoi(" 42\r\n"), 42);
    EXPECT_EQ(webdevlib::stoi("ff", std::ios::hex), 255);
    EXPECT_EQ(webdevlib::stoi("17", std::ios::oct), 15);
    // Text that is no number gives 0 where std::stoi would throw, so the caller cannot tell it
    // from a real zero.
    EXPECT_EQ(webdevlib::stoi("abc"), 0);
    EXPECT_DOUBLE_EQ(webdevlib::stof("2.5x"), 2.5);
    EXPECT_DOUBLE_EQ(webdevlib::stof(""), 0.0);
}

TEST(WebdevlibString, LoadsAFileUpToItsFirstZeroByte) {
    // Per process: other build trees may run this test at the same time.
    const std::string path =
        testing::TempDir() + "webdevlib_load_" + std::to_string(getpid()) + ".bin";
    {
        std::ofstream out(path, std::ios::binary);
        // The length is given because the literal holds a zero byte, at which it would otherwise
        // end. Nine bytes take in the zero and "ta" after it, which must not be loaded.
        out << std::string("ab\r\n\xC4\xE3\0tail", 9);
    }
    String text("old");
    EXPECT_TRUE(text.load_file(path));
    EXPECT_EQ(text, "ab\r\n\xC4\xE3");
    std::remove(path.c_str());

    // The file is gone by now; a failed load must leave the earlier text untouched.
    EXPECT_FALSE(text.load_file(path));
    EXPECT_EQ(text, "ab\r\n\xC4\xE3");
}

}  // namespace
