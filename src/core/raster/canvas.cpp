#include "core/raster/canvas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace orvex::raster {

namespace {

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

// --- Polygons ----------------------------------------------------------------

constexpr int kMaskSide = 64;        // small polygons: bounding box up to 64 x 64
constexpr size_t kStackPoints = 16;  // larger polygons: no allocation up to this count

// floor(n / d) by multiplication, for 0 <= n < 2^14 and 1 <= d <= 128: with
// kReciprocal[d] = (2^22 + e) / d, 0 <= e < d, the product overshoots n/d by
// n*e / (d * 2^22) < 1/d, which never reaches the next integer. The small
// polygon path runs this per row of every edge, where a hardware divide
// would cost more than the rest of the row.
constexpr auto kReciprocal = [] {
    std::array<uint64_t, 129> t{};
    for (uint64_t d = 1; d <= 128; ++d) t[d] = ((uint64_t(1) << 22) + d - 1) / d;
    return t;
}();
inline int floorDivSmall(int n, int d) {
    return static_cast<int>((static_cast<uint64_t>(n) * kReciprocal[static_cast<size_t>(d)]) >> 22);
}

// Polygons whose bounding box fits 64 x 64 are rasterised into bit masks,
// one row of bits per pixel row of the box, in box-relative coordinates.
// Even-odd needs no sorted crossings here: every crossing toggles all bits
// from ceil(x) rightward, and a bit ends up set exactly when an odd number of
// crossings lie at or left of it. The outline goes into a second mask, as
// toggling would flip it.
//
// Boxes up to 8 x 8 - the renderer's ring cells - keep the whole box in one
// 64-bit board (bit 8*row + x), and each edge's toggles and outline pixels come
// from tables indexed by the edge's extent, placed by two shifts: no loop and
// no branch per edge or per row of an edge.

constexpr int kTinySide = 8;
constexpr uint64_t kLowBitOfEachRow = 0x0101010101010101ull;

constexpr uint64_t rowSuffix(int x) { return uint64_t((0xFFu << x) & 0xFFu); }  // bits x..7 of a board row

// Moves a board pattern right by x and down by y (both in [0, 8)); bits pushed
// past the end of a row are dropped rather than wrapping into the next.
constexpr uint64_t placeOnBoard(uint64_t pattern, int x, int y) {
    return ((pattern << x) & (kLowBitOfEachRow * rowSuffix(x))) << (8 * y);
}

// Per edge extent (dx in [-7, 7], dy in [0, 7], from the top end down),
// patterns relative to the edge's own box: the even-odd toggles of its
// crossings, and its closed outline as traceLine draws it.
struct TinyEdgeTables {
    uint64_t toggles[15 * kTinySide] = {};
    uint64_t outline[15 * kTinySide] = {};
    static constexpr int index(int dx, int dy) { return (dx + 7) * kTinySide + dy; }
};

constexpr TinyEdgeTables makeTinyEdgeTables() {
    TinyEdgeTables t;
    for (int dx = -7; dx <= 7; ++dx)
        for (int dy = 0; dy < kTinySide; ++dy) {
            const int x0 = dx < 0 ? -dx : 0;  // the top end, relative to the edge's box
            uint64_t toggles = 0, outline = 0;
            for (int k = 0; k < dy; ++k) toggles ^= rowSuffix(x0 + ceilDiv(k * dx, dy)) << (8 * k);
            traceLine(x0, 0, x0 + dx, dy, kTinySide, kTinySide, true,
                      [&](int64_t x, int64_t y) { outline |= uint64_t(1) << (8 * y + x); });
            t.toggles[TinyEdgeTables::index(dx, dy)] = toggles;
            t.outline[TinyEdgeTables::index(dx, dy)] = outline;
        }
    return t;
}

constexpr TinyEdgeTables kTinyEdges = makeTinyEdgeTables();

// The covered pixels of a polygon whose box (origin minX, minY) fits 8 x 8.
uint64_t rasterizeTinyPolygon(const Point* pts, int count, int64_t minX, int64_t minY) {
    uint64_t inner = 0, outline = 0;
    for (int i = 0; i < count; ++i) {
        const Point& p = pts[i];
        const Point& q = i + 1 < count ? pts[i + 1] : pts[0];
        const int px = static_cast<int>(p.x - minX), py = static_cast<int>(p.y - minY);
        const int qx = static_cast<int>(q.x - minX), qy = static_cast<int>(q.y - minY);
        // Top end first; the outline's pixels do not depend on direction.
        const bool down = qy >= py;
        const int dx = down ? qx - px : px - qx, dy = down ? qy - py : py - qy;
        const int left = std::min(px, qx), top = std::min(py, qy);
        const int k = TinyEdgeTables::index(dx, dy);
        inner ^= placeOnBoard(kTinyEdges.toggles[k], left, top);
        outline |= placeOnBoard(kTinyEdges.outline[k], left, top);
    }
    return inner | outline;
}

// Larger boxes: one 64-bit mask per row, each edge walked with exact small-int
// steps, still without divisions or data-dependent branches inside the loops.
struct RowMasks {
    uint64_t inner[kMaskSide], outline[kMaskSide];
};

void rasterizeSmallPolygon(const Point* pts, int count, int64_t minX, int64_t minY, int boxH, RowMasks& m) {
    std::fill_n(m.inner, boxH, uint64_t(0));
    std::fill_n(m.outline, boxH, uint64_t(0));
    for (int i = 0; i < count; ++i) {
        const Point& p = pts[i];
        const Point& q = i + 1 < count ? pts[i + 1] : pts[0];
        const int px = static_cast<int>(p.x - minX), py = static_cast<int>(p.y - minY);
        const int qx = static_cast<int>(q.x - minX), qy = static_cast<int>(q.y - minY);
        const int dx = qx - px, dy = qy - py;

        // Interior: row ty + k is crossed at tx + k*sdx/sdy (top end first);
        // toggle from its ceiling, computed as floor((n + 65*sdy - 1)/sdy) - 64
        // to keep the numerator positive.
        if (dy != 0) {
            const int tx = dy > 0 ? px : qx, ty = dy > 0 ? py : qy;
            const int sdy = dy > 0 ? dy : -dy, sdx = dy > 0 ? dx : -dx;
            int n = 65 * sdy - 1;
            for (int k = 0; k < sdy; ++k, n += sdx)
                m.inner[ty + k] ^= ~uint64_t(0) << (tx + floorDivSmall(n, sdy) - 64);
        }

        // Outline: the closed segment as traceLine walks it (same rounding and
        // tie rule), stepping major and minor vectors.
        const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
        const bool xMajor = adx >= ady;
        const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
        const int M = xMajor ? adx : ady, twoA = 2 * (xMajor ? ady : adx), twoM = 2 * M;
        const int majorX = xMajor ? sx : 0, majorY = xMajor ? 0 : sy;
        const int minorX = xMajor ? 0 : sx, minorY = xMajor ? sy : 0;
        int rest = M - ((xMajor ? dy : dx) >= 0 ? 1 : 0);
        int x = px, y = py;
        for (int k = 0;; ++k) {
            m.outline[y] |= uint64_t(1) << x;
            if (k == M) break;
            rest += twoA;
            const int carry = rest >= twoM;
            rest -= twoM & -carry;
            x += majorX + (minorX & -carry);
            y += majorY + (minorY & -carry);
        }
    }
}

// Writes the set bits of a box row as runs of `value`, clipped to the bitmap.
template <class Raw>
void writeMaskRow(Raw* row, int64_t width, int64_t base, uint64_t bits, Raw value) {
    if (base < 0) {
        if (base <= -64) return;
        bits >>= -base;
        base = 0;
    }
    if (base >= width) return;
    if (width - base < 64) bits &= (uint64_t(1) << (width - base)) - 1;
    row += base;
    while (bits) {
        const int start = std::countr_zero(bits);
        const int len = std::countr_zero(~(bits >> start));
        std::fill_n(row + start, len, value);
        bits = start + len >= 64 ? 0 : bits & (~uint64_t(0) << (start + len));
    }
}

template <class F>
void fillSmallPolygon(Bitmap& bm, const Point* pts, int count, int64_t minX, int64_t minY, int boxW, int boxH,
                      typename F::Raw value) {
    const int64_t width = bm.width(), height = bm.height();
    if (boxW <= kTinySide && boxH <= kTinySide) {
        const uint64_t covered = rasterizeTinyPolygon(pts, count, minX, minY);
        const bool inside = minX >= 0 && minX + boxW <= width;
        for (int r = 0; r < boxH; ++r) {
            const int64_t y = minY + r;
            if (y < 0 || y >= height) continue;
            unsigned bits = static_cast<unsigned>(covered >> (8 * r)) & 0xFFu;
            if (inside) {
                typename F::Raw* d = F::row(bm, y) + minX;
                for (; bits; bits &= bits - 1) d[std::countr_zero(bits)] = value;
            } else {
                writeMaskRow(F::row(bm, y), width, minX, bits, value);
            }
        }
        return;
    }
    RowMasks masks;
    rasterizeSmallPolygon(pts, count, minX, minY, boxH, masks);
    const uint64_t boxBits = boxW == 64 ? ~uint64_t(0) : (uint64_t(1) << boxW) - 1;
    for (int r = 0; r < boxH; ++r) {
        const int64_t y = minY + r;
        if (y < 0 || y >= height) continue;
        writeMaskRow(F::row(bm, y), width, minX, (masks.inner[r] & boxBits) | masks.outline[r], value);
    }
}

struct PolyEdge {
    int64_t yTop, yEnd;  // rows crossed: [yTop, yEnd)
    int64_t xTop, dx, dy;
};

struct ActiveEdge {
    int64_t yEnd;
    int64_t x;          // ceiling of the crossing on the current row
    int64_t err;        // x*dy minus the exact crossing times dy, in [0, dy)
    int64_t step, rem;  // floor(dx/dy) and dx - step*dy
    int64_t dy;
};

template <class T>
void insertionSort(T* v, size_t n, auto less) {
    for (size_t i = 1; i < n; ++i) {
        T item = v[i];
        size_t j = i;
        for (; j > 0 && less(item, v[j - 1]); --j) v[j] = v[j - 1];
        v[j] = item;
    }
}

// Interior of a general polygon: classic active-edge scanline over the visible
// rows only, each edge stepped exactly from row to row.
template <class F>
void fillPolygonInterior(Bitmap& bm, const Point* pts, int count, int64_t minY, int64_t maxY,
                         typename F::Raw value) {
    const int64_t width = bm.width();
    const int64_t yFirst = std::max<int64_t>(minY, 0), yLast = std::min<int64_t>(maxY, bm.height());
    if (yFirst >= yLast) return;

    SmallBuffer<PolyEdge, kStackPoints> edges(static_cast<size_t>(count));
    size_t edgeCount = 0;
    for (int i = 0; i < count; ++i) {
        const Point& p = pts[i];
        const Point& q = i + 1 < count ? pts[i + 1] : pts[0];
        if (p.y == q.y) continue;
        const Point& t = p.y < q.y ? p : q;
        const Point& b = p.y < q.y ? q : p;
        if (b.y <= yFirst || t.y >= yLast) continue;
        edges[edgeCount++] = {t.y, b.y, t.x, int64_t(b.x) - t.x, int64_t(b.y) - t.y};
    }
    if (edgeCount == 0) return;
    auto byTop = [](const PolyEdge& l, const PolyEdge& r) { return l.yTop < r.yTop; };
    if (edgeCount <= kStackPoints)
        insertionSort(edges.data(), edgeCount, byTop);
    else
        std::sort(edges.data(), edges.data() + edgeCount, byTop);

    SmallBuffer<ActiveEdge, kStackPoints> active(edgeCount);
    SmallBuffer<int64_t, kStackPoints> xs(edgeCount);
    size_t activeCount = 0, next = 0;
    for (int64_t y = yFirst; y < yLast; ++y) {
        for (; next < edgeCount && edges[next].yTop <= y; ++next) {
            const PolyEdge& e = edges[next];
            // Start on row y, possibly far below the edge's top when clipped.
            const Int128 k = y - e.yTop;
            const Int128 num = k * e.dx;
            const Int128 c = ceilDiv<Int128>(num, e.dy);
            const int64_t step = floorDiv(e.dx, e.dy);
            active[activeCount++] = {e.yEnd,
                                     static_cast<int64_t>(e.xTop + c),
                                     static_cast<int64_t>(c * e.dy - num),
                                     step,
                                     e.dx - step * e.dy,
                                     e.dy};
        }
        for (size_t k = 0; k < activeCount; ++k) xs[k] = active[k].x;
        if (activeCount <= kStackPoints)
            insertionSort(xs.data(), activeCount, std::less<int64_t>());
        else
            std::sort(xs.data(), xs.data() + activeCount);

        typename F::Raw* row = F::row(bm, y);
        for (size_t k = 0; k + 1 < activeCount; k += 2) {
            const int64_t x0 = std::max<int64_t>(xs[k], 0), x1 = std::min(xs[k + 1], width);
            if (x0 < x1) std::fill(row + x0, row + x1, value);
        }

        size_t kept = 0;
        for (size_t k = 0; k < activeCount; ++k) {
            ActiveEdge e = active[k];
            if (e.yEnd <= y + 1) continue;
            e.x += e.step;
            e.err -= e.rem;
            if (e.err < 0) {
                ++e.x;
                e.err += e.dy;
            }
            active[kept++] = e;
        }
        activeCount = kept;
    }
}

// --- Block transfers ---------------------------------------------------------

// The visible part [first, last) of a destination run of `len` pixels starting
// at `pos` on an axis of `size` pixels, as offsets into the run.
struct Span {
    int64_t first, last;
    bool empty() const { return first >= last; }
};
Span visible(int64_t pos, int64_t len, int64_t size) {
    return {std::max<int64_t>(0, -pos), std::min<int64_t>(len, size - pos)};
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
    const Span cols = visible(dx, dw, dst.width()), rows = visible(dy, dh, dst.height());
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

void fillRect(Bitmap& bitmap, int left, int top, int right, int bottom, TColor color) {
    const int x0 = std::max(left, 0), x1 = std::min(right, bitmap.width());
    const int y0 = std::max(top, 0), y1 = std::min(bottom, bitmap.height());
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t v = bitmap.encode(color);
    withFormat(bitmap.format(), [&]<class F>(F) {
        const auto raw = static_cast<typename F::Raw>(v);
        for (int y = y0; y < y1; ++y) {
            typename F::Raw* row = F::row(bitmap, y);
            std::fill(row + x0, row + x1, raw);
        }
    });
}

void drawLine(Bitmap& bitmap, int x1, int y1, int x2, int y2, TColor color) {
    if (bitmap.empty()) return;
    const uint32_t v = bitmap.encode(color);
    withFormat(bitmap.format(), [&]<class F>(F) {
        const auto raw = static_cast<typename F::Raw>(v);
        traceLine(x1, y1, x2, y2, bitmap.width(), bitmap.height(), false,
                  [&](int64_t x, int64_t y) { F::row(bitmap, y)[x] = raw; });
    });
}

void fillPolygon(Bitmap& bitmap, const Point* pts, int count, TColor color) {
    if (pts == nullptr || count <= 0 || bitmap.empty()) return;
    int minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, pts[i].x);
        maxX = std::max(maxX, pts[i].x);
        minY = std::min(minY, pts[i].y);
        maxY = std::max(maxY, pts[i].y);
    }
    // Every covered pixel lies in the closed bounding box of the points.
    if (maxX < 0 || maxY < 0 || minX >= bitmap.width() || minY >= bitmap.height()) return;
    const int64_t boxW = int64_t(maxX) - minX + 1, boxH = int64_t(maxY) - minY + 1;
    const uint32_t v = bitmap.encode(color);
    withFormat(bitmap.format(), [&]<class F>(F) {
        const auto raw = static_cast<typename F::Raw>(v);
        if (boxW <= kMaskSide && boxH <= kMaskSide) {
            fillSmallPolygon<F>(bitmap, pts, count, minX, minY, static_cast<int>(boxW),
                                static_cast<int>(boxH), raw);
            return;
        }
        fillPolygonInterior<F>(bitmap, pts, count, minY, maxY, raw);
        for (int i = 0; i < count; ++i) {
            const Point& p = pts[i];
            const Point& q = i + 1 < count ? pts[i + 1] : pts[0];
            traceLine(p.x, p.y, q.x, q.y, bitmap.width(), bitmap.height(), true,
                      [&](int64_t x, int64_t y) { F::row(bitmap, y)[x] = raw; });
        }
    });
}

