// Documents no real writer produces: each must be read or refused with
// orvex::Error, in time linear in its size and without allocating by a number
// taken from it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/text/rtf.h"
#include "rtf_test_util.h"

using namespace orvex::text;
using orvex::text::testing::corpusFile;
using orvex::text::testing::u8;

namespace {

// Reads or gets refused; anything else (another exception, a crash) fails.
bool readsOrRefuses(const std::string& rtf, StyledText* out = nullptr, std::string* message = nullptr) {
    // The move into `*out` happens inside the try, so `*out` is written only after a successful
    // read. Any exception other than orvex::Error leaves the helper and fails the test, instead of
    // counting as a refusal.
    try {
        StyledText t = readRtf(rtf);
        if (out) *out = std::move(t);
        return true;
    } catch (const orvex::Error& e) {
        if (message) *message = e.what();
        return false;
    }
}

// Reserves `s.size() * n` bytes once, so building a million "\par" copies does not reallocate on
// the way. With n = 0 the result is empty.
std::string repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

// Every case must be refused, and the message is compared byte for byte, so any change to the
// reader's wording must be made here too. The "{\rtf1" opening is itself a group, so
// kMaxRtfNesting more braces put the text one level past the limit.
TEST(RtfRobustness, RefusedDocuments) {
    struct Case {
        const char* name;
        std::string rtf;
        std::string message;
    };
    // For "too much text in breaks": the final \par is the end mark and is not part of the text.
    // So kMaxRtfChars + 1 breaks would exactly fill the limit, and + 2 goes one character over.
    const Case cases[] = {
        {"empty", "", "Документ RTF повреждён: файл пуст"},
        {"plain text", "Hello", "Документ RTF повреждён: он не начинается с {\\rtf"},
        {"a prefix of the magic", "{\\rt", "Документ RTF повреждён: он не начинается с {\\rtf"},
        {"leading space", " {\\rtf1 x}", "Документ RTF повреждён: он не начинается с {\\rtf"},
        {"too large", "{\\rtf1 " + std::string(kMaxRtfBytes, 'a') + "}",
         "Документ RTF слишком велик: больше 16 МБ"},
        {"nested 100000 deep", "{\\rtf1" + std::string(100000, '{') + "x",
         "Документ RTF повреждён: группы вложены глубже 256 уровней"},
        {"nested one too deep", "{\\rtf1" + std::string(kMaxRtfNesting, '{') + "x" + std::string(kMaxRtfNesting + 1, '}'),
         "Документ RTF повреждён: группы вложены глубже 256 уровней"},
        {"too much text", "{\\rtf1 " + std::string(kMaxRtfChars + 1, 'a') + "}",
         "В документе RTF больше 1 000 000 знаков текста"},
        {"too much text in breaks", "{\\rtf1 " + repeat("\\par", kMaxRtfChars + 2) + "}",
         "В документе RTF больше 1 000 000 знаков текста"},
    };
    // `message` stays empty when the document is read, so a wrongly accepted case fails both
    // expectations under its name.
    for (const Case& c : cases) {
        std::string message;
        EXPECT_FALSE(readsOrRefuses(c.rtf, nullptr, &message)) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
}

// The outer "{\rtf1" group plus kMaxRtfNesting - 1 braces is exactly kMaxRtfNesting levels.
// Closing with kMaxRtfNesting braces balances all of them, so this is the deepest document that
// must still be read.
TEST(RtfRobustness, LimitsThemselvesAreAccepted) {
    StyledText t;
    ASSERT_TRUE(readsOrRefuses("{\\rtf1" + std::string(kMaxRtfNesting - 1, '{') + "x" +
                                   std::string(kMaxRtfNesting, '}'),
                               &t));
    EXPECT_EQ(u8(t.text()), "x");
    // A million characters plus the final mark that is not part of the text.
    ASSERT_TRUE(readsOrRefuses("{\\rtf1 " + std::string(kMaxRtfChars, 'a') + "\\par}", &t));
    EXPECT_EQ(t.text().size(), kMaxRtfChars);
}

TEST(RtfRobustness, HostileButReadable) {
    struct Case {
        const char* name;
        std::string rtf;
        std::u32string text;
    };
    const Case cases[] = {
        {"\\bin past the end", "{\\rtf1 Hello \\bin999999999 xyz}", U"Hello "},
        {"negative \\bin", "{\\rtf1 a\\bin-5 b}", U"ab"},
        {"huge \\uc", "{\\rtf1{\\uc1000000\\u1071 abc}def}", U"Яdef"},
        {"huge \\fs", "{\\rtf1\\fs99999999999 a\\fs-99999999999 b}", U"ab"},
        {"huge \\f", "{\\rtf1{\\fonttbl{\\f2147483647 Big;}}\\f2147483647 a\\f-2147483648 b}", U"ab"},
        {"huge \\cf", "{\\rtf1{\\colortbl;\\red1;}\\cf2147483647 a}", U"a"},
        {"huge \\u", "{\\rtf1\\u99999999999999 a}", U"\uFFFD"},
        {"unterminated groups", "{\\rtf1 a{\\b b{\\i c", U"abc"},
        {"a lone backslash", "{\\rtf1 abc\\", U"abc"},
        {"\\' at the end", "{\\rtf1 abc\\'", U"abc"},
        {"\\'x at the end", "{\\rtf1 abc\\'4", U"abc"},
        {"\\'zz", "{\\rtf1 a\\'zzb}", U"azzb"},
        {"\\'4z", "{\\rtf1 a\\'4zb}", U"azb"},
        {"only the magic", "{\\rtf", U""},
        {"NULs and controls", std::string("{\\rtf1 a\0\x01\x7f b}\0\0", 16), U"a\x7f b"},
        {"text after the end", "{\\rtf1 a}b}{c", U"a"},
        {"a very long word", "{\\rtf1 a\\" + std::string(100000, 'x') + "123 b}", U"ab"},
        {"very long digits", "{\\rtf1 a\\fs" + std::string(100000, '9') + " b}", U"ab"},
        {"many tables", "{\\rtf1" + repeat("{\\fonttbl{\\f0 A;}}{\\colortbl;;;}", 1000) + "x}", U"x"},
        {"a lead byte at the end", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 G;}}\\f0 a\\'94", U"a"},
        {"a lead byte before a brace", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 G;}}\\f0 a\\'94}", U"a\uFFFD"},
        {"\\* without a word", "{\\rtf1 {\\* x}y}", U" xy"},
    };
    // Texts are compared as UTF-8 so that a failure prints readable characters; the refusal
    // message is printed with the case name.
    for (const Case& c : cases) {
        StyledText t;
        std::string message;
        // ASSERT stops at the first refused case, since its empty text would only add noise to the
        // comparisons that follow.
        ASSERT_TRUE(readsOrRefuses(c.rtf, &t, &message)) << c.name << ": " << message;
        EXPECT_EQ(u8(t.text()), u8(c.text)) << c.name;
    }
}

