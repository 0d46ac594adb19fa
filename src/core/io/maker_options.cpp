#include "core/io/maker_options.h"

#include <algorithm>
#include <unordered_map>

#include "core/base/error.h"

namespace orvex::io {

namespace {

constexpr uint8_t kInk = 0x00, kPaper = 0xFF;

// White is paper at every threshold: 256 makes every other colour ink.
bool isInk(TColor c, int threshold) {
    return c != clWhite && std::min({colorRed(c), colorGreen(c), colorBlue(c)}) < threshold;
}

// Square dilation of a 0/1 plane by r pixels into out, done as a row pass and
// a column pass of running counts so the cost does not grow with r. rows is
// scratch; both are reused so the big planes are allocated once.
void dilate(const std::vector<uint8_t>& plane, int w, int h, int r, std::vector<uint8_t>& rows,
            std::vector<uint8_t>& out) {
    rows.resize(plane.size());
    out.resize(plane.size());
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = plane.data() + static_cast<size_t>(y) * w;
        uint8_t* dst = rows.data() + static_cast<size_t>(y) * w;
        int count = 0;
        for (int x = 0; x < std::min(r, w); ++x) count += src[x];
        for (int x = 0; x < w; ++x) {
            if (x + r < w) count += src[x + r];
            if (x - r - 1 >= 0) count -= src[x - r - 1];
            dst[x] = count > 0;
        }
    }
    std::vector<int> counts(static_cast<size_t>(w), 0);
    auto addRow = [&](int y, int sign) {
        const uint8_t* src = rows.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) counts[static_cast<size_t>(x)] += sign * src[x];
    };
    for (int y = 0; y < std::min(r, h); ++y) addRow(y, 1);
    for (int y = 0; y < h; ++y) {
        if (y + r < h) addRow(y + r, 1);
        if (y - r - 1 >= 0) addRow(y - r - 1, -1);
        uint8_t* dst = out.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) dst[x] = counts[static_cast<size_t>(x)] > 0;
    }
}

}  // namespace

raster::Bitmap inkMask(const raster::Bitmap& picture, int inkThreshold) {
    raster::Bitmap mask(picture.width(), picture.height(), raster::PixelFormat::Mono1);
    const int w = picture.width();
    switch (picture.format()) {
        case raster::PixelFormat::Mono1:
            for (int y = 0; y < picture.height(); ++y) std::copy_n(picture.row8(y), w, mask.row8(y));
            break;
        case raster::PixelFormat::Rgb555: {
            // 32768 words, so the colour test runs once per possible colour.
            std::vector<uint8_t> table(32768);
            for (uint32_t v = 0; v < table.size(); ++v)
                table[v] = isInk(raster::from555(static_cast<uint16_t>(v)), inkThreshold) ? kInk : kPaper;
            for (int y = 0; y < picture.height(); ++y) {
                const uint16_t* src = picture.row16(y);
                uint8_t* dst = mask.row8(y);
                for (int x = 0; x < w; ++x) dst[x] = table[src[x] & 0x7FFF];
            }
            break;
        }
        case raster::PixelFormat::Rgb32:
            for (int y = 0; y < picture.height(); ++y) {
                const uint32_t* src = picture.row32(y);
                uint8_t* dst = mask.row8(y);
                for (int x = 0; x < w; ++x) dst[x] = isInk(static_cast<TColor>(src[x]), inkThreshold) ? kInk : kPaper;
            }
            break;
    }
    return mask;
}

