/*
 * Checks writeRtf in four ways: exact output for fixed styles, how each character is escaped under
 * each charset, and font and colour tables listed in order of first use. It also checks round
 * trips, where readRtf must give back a StyledText equal to the one written, for built texts and
 * for corpus documents. The helpers build a StyledText from styled pieces appended in order after
 * a typing style. Sizes are given in points and appear in the output as \fs with twice the value,
 * so 15 pt becomes \fs30.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/text/rtf.h"
#include "rtf_test_util.h"

using namespace orvex::text;
using orvex::makeColor;
using orvex::text::testing::corpusFile;
using orvex::text::testing::u8;

namespace {

// The default size of 15 pt makes the expected bodies begin with \fs30.
CharStyle font(const std::string& name, uint8_t charset, double size = 15) {
    CharStyle s;
    s.fontName = name;
    s.charset = charset;
    s.sizePt = size;
    return s;
}

// Takes the style by value and returns the changed copy, so the constant it starts from is
// untouched. Captureless lambdas convert to the function pointer.
CharStyle with(CharStyle s, void (*change)(CharStyle&)) {
    change(s);
    return s;
}

struct Piece {
    std::u32string text;
    CharStyle style;
};

// The typing style goes to the constructor, and the pieces are appended in the order given.
StyledText build(const std::vector<Piece>& pieces, CharStyle typing = font("Arial", 204)) {
    StyledText t(std::move(typing));
    for (const Piece& p : pieces) t.append(p.text, p.style);
    return t;
}

}  // namespace

// A style change is written only as the controls that differ, and a "\n" becomes \par. The last
// \par carries the typing style, so the controls switch back to \cf0\b0\f0\fs30 before it. The
// colour table starts with an empty entry, which makes red \cf1.
TEST(RtfWriter, WritesWhatTheRichEditControlWrites) {
    const CharStyle arial = font("Arial", 204);
    CharStyle red = font("Times New Roman", 0, 12);
    red.bold = true;
    red.color = makeColor(255, 0, 0);
    const StyledText t = build({{U"Печать 1\n", arial}, {U"Seal", red}}, arial);
    EXPECT_EQ(writeRtf(t),
              "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}"
              "{\\f1\\fnil\\fcharset0 Times New Roman;}}\r\n"
              "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
              "\\viewkind4\\uc1\\pard\\f0\\fs30\\'cf\\'e5\\'f7\\'e0\\'f2\\'fc 1\\par\r\n"
              "\\cf1\\b\\f1\\fs24 Seal\\cf0\\b0\\f0\\fs30\\par\r\n}\r\n");
}

// An empty text still ends in one \par, written in the typing style. With no colour in use, no
// \colortbl group is written at all.
TEST(RtfWriter, NoColourTableWithoutColours) {
    const std::string rtf = writeRtf(build({{U"a", font("Arial", 204)}}));
    EXPECT_EQ(rtf.find("colortbl"), std::string::npos);
    EXPECT_EQ(writeRtf(StyledText(font("Arial", 1))),
              "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset1 Arial;}}\r\n"
              "\\viewkind4\\uc1\\pard\\f0\\fs30\\par\r\n}\r\n");
}

TEST(RtfWriter, CharacterEscapes) {
    struct Case {
        std::u32string text;
        uint8_t charset;
        std::string body;  // what follows "\pard\f0\fs30"
    };
    const Case cases[] = {
        {U"a\\b{c}", 204, " a\\\\b\\{c\\}"},
        {U"\tx", 204, "\\tab x"},
        {U"\t\x0416", 204, "\\tab\\'c6"},
        {U"x y", 204, " x y"},
        {U" y", 204, "  y"},   // the delimiter, then the space
        {U"-5", 204, " -5"},
        {U"€№", 204, "\\'88\\'b9"},
        {U"é", 204, "\\u233?"},
        {U"é", 0, "\\'e9"},
        {U"é", 1, "\\u233?"},  // DEFAULT_CHARSET takes the document's cp1251
        {U"ł中", 204, "\\u322?\\u20013?"},
        {U"😀", 204, "\\u-10179?\\u-8704?"},
        {U"\uF0B7", 2, "\\'b7"},
        {U"\uF0B7A", 204, "\\u-3913?A"},
        {U"\r", 204, "\\u13?"},
        {U"?", 204, "?"},
    };
    const std::string head = "\\pard\\f0\\fs30";
    for (const Case& c : cases) {
        const CharStyle s = font("F", c.charset);
        const std::string rtf = writeRtf(build({{c.text, s}}, s));
        const size_t at = rtf.find(head);
        ASSERT_NE(at, std::string::npos);
        // The length leaves out both the head and the fixed 9-byte tail, so only the escaped body
        // is compared.
        EXPECT_EQ(rtf.substr(at + head.size(), rtf.size() - at - head.size() - 9), c.body) << u8(c.text);
        EXPECT_EQ(rtf.substr(rtf.size() - 9), "\\par\r\n}\r\n");
    }
}

// Fonts are keyed by name and charset, so "A Font" with 204 and with 0 are two entries. The typing
// style is given first but is used after the pieces, so its font and colour come last in their
// tables.
TEST(RtfWriter, FontsAndColoursInOrderOfFirstUse) {
    CharStyle a = font("B Font", 0);
    CharStyle b = font("A Font", 204);
    CharStyle c = font("A Font", 0);
    b.color = makeColor(0, 0, 255);
    c.color = makeColor(0, 255, 0);
    CharStyle typing = font("Typing", 2);
    typing.color = makeColor(1, 2, 3);
    const std::string rtf = writeRtf(build({{U"x", a}, {U"y", b}, {U"z", c}, {U"w", a}}, typing));
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil\\fcharset0 B Font;}{\\f1\\fnil\\fcharset204 A Font;}"
                       "{\\f2\\fnil\\fcharset0 A Font;}{\\f3\\fnil\\fcharset2 Typing;}}"),
              std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("{\\colortbl ;\\red0\\green0\\blue255;\\red0\\green255\\blue0;\\red1\\green2\\blue3;}"),
              std::string::npos)
        << rtf;
}

// Every case must read back equal to what was written: the text alone first, then the whole
// StyledText with its styles and typing style. The sizes 0.5 and 1638 are the two ends that
// survive unchanged.
TEST(RtfWriter, RoundTrips) {
    const CharStyle arial = font("Arial", 204);
    const CharStyle times = font("Times New Roman", 0, 10.5);
    const CharStyle symbol = font("Symbol", 2, 0.5);
    const CharStyle big = font("Arial", 1, 1638);
    const CharStyle bold = with(arial, [](CharStyle& s) { s.bold = true; });
    const CharStyle all = with(times, [](CharStyle& s) {
        s.bold = s.italic = s.underline = s.strikeOut = true;
        s.color = makeColor(12, 34, 56);
    });
    const CharStyle blue = with(arial, [](CharStyle& s) { s.color = makeColor(0, 0, 255); });
    const CharStyle oddName = font(" Odd;{Name}\\ Шрифт ł ", 204);
    const CharStyle emptyName = font("", 0);
    const CharStyle gothic = font("ＭＳ ゴシック", 128, 9);

    struct Case {
        const char* name;
        StyledText text;
    };
    const Case cases[] = {
        {"empty", StyledText()},
        {"empty, styled typing", StyledText(all)},
        {"one letter", build({{U"a", arial}})},
        {"ends in a break", build({{U"a\n", arial}})},
        {"only breaks", build({{U"\n\n", bold}})},
        {"breaks in their own style", build({{U"a", arial}, {U"\n", bold}, {U"\n", blue}, {U"b", arial}}, all)},
        {"Cyrillic and Latin fonts",
         build({{U"ООО «Луч»\n", arial}, {U"Seal 2024 — café\n", times}, {U"\uF0B7\uF0A7", symbol}}, times)},
        {"outside cp1251", build({{U"€ ł 中 😀 é ñ ₽ Ә", arial}, {U"ł 中 😀 Ж", times}})},
        {"control characters", build({{std::u32string{U'a', 0, 1, U'\r', 0x7F, 0x98, U'b'}, arial}})},
        {"escapes and delimiters",
         build({{U"\\{}", arial}, {U" 12", bold}, {U"-x", arial}, {U"\t\t ", blue}, {U"? ?", all}})},
        {"all flags and colours", build({{U"x", all}, {U"y", blue}, {U"z", bold}, {U"w", all}}, blue)},
        {"sizes", build({{U"a", symbol}, {U"b", big}, {U"c", times}})},
        {"font names", build({{U"x", oddName}, {U"y", emptyName}, {U"z", gothic}})},
        {"symbol font letters", build({{U"ab\uF041é", symbol}})},
        {"Unicode edges", build({{std::u32string{0xFFFD, 0xFFFF, 0x10000, 0x10FFFF, 0xE000}, arial}})},
    };
    for (const Case& c : cases) {
        const std::string rtf = writeRtf(c.text);
        StyledText back;
        // A failed read stops this case before the comparisons, which would otherwise compare
        // against a default StyledText.
        ASSERT_NO_THROW(back = readRtf(rtf)) << c.name;
        EXPECT_EQ(u8(back.text()), u8(c.text.text())) << c.name;
        // The written RTF is printed with the failure, so the byte that lost a style can be seen.
        EXPECT_TRUE(back == c.text) << c.name << "\n" << rtf;
    }
}

// Each document is read once before writing. The writer then only has to keep what the reader
// already kept, and reading the rewrite must give an equal StyledText.
TEST(RtfWriter, CorpusDocumentsSurviveRewriting) {
    ORVEX_SKIP_WITHOUT_CORPUS("rtf");
    for (const char* file :
         {"handmade-wordpad-cp1251-styles.rtf", "handmade-wordpad-cp1251-unicode.rtf",
          "rtfparserkit-testUnicode.rtf", "striprtf-bytes.rtf", "rtfjs-pile-of-poo.rtf", "rtfjs-colors.rtf",
          "rtfpipe-List.rtf", "tika-testRTFWordPadCzechCharacters.rtf", "tika-testRTFInvalidUnicode.rtf"}) {
        const StyledText t = readRtf(corpusFile(file));
        EXPECT_TRUE(readRtf(writeRtf(t)) == t) << file;
    }
}

TEST(RtfWriter, NonRgbValuesAreNormalised) {
    // System colours resolve to RGB; sizes snap to half points within the
    // control's range.
    CharStyle s = font("Arial", 204, 10.3);
    s.color = orvex::clWindowText;
    // 10.3 pt reads back as 10.5, and a system colour comes back as its RGB value, not as the
    // system colour itself.
    const StyledText back = readRtf(writeRtf(build({{U"a", s}}, s)));
    EXPECT_EQ(back.styles()[0].sizePt, 10.5);
    EXPECT_EQ(back.styles()[0].color, orvex::colorToRgb(orvex::clWindowText));
    // 0 and -3 are raised to 0.5, and 99999 is lowered to 1638.
    const CharStyle extremes[] = {font("A", 0, 0), font("A", 0, -3), font("A", 0, 99999)};
    const double expected[] = {0.5, 0.5, 1638};
    for (size_t i = 0; i < std::size(extremes); ++i)
        EXPECT_EQ(readRtf(writeRtf(StyledText(extremes[i]))).typingStyle().sizePt, expected[i]);
}
