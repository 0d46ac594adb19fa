// Block transfers: stretching, copying and transparent drawing between bitmaps.
#include "core/raster/canvas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/raster/canvas_p.h"

namespace orvex::raster {

using namespace detail;

namespace {

// --- Block transfers ---------------------------------------------------------

// The visible part [first, last) of a destination run of `len` pixels starting
// at `pos` on an axis whose drawable pixels are [low, high), as offsets into
// the run.
struct Span {
    int64_t first, last;
    bool empty() const { return first >= last; }
};
Span visible(int64_t pos, int64_t len, int64_t low, int64_t high) {
    return {std::max<int64_t>(0, low - pos), std::min<int64_t>(len, high - pos)};
}
Span visibleColumns(int64_t pos, int64_t len, const Bitmap& dst) { return visible(pos, len, 0, dst.width()); }
Span visibleRows(int64_t pos, int64_t len, const Bitmap& dst) {
    return visible(pos, len, dst.drawTop(), dst.drawBottom());
}

// Source range [begin, end) (absolute source coordinates, clipped to the
// source bitmap; begin == end when nothing is left) for each destination
// offset in `span` along one axis.
void mapAxis(int64_t srcPos, int64_t srcLen, int64_t dstLen, int64_t srcSize, Span span, uint32_t* begin,
             uint32_t* end) {
    const bool reduce = dstLen < srcLen;
    for (int64_t i = span.first; i < span.last; ++i) {
        int64_t j0, j1;
        if (reduce) {
            // All j with floor(j*dstLen/srcLen) == i.
            j0 = ceilDiv(i * srcLen, dstLen);
            j1 = ceilDiv((i + 1) * srcLen, dstLen);
        } else {
            j0 = i * srcLen / dstLen;
            j1 = j0 + 1;
        }
        int64_t a = std::max<int64_t>(srcPos + j0, 0), b = std::min(srcPos + j1, srcSize);
        if (a >= b) a = b = 0;
        *begin++ = static_cast<uint32_t>(a);
        *end++ = static_cast<uint32_t>(b);
    }
}

// AND of raw source values decodes to the AND of the decoded colours in every
// format (Rgb555 expansion v -> (v << 3) | (v >> 2) puts the two copies of v in
// disjoint bits), so merging happens on raw values and only the result is
// converted. Likewise ANDing raw destination values with the encoded source
// colour equals encoding the AND of the decoded colours.
template <class FS, class FD, bool kAnd>
void stretchRows(const Bitmap& src, int64_t sx, int64_t sy, int64_t sw, int64_t sh, Bitmap& dst, int64_t dx,
                 int64_t dy, int64_t dw, int64_t dh) {
    const Span cols = visibleColumns(dx, dw, dst), rows = visibleRows(dy, dh, dst);
    if (cols.empty() || rows.empty()) return;
    const size_t nx = static_cast<size_t>(cols.last - cols.first);
    const size_t ny = static_cast<size_t>(rows.last - rows.first);
    std::vector<uint32_t> buffer(3 * nx + 2 * ny);
    uint32_t* xBegin = buffer.data();
    uint32_t* xEnd = xBegin + nx;
    uint32_t* acc = xEnd + nx;
    uint32_t* yBegin = acc + nx;
    uint32_t* yEnd = yBegin + ny;
    mapAxis(sx, sw, dw, src.width(), cols, xBegin, xEnd);
    mapAxis(sy, sh, dh, src.height(), rows, yBegin, yEnd);

    for (size_t r = 0; r < ny; ++r) {
        if (yBegin[r] == yEnd[r]) continue;
        std::fill_n(acc, nx, ~uint32_t(0));
        for (uint32_t ys = yBegin[r]; ys < yEnd[r]; ++ys) {
            const typename FS::Raw* srow = FS::row(src, ys);
            for (size_t k = 0; k < nx; ++k) {
                uint32_t v = acc[k];
                for (uint32_t j = xBegin[k]; j < xEnd[k]; ++j) v &= srow[j];
                acc[k] = v;
            }
        }
        typename FD::Raw* drow = FD::row(dst, dy + rows.first + static_cast<int64_t>(r)) + dx + cols.first;
        for (size_t k = 0; k < nx; ++k) {
            if (xBegin[k] == xEnd[k]) continue;
            const typename FD::Raw v = FD::encode(FS::decode(acc[k]));
            if constexpr (kAnd)
                drow[k] &= v;
            else
                drow[k] = v;
        }
    }
}

template <bool kAnd>
void stretch(const Bitmap& src, int sx, int sy, int sw, int sh, Bitmap& dst, int dx, int dy, int dw, int dh) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || src.empty() || dst.empty()) return;
    if (&src == &dst) {
        const Bitmap copy = src;
        stretch<kAnd>(copy, sx, sy, sw, sh, dst, dx, dy, dw, dh);
        return;
    }
    withFormat(src.format(), [&]<class FS>(FS) {
        withFormat(dst.format(), [&]<class FD>(FD) {
            stretchRows<FS, FD, kAnd>(src, sx, sy, sw, sh, dst, dx, dy, dw, dh);
        });
    });
}

}  // namespace

