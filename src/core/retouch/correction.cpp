/*
 * Chooses correction targets and draws the lines of the blur and inaccuracy tools. gridTarget maps
 * the 3 x 3 grid to pixels, and directionButtonTarget and autoTargets pick cells from it.
 * randpoint makes two line ends pulled toward the target, and correctionLine joins them with a
 * smear walk or a white line. correctionRun repeats that n times with progress. Every choice comes
 * from the Retoucher's shared Random, so the order of draws fixes the picture; carried_ keeps the
 * last smear colour between walks.
 */
#include "core/retouch/correction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/base/error.h"
#include "core/retouch/transforms.h"

namespace orvex::retouch {

using detail::colour555;
using detail::kWhite555;

raster::Point gridTarget(int column, int row, int width, int height) {
    // Any value <= 0 gives 0, 1 gives side / 2, and anything above 1 gives side - 1; for a width
    // of 250 that is 0, 125 and 249.
    auto at = [](int v, int side) { return v <= 0 ? 0 : v == 1 ? side / 2 : side - 1; };
    return {at(column, width), at(row, height)};
}

raster::Point directionButtonTarget(int speedButton, int width, int height) {
    if (speedButton < 19 || speedButton > 27) throw Error("No direction button " + std::to_string(speedButton));
    // For example, 27 gives index 0, cell (0, 0); 23 gives 4, the centre; 19 gives 8, cell (2, 2).
    const int index = 27 - speedButton;  // the grid counts down from the top-left button
    return gridTarget(index % 3, index / 3, width, height);
}

std::pair<raster::Point, raster::Point> autoTargets(Random& random, int width, int height) {
    int b, a;
    // Each retry takes two more draws; excluding the centre keeps the opposite cell (2 - b, 2 - a)
    // distinct, e.g. (0, 1) pairs with (2, 1).
    do {
        b = static_cast<int>(random.random(3));
        a = static_cast<int>(random.random(3));
    } while (b == 1 && a == 1);
    return {gridTarget(b, a, width, height), gridTarget(2 - b, 2 - a, width, height)};
}

namespace {

// p + nearest(sqrt(u) * (target - p) / 100), in extended precision; the
// result is held in int range so that a far-off target cannot overflow.
int pull(int p, int target, uint32_t u) {
    // The difference is taken in 64 bits so target - p cannot overflow; u < 10000 keeps the factor
    // below 1, e.g. p = 0, target = 200, u = 2500 gives a step of 100.
    const long double step =
        std::sqrt(static_cast<long double>(u)) * static_cast<long double>(int64_t(target) - p) / 100.0L;
    const long double moved = static_cast<long double>(p) + std::nearbyint(step);
    constexpr long double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(moved, lo, hi));
}

}  // namespace

raster::Point Retoucher::randpoint(raster::Point target, int width, int height) {
    // Indexed by side number: 0 top, 1 bottom, 2 left, 3 right.
    const bool allowed[4] = {target.y != 0, target.y != height - 1, target.x != 0, target.x != width - 1};
    // Only a 1 x 1 bitmap aimed at its own pixel has no side left; there is
    // nowhere for a line to come from, so it degenerates to that pixel.
    if (!allowed[0] && !allowed[1] && !allowed[2] && !allowed[3]) return target;
    uint32_t side;
    // random(40) / 10 gives each side 0..3 an equal chance; a refused side is drawn again.
    do side = random_.random(40) / 10;
    while (!allowed[side]);
    raster::Point p{};
    switch (side) {
        case 0: p = {static_cast<int>(random_.random(static_cast<uint32_t>(width))), 0}; break;
        case 1: p = {static_cast<int>(random_.random(static_cast<uint32_t>(width))), height - 1}; break;
        case 2: p = {0, static_cast<int>(random_.random(static_cast<uint32_t>(height)))}; break;
        default: p = {width - 1, static_cast<int>(random_.random(static_cast<uint32_t>(height)))}; break;
    }
    // u pulls x and v pulls y independently, so the end lies in the box between the edge point and
    // the target.
    const uint32_t u = random_.random(10000);
    const uint32_t v = random_.random(10000);
    p.x = pull(p.x, target.x, u);
    p.y = pull(p.y, target.y, v);
    return p;
}

void Retoucher::lineit2(raster::Bitmap& seal, int x1, int y1, int x2, int y2) {
    detail::requireSealFormat(seal);
    const int w = seal.width(), h = seal.height();
    if (w == 0 || h == 0) return;
    auto clampTo = [](int v, int last) { return v < 0 ? 0 : v > last ? last : v; };
    x1 = clampTo(x1, w - 1);
    x2 = clampTo(x2, w - 1);
    y1 = clampTo(y1, h - 1);
    y2 = clampTo(y2, h - 1);

    // Ties (exact diagonals) count as not steep and are walked by columns.
    const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
    if (steep ? y1 > y2 : x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The walk moves one pointer through the rows: the major step is one row
    // (steep) or one column, the minor step one column or one row either way.
    const ptrdiff_t stride = h > 1 ? seal.row16(1) - seal.row16(0) : w;
    const int bigD = steep ? y2 - y1 : x2 - x1;
    const int d = steep ? std::abs(x2 - x1) : std::abs(y2 - y1);
    const bool minorUp = steep ? x2 > x1 : y2 > y1;
    const ptrdiff_t majorStep = steep ? stride : 1;
    const ptrdiff_t minorStep = steep ? (minorUp ? 1 : -1) : (minorUp ? stride : -stride);

    uint16_t* p = seal.row16(y1) + x1;
    // Error term of the Bresenham walk; from (0, 0) to (4, 2) it visits (0,0), (1,1), (2,1),
    // (3,2), (4,2).
    int e = 2 * d - bigD;
    const int tolerance = tolerance_;
    uint16_t carried = carried_;
    // prev starts as white, so the first pixel never starts a smear.
    uint16_t prev = kWhite555;
    int count = 0;
    for (int i = 0;; ++i) {
        // Read before writing, so prev holds the original colour and a smeared pixel cannot start
        // a new smear.
        const uint16_t cur = colour555(*p);
        if (cur == kWhite555 && prev != kWhite555) {
            carried = prev;
            count = tolerance;
        }
        // The smear overwrites whatever it covers, ink included, for tolerance pixels counting the
        // first white one.
        if (count > 0) *p = carried;
        --count;
        prev = cur;
        // Both ends are painted: the walk covers bigD + 1 pixels.
        if (i == bigD) break;
        if (e >= 0) {
            p += minorStep;
            e += 2 * (d - bigD);
        } else {
            e += 2 * d;
        }
        p += majorStep;
    }
    carried_ = carried;
}

void Retoucher::correctionLine(raster::Bitmap& seal, raster::Point target, bool blur) {
    const raster::Point a = randpoint(target, seal.width(), seal.height());
    const raster::Point b = randpoint(target, seal.width(), seal.height());
    if (blur) lineit2(seal, a.x, a.y, b.x, b.y);
    else raster::drawLine(seal, a.x, a.y, b.x, b.y, clWhite);
}

void Retoucher::correctionRun(raster::Bitmap& seal, raster::Point target, bool blur, int n,
                              ProgressSink* progress) {
    // Checked once here so a bad bitmap fails before the progress text starts.
    detail::requireSealFormat(seal);
    ProgressCounter counter;
    counter.start(progress, blur ? kBlurCaption : kInaccuracyCaption, n);
    for (int i = 1; i <= n; ++i) {
        correctionLine(seal, target, blur);
        counter.tick();
    }
}

}  // namespace orvex::retouch
