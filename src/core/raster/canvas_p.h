// The drawing routines' shared internals: the pixel formats the loops are
// written against, integer helpers, and the line walk the lines and the
// polygon outlines share. For the canvas files only.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/raster/bitmap.h"
#include "core/raster/canvas.h"

namespace orvex::raster::detail {

// Products of two coordinate differences of arbitrary ints need 65 bits; the
// few places that form them (clipping set-up, never the per-pixel loops) use
// this type.
__extension__ typedef __int128 Int128;

// --- Pixel formats -----------------------------------------------------------
// The drawing loops are written once against a format's raw row type; encode
// and decode here take plain colours (system colours already resolved), so they
// agree with Bitmap::encode/decode without its per-call colour lookup.

template <PixelFormat F>
struct Format;

template <>
struct Format<PixelFormat::Mono1> {
    using Raw = uint8_t;
    static Raw* row(Bitmap& b, int64_t y) { return b.row8(static_cast<int>(y)); }
    static const Raw* row(const Bitmap& b, int64_t y) { return b.row8(static_cast<int>(y)); }
    static TColor decode(uint32_t v) { return v ? clWhite : clBlack; }
    static Raw encode(TColor plain) { return plain == clWhite ? 0xFF : 0x00; }
};

template <>
struct Format<PixelFormat::Rgb555> {
    using Raw = uint16_t;
    static Raw* row(Bitmap& b, int64_t y) { return b.row16(static_cast<int>(y)); }
    static const Raw* row(const Bitmap& b, int64_t y) { return b.row16(static_cast<int>(y)); }
    static TColor decode(uint32_t v) { return from555(static_cast<uint16_t>(v)); }
    static Raw encode(TColor plain) { return to555(plain); }
};

template <>
struct Format<PixelFormat::Rgb32> {
    using Raw = uint32_t;
    static Raw* row(Bitmap& b, int64_t y) { return b.row32(static_cast<int>(y)); }
    static const Raw* row(const Bitmap& b, int64_t y) { return b.row32(static_cast<int>(y)); }
    static TColor decode(uint32_t v) { return static_cast<TColor>(v & 0x00FFFFFFu); }
    static Raw encode(TColor plain) { return static_cast<uint32_t>(plain); }
};

// Calls fn(Format<f>{}) for the bitmap's run-time format.
template <class Fn>
void withFormat(PixelFormat f, Fn&& fn) {
    switch (f) {
        case PixelFormat::Mono1: fn(Format<PixelFormat::Mono1>{}); return;
        case PixelFormat::Rgb555: fn(Format<PixelFormat::Rgb555>{}); return;
        case PixelFormat::Rgb32: fn(Format<PixelFormat::Rgb32>{}); return;
    }
}

// --- Integer helpers ---------------------------------------------------------

// Floor and ceiling of a / b for b > 0.
template <class I>
constexpr I floorDiv(I a, I b) {
    I q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
template <class I>
constexpr I ceilDiv(I a, I b) {
    I q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// Storage that lives on the stack up to N elements and only goes to the heap
// beyond that, so the common small polygons never allocate.
template <class T, size_t N>
class SmallBuffer {
public:
    explicit SmallBuffer(size_t n) {
        if (n > N) {
            heap_.resize(n);
            data_ = heap_.data();
        }
    }
    SmallBuffer(const SmallBuffer&) = delete;
    SmallBuffer& operator=(const SmallBuffer&) = delete;
    T& operator[](size_t i) { return data_[i]; }
    T* data() { return data_; }

private:
    T local_[N];
    std::vector<T> heap_;
    T* data_ = local_;
};

// --- Lines -------------------------------------------------------------------

// Visits the pixels of the segment (x1, y1) -> (x2, y2) as drawLine defines
// them, restricted to [0, width) x [0, height); the end pixel only when
// includeEnd. Step i along the major axis has the minor offset
//     m(i) = floor((2*i*a + M - bias) / (2*M))
// (M, a: major and minor lengths), i.e. i*a/M rounded to nearest; bias = 1
// rounds ties toward the start when the minor coordinate grows, bias = 0 away
// from it when it shrinks - both toward the smaller coordinate. m(i) is
// monotonic, so the visible steps form one range found by division; a line
// spanning 2^31 pixels costs only its visible part.
template <class Plot>
constexpr void traceLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t width, int64_t height,
                         bool includeEnd, Plot&& plot) {
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const int64_t p = xMajor ? x1 : y1, q = xMajor ? y1 : x1;
    const int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const int64_t lenMajor = xMajor ? width : height, lenMinor = xMajor ? height : width;
    const int64_t sMajor = dMajor < 0 ? -1 : 1, sMinor = dMinor < 0 ? -1 : 1;
    const int64_t M = dMajor * sMajor, a = dMinor * sMinor;
    const int64_t n = M + (includeEnd ? 1 : 0);
    if (n == 0) return;
    if (M == 0) {  // a single pixel
        if (x1 >= 0 && y1 >= 0 && x1 < width && y1 < height) plot(x1, y1);
        return;
    }
    const int64_t bias = sMinor > 0 ? 1 : 0;
    const int64_t twoM = 2 * M, twoA = 2 * a;

    int64_t i0 = 0, i1 = n;  // the steps to draw: [i0, i1)
    const bool inside =
        x1 >= 0 && x2 >= 0 && y1 >= 0 && y2 >= 0 && x1 < width && x2 < width && y1 < height && y2 < height;
    if (!inside) {
        if (sMajor > 0) {
            i0 = std::max(i0, -p);
            i1 = std::min(i1, lenMajor - p);
        } else {
            i0 = std::max(i0, p - lenMajor + 1);
            i1 = std::min(i1, p + 1);
        }
        if (i0 >= i1) return;
        // Allowed minor offsets [mLo, mHi].
        const int64_t mLo = sMinor > 0 ? -q : q - lenMinor + 1;
        const int64_t mHi = sMinor > 0 ? lenMinor - 1 - q : q;
        if (a == 0) {
            if (mLo > 0 || mHi < 0) return;
        } else {
            // m(i) >= k  <=>  i >= ceil((2*M*k - M + bias) / (2*a))
            Int128 first = ceilDiv<Int128>(Int128(twoM) * mLo - M + bias, twoA);
            Int128 last = ceilDiv<Int128>(Int128(twoM) * (Int128(mHi) + 1) - M + bias, twoA);
            if (first > i0) i0 = first >= i1 ? i1 : static_cast<int64_t>(first);
            if (last < i1) i1 = last <= i0 ? i0 : static_cast<int64_t>(last);
            if (i0 >= i1) return;
        }
    }

    int64_t minor = q, rest = M - bias;
    if (i0 > 0) {
        const Int128 num = Int128(i0) * twoA + (M - bias);
        minor += sMinor * static_cast<int64_t>(num / twoM);
        rest = static_cast<int64_t>(num % twoM);
    }
    int64_t major = p + sMajor * i0;
    for (int64_t i = i0; i < i1; ++i) {
        if (xMajor)
            plot(major, minor);
        else
            plot(minor, major);
        major += sMajor;
        rest += twoA;
        if (rest >= twoM) {
            rest -= twoM;
            minor += sMinor;
        }
    }
}

}  // namespace orvex::raster::detail