void stretchBlackOnWhite(const Bitmap& src, int sx, int sy, int sw, int sh, Bitmap& dst, int dx, int dy,
                         int dw, int dh) {
    stretch<false>(src, sx, sy, sw, sh, dst, dx, dy, dw, dh);
}

void stretchAnd(const Bitmap& src, int sx, int sy, int sw, int sh, Bitmap& dst, int dx, int dy, int dw,
                int dh) {
    stretch<true>(src, sx, sy, sw, sh, dst, dx, dy, dw, dh);
}

void copyRect(const Bitmap& src, int sx, int sy, int w, int h, Bitmap& dst, int dx, int dy) {
    if (w <= 0 || h <= 0) return;
    const int64_t i0 = std::max({int64_t(0), -int64_t(sx), -int64_t(dx)});
    const int64_t i1 = std::min({int64_t(w), int64_t(src.width()) - sx, int64_t(dst.width()) - dx});
    const int64_t j0 = std::max({int64_t(0), -int64_t(sy), int64_t(dst.drawTop()) - dy});
    const int64_t j1 = std::min({int64_t(h), int64_t(src.height()) - sy, int64_t(dst.drawBottom()) - dy});
    if (i0 >= i1 || j0 >= j1) return;
    const size_t n = static_cast<size_t>(i1 - i0);

    if (src.format() == dst.format()) {
        // memmove per row, and rows bottom-up when copying downward within one
        // bitmap, so overlapping rectangles copy as if through a buffer.
        withFormat(dst.format(), [&]<class F>(F) {
            const bool upward = &src == &dst && dy > sy;
            for (int64_t k = 0; k < j1 - j0; ++k) {
                const int64_t j = upward ? j1 - 1 - k : j0 + k;
                std::memmove(F::row(dst, dy + j) + dx + i0, F::row(src, sy + j) + sx + i0,
                             n * sizeof(typename F::Raw));
            }
        });
        return;
    }
    withFormat(src.format(), [&]<class FS>(FS) {
        withFormat(dst.format(), [&]<class FD>(FD) {
            for (int64_t j = j0; j < j1; ++j) {
                const typename FS::Raw* s = FS::row(src, sy + j) + sx + i0;
                typename FD::Raw* d = FD::row(dst, dy + j) + dx + i0;
                for (size_t i = 0; i < n; ++i) d[i] = FD::encode(FS::decode(s[i]));
            }
        });
    });
}

void drawTransparent(const Bitmap& src, Bitmap& dst, int x, int y, TColor transparent) {
    if (&src == &dst) {
        const Bitmap copy = src;
        drawTransparent(copy, dst, x, y, transparent);
        return;
    }
    const Span cols = visibleColumns(x, src.width(), dst), rows = visibleRows(y, src.height(), dst);
    if (cols.empty() || rows.empty()) return;
    const TColor key = colorToRgb(transparent);
    withFormat(src.format(), [&]<class FS>(FS) {
        withFormat(dst.format(), [&]<class FD>(FD) {
            for (int64_t j = rows.first; j < rows.last; ++j) {
                const typename FS::Raw* s = FS::row(src, j);
                typename FD::Raw* d = FD::row(dst, y + j) + x;
                for (int64_t i = cols.first; i < cols.last; ++i) {
                    const TColor c = FS::decode(s[i]);
                    if (c != key) d[i] = FD::encode(c);
                }
            }
        });
    });
}

}  // namespace orvex::raster
