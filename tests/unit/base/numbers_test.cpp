#include "core/base/numbers.h"

#include <gtest/gtest.h>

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
