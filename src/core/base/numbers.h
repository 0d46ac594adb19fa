// Rounding and integer division as the seal engine uses them everywhere:
// real -> integer takes the nearest integer with ties to the even one, and
// integer division truncates toward zero.
#pragma once

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <limits>

namespace orvex {

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Values beyond the int32 range saturate; NaN gives 0, so a degenerate input
// can never turn into undefined behaviour further down a drawing routine.
inline int32_t roundEven(double v) {
#if defined(__SSE2__)
    // The conversion instruction rounds as nearbyint does (the default mode:
    // to nearest, ties to even), without a library call per pixel.
    if (v > -2147483648.5 && v < 2147483647.5) return _mm_cvtsd_si32(_mm_set_sd(v));
#endif
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v);  // default rounding mode: to nearest, ties to even
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// roundEven for a value the caller knows to lie well inside the int32 range
// (|v| < 2^30), in loops that checked their ends once.
inline int32_t roundEvenInRange(double v) {
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(v));
#else
    return roundEven(v);
#endif
}

// Same, for 64-bit intermediates (products of coordinates at 2800 px).
inline int64_t roundEven64(double v) {
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v);
    if (r >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (r <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

// Integer division truncating toward zero; a zero divisor gives 0 instead of a trap.
// (C++ '/' already truncates; the named helper marks the places where that matters.)
inline int64_t truncDiv(int64_t a, int64_t b) {
    if (b == 0) return 0;
    if (b == -1) return static_cast<int64_t>(0 - static_cast<uint64_t>(a));  // INT64_MIN stays itself
    return a / b;
}

// Remainder of truncDiv: the sign follows the dividend.
inline int64_t truncMod(int64_t a, int64_t b) {
    if (b == 0 || b == -1) return 0;
    return a % b;
}

}  // namespace orvex
