// The browser's build writes and reads numbers through the C library; files,
// dumps and fields must come out the same as the desktop's, digit for digit.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/platform/decimal.h"

namespace orvex::platform {
namespace {

// The C library reads and writes in its locale's notation; the browser's is always "C".
class CNumeric {
public:
    CNumeric() : saved_(std::setlocale(LC_NUMERIC, nullptr)) { std::setlocale(LC_NUMERIC, "C"); }
    ~CNumeric() { std::setlocale(LC_NUMERIC, saved_.c_str()); }

private:
    std::string saved_;
};

std::vector<double> samples() {
    std::vector<double> v = {0.0, -0.0, 1, -1, 0.1, 0.2, 0.3, 0.5, 1.5, 2.5, 10, 100, 1e15, 1e16, 1e17, 1e21, 1e22, 1e23,
                             123456789012345678.0, 1e-5, 1e-6, 1e-7, 0.001, 3.14159, 40, 0.35, 2800, 1.0 / 3,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(), 5e-324, 9007199254740993.0, 0.30000000000000004};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> exponent(-30, 30), whole(-100000, 100000), hundredths(-100000, 100000);
    for (int i = 0; i < 20000; ++i) {
        v.push_back(unit(random) * std::pow(10.0, exponent(random)));
        v.push_back(whole(random));
        v.push_back(hundredths(random) / 100.0);
    }
    return v;
}

TEST(Decimal, TheCLibraryWritesWhatToCharsWrites) {
    const CNumeric c;
    for (double v : samples()) {
        ASSERT_EQ(viaC::shortestDecimal(v), shortestDecimal(v)) << v;
        ASSERT_EQ(viaC::scientificDecimal(v, 14), scientificDecimal(v, 14)) << v;
        for (int decimals : {0, 1, 2, 6}) {
            if (std::fabs(v) >= 1e30) continue;
            ASSERT_EQ(viaC::fixedDecimal(v, decimals), fixedDecimal(v, decimals)) << v;
        }
    }
}

TEST(Decimal, TheCLibraryReadsWhatFromCharsReads) {
    const CNumeric c;
    for (double v : samples()) {
        const std::string text = shortestDecimal(v);
        double a = 1, b = 2;
        ASSERT_TRUE(readDecimal(text, a)) << text;
        ASSERT_TRUE(viaC::readDecimal(text, b)) << text;
        ASSERT_EQ(std::signbit(a), std::signbit(b)) << text;
        ASSERT_EQ(a, b) << text;
    }
    // Texts a field never turns into a number: both refuse them.
    for (const char* text : {"", "-", ".", "e5", "1e", "1e+", "+1", "0x10", "1 ", " 1", "1,5", "1e400", "-1e400"}) {
        double a = 0, b = 0;
        EXPECT_EQ(readDecimal(text, a), viaC::readDecimal(text, b)) << text;
        EXPECT_FALSE(viaC::readDecimal(text, b)) << text;
    }
}

}  // namespace
}  // namespace orvex::platform
