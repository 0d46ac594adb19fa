/*
 * Checks the single-byte code page tables, their encoder, the mapping from font charset to code
 * page, double-byte lead bytes and pairs, and the UTF-8 converters. Decoding falls back to cp1252
 * for a page without a table, while encoding on such a page refuses. Bytes a table does not define
 * decode to C1 controls below 0xA0 and to U+FFFD above. The UTF-8 tests pin the exact replacement
 * behaviour for characters that cannot be encoded and for bytes that are not valid UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/codepage.h"
#include "core/text/utf8.h"

using namespace orvex::text;

// A few known bytes per table; the code page and byte in the message identify a failing case.
TEST(CodePage, TableSpotChecks) {
    struct Case {
        int codePage;
        uint8_t byte;
        char32_t expected;
    };
    const Case cases[] = {
        {1251, 0xC0, U'А'}, {1251, 0xFF, U'я'}, {1251, 0xA8, U'Ё'}, {1251, 0xB8, U'ё'},
        {1251, 0xB9, U'№'}, {1251, 0x88, U'€'}, {1251, 0xB3, U'і'}, {1251, 0xBF, U'ї'},
        {1251, 0xAA, U'Є'}, {1251, 0xA5, U'Ґ'}, {1251, 0x41, U'A'},
        {1252, 0x80, U'€'}, {1252, 0x9C, U'œ'}, {1252, 0xE9, U'é'}, {1252, 0x9F, U'Ÿ'},
        {1250, 0xA3, U'Ł'}, {1250, 0xC8, U'Č'}, {1250, 0x9A, U'š'}, {1250, 0xF9, U'ů'},
        {1253, 0xC1, U'Α'}, {1253, 0xF9, U'ω'}, {1253, 0xA2, U'Ά'},
        {1254, 0xD0, U'Ğ'}, {1254, 0xFD, U'ı'}, {1254, 0xDD, U'İ'},
        {1257, 0xC0, U'Ą'}, {1257, 0xFE, U'ž'}, {1257, 0xA8, U'Ø'},
        {kSymbolCodePage, 0xB7, 0xF0B7}, {kSymbolCodePage, 0x41, 0xF041},
        // Undefined bytes: C1 controls below 0xA0 (as Windows), U+FFFD above.
        {1251, 0x98, 0x0098}, {1252, 0x81, 0x0081}, {1253, 0xAA, 0xFFFD}, {1257, 0xA1, 0xFFFD},
        // A page without a table reads as cp1252.
        {1255, 0xE9, U'é'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeByte(c.codePage, c.byte), c.expected) << c.codePage << " byte " << int(c.byte);
}

// For every byte of every table, decoding and then encoding must give back the same byte. That
// includes the undefined bytes below 0xA0, which decode to C1 controls. So no character is mapped
// from two bytes in one table.
TEST(CodePage, EncodeIsTheInverseOfDecodeOnEveryTable) {
    for (int cp : {1250, 1251, 1252, 1253, 1254, 1257, kSymbolCodePage}) {
        // ASSERT stops here if a table is missing, since decodeByte would otherwise silently test
        // the cp1252 fallback.
        ASSERT_TRUE(hasCodePageTable(cp));
        for (int b = 0; b < 256; ++b) {
            const char32_t c = decodeByte(cp, static_cast<uint8_t>(b));
            uint8_t back = 0;
            // U+FFFD marks a byte the table leaves undefined, and encoding it must fail instead of
            // producing some byte.
            if (c == 0xFFFD) {
                EXPECT_FALSE(encodeChar(cp, c, back)) << cp;
                continue;
            }
            ASSERT_TRUE(encodeChar(cp, c, back)) << cp << " byte " << b;
            EXPECT_EQ(back, b) << cp;
        }
    }
}

TEST(CodePage, EncodeRefusesWhatThePageLacks) {
    uint8_t b = 0;
    EXPECT_FALSE(encodeChar(1251, U'ł', b));
    EXPECT_FALSE(encodeChar(1251, U'中', b));
    EXPECT_FALSE(encodeChar(1251, U'😀', b));
    EXPECT_FALSE(encodeChar(1252, U'Ж', b));
    EXPECT_FALSE(encodeChar(kSymbolCodePage, U'A', b));  // symbol bytes are U+F0xx
    // cp1255 decodes through the cp1252 fallback, but the encoder refuses rather than relying on
    // that fallback.
    EXPECT_FALSE(encodeChar(1255, U'é', b));             // no table: never guess bytes
    EXPECT_FALSE(encodeChar(932, U'念', b));
    // On the double-byte page 932 an ASCII character still encodes to its own byte.
    EXPECT_TRUE(encodeChar(932, U'A', b));
    EXPECT_EQ(b, 'A');
}

TEST(CodePage, CharsetToCodePage) {
    // Each pair maps a charset to the code page expected with 1251 as the second argument. Charset
    // 1 takes that second argument, as the last line shows by switching it to 1252.
    const std::pair<int, int> cases[] = {{0, 1252},   {1, 1251},   {2, kSymbolCodePage},
                                         {77, 1252},  {128, 932},  {134, 936},
                                         {161, 1253}, {162, 1254}, {186, 1257},
                                         {204, 1251}, {238, 1250}, {177, 1251}};
    for (const auto& [charset, cp] : cases) EXPECT_EQ(codePageForCharset(charset, 1251), cp) << charset;
    EXPECT_EQ(codePageForCharset(1, 1252), 1252);
}

TEST(CodePage, DoubleBytePairsAreOneCharacter) {
    // 0x94 opens a pair on page 932, so the next byte belongs to the same character.
    EXPECT_TRUE(isLeadByte(932, 0x94));
    EXPECT_FALSE(isLeadByte(932, 0xA0));  // half-width katakana are single bytes
    EXPECT_FALSE(isLeadByte(1251, 0xD6));
    // Without the C library's converters a pair is one U+FFFD; with them, the
    // character itself.
    const char32_t nen = decodeDoubleByte(932, 0x94, 0x4F);
    // Either result is accepted, because the answer depends on whether the C library's converters
    // are present.
    EXPECT_TRUE(nen == U'念' || nen == 0xFFFD);
    const char32_t zhong = decodeDoubleByte(936, 0xD6, 0xD0);
    EXPECT_TRUE(zhong == U'中' || zhong == 0xFFFD);
    // A page without double-byte support turns the whole pair into a single U+FFFD.
    EXPECT_EQ(decodeDoubleByte(1251, 0xD6, 0xD0), 0xFFFDu);
}

TEST(CodePage, Cp1251Helpers) {
    // The byte string and the text are checked in both directions, so fromCp1251 and toCp1251 must
    // agree.
    EXPECT_EQ(fromCp1251("\xCF\xE5\xF7\xE0\xF2\xFC \xB9 1"), U"Печать № 1");
    EXPECT_EQ(toCp1251(U"Печать № 1"), "\xCF\xE5\xF7\xE0\xF2\xFC \xB9 1");
    // Each character the page lacks becomes one '?', the emoji included, while € still finds its
    // cp1251 byte.
    EXPECT_EQ(toCp1251(U"Łódź 中 😀 €"), "??d? ? ? \x88");
    // The second argument replaces the default '?'.
    EXPECT_EQ(toCp1251(U"ł", '_'), "_");
}

TEST(Utf8, RoundTripsAllPlanes) {
    // The text covers the one-, two-, three- and four-byte UTF-8 forms, up to the highest code
    // point.
    const std::u32string text = U"A\u00E9\u0416\u20AC\uFFFD\U0001F4A9\U0010FFFF";
    const std::string utf8 = toUtf8(text);
    EXPECT_EQ(utf8, "A\xC3\xA9\xD0\x96\xE2\x82\xAC\xEF\xBF\xBD\xF0\x9F\x92\xA9\xF4\x8F\xBF\xBF");
    EXPECT_EQ(fromUtf8(utf8), text);
    std::u32string every;
    // A step of 0x3F samples the whole code range. Surrogates are skipped because UTF-8 cannot
    // hold them.
    for (char32_t c = 0; c < 0x110000; c += 0x3F) if (c < 0xD800 || c > 0xDFFF) every.push_back(c);
    EXPECT_EQ(fromUtf8(toUtf8(every)), every);
}

TEST(Utf8, UnencodableBecomesReplacement) {
    // A lone surrogate and a value above U+10FFFF each become the three-byte UTF-8 form of U+FFFD.
    EXPECT_EQ(toUtf8(std::u32string{0xD800, U'a', 0x110000}), "\xEF\xBF\xBD" "a" "\xEF\xBF\xBD");
}

// A truncated but otherwise valid prefix yields one replacement. A byte that can never start or
// continue a sequence at that position is replaced on its own.
TEST(Utf8, InvalidSequencesBecomeOneReplacementEach) {
    const std::pair<std::string, std::u32string> cases[] = {
        {"\x80", U"\uFFFD"},                        // stray continuation
        {"a\xC3", U"a\uFFFD"},                      // truncated at the end
        {"\xE2\x82z", U"\uFFFDz"},                  // truncated before ASCII
        {"\xC0\xAF", U"\uFFFD\uFFFD"},              // overlong '/'
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},    // overlong, 3 bytes
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},    // encoded surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xF0\x9F\x92", U"\uFFFD"},                // one maximal subpart
        {"\xFF\xFE", U"\uFFFD\uFFFD"},
        {std::string("\0", 1), std::u32string(1, 0)},
    };
    // The last case is a single NUL byte, built with an explicit length, and it must decode as an
    // ordinary character.
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(fromUtf8(bytes), expected);
}
