#include "core/retouch/transforms.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "core/base/error.h"

namespace orvex::retouch {

using detail::colour555;
using detail::kWhite555;

namespace detail {
void requireSealFormat(const raster::Bitmap& bitmap) {
    if (bitmap.format() != raster::PixelFormat::Rgb555)
        throw Error("The seal bitmap must have 16 bits per pixel");
}
}  // namespace detail

namespace {

// Reading a channel expands five bits v to (v << 3) | (v >> 2), and 255 minus
// that always truncates back to 31 - v; so the negative of a word is its
// complement in the fifteen colour bits, with no trip through TColor.
constexpr bool negativeIsComplement() {
    for (uint16_t v = 0; v < 32; ++v)
        if (raster::to555(makeColor(255 - raster::expand5(v), 0, 0)) >> 10 != 31 - v) return false;
    return true;
}
static_assert(negativeIsComplement());

// Nearest integer, ties to even, of an extended-precision value whose
// magnitude is below 2^62 (the rotation's are a few thousand). lrintl is a
// library call, and it would be made twice for each of the 7.8 million pixels
// of a large seal. With a 64-bit significand, adding 1.5 * 2^63 leaves no
// fraction bits, so the FPU rounds the sum to nearest-even, and the
// significand of the sum is then 0xC000000000000000 plus the integer.
#if LDBL_MANT_DIG == 64 && defined(__x86_64__)
inline long nearestExtended(long double v) {
    const long double t = v + 0x1.8p63L;
    uint64_t significand;
    std::memcpy(&significand, &t, sizeof significand);
    return static_cast<long>(static_cast<int64_t>(significand - 0xC000000000000000ull));
}
#else
inline long nearestExtended(long double v) { return std::lrint(v); }
#endif

}  // namespace

void rotate(raster::Bitmap& seal, int angleDegrees, raster::Bitmap& scratch, ProgressSink* progress) {
    detail::requireSealFormat(seal);
    const int w = seal.width(), h = seal.height();
    // The angle in radians is formed in extended precision and then kept as a
    // double, as are its cosine and sine; the products below are extended again.
    const double a = static_cast<double>(static_cast<long double>(angleDegrees) * std::numbers::pi_v<long double> /
                                         180.0L);
    const double c = std::cos(a), s = std::sin(a);

    scratch = seal;
    seal.fillWhite();
    const int mx = w / 2, my = h / 2;

    // dx * cos and dx * sin depend on the column only, dy * cos and dy * sin on
    // the row only; computing them once gives the very same extended values.
    std::vector<long double> xc(w), xs(w), yc(h), ys(h);
    for (int x = 0; x < w; ++x) {
        xc[x] = static_cast<long double>(x - mx) * c;
        xs[x] = static_cast<long double>(x - mx) * s;
    }
    for (int y = 0; y < h; ++y) {
        yc[y] = static_cast<long double>(y - my) * c;
        ys[y] = static_cast<long double>(y - my) * s;
    }

    ProgressCounter counter;
    counter.start(progress, kRotateCaption, int64_t(w) * h);
    const uint16_t* src = scratch.row16(0);
    uint16_t* dst = seal.row16(0);
    const size_t stride = static_cast<size_t>(w);
    // Columns outside, rows inside: where two source pixels land on one
    // destination pixel the later one in this order wins.
    for (int x = 0; x < w; ++x) {
        const long double cx = xc[x], sx = xs[x];
        const bool hasRight = x + 1 < w;
        for (int y = 0; y < h; ++y, counter.tick()) {
            const uint16_t* at = src + y * stride + x;
            const uint16_t p = colour555(*at);
            if (p == kWhite555) continue;
            const long X = nearestExtended(cx - ys[y]) + mx;
            const long Y = nearestExtended(yc[y] + sx) + my;
            if (Y < 0 || Y >= h) continue;
            uint16_t* row = dst + Y * stride;
            // The pixel past the last column counts as a different colour.
            if (hasRight && colour555(at[1]) == p && X + 1 >= 0 && X + 1 < w) row[X + 1] = p;
            if (X >= 0 && X < w) row[X] = p;
        }
    }
}

void rotate(raster::Bitmap& seal, int angleDegrees, ProgressSink* progress) {
    raster::Bitmap scratch;
    rotate(seal, angleDegrees, scratch, progress);
}

// The pixels are independent, so they are visited row by row (the order the
// memory lies in) rather than column by column; the count of pixels done, and
// so every percentage shown, is the same either way as long as a row is no more
// than a hundredth of the picture, which holds for any seal of 100 rows or more.
void negative(raster::Bitmap& seal, ProgressSink* progress) {
    detail::requireSealFormat(seal);
    const int w = seal.width(), h = seal.height();
    ProgressCounter counter;
    counter.start(progress, kNegativeCaption, int64_t(w) * h);
    for (int y = 0; y < h; ++y) {
        uint16_t* row = seal.row16(y);
        for (int x = 0; x < w; ++x) row[x] = static_cast<uint16_t>(colour555(row[x]) ^ kWhite555);
        counter.add(w);
    }
}

void mirror(raster::Bitmap& seal, ProgressSink* progress) {
    detail::requireSealFormat(seal);
    const int w = seal.width(), h = seal.height();
    ProgressCounter counter;
    counter.start(progress, kMirrorCaption, int64_t(w / 2) * h);
    for (int y = 0; y < h; ++y) {
        seal.mirrorRow(y);  // swaps x and w - 1 - x for every x < w div 2
        counter.add(w / 2);
    }
}

}  // namespace orvex::retouch