void fillEllipse(Bitmap& bitmap, int left, int top, int right, int bottom, TColor color) {
    if (right <= left || bottom <= top) return;
    const int64_t width = bitmap.width();
    const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(bottom, bitmap.height());
    if (y0 >= y1 || right <= 0 || left >= width) return;

    const int64_t w = int64_t(right) - left;
    const double yc = (double(top) + double(bottom)) / 2;
    const double a = double(w) / 2, b = (double(bottom) - double(top)) / 2;
    // Pixels pair up symmetrically around the centre: the middle one (odd
    // width) or two (even width), then j more on each side. The pixel j
    // steps out has its centre s + j away from xc.
    const bool odd = (w & 1) != 0;
    const int64_t midL = left + (w - 1) / 2, midR = odd ? midL : midL + 1;
    const int64_t jMax = odd ? (w - 1) / 2 : w / 2 - 1;
    const double s = odd ? 0.0 : 0.5;

    const uint32_t v = bitmap.encode(color);
    withFormat(bitmap.format(), [&]<class F>(F) {
        const auto raw = static_cast<typename F::Raw>(v);
        for (int64_t y = y0; y < y1; ++y) {
            const double rowTerm = detail::ellipseTerm((double(y) + 0.5) - yc, b);
            // sqrt gives the edge to within rounding; the exact per-pixel test
            // then settles the last step so the result matches it bit for bit.
            const double est = a * std::sqrt(std::max(0.0, 1.0 - rowTerm)) - s;
            int64_t j = est <= 0.0 ? 0 : est >= double(jMax) ? jMax : static_cast<int64_t>(est);
            while (j < jMax && detail::ellipsePixelCovered(double(j + 1) + s, a, rowTerm)) ++j;
            while (j > 0 && !detail::ellipsePixelCovered(double(j) + s, a, rowTerm)) --j;
            const int64_t x0 = std::max<int64_t>(midL - j, 0), x1 = std::min(midR + j + 1, width);
            if (x0 < x1) {
                typename F::Raw* row = F::row(bitmap, y);
                std::fill(row + x0, row + x1, raw);
            }
        }
    });
}

