// Rectangles, lines, ellipses and the flood fill.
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

void fillRect(Bitmap& bitmap, int left, int top, int right, int bottom, TColor color) {
    const int x0 = std::max(left, 0), x1 = std::min(right, bitmap.width());
    const int y0 = std::max(top, bitmap.drawTop()), y1 = std::min(bottom, bitmap.drawBottom());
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
        // The walk depends only on the segment's direction and length, so it
        // may run in the band's own rows.
        const int64_t top = bitmap.drawTop();
        traceLine(x1, int64_t(y1) - top, x2, int64_t(y2) - top, bitmap.width(), bitmap.drawBottom() - top, false,
                  [&](int64_t x, int64_t y) { F::row(bitmap, y + top)[x] = raw; });
    });
}


void fillEllipse(Bitmap& bitmap, int left, int top, int right, int bottom, TColor color) {
    if (right <= left || bottom <= top) return;
    const int64_t width = bitmap.width();
    const int64_t y0 = std::max<int64_t>(top, bitmap.drawTop()), y1 = std::min<int64_t>(bottom, bitmap.drawBottom());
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
    if (!bitmap.contains(x, y) || y < bitmap.drawTop() || y >= bitmap.drawBottom()) return;
    const uint32_t v = bitmap.encode(color);
    withFormat(bitmap.format(), [&]<class F>(F) {
        using Raw = typename F::Raw;
        const Raw fill = static_cast<Raw>(v);
        const Raw old = F::row(bitmap, y)[x];
        if (old == fill) return;
        const int width = bitmap.width(), top = bitmap.drawTop(), bottom = bitmap.drawBottom();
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
                if (row < top || row >= bottom) continue;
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

}  // namespace orvex::raster
