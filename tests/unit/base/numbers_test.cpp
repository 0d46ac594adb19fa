#include "core/base/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvex {
namespace {

TEST(RoundEven, TiesGoToTheEvenNeighbour) {
    struct Case { double in; int32_t out; };
    const Case cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {71.25, 71}, {2.4999999, 2}, {2.5000001, 3}, {-71.75, -72}, {0.0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(roundEven(c.in), c.out) << c.in;
}

TEST(RoundEven, SaturatesAndSwallowsNaN) {
    EXPECT_EQ(roundEven(1e300), INT32_MAX);
    EXPECT_EQ(roundEven(-1e300), INT32_MIN);
    EXPECT_EQ(roundEven(std::nan("")), 0);
    EXPECT_EQ(roundEven(std::numeric_limits<double>::infinity()), INT32_MAX);
    // At the ends of the int32 range: the last values that fit, the ties
    // just beyond them, and the first ones that saturate.
    EXPECT_EQ(roundEven(2147483647.4), INT32_MAX);
    EXPECT_EQ(roundEven(2147483646.5), 2147483646);
    EXPECT_EQ(roundEven(2147483647.5), INT32_MAX);
    EXPECT_EQ(roundEven(-2147483648.4), INT32_MIN);
    EXPECT_EQ(roundEven(-2147483647.5), -2147483648);
    EXPECT_EQ(roundEven(-2147483648.5), INT32_MIN);
    EXPECT_EQ(roundEven(-2147483649.0), INT32_MIN);
}

// The drawing rounds millions of coordinates: every value, near halves and
// far from them, rounds as nearbyint does.
TEST(RoundEven, AgreesWithNearbyintEverywhere) {
    uint64_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double scale = std::ldexp(1.0, static_cast<int>(state >> 59));  // 1 .. 2^31
        double v = (static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5) * 2 * scale;
        if (i % 3 == 0) v = std::floor(v) + 0.5;  // an exact tie
        const double r = std::nearbyint(v);
        const int32_t expected = r >= 2147483647.0 ? INT32_MAX : r <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(r);
        ASSERT_EQ(roundEven(v), expected) << v;
    }
}

TEST(TruncDiv, TruncatesTowardZero) {
    EXPECT_EQ(truncDiv(7, 2), 3);
    EXPECT_EQ(truncDiv(-7, 2), -3);
    EXPECT_EQ(truncDiv(7, -2), -3);
    EXPECT_EQ(truncMod(-7, 2), -1);
    EXPECT_EQ(truncDiv(5, 0), 0);
    EXPECT_EQ(truncDiv(INT64_MIN, -1), INT64_MIN);  // no trap
}

}  // namespace
}  // namespace orvex
