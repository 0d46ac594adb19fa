#include "core/retouch/transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/base/error.h"
#include "retouch_fixtures.h"

namespace orvex::retouch {
namespace {

using namespace testing;

// The rotation written out pixel by pixel through the public pixel access, as
// plainly as it can be said: forward mapping, extended-precision products,
// ties to even, the right-neighbour write first.
Bitmap literalRotation(const Bitmap& src, int angle, bool rightNeighbourWrite = true) {
    const int n = src.width(), m = n / 2;
    Bitmap out = paper(n, n);
    const double a = static_cast<double>(angle * std::numbers::pi_v<long double> / 180.0L);
    const double c = std::cos(a), s = std::sin(a);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const TColor p = src.pixel(x, y);
            if (p == clWhite) continue;
            const long double dx = x - m, dy = y - m;
            const long X = std::lrint(dx * c - dy * s) + m;
            const long Y = std::lrint(dy * c + dx * s) + m;
            if (rightNeighbourWrite && src.pixel(x + 1, y) == p) out.setPixel(int(X + 1), int(Y), p);
            out.setPixel(int(X), int(Y), p);
        }
    return out;
}

TEST(Rotate, MatchesThePixelByPixelRule) {
    for (int n : {61, 64})
        for (int angle : {0, 17, 30, 45, 90, -90, 135, 180, 270, -333, 360, -360}) {
            const Bitmap src = bandedDisk(n);
            Bitmap b = src;
            rotate(b, angle);
            EXPECT_TRUE(b == literalRotation(src, angle)) << "n " << n << ", angle " << angle;
        }
}

TEST(Rotate, ByZeroAndFullTurnsLeavesThePicture) {
    for (int angle : {0, 360, -360}) {
        Bitmap b = bandedDisk(64);
        rotate(b, angle);
        EXPECT_TRUE(b == bandedDisk(64)) << angle;
    }
}

TEST(Rotate, QuarterTurnIsClockwiseOnTheScreen) {
    const int n = 101, m = n / 2;
    struct Case {
        int angle, fromX, fromY, toX, toY;
    } cases[] = {
        {90, m + 1, m, m, m + 1},     // just right of the centre lands just below it
        {90, m + 10, m, m, m + 10},
        {90, m, m - 7, m + 7, m},     // above goes to the right
        {-90, m + 10, m, m, m - 10},  // counter-clockwise
        {180, m + 10, m + 5, m - 10, m - 5},
    };
    for (const Case& c : cases) {
        Bitmap b = paper(n, n);
        b.setPixel(c.fromX, c.fromY, clBlack);
        rotate(b, c.angle);
        EXPECT_EQ(b.pixel(c.toX, c.toY), clBlack) << c.angle << " from " << c.fromX << "," << c.fromY;
        EXPECT_EQ(countColour(b, clBlack), 1) << c.angle;
    }
}

TEST(Rotate, RightNeighbourWriteClosesHolesAlongTheRows) {
    const Bitmap disk = solidDisk(201, 80);
    Bitmap b = disk;
    rotate(b, 30);
    const Bitmap holey = literalRotation(disk, 30, false);
    // Inside radius 75 a plain forward mapping leaves holes; the extra write
    // fills them.
    int holesWithout = 0, holesWith = 0;
    for (int y = 0; y < 201; ++y)
        for (int x = 0; x < 201; ++x)
            if ((x - 100) * (x - 100) + (y - 100) * (y - 100) < 75 * 75) {
                holesWithout += holey.pixel(x, y) == clWhite;
                holesWith += b.pixel(x, y) == clWhite;
            }
    EXPECT_GT(holesWithout, 100);
    EXPECT_EQ(holesWith, 0);
}

TEST(Rotate, PaperIsNeverCopiedAndOverhangIsLost) {
    Bitmap b = paper(100, 100);
    b.fill(kRed);
    b.setPixel(0, 0, clWhite);
    rotate(b, 45);
    // The corners turn out of the square; new corners come from nowhere.
    EXPECT_EQ(b.pixel(0, 0), clWhite);
    EXPECT_EQ(b.pixel(99, 99), clWhite);
    EXPECT_EQ(b.pixel(50, 50), kRed);
    EXPECT_EQ(b.pixel(50, 1), kRed);  // a former corner region, now inside
}

TEST(Negative, InvertsEveryChannelAndTwiceGivesThePictureBack) {
    for (int n : {63, 64}) {
        const Bitmap src = bandedDisk(n);
        Bitmap b = src;
        negative(b);
        EXPECT_EQ(b.pixel(0, 0), clBlack);  // paper
        for (int y = 0; y < n; ++y)  // every row and column: the last ones too
            for (int x = 0; x < n; ++x) {
                const TColor p = src.pixel(x, y), q = b.pixel(x, y);
                ASSERT_EQ(q, makeColor(255 - colorRed(p), 255 - colorGreen(p), 255 - colorBlue(p))) << x << "," << y;
            }
        negative(b);
        EXPECT_TRUE(b == src) << n;
    }
}

TEST(Mirror, ExchangesColumnsAndTwiceGivesThePictureBack) {
    for (int n : {7, 8, 63}) {
        // A colour of its own for every pixel; for odd n the middle column stays.
        Bitmap b = paper(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) b.setPixel(x, y, makeColor(x * 4 % 256, y * 4 % 256, (x + y) % 7));
        const Bitmap src = b;
        mirror(b);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) ASSERT_EQ(b.pixel(x, y), src.pixel(n - 1 - x, y)) << n << ": " << x << "," << y;
        mirror(b);
        EXPECT_TRUE(b == src) << n;
    }
}

TEST(Transforms, ReportEveryPercentage) {
    struct Case {
        const char* caption;
        void (*run)(Bitmap&, ProgressSink*);
    } cases[] = {
        {"Поворот печати: ", [](Bitmap& b, ProgressSink* p) { rotate(b, 30, p); }},
        {"Негатив: ", [](Bitmap& b, ProgressSink* p) { negative(b, p); }},
        {"Зеркало: ", [](Bitmap& b, ProgressSink* p) { mirror(b, p); }},
    };
    for (const Case& c : cases) {
        Bitmap b = bandedDisk(251);
        RecordingSink sink;
        c.run(b, &sink);
        EXPECT_TRUE(sink.countedUpFully(c.caption)) << c.caption;
        EXPECT_EQ(sink.clears, 0) << "the command clears, not the transform";
    }
}

TEST(Transforms, RefuseOtherDepths) {
    Bitmap b(10, 10, PixelFormat::Rgb32);
    EXPECT_THROW(negative(b), Error);
    EXPECT_THROW(rotate(b, 10), Error);
}

}  // namespace
}  // namespace orvex::retouch
