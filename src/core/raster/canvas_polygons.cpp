// Polygon fills: tiny boxes on one 64-bit board, small boxes as row masks,
// large ones by sorted edge crossings.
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
[[gnu::always_inline]] inline uint64_t rasterizeTinyPolygon(const Point* pts, int count, int64_t minX, int64_t minY) {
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

// Writes the pixels of a tiny polygon's board (box origin minX, minY), clipped
// to the bitmap and the rows it draws.
template <class F>
[[gnu::always_inline]] inline void writeTinyBoard(Bitmap& bm, uint64_t covered, int64_t minX, int64_t minY, int boxW,
                                                  int boxH, typename F::Raw value) {
    const int64_t width = bm.width(), top = bm.drawTop(), bottom = bm.drawBottom();
    const bool inside = minX >= 0 && minX + boxW <= width;
    for (int r = 0; r < boxH; ++r) {
        const int64_t y = minY + r;
        if (y < top || y >= bottom) continue;
        unsigned bits = static_cast<unsigned>(covered >> (8 * r)) & 0xFFu;
        if (inside) {
            typename F::Raw* d = F::row(bm, y) + minX;
            for (; bits; bits &= bits - 1) d[std::countr_zero(bits)] = value;
        } else {
            writeMaskRow(F::row(bm, y), width, minX, bits, value);
        }
    }
}

template <class F>
void fillSmallPolygon(Bitmap& bm, const Point* pts, int count, int64_t minX, int64_t minY, int boxW, int boxH,
                      typename F::Raw value) {
    const int64_t width = bm.width(), top = bm.drawTop(), bottom = bm.drawBottom();
    if (boxW <= kTinySide && boxH <= kTinySide) {
        writeTinyBoard<F>(bm, rasterizeTinyPolygon(pts, count, minX, minY), minX, minY, boxW, boxH, value);
        return;
    }
    RowMasks masks;
    rasterizeSmallPolygon(pts, count, minX, minY, boxH, masks);
    const uint64_t boxBits = boxW == 64 ? ~uint64_t(0) : (uint64_t(1) << boxW) - 1;
    for (int r = 0; r < boxH; ++r) {
        const int64_t y = minY + r;
        if (y < top || y >= bottom) continue;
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
    const int64_t yFirst = std::max<int64_t>(minY, bm.drawTop()), yLast = std::min<int64_t>(maxY, bm.drawBottom());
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

}  // namespace

namespace {

// fillPolygon with the colour already encoded for the format F.
template <class F>
void fillPolygonRaw(Bitmap& bitmap, const Point* pts, int count, typename F::Raw raw) {
    if (pts == nullptr || count <= 0 || bitmap.empty()) return;
    int minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, pts[i].x);
        maxX = std::max(maxX, pts[i].x);
        minY = std::min(minY, pts[i].y);
        maxY = std::max(maxY, pts[i].y);
    }
    // Every covered pixel lies in the closed bounding box of the points.
    if (maxX < 0 || maxY < bitmap.drawTop() || minX >= bitmap.width() || minY >= bitmap.drawBottom()) return;
    const int64_t boxW = int64_t(maxX) - minX + 1, boxH = int64_t(maxY) - minY + 1;
    if (boxW <= kMaskSide && boxH <= kMaskSide) {
        fillSmallPolygon<F>(bitmap, pts, count, minX, minY, static_cast<int>(boxW), static_cast<int>(boxH), raw);
        return;
    }
    fillPolygonInterior<F>(bitmap, pts, count, minY, maxY, raw);
    const int64_t top = bitmap.drawTop();  // the outline walked in the band's rows (see drawLine)
    for (int i = 0; i < count; ++i) {
        const Point& p = pts[i];
        const Point& q = i + 1 < count ? pts[i + 1] : pts[0];
        traceLine(p.x, int64_t(p.y) - top, q.x, int64_t(q.y) - top, bitmap.width(), bitmap.drawBottom() - top, true,
                  [&](int64_t x, int64_t y) { F::row(bitmap, y + top)[x] = raw; });
    }
}

template <class F>
void fillWithBrush(Bitmap& bitmap, const Point* pts, int count, uint32_t raw) {
    fillPolygonRaw<F>(bitmap, pts, count, static_cast<typename F::Raw>(raw));
}

}  // namespace

