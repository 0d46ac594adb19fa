#include "core/base/number_text.h"

#include <gtest/gtest.h>

#include "core/base/error.h"

namespace orvex {
namespace {

TEST(FormatGeneral, LocaleSeparatorAndNoTrailingZeros) {
    struct Case { double in; char sep; const char* out; };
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
        EXPECT_DOUBLE_EQ(parseFloat(formatGeneral(v, ','), ','), v);
        EXPECT_DOUBLE_EQ(parseFloat(formatGeneral(v, '.'), '.'), v);
    }
}

TEST(ParseFloat, AcceptedSpellings) {
    struct Case { const char* in; char sep; double out; };
    const Case cases[] = {
        {" 1,5 ", ',', 1.5}, {"+2", '.', 2}, {"-0,25", ',', -0.25}, {",5", ',', 0.5},
        {"5,", ',', 5}, {"1e3", '.', 1000}, {"1,5E-2", ',', 0.015}, {"1.E2", '.', 100},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(parseFloat(c.in, c.sep), c.out) << c.in;
}

TEST(ParseFloat, RejectsWithTheConversionMessage) {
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
    EXPECT_EQ(parseInt("$FF"), 255);
    EXPECT_EQ(parseInt("0x10"), 16);
    EXPECT_EQ(parseInt("2147483647"), INT32_MAX);
    EXPECT_EQ(parseInt("-2147483648"), INT32_MIN);
    for (const char* text : {"", "12 ", "1.5", "2147483648", "abc", "$", "+"}) {
        try {
            parseInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' is not a valid integer value");
        }
    }
}

}  // namespace
}  // namespace orvex
