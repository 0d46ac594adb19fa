/*
 * Tests readRtf, which turns RTF into StyledText: a UTF-32 string with exactly one CharStyle per
 * character, plus the typing style in effect at the end. Corpus cases read files through
 * corpusFile and are skipped when the corpus is absent, while inline cases feed RTF literals
 * directly. Text is compared through u8 so failures print readable UTF-8, and styleOf returns the
 * style of a given substring. Expectations for double-byte fonts branch on haveDoubleByte, because
 * decoding those pairs depends on the C library's converters.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/error.h"
#include "core/text/codepage.h"
#include "core/text/rtf.h"
#include "rtf_test_util.h"

using namespace orvex::text;
using orvex::makeColor;
using orvex::text::testing::corpusFile;
using orvex::text::testing::styleOf;
using orvex::text::testing::u8;

namespace {

StyledText readCorpus(const std::string& name) { return readRtf(corpusFile(name)); }

// The C library may lack the East Asian converters; the readers' contract is
// then one U+FFFD per double-byte character.
bool haveDoubleByte() { return decodeDoubleByte(932, 0x94, 0x4F) == U'念'; }

}  // namespace

// Documents of the RTF corpus; skipped where it is not installed.
class RtfReaderCorpus : public ::testing::Test {
protected:
    // Skipping in SetUp covers every test of this fixture at once.
    void SetUp() override { ORVEX_SKIP_WITHOUT_CORPUS("rtf"); }
};

// When whole is false only the first c.text.size() characters are compared, so the rest of a long
// file goes unchecked.
TEST_F(RtfReaderCorpus, VisibleText) {
    struct Case {
        const char* file;
        std::u32string text;
        bool whole;  // false: text is a prefix
    };
    const Case cases[] = {
        {"handmade-wordpad-cp1251-styles.rtf",
         U"ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ\n«ЛУЧ-СЕРВИС»\n"
         U"г. Москва — Ёлкино, ул. Щёлковская\nОГРН 1027700000000 ИНН 7700000000\n"
         U"ДЛЯ ДОКУМЕНТОВ № 2\n"
         U"Подпись, печать. Съешь же ещё этих мягких французских булок, да выпей чаю.",
         true},
        {"handmade-wordpad-cp1251-unicode.rtf",
         U"Цена: 100 ₽\nҚазақстан, Әлия Ғабитқызы\nБорщ and café щи", true},
        {"handmade-wordpad-cp1252-cyrillic-font.rtf", U"ПЕЧАТЬ\nSeal text для справок end.", true},
        // Cut inside "\'e2\'e": the half escape is dropped, the rest kept.
        {"handmade-wordpad-cp1251-truncated.rtf", U"ОБЩЕСТВО С ОГРАНИЧЕННОЙ\nг. Москв", true},
        {"striprtf-bytes.rtf", U"\nУХВАЛА\n \n27 грудня 2018 року\nм. Київ\n \nсправа № 127\\7798/17\n", false},
        // Only the body: the stylesheet's and info's Cyrillic is skipped.
        {"tika-testRTFWithCurlyBraces.rtf", U"\n      { some text inside curly brackets } ", true},
        {"tika-testFontAfterBufferedText.rtf", U"\nУважаемый клиент!", true},
        {"tika-testRTFWordPadCzechCharacters.rtf",
         U"Článek týdne\nČást svitku s textem Knihy Izajáš\nSvitky od Mrtvého moře", false},
        {"rtfpipe-Issue34.rtf", U"У Х В А Л А \n", false},
        {"rtfjs-pile-of-poo.rtf", U"Iñtërnâtiônàlizætiøn☃💩", true},
        {"tika-testRTFInvalidUnicode.rtf",
         U"Unpaired hi \uFFFD here Unpaired lo \uFFFD here Mismatched pair \uFFFD\uFFFD here ", true},
        {"rtfjs-simple5.rtf",
         U"This is a simple five paragraph document.\nThis is the second paragraph with a\n"
         U"line break and it is centered.\nThis is the third paragraph.\n"
         U"This is the fourth paragraph and it is right aligned.\n"
         U"And this paragraph is left aligned again.",
         true},
        {"rtfjs-colors.rtf",
         U"\nNormal Line 1\nNormal Line 2\nColored Line\nHighlighted Line\nColored & Highlighted Line", true},
        {"rtfparserkit-testSpecialChars.rtf",
         U"Tab A\tB\nTab A\tB\nCR A\nB\nLF A\nB\nThis is a line break.\nHere is the new line.\n"
         U"Emdash: \u2014\nEndash: \u2013\nEmspace: \u2003\nEnspace: \u2002\nQmspace: \u2005\n"
         U"Bullet: \u2022\nLquote: \u2018\nRquote: \u2019\nLdblquote: \u201C\nRdblquote: \u201D",
         true},
        {"rtfparserkit-testUnicode.rtf",
         U"Արամ\nJohann Strauß\nBelgië\tRené Magritte\nবাংলা\n་ཡུལ།\n"
         U"ប្រទេស\u200B\u200B\u200Bកម្ពុជា\nᓄᓇᕗᒻᒥᐅᑦ\n",
         false},
        // {\pntext} is shown: the bullet is U+F0B7 in the Symbol font.
        {"rtfpipe-List.rtf", U"Paragraph\n\uF0B7\tBullet\n\uF0B7\tBullet 2\nParagraph 2\n1.\tList 1\n2.\tList 2",
         true},
        {"rtfjs-simplepng.rtf", U"", true},
        {"rtfjs-simplepngbin.rtf", U"", true},
        {"rtfpipe-RtfParserTest_0.rtf", U"Hello world in {RTF}…\n", true},
        // A stray brace after the document's end is ignored, as WordPad does.
        {"rtfpipe-RtfParserTest_fail_2.rtf", U"Hello world in {RTF}…\n", true},
        // Never closed: loaded up to the cut.
        {"rtfpipe-RtfParserTest_fail_3.rtf", U"Hello world in {RTF}…", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        StyledText t;
        // ASSERT_NO_THROW stops the case if reading throws, since there would be no text to
        // compare.
        ASSERT_NO_THROW(t = readCorpus(c.file));
        if (c.whole)
            EXPECT_EQ(u8(t.text()), u8(c.text));
        else
            EXPECT_EQ(u8(t.text().substr(0, c.text.size())), u8(c.text));
        // Every character must carry exactly one style, including line breaks and replacement
        // characters.
        EXPECT_EQ(t.styles().size(), t.text().size());
    }
}

// A refused file must throw orvex::Error whose message matches exactly. A file read without
// throwing counts as a failure, and any other exception type escapes the try and fails the test.
TEST_F(RtfReaderCorpus, RefusedFiles) {
    const std::pair<const char*, const char*> cases[] = {
        {"rtfpipe-RtfParserTest_fail_0.rtf", "Документ RTF повреждён: он не начинается с {\\rtf"},
        {"rtfpipe-RtfParserTest_fail_4.rtf", "Документ RTF повреждён: файл пуст"},
    };
    for (const auto& [file, message] : cases) {
        try {
            readCorpus(file);
            ADD_FAILURE() << file << " was read";
        } catch (const orvex::Error& e) {
            EXPECT_STREQ(e.what(), message) << file;
        }
    }
}

// Both documents mix double-byte fonts with ordinary text, so character counts and fallback
// skipping are checked together.
TEST_F(RtfReaderCorpus, DoubleByteFonts) {
    const StyledText unicode = readCorpus("rtfparserkit-testUnicode.rtf");
    const StyledText ucn = readCorpus("tika-testRTFUnicodeUCNControlWordCharacterDoubling.rtf");
    // \'d6\'d0\'b9\'fa in a GBK font is two characters, never four; and the
    // two fallback bytes after \uc2\u24180 are skipped, so 年 is not doubled.
    const std::u32string zhongguo = haveDoubleByte() ? U"中国" : U"\uFFFD\uFFFD";
    const std::u32string nian = haveDoubleByte() ? U"念" : U"\uFFFD";
    // The Chinese pair must sit on its own line before the Czech line, showing that each pair made
    // one character.
    EXPECT_NE(unicode.text().find(U"\n" + zhongguo + U"\nČeská republika"), std::u32string::npos)
        << u8(unicode.text());
    // The whole text is compared, so a doubled 年 or leftover fallback bytes would show up.
    EXPECT_EQ(u8(ucn.text()), u8(U"0 年 abc " + nian));
    // The character keeps the name and charset of the font that was active when it was read.
    EXPECT_EQ(styleOf(ucn, U"年").fontName, "MS Gothic");
    EXPECT_EQ(styleOf(ucn, U"年").charset, 128);
}

// base is the document's normal style: Arial, charset 204, 15 pt. Each run below differs from the
// 12 pt style small in a single attribute.
TEST_F(RtfReaderCorpus, HandmadeStyles) {
    const StyledText t = readCorpus("handmade-wordpad-cp1251-styles.rtf");
    CharStyle base;
    base.fontName = "Arial";
    base.charset = 204;
    base.sizePt = 15;

    CharStyle heading = base;
    heading.bold = true;
    heading.color = makeColor(192, 0, 0);
    // The heading's style spans the line break, so the break character carries the run's style
    // too.
    EXPECT_EQ(styleOf(t, U"ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ\n«ЛУЧ-СЕРВИС»"), heading);

    CharStyle small = base;
    small.sizePt = 12;
    CharStyle s = small;
    s.italic = true;
    EXPECT_EQ(styleOf(t, U"г. Москва — Ёлкино, ул. Щёлковская"), s);
    s = small;
    s.underline = true;
    EXPECT_EQ(styleOf(t, U"ОГРН 1027700000000"), s);
    s = small;
    s.strikeOut = true;
    EXPECT_EQ(styleOf(t, U"ИНН 7700000000"), s);
    s = small;
    s.color = makeColor(0, 77, 187);
    EXPECT_EQ(styleOf(t, U"ДЛЯ ДОКУМЕНТОВ"), s);
    s = small;
    s.bold = s.italic = s.underline = true;
    s.color = makeColor(0, 128, 0);
    EXPECT_EQ(styleOf(t, U"№ 2"), s);
    // Between the runs the formatting is back to plain.
    EXPECT_EQ(t.styles()[t.text().find(U"0 ИНН") + 1], small);

    CharStyle last = base;
    last.fontName = "Times New Roman";
    last.sizePt = 10;
    EXPECT_EQ(styleOf(t, U"Подпись, печать. Съешь"), last);
    // The final \par comes after \f0\fs30.
    EXPECT_EQ(t.typingStyle(), base);
}

// The charset of the current font, not the document's code page, decides how \'xx bytes decode.
TEST_F(RtfReaderCorpus, FontCharsetDecidesTheCodePage) {
    // The same byte \'e9 is 'щ' in the cp1251 font and 'é' in the ANSI one.
    const StyledText t = readCorpus("handmade-wordpad-cp1251-unicode.rtf");
    // The ANSI font's charset is 0, while the Cyrillic font's is 204.
    EXPECT_EQ(styleOf(t, U" and café").charset, 0);
    EXPECT_EQ(styleOf(t, U"Борщ").charset, 204);
    EXPECT_EQ(styleOf(t, U"Цена").sizePt, 14);

    const StyledText english = readCorpus("handmade-wordpad-cp1252-cyrillic-font.rtf");
    CharStyle title;
    title.fontName = "Arial";
    title.charset = 204;
    title.sizePt = 16;
    title.bold = true;
    EXPECT_EQ(styleOf(english, U"ПЕЧАТЬ"), title);
    EXPECT_EQ(styleOf(english, U"для справок").charset, 204);
    // In the cp1252 document the English text uses the font with charset 0 at 11 pt.
    EXPECT_EQ(styleOf(english, U"Seal text ").charset, 0);
    EXPECT_EQ(styleOf(english, U"Seal text ").sizePt, 11);
}

TEST_F(RtfReaderCorpus, ColoursAndSizes) {
    const StyledText colors = readCorpus("rtfjs-colors.rtf");
    // Text with no \cf has colour 0.
    EXPECT_EQ(styleOf(colors, U"Normal Line 1").color, 0);
    EXPECT_EQ(styleOf(colors, U"Colored Line").color, makeColor(0, 255, 0));  // \cf7
    EXPECT_EQ(styleOf(colors, U"Colored & Highlighted").color, makeColor(255, 255, 255));
    // \fs counts half points, so 17 gives 8.5 pt.
    EXPECT_EQ(styleOf(colors, U"Normal Line 1").sizePt, 8.5);  // \fs17
    EXPECT_EQ(styleOf(colors, U"Normal Line 1").fontName, "Courier New");
    // A font entry without \fcharset reads as charset 1, the same as an unknown charset in the
    // font table tests.
    EXPECT_EQ(styleOf(colors, U"Normal Line 1").charset, 1);  // no \fcharset

    const StyledText simple = readCorpus("rtfjs-simple5.rtf");
    // The offset lands on the 'i' of "is", inside the first paragraph's 22 pt text.
    EXPECT_EQ(simple.styles()[simple.text().find(U"This is") + 5].sizePt, 22);
    EXPECT_FALSE(styleOf(simple, U"This ").bold);
    EXPECT_TRUE(styleOf(simple, U"simple ").bold);
    EXPECT_TRUE(styleOf(simple, U"five ").underline);
    const CharStyle paragraph = styleOf(simple, U"paragraph ");
    EXPECT_TRUE(paragraph.bold && paragraph.underline && paragraph.italic);
    const CharStyle document = styleOf(simple, U"document");
    EXPECT_TRUE(document.italic && !document.bold && !document.underline);
    EXPECT_EQ(styleOf(simple, U"second").color, makeColor(0, 77, 187));

    const StyledText list = readCorpus("rtfpipe-List.rtf");
    // The bullet from {\pntext} keeps the Symbol font and its charset 2.
    EXPECT_EQ(styleOf(list, U"\uF0B7").fontName, "Symbol");
    EXPECT_EQ(styleOf(list, U"\uF0B7").charset, 2);
}

TEST_F(RtfReaderCorpus, DocumentCodePageForFontsWithoutCharset) {
    // rtfpipe-Issue34: \ansicpg1251 and a font with no \fcharset; the names
    // hidden in {\*\nesttableprops} stay hidden.
    const StyledText t = readCorpus("rtfpipe-Issue34.rtf");
    // The heading is found with its size and weight even though the file hides other text in table
    // properties.
    EXPECT_EQ(styleOf(t, U"У Х В А Л А").sizePt, 20);
    EXPECT_TRUE(styleOf(t, U"У Х В А Л А").bold);
    // This name appears only inside {\*\nesttableprops}, so finding it would mean that destination
    // leaked into the text.
    EXPECT_EQ(t.text().find(U"Гулько"), std::u32string::npos);
    EXPECT_NE(t.text().find(U'\u00A0'), std::u32string::npos);  // \~
}

TEST_F(RtfReaderCorpus, StylesheetAndInfoNeverReachTheText) {
    const StyledText t = readCorpus("tika-testRTFWithCurlyBraces.rtf");
    // Any character in the Cyrillic block U+0400–U+04FF would mean the stylesheet or info group
    // reached the body.
    for (char32_t c : t.text()) EXPECT_FALSE(c >= 0x400 && c <= 0x4FF) << "Cyrillic in " << u8(t.text());
    // \deff1 with \plain: Arial, and the body's \b\fs20.
    const CharStyle s = styleOf(t, U"{ some text inside curly brackets }");
    // \plain falls back to font \deff1, then the body's \b and \fs20 give bold at 10 pt.
    EXPECT_EQ(s.fontName, "Arial");
    EXPECT_TRUE(s.bold);
    EXPECT_EQ(s.sizePt, 10);
}

TEST(RtfReader, UnicodeEscapes) {
    struct Case {
        const char* rtf;
        std::u32string text;
    };
    const Case cases[] = {
        // The fallback after \uN is skipped, whether '?', \'xx or a letter.
        {R"({\rtf1\ansi\uc1 \u8220\'93hi\u8221\'94\u8216\'91hi\u8217\'92\u-3913?\u945a{\uc2\u228\'E8a}})",
         U"“hi”‘hi’\uF0B7αä"},
        // \uc is scoped to its group.
        {R"({\rtf1{\uc2\u1071 xy}\u1071 xy})", U"ЯЯy"},
        // \uc0: nothing to skip.
        {R"({\rtf1\uc0\u1071 x})", U"Яx"},
        // A brace ends the fallback early.
        {R"({\rtf1\uc5\u1071 ab}zz)", U"Я"},
        {R"({\rtf1{\uc5\u1071 ab}cd})", U"Яcd"},
        // Surrogates: a pair across its fallback, alone, reversed.
        {R"({\rtf1\u-10179?\u-9047?})", U"💩"},
        {R"({\rtf1\u-10179?x\u-9047?y})", U"\uFFFDx\uFFFDy"},
        {R"({\rtf1\u-10179?})", U"\uFFFD"},
        // Out of the 16-bit range: whole code points are taken, nonsense is not.
        {R"({\rtf1\u128169?\u-99999?\u99999999?})", U"💩\uFFFD\uFFFD"},
        // A control word counts as one fallback character.
        {R"({\rtf1\uc1\u1071\b x})", U"Яx"},
    };
    // Each case string goes into the message, so a failing input is shown as written.
    for (const Case& c : cases) EXPECT_EQ(u8(readRtf(c.rtf).text()), u8(c.text)) << c.rtf;
}

// Covers escaped braces and backslash, the special symbols, a backslash before a newline, \tab,
// the paragraph and section breaks, table cells and rows, numeric parameters, hex bytes, hidden
// text, unknown words and destinations, fields and the groups that never reach the text.
TEST(RtfReader, ControlSymbolsAndSpecialWords) {
    struct Case {
        const char* rtf;
        std::u32string text;
    };
    const Case cases[] = {
        {R"({\rtf1 a\{b\}c\\d})", U"a{b}c\\d"},
        {R"({\rtf1 a\~b\-c\_d})", U"a\u00A0b\u00ADc\u2011d"},
        {"{\\rtf1 a\\\r\nb\\\nc}", U"a\nb\nc"},
        {"{\\rtf1 a\r\nb\tc\\tab d}", U"ab\tc\td"},
        {R"({\rtf1 a\line b\par c\sect d\page e})", U"a\nb\nc\nd\ne"},
        {R"({\rtf1 a\cell b\row c})", U"a\tb\nc"},
        {R"({\rtf1 \fs24x\fs-5 y})", U"xy"},   // a parameter is digits, '-' only before one
        {R"({\rtf1 a\fs24-b})", U"a-b"},
        {R"({\rtf1 \'41\'e9\'C9})", U"Aé\u00C9"},
        {R"({\rtf1 a\v hidden\v0 b})", U"ab"},
        {R"({\rtf1 a\unknownword123 b\|\:c})", U"abc"},
        {R"({\rtf1 {\*\unknowndest x{y}}a{\*\fldinst HYPERLINK x}{\fldrslt b}})", U"ab"},
        {R"({\rtf1 {\field{\*\fldinst{HYPERLINK "x"}}{\fldrslt{\ul link}}}})", U"link"},
        {R"({\rtf1 {\upr{ansi}{\*\ud{uni\u1071?}}}})", U"uniЯ"},
        {R"({\rtf1 {\header head}{\footer foot}{\info{\title t}}{\pict 89504e47}{\stylesheet{s}}body})", U"body"},
        {"{\\rtf1 a{\\pict\\bin4 }}\\{}b}", U"ab"},
        // Raw bytes above 0x7F are in the font's code page too.
        {"{\\rtf1\\ansi\\ansicpg1251 \xCF\xE5\xF7\xE0\xF2\xFC}", U"Печать"},
    };
    // Raw CR and LF in the source are ignored, while a backslash before a line break makes a line
    // break.
    for (const Case& c : cases) EXPECT_EQ(u8(readRtf(c.rtf).text()), u8(c.text)) << c.rtf;
}

// A trailing \par is not added to the text. The style in effect at that mark becomes the typing
// style, and without a mark the typing style is the state at the end. The size is always 12 pt,
// since none of these documents sets \fs.
TEST(RtfReader, FinalParagraphMarkAndTypingStyle) {
    struct Case {
        const char* rtf;
        std::u32string text;
        bool typingBold;
    };
    const Case cases[] = {
        {R"({\rtf1 Hello\par})", U"Hello", false},
        {R"({\rtf1 Hello\par\par})", U"Hello\n", false},
        {R"({\rtf1 Hello\b\par})", U"Hello", true},       // style at the final mark
        {R"({\rtf1 Hello\b\par\b0})", U"Hello", true},    // not what follows it
        {R"({\rtf1 Hello{\b}})", U"Hello", false},        // no mark: the end state
        {R"({\rtf1 Hello\b})", U"Hello", true},
        {R"({\rtf1 \par})", U"", false},
        {R"({\rtf1 })", U"", false},
        {R"({\rtf1 \b Hello)", U"Hello", true},           // cut off: the state at the cut
        {R"({\rtf1 Hello\line})", U"Hello", false},
    };
    for (const Case& c : cases) {
        // The style after the final \par, such as \b0, does not affect the typing style.
        const StyledText t = readRtf(c.rtf);
        EXPECT_EQ(u8(t.text()), u8(c.text)) << c.rtf;
        EXPECT_EQ(t.typingStyle().bold, c.typingBold) << c.rtf;
        EXPECT_EQ(t.typingStyle().sizePt, 12) << c.rtf;
    }
}

// \fs31 gives 15.5 pt. \plain resets to the \deff1 font at 12 pt. The colour table starts with an
// empty entry, so \cf1 is the first real colour, (10, 20, 30).
TEST(RtfReader, FormattingWords) {
    const StyledText t = readRtf(
        R"({\rtf1\ansi\deff1{\fonttbl{\f0\froman\fcharset0 Times;}{\f1\fswiss\fcharset204{\*\panose 0}Arial{\*\falt X};}})"
        R"({\colortbl;\red10\green20\blue30;\red300\green0\blue0;}\f0\fs31\b\i\uldb\striked1\cf2 A\plain B)"
        R"(\f7\ulw C\ul0 D\ulnone\cf1 E\cf99 F\f0\strike G\strike0\b0 H})");
    CharStyle a;
    a.fontName = "Times";
    a.charset = 0;
    a.sizePt = 15.5;
    a.bold = a.italic = a.underline = a.strikeOut = true;
    // \red300 is clamped to 255 and is not taken modulo 256.
    a.color = makeColor(255, 0, 0);  // components are clamped to 255
    EXPECT_EQ(styleOf(t, U"A"), a);
    CharStyle plain;  // \plain: the default font, 12 pt, nothing else
    plain.fontName = "Arial";
    plain.charset = 204;
    plain.sizePt = 12;
    EXPECT_EQ(styleOf(t, U"B"), plain);
    CharStyle c = plain;  // an unknown font reads as the default font
    c.underline = true;
    EXPECT_EQ(styleOf(t, U"C"), c);
    EXPECT_EQ(styleOf(t, U"D"), plain);
    CharStyle e = plain;
    e.color = makeColor(10, 20, 30);
    EXPECT_EQ(styleOf(t, U"E"), e);
    EXPECT_EQ(styleOf(t, U"F"), plain);  // no such colour: auto
    CharStyle g = plain;
    g.fontName = "Times";
    g.charset = 0;
    g.strikeOut = true;
    // \f0 sets the Times font and its charset 0 without touching the other attributes, and \strike
    // adds strike-out.
    EXPECT_EQ(styleOf(t, U"G"), g);
    g.strikeOut = false;
    // \strike0 and \b0 each turn their attribute off; bold was already off after \plain.
    EXPECT_EQ(styleOf(t, U"H"), g);
}

TEST(RtfReader, FontTableForms) {
    struct Case {
        const char* fontTable;
        std::string name;
        int charset;
    };
    const Case cases[] = {
        {R"({\fonttbl{\f0\fnil\fcharset204 Arial;}})", "Arial", 204},
        {R"({\fonttbl\f0\fswiss\fcharset0 Helvetica;})", "Helvetica", 0},  // entries without braces
        {R"({\fonttbl{\f0\fnil\fprq2\fcharset204{\*\fname Times New Roman;}Times New Roman CYR;}})",
         "Times New Roman CYR", 204},
        {R"({\fonttbl{\f0  Spaced Name  ;}})", "Spaced Name", 1},
        {R"({\fonttbl{\f0\fcharset204 \'cc\'ee\'e9;}})", "Мой", 204},
        {R"({\fonttbl{\f0\fcharset0 A\u59?B\'3bC;}})", "A;B;C", 0},
        {R"({\fonttbl{\f0\fcharset0 Unterminated}})", "Unterminated", 0},
        {R"({\fonttbl{\f0\fcharset999 Odd;}})", "Odd", 1},
    };
    for (const Case& c : cases) {
        // Each table goes into the same document with \ansicpg1251 and is then used by \f0.
        const StyledText t = readRtf(std::string("{\\rtf1\\ansicpg1251") + c.fontTable + "\\f0 x}");
        EXPECT_EQ(styleOf(t, U"x").fontName, c.name) << c.fontTable;
        EXPECT_EQ(styleOf(t, U"x").charset, c.charset) << c.fontTable;
    }
    // Checked only where the converters exist, because the name's bytes are decoded as double-byte
    // pairs in the page of charset 128.
    if (haveDoubleByte()) {
        const StyledText t = readRtf(R"({\rtf1{\fonttbl{\f0\fcharset128 \'82\'6c\'82\'72 Mincho;}}\f0 x})");
        EXPECT_EQ(styleOf(t, U"x").fontName, "ＭＳ Mincho");
    }
}