void floodFill(Bitmap& bitmap, int x, int y, TColor color) {
    if (!bitmap.contains(x, y)) return;
    const uint32_t v = bitmap.encode(color);
    withFormat(bitmap.format(), [&]<class F>(F) {
        using Raw = typename F::Raw;
        const Raw fill = static_cast<Raw>(v);
        const Raw old = F::row(bitmap, y)[x];
        if (old == fill) return;
        const int width = bitmap.width(), height = bitmap.height();
        // A seed is a pixel to grow a run from, found while scanning next to
        // the run [parentL, parentR] of row y - dir. That stretch of the parent
        // row is already filled, so it need not be scanned again.
        struct Seed {
            int x, y, dir, parentL, parentR;
        };
        std::vector<Seed> stack;
        stack.push_back({x, y, 0, 0, -1});
        auto scan = [&](int row, int from, int to, int dir, int l, int r) {
            const Raw* line = F::row(bitmap, row);
            bool inRun = false;
            for (int i = from; i <= to; ++i) {
                const bool match = line[i] == old;
                if (match && !inRun) stack.push_back({i, row, dir, l, r});
                inRun = match;
            }
        };
        while (!stack.empty()) {
            const Seed s = stack.back();
            stack.pop_back();
            Raw* line = F::row(bitmap, s.y);
            if (line[s.x] != old) continue;
            int l = s.x, r = s.x;
            while (l > 0 && line[l - 1] == old) --l;
            while (r + 1 < width && line[r + 1] == old) ++r;
            std::fill(line + l, line + r + 1, fill);
            for (int dir : {-1, 1}) {
                const int row = s.y + dir;
                if (row < 0 || row >= height) continue;
                if (dir == -s.dir) {  // back toward the parent row
                    scan(row, l, std::min(r, s.parentL - 1), dir, l, r);
                    scan(row, std::max(l, s.parentR + 1), r, dir, l, r);
                } else {
                    scan(row, l, r, dir, l, r);
                }
            }
        }
    });
}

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
    const int64_t j0 = std::max({int64_t(0), -int64_t(sy), -int64_t(dy)});
    const int64_t j1 = std::min({int64_t(h), int64_t(src.height()) - sy, int64_t(dst.height()) - dy});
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
    const Span cols = visible(x, src.width(), dst.width()), rows = visible(y, src.height(), dst.height());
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
