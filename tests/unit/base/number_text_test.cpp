/*
 * Tests number text that takes its separator as an argument. formatGeneral writes up to fifteen
 * significant digits. parseFloat and parseInt either read the text or throw ConversionError with a
 * fixed message. readDecimal and readWhole accept either mark, or groups of thousands. renotate
 * changes only the separators in typed text, and withDecimalSeparator does the same inside
 * sentences. One test switches the C library locale to show that none of these follow it.
 */
#include "core/base/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/base/error.h"

namespace orvex {
namespace {

TEST(FormatGeneral, LocaleSeparatorAndNoTrailingZeros) {
    struct Case { double in; char sep; const char* out; };
    // Fifteen significant digits make 0.1+0.2 print as 0.3 and 2/3 round up to ...667. Plain
    // digits cover 0.00001 up to 999999999999999. Outside that range comes an upper-case E with no
    // plus sign or padding, so 1e15 prints as 1E15. A negative zero prints as 0.
    const Case cases[] = {
        {0.4, ',', "0,4"},   {0.4, '.', "0.4"},     {19.0, ',', "19"},
        {-3.25, ',', "-3,25"}, {0.1 + 0.2, '.', "0.3"}, {100.0, '.', "100"},
        {2147483647.0, '.', "2147483647"}, {0.00001, '.', "0.00001"},
        {0.000001, '.', "1E-6"}, {1.5e-7, ',', "1,5E-7"},
        {999999999999999.0, '.', "999999999999999"}, {1e15, '.', "1E15"},
        {1e20, '.', "1E20"}, {-0.0, '.', "0"}, {1.0 / 3.0, '.', "0.333333333333333"},
        {2.0 / 3.0, '.', "0.666666666666667"}, {29.7, ',', "29,7"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatGeneral(c.in, c.sep), c.out) << c.in;
}

TEST(ParseFloat, ReadsWhatTheFormatterWrites) {
    for (double v : {0.4, 19.0, -3.25, 1e-6, 1.5e-7, 1e20, 0.333333333333333, 29.7}) {
        // EXPECT_DOUBLE_EQ allows a few units in the last place, since fifteen digits need not
        // keep every bit of a double.
        EXPECT_DOUBLE_EQ(parseFloat(formatGeneral(v, ','), ','), v);
        EXPECT_DOUBLE_EQ(parseFloat(formatGeneral(v, '.'), '.'), v);
    }
}

TEST(ParseFloat, AcceptedSpellings) {
    struct Case { const char* in; char sep; double out; };
    // Blanks around the number, a leading plus, a separator with no digits on one side, and an
    // exponent in either case are all accepted.
    const Case cases[] = {
        {" 1,5 ", ',', 1.5}, {"+2", '.', 2}, {"-0,25", ',', -0.25}, {",5", ',', 0.5},
        {"5,", ',', 5}, {"1e3", '.', 1000}, {"1,5E-2", ',', 0.015}, {"1.E2", '.', 100},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(parseFloat(c.in, c.sep), c.out) << c.in;
}

TEST(ParseFloat, RejectsWithTheConversionMessage) {
    // With ',' as the separator, '1.5' fails because its point is no decimal mark. '1e999'
    // overflows a double, and hex text and doubled signs are refused. The message quotes the input
    // exactly, blanks included.
    const char* bad[] = {"", " ", "abc", "1.5", "1,5,", "1e", "--1", "1 2", ",", "1e999", "0x10"};
    for (const char* text : bad) {
        try {
            parseFloat(text, ',');
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' is not a valid floating point value");
        }
    }
}

TEST(ParseInt, AcceptedAndRejected) {
    EXPECT_EQ(parseInt("1000"), 1000);
    EXPECT_EQ(parseInt("  -12"), -12);
    // Both '$' and '0x' start a hexadecimal number.
    EXPECT_EQ(parseInt("$FF"), 255);
    EXPECT_EQ(parseInt("0x10"), 16);
    EXPECT_EQ(parseInt("2147483647"), INT32_MAX);
    EXPECT_EQ(parseInt("-2147483648"), INT32_MIN);
    // Trailing blanks fail though leading ones are accepted. 2147483648 is one past INT32_MAX and
    // is refused instead of wrapping.
    for (const char* text : {"", "12 ", "1.5", "2147483648", "abc", "$", "+"}) {
        try {
            parseInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' is not a valid integer value");
        }
    }
}

// People type with a point or a comma whatever their desktop says; a decimal
// field has no thousands, so either mark is the decimal one.
TEST(ReadDecimal, EitherSeparatorOnEitherDesktop) {
    struct Case { const char* text; bool reads; double value; };
    const Case cases[] = {
        {"0,35", true, 0.35}, {"0.35", true, 0.35}, {"-0,75", true, -0.75}, {"1,5E-7", true, 1.5e-7},
        {" 2.5 ", true, 2.5}, {"0,3,5", false, 0}, {"0.3,5", false, 0}, {"0,2,", false, 0},
        {"3,,", false, 0}, {"1 000,5", false, 0}, {"", false, 0}, {"abc", false, 0},
    };
    // Every case runs under a comma desktop grouping with a no-break space and under a point
    // desktop grouping with a comma, and must give the same result under both.
    for (const NumberLocale& desktop : {NumberLocale{',', "\xC2\xA0"}, NumberLocale{'.', ","}})
        for (const Case& c : cases) {
            // v starts at -1, so a read that reports success without storing a value would show
            // up. v is not checked after a failed read.
            double v = -1;
            EXPECT_EQ(readDecimal(c.text, desktop, v), c.reads) << c.text;
            if (c.reads) {
                EXPECT_DOUBLE_EQ(v, c.value) << c.text;
            }
        }
}

// Thousands come in groups of three behind any common mark; "1,5" in a whole
// field is not fifteen.
TEST(ReadWhole, GroupsOfThreeBehindAnyMark) {
    struct Case { const char* text; bool reads; int32_t value; };
    const Case cases[] = {
        {"2500", true, 2500},          {"2,500", true, 2500},   {"2.500", true, 2500},
        {"2 500", true, 2500},         {"2\xC2\xA0" "500", true, 2500}, {"2\xE2\x80\xAF" "500", true, 2500},
        {"1,000,000", true, 1000000},  {"-1,000", true, -1000}, {"1,5", false, 0},
        {",500", false, 0},            {"2,500,", false, 0},    {"25,00", false, 0},
        {"1,0000", false, 0},          {"$FF", true, 255},
    };
    for (const Case& c : cases) {
        int32_t v = -1;
        // Passing true allows grouping marks. The locale's own mark is a no-break space, yet
        // commas, points, spaces and narrow no-break spaces also group. Each group after the first
        // must hold exactly three digits, so '25,00' and '1,0000' fail.
        EXPECT_EQ(readWhole(c.text, NumberLocale{',', "\xC2\xA0"}, true, v), c.reads) << c.text;
        if (c.reads) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    int32_t v;
    EXPECT_FALSE(readWhole("2,500", NumberLocale{}, false, v));  // an ungrouped field takes no marks
}

TEST(Renotate, MovesOnlyTheSeparators) {
    const NumberLocale comma{',', "\xC2\xA0"}, point{};
    // The two flags say whether the field is decimal or grouped. Only the separator moves to the
    // target notation.
    EXPECT_EQ(renotate("0.35", comma, true, false), "0,35");
    EXPECT_EQ(renotate("0,35", point, true, false), "0.35");
    EXPECT_EQ(renotate("0.350", comma, true, false), "0,350");  // the digits stay as typed
    EXPECT_EQ(renotate("1E-6", comma, true, false), "1E-6");
    EXPECT_EQ(renotate("0,2,", point, true, false), "0,2,");  // not a number: left alone
    // A grouped field takes the target locale's group mark: commas become no-break spaces under
    // the comma notation, and turn back into commas under the point one.
    EXPECT_EQ(renotate("2,500", comma, false, true), "2\xC2\xA0" "500");
    EXPECT_EQ(renotate("1\xC2\xA0" "000\xC2\xA0" "000", point, false, true), "1,000,000");
    EXPECT_EQ(renotate("2500", comma, false, true), "2500");
    // A field that is neither decimal nor grouped comes back unchanged.
    EXPECT_EQ(renotate("12", comma, false, false), "12");
}

// A Russian desktop sets the C library's locale (decimal comma); nothing
// here may follow it.
TEST(NumberText, TheCLibraryLocaleChangesNothing) {
    // The old locale name is copied into a string because the next setlocale call may overwrite
    // the text the returned pointer refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "ru_RU.UTF-8")) GTEST_SKIP() << "the ru_RU.UTF-8 locale is not installed (scripts/deps.sh makes it)";
    const std::string decimalPoint = std::localeconv()->decimal_point;
    const std::string text = formatGeneral(0.2), shown = formatGeneral(0.35, ','), big = formatGeneral(1.5e20);
    double v = 0;
    const bool reads = readDecimal("29.7", NumberLocale{}, v);
    // Every result is taken while ru_RU is active, and the locale is restored before any check so
    // later tests run under the original one.
    std::setlocale(LC_ALL, before.c_str());
    // Proves the switch really gave a decimal comma, so the checks below test something.
    EXPECT_EQ(decimalPoint, ",");
    EXPECT_EQ(text, "0.2");
    EXPECT_EQ(shown, "0,35");
    // The point in 1.5E20 comes from the default separator argument, the same one that makes 0.2
    // print with a point.
    EXPECT_EQ(big, "1.5E20");
    EXPECT_TRUE(reads);
    EXPECT_EQ(v, 29.7);
}

}  // namespace
}  // namespace orvex

namespace orvex {
namespace {

// The status line's sentences in the desktop's notation: only a point
// between digits is a decimal one.
TEST(NumberText, SentencesTakeTheDecimalSeparator) {
    // Only a point with a digit on each side becomes a comma. The point after 'конец', the final
    // point of '2.5.', a leading '.5' and a trailing '5.' all stay, and commas already in the text
    // are left alone.
    EXPECT_EQ(withDecimalSeparator("Координаты  X = 11.2 мм, Y = -5.6 mm", ','),
              "Координаты  X = 11,2 мм, Y = -5,6 mm");
    EXPECT_EQ(withDecimalSeparator("конец. 2.5.", ','), "конец. 2,5.");
    EXPECT_EQ(withDecimalSeparator(".5 и 5.", ','), ".5 и 5.");
    EXPECT_EQ(withDecimalSeparator("R: 12, G: 3", ','), "R: 12, G: 3");
}

}  // namespace
}  // namespace orvex
