/*
 * Shrinks a picture to a smaller size as its rows are decoded, so only one source row and a few
 * partly summed target rows are held at a time. The constructor works out, for each source column,
 * the target column it starts in and its share there. row spreads a source row across the target
 * columns into line_, then adds that line, weighted by its vertical overlap, into one or two
 * bands. A band is written into the output once its weight reaches from.height, and finish writes
 * any partial band and hands back the bitmap.
 */
#include "core/io/picture_import_fit.h"

#include <algorithm>
#include <stdexcept>

#include "core/raster/bmp_codec.h"

namespace orvex::io {

using model::PictureSize;

// In units where a source pixel is to.width wide and a target pixel
// from.width wide, every overlap is a whole number; across a row the sums
// stay below 2^32 (255 * 10000), down the rows below 2^64.
BoxReducer::BoxReducer(PictureSize from, PictureSize to)
    : from_(from), to_(to), out_(to.width, to.height, raster::PixelFormat::Rgb32) {
    if (to.width > from.width || to.height > from.height || to.width < 1 || to.height < 1)
        throw std::logic_error("BoxReducer only reduces");
    first_.resize(static_cast<size_t>(from.width));
    firstWeight_.resize(static_cast<size_t>(from.width));
    for (int64_t x = 0; x < from.width; ++x) {
        // A source pixel spans [x*to.width, (x+1)*to.width) and a target pixel spans from.width
        // units; e.g. from.width 5, to.width 2, x 2: span [4,6), target 0 ends at 5, so weight 1
        // there and 1 in target 1.
        const int64_t start = x * to.width, end = start + to.width;
        const int64_t target = start / from.width, targetEnd = (target + 1) * from.width;
        first_[static_cast<size_t>(x)] = static_cast<int32_t>(target);
        firstWeight_[static_cast<size_t>(x)] = static_cast<int32_t>(std::min(end, targetEnd) - start);
    }
    line_.resize(static_cast<size_t>(to.width) * 3 + 3);  // one spare column: a last part of weight 0
    for (Band& b : bands_) b.sums.resize(static_cast<size_t>(to.width) * 3);
}

void BoxReducer::row(int y, const uint32_t* pixels) {
    std::fill(line_.begin(), line_.end(), 0u);
    const uint32_t whole = static_cast<uint32_t>(to_.width);
    for (int x = 0; x < from_.width; ++x) {
        const uint32_t c = pixels[x];
        const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        // Because to.width <= from.width, a source pixel reaches at most two target columns, so
        // whatever is not in the first (w1) goes whole into the next.
        const uint32_t w0 = static_cast<uint32_t>(firstWeight_[static_cast<size_t>(x)]), w1 = whole - w0;
        uint32_t* at = line_.data() + static_cast<size_t>(first_[static_cast<size_t>(x)]) * 3;
        at[0] += r * w0, at[1] += g * w0, at[2] += b * w0;
        at[3] += r * w1, at[4] += g * w1, at[5] += b * w1;
    }
    // The same overlap worked down the rows: a source row feeds at most two target rows, the
    // second only when it crosses a target row's boundary.
    const int64_t start = int64_t(y) * to_.height, end = start + to_.height;
    const int64_t target = start / from_.height, targetEnd = (target + 1) * from_.height;
    add(static_cast<int>(target), std::min(end, targetEnd) - start);
    if (end > targetEnd) add(static_cast<int>(target + 1), end - targetEnd);
}

// Finds the band already summing this target row, or else claims a free one (row -1); with three
// bands all busy, the rows did not arrive in order.
void BoxReducer::add(int target, int64_t weight) {
    Band* band = nullptr;
    for (Band& b : bands_)
        if (b.row == target) band = &b;
    if (!band) {
        for (Band& b : bands_)
            if (b.row < 0 && !band) band = &b;
        if (!band) throw std::logic_error("BoxReducer: rows out of order");
        band->row = target;
    }
    const uint64_t w = static_cast<uint64_t>(weight);
    for (size_t i = 0; i < band->sums.size(); ++i) band->sums[i] += line_[i] * w;
    band->weight += weight;
    // A whole target row is from.height units tall, so reaching it means every source row it
    // covers has been added.
    if (band->weight >= from_.height) emit(*band);
}

void BoxReducer::emit(Band& band) {
    // A target pixel covers from.width by band.weight units, and adding half rounds to the nearest
    // value; a source all at 255 sums 255 * area and gives 255.
    const uint64_t area = uint64_t(from_.width) * static_cast<uint64_t>(band.weight), half = area / 2;
    uint32_t* out = out_.row32(band.row);
    for (int x = 0; x < to_.width; ++x) {
        const uint64_t* s = band.sums.data() + static_cast<size_t>(x) * 3;
        out[x] = static_cast<uint32_t>(makeColor(static_cast<int>((s[0] + half) / area),
                                                 static_cast<int>((s[1] + half) / area),
                                                 static_cast<int>((s[2] + half) / area)));
    }
    std::fill(band.sums.begin(), band.sums.end(), 0u);
    band.weight = 0;
    // Resets the band so add can claim it for a later target row.
    band.row = -1;
}

raster::Bitmap BoxReducer::finish() {
    // Bands still holding weight when the rows run out are averaged over only the rows that
    // arrived.
    for (Band& b : bands_)
        if (b.row >= 0 && b.weight > 0) emit(b);
    return std::move(out_);
}

raster::Bitmap decodeBmpFitted(const uint8_t* data, size_t size, PictureSize to) {
    // The header's size is read first so the reducer knows the source before any row comes.
    const raster::BmpSize declared = raster::bmpSize(data, size);
    BoxReducer reducer({declared.width, declared.height}, to);
    raster::decodeBmpRows(data, size, [&](int y, const uint32_t* pixels) { reducer.row(y, pixels); });
    return reducer.finish();
}

}  // namespace orvex::io