// A ring's cells come in few shapes (corners relative to their box, in
// order): each shape's pixels are worked out once and looked up after.
// Direct-mapped by a hash of the shape; a collision only costs a new
// rasterisation.
struct PolygonBrush::ShapeMemo {
    static constexpr int kBits = 10;
    uint32_t shape[1 << kBits] = {};  // 0: empty (a shape always has bit 24 set)
    uint64_t board[1 << kBits] = {};

    uint64_t pixels(const Point* quad, int minX, int minY) {
        uint32_t key = 1u << 24;
        for (int i = 0; i < 4; ++i)
            key |= static_cast<uint32_t>((quad[i].x - minX) << 3 | (quad[i].y - minY)) << (6 * i);
        const uint32_t slot = (key * 2654435761u) >> (32 - kBits);
        if (shape[slot] != key) {
            shape[slot] = key;
            board[slot] = rasterizeTinyPolygon(quad, 4, minX, minY);
        }
        return board[slot];
    }
};

namespace {

// A whole strip in one call, so that the quadrilateral's fill is compiled
// for its four corners.
template <class F>
void fillStripWithBrush(Bitmap& bitmap, PolygonBrush::ShapeMemo& memo, const Point* a, const Point* b,
                        const uint8_t* inked, int cells, uint32_t raw) {
    const auto value = static_cast<typename F::Raw>(raw);
    const int width = bitmap.width(), top = bitmap.drawTop(), bottom = bitmap.drawBottom();
    for (int j = 0; j < cells; ++j) {
        if (!inked[j]) continue;
        const Point quad[4] = {a[j], a[j + 1], b[j + 1], b[j]};
        const int minX = std::min(std::min(quad[0].x, quad[1].x), std::min(quad[2].x, quad[3].x));
        const int maxX = std::max(std::max(quad[0].x, quad[1].x), std::max(quad[2].x, quad[3].x));
        const int minY = std::min(std::min(quad[0].y, quad[1].y), std::min(quad[2].y, quad[3].y));
        const int maxY = std::max(std::max(quad[0].y, quad[1].y), std::max(quad[2].y, quad[3].y));
        if (int64_t(maxX) - minX >= kTinySide || int64_t(maxY) - minY >= kTinySide) {
            fillPolygonRaw<F>(bitmap, quad, 4, value);  // a cell of a coarse ring
            continue;
        }
        if (maxX < 0 || maxY < top || minX >= width || minY >= bottom) continue;
        writeTinyBoard<F>(bitmap, memo.pixels(quad, minX, minY), minX, minY, maxX - minX + 1, maxY - minY + 1,
                          value);
    }
}

}  // namespace

void fillPolygon(Bitmap& bitmap, const Point* pts, int count, TColor color) {
    const uint32_t v = bitmap.encode(color);
    withFormat(bitmap.format(), [&]<class F>(F) { fillPolygonRaw<F>(bitmap, pts, count, static_cast<typename F::Raw>(v)); });
}

PolygonBrush::~PolygonBrush() = default;

void PolygonBrush::fillStrip(const Point* a, const Point* b, const uint8_t* inked, int cells) {
    if (!memo_) memo_ = std::make_unique<ShapeMemo>();
    strip_(bitmap_, *memo_, a, b, inked, cells, raw_);
}

PolygonBrush::PolygonBrush(Bitmap& bitmap, TColor color) : bitmap_(bitmap), raw_(bitmap.encode(color)) {
    withFormat(bitmap.format(), [&]<class F>(F) {
        fill_ = &fillWithBrush<F>;
        strip_ = &fillStripWithBrush<F>;
    });
}

}  // namespace orvex::raster