// The fixed seed makes the 200 documents the same on every run; each has 0 to 1999 random bytes
// after the magic. A document that is read must still keep one style per character.
TEST(RtfRobustness, RandomBytesAfterTheMagic) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 200; ++round) {
        std::string rtf = "{\\rtf1";
        const size_t n = rng() % 2000;
        for (size_t i = 0; i < n; ++i) rtf += static_cast<char>(rng() & 0xFF);
        StyledText t;
        if (readsOrRefuses(rtf, &t)) {
            EXPECT_EQ(t.styles().size(), t.text().size());
        }
    }
}

// Deterministic mutations of the corpus: byte changes biased towards the
// bytes RTF gives meaning to, truncations, inserted and deleted braces,
// spliced slices. Only reading or a refusal with orvex::Error is allowed.
TEST(RtfRobustness, MutatedCorpus) {
    // Skips the test when the "rtf" corpus folder is absent, so that corpusFile is not reached
    // without files.
    ORVEX_SKIP_WITHOUT_CORPUS("rtf");
    const char* files[] = {
        "handmade-wordpad-cp1251-styles.rtf", "handmade-wordpad-cp1251-unicode.rtf",
        "handmade-wordpad-cp1252-cyrillic-font.rtf", "handmade-wordpad-cp1251-truncated.rtf",
        "rtfjs-pile-of-poo.rtf", "rtfjs-simple5.rtf", "rtfjs-colors.rtf", "rtfjs-simplepngbin.rtf",
        "rtfparserkit-testUnicode.rtf", "rtfparserkit-testSpecialChars.rtf", "rtfpipe-List.rtf",
        "rtfpipe-Issue34.rtf", "rtfpipe-RtfParserTest_0.rtf", "tika-testRTFInvalidUnicode.rtf",
        "tika-testRTFUnicodeUCNControlWordCharacterDoubling.rtf", "tika-testFontAfterBufferedText.rtf",
        "tika-testRTFWordPadCzechCharacters.rtf",
    };
    // Bytes RTF treats specially, plus two high bytes. Indexing with `sizeof meaningful - 1`
    // leaves out the terminating NUL.
    const char meaningful[] = "{}\\'*;0123456789-?abfuclpr \r\n\xff\x80";
    // A fixed seed replays the same mutations on every run, so the file and round printed on a
    // failure reproduce it.
    std::mt19937 rng(20240611);
    int read = 0;
    int refused = 0;
    for (const char* file : files) {
        const std::string original = corpusFile(file);
        ASSERT_FALSE(original.empty()) << file;
        for (int round = 0; round < 200; ++round) {
            std::string rtf = original;
            // One to four edits per round. The loop stops once truncation or erasure empties the
            // text, because `rng() % rtf.size()` would then divide by zero.
            const int edits = 1 + static_cast<int>(rng() % 4);
            for (int e = 0; e < edits && !rtf.empty(); ++e) {
                const size_t at = rng() % rtf.size();
                switch (rng() % 6) {
                    case 0: rtf[at] = static_cast<char>(rng() & 0xFF); break;
                    case 1: rtf[at] = meaningful[rng() % (sizeof meaningful - 1)]; break;
                    // A truncation at position 0 empties the document, which must then be refused
                    // as an empty file.
                    case 2: rtf.resize(at); break;
                    case 3: rtf.insert(at, 1, rng() % 2 ? '{' : '}'); break;
                    // erase clamps the count at the end of the string, so erasing up to 16 bytes
                    // near the end is allowed.
                    case 4: rtf.erase(at, 1 + rng() % 16); break;
                    default: {
                        // The slice comes from the document as it is after the earlier edits.
                        // substr clamps its length, and `at` is still within the unchanged size.
                        const size_t from = rng() % rtf.size();
                        rtf.insert(at, rtf.substr(from, 1 + rng() % 64));
                        break;
                    }
                }
            }
            StyledText t;
            if (readsOrRefuses(rtf, &t)) {
                ++read;
                // ASSERT ends the test at the first read document that breaks the
                // one-style-per-character rule.
                ASSERT_EQ(t.styles().size(), t.text().size()) << file << " round " << round;
            } else {
                ++refused;
            }
        }
    }
    // Most mutations leave a readable document; the magic being hit is rare.
    EXPECT_GT(read, refused);
}