std::vector<uint8_t> sealArea(const raster::Bitmap& mask, int bridge) {
    const int w = mask.width(), h = mask.height();
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<uint8_t> ink(n);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = mask.row8(y);
        for (int x = 0; x < w; ++x) ink[static_cast<size_t>(y) * w + x] = src[x] == kInk;
    }
    // Paper far enough from ink that a narrow gap cannot carry the fill
    // inside, reached from the edge of the picture.
    std::vector<uint8_t> scratch, blocked;
    dilate(ink, w, h, bridge, scratch, blocked);
    // Scanline fill: each run of open paper is filled whole, and only the
    // runs it touches in the rows above and below are queued.
    std::vector<uint8_t> outside(n, 0);
    struct Seed {
        int x, y;
    };
    std::vector<Seed> stack;
    auto open = [&](int x, int y) {
        const size_t i = static_cast<size_t>(y) * w + x;
        return !blocked[i] && !outside[i];
    };
    auto fillFrom = [&](int x0, int y0) {
        if (!open(x0, y0)) return;
        stack.push_back({x0, y0});
        while (!stack.empty()) {
            const Seed s = stack.back();
            stack.pop_back();
            if (!open(s.x, s.y)) continue;
            uint8_t* row = outside.data() + static_cast<size_t>(s.y) * w;
            const uint8_t* wall = blocked.data() + static_cast<size_t>(s.y) * w;
            int left = s.x, right = s.x;
            while (left > 0 && !wall[left - 1] && !row[left - 1]) --left;
            while (right + 1 < w && !wall[right + 1] && !row[right + 1]) ++right;
            std::fill(row + left, row + right + 1, uint8_t(1));
            for (const int ny : {s.y - 1, s.y + 1}) {
                if (ny < 0 || ny >= h) continue;
                const uint8_t* nwall = blocked.data() + static_cast<size_t>(ny) * w;
                const uint8_t* nrow = outside.data() + static_cast<size_t>(ny) * w;
                for (int x = left; x <= right; ++x)
                    if (!nwall[x] && !nrow[x] && (x == left || nwall[x - 1] || nrow[x - 1])) stack.push_back({x, ny});
            }
        }
    };
    for (int x = 0; x < w; ++x) {
        fillFrom(x, 0);
        fillFrom(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        fillFrom(0, y);
        fillFrom(w - 1, y);
    }
    // Grown back by the same amount it was held off the ink, never over ink:
    // pixels within reach of the outside are no farther than the held-off band.
    std::vector<uint8_t>& reached = blocked;
    dilate(outside, w, h, bridge, scratch, reached);
    for (size_t i = 0; i < n; ++i) ink[i] = ink[i] || !reached[i];
    return ink;
}

void applyMakerOptions(raster::Bitmap& mask, const MakerOptions& options) {
    if (mask.format() != raster::PixelFormat::Mono1) throw Error("An ink mask must have one bit per pixel");
    const int w = mask.width(), h = mask.height();
    if (options.mirror)
        for (int y = 0; y < h; ++y) mask.mirrorRow(y);
    if (!options.negative) return;
    if (!options.keepOuterPaper) {
        for (int y = 0; y < h; ++y)
            for (uint8_t* p = mask.row8(y); p != mask.row8(y) + w; ++p) *p = *p == kInk ? kPaper : kInk;
        return;
    }
    const std::vector<uint8_t> area = sealArea(mask, sealAreaBridge(std::max(w, h)));
    for (int y = 0; y < h; ++y) {
        uint8_t* p = mask.row8(y);
        const uint8_t* inside = area.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x)
            if (inside[x]) p[x] = p[x] == kInk ? kPaper : kInk;
    }
}

raster::Bitmap makerMask(const raster::Bitmap& picture, const MakerOptions& options) {
    raster::Bitmap mask = inkMask(picture, options.inkThreshold);
    applyMakerOptions(mask, options);
    return mask;
}

raster::Bitmap makerPicture(const raster::Bitmap& picture, const MakerOptions& options, TColor ink) {
    if (!options.negative) {
        raster::Bitmap copy = picture;
        if (options.mirror)
            for (int y = 0; y < copy.height(); ++y) copy.mirrorRow(y);
        return copy;
    }
    return colouredMask(makerMask(picture, options), ink, picture.format());
}

raster::Bitmap colouredMask(const raster::Bitmap& mask, TColor ink, raster::PixelFormat format) {
    raster::Bitmap out(mask.width(), mask.height(), format);
    for (int y = 0; y < mask.height(); ++y) {
        const uint8_t* src = mask.row8(y);
        for (int x = 0; x < mask.width(); ++x)
            if (src[x] == kInk) out.setPixel(x, y, ink);
    }
    return out;
}

TColor dominantInk(const raster::Bitmap& picture, int inkThreshold) {
    std::unordered_map<TColor, int64_t> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const TColor c = picture.pixel(x, y);
            if (isInk(c, inkThreshold)) ++counts[c];
        }
    TColor best = clBlack;
    int64_t most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most || (count == most && colour < best)) {
            best = colour;
            most = count;
        }
    return best;
}

}  // namespace orvex::io
