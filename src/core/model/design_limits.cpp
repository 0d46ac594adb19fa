/*
 * Checks and shrinks picture sizes against the per-picture and per-file pixel limits. fitPicture
 * scales one size down in proportion, and fitFilePictures applies it to a whole file's set, first
 * each alone and then all together. filePicture and filePictureName map a flat file index onto the
 * design's center pictures and underlines. The two require functions use that mapping to throw a
 * message before anything would be changed or written.
 */
#include "core/model/design_limits.h"

#include <algorithm>
#include <cmath>

#include "core/base/error.h"

namespace orvex::model {

namespace {

// Width and height joined by a multiplication sign.
std::string sizeText(PictureSize s) { return std::to_string(s.width) + " × " + std::to_string(s.height); }

}  // namespace

// Sizes with a zero or negative side are returned as they are, as are sizes already within the
// limit.
PictureSize fitPicture(PictureSize size, int64_t limit) {
    if (size.width <= 0 || size.height <= 0 || size.pixels() <= limit) return size;
    // A limit of 0 or less becomes 1, so the scale below stays positive and the loop ends at a
    // side of 1.
    limit = std::max<int64_t>(limit, 1);
    // The longer side leads; the shorter follows it, rounded, at least 1.
    const bool wide = size.width >= size.height;
    const int64_t along = wide ? size.width : size.height, across = wide ? size.height : size.width;
    // Rounds across * lead / along half up in integers, at least 1: with along 4000 and across
    // 3000, lead 3345 gives 2509.
    auto follow = [&](int64_t lead) { return std::max<int64_t>(1, (across * lead * 2 + along) / (along * 2)); };
    const double scale = std::sqrt(double(limit) / double(size.pixels()));
    // Starts one above the square-root estimate, never past the original side, and steps down
    // until the product fits. For 4000 x 3000 with 2^23 pixels: the estimate gives 3345, 3345 x
    // 2509 is 8,392,605, too many, and 3344 x 2508 is 8,386,752, so the result is 3344 x 2508.
    int64_t lead = std::min<int64_t>(along, int64_t(double(along) * scale) + 1);
    while (lead > 1 && lead * follow(lead) > limit) --lead;
    const int64_t other = follow(lead);
    return wide ? PictureSize{int(lead), int(other)} : PictureSize{int(other), int(lead)};
}

std::vector<PictureSize> fitFilePictures(const std::vector<PictureSize>& sizes) {
    std::vector<PictureSize> fitted;
    int64_t total = 0;
    for (const PictureSize& s : sizes) {
        fitted.push_back(fitPicture(s));
        total += fitted.back().pixels();
    }
    // Fitting each picture alone was enough.
    if (total <= kMaxFilePixels) return fitted;
    // Each picture keeps its share of the file: its pixels scaled by the
    // same factor, fitted from its own size so that it is reduced once.
    for (size_t i = 0; i < sizes.size(); ++i)
        fitted[i] = fitPicture(sizes[i], std::max<int64_t>(1, fitted[i].pixels() * kMaxFilePixels / total));
    // Sides of at least one pixel can still pass the total by a few pixels:
    // the largest picture gives them up.
    for (;;) {
        total = 0;
        for (const PictureSize& s : fitted) total += s.pixels();
        if (total <= kMaxFilePixels) return fitted;
        // The largest picture is asked to fit within its own pixels less the excess; the loop then
        // measures the total again, until it is within the file limit.
        auto largest = std::max_element(fitted.begin(), fitted.end(),
                                        [](PictureSize a, PictureSize b) { return a.pixels() < b.pixels(); });
        *largest = fitPicture(*largest, largest->pixels() - (total - kMaxFilePixels));
    }
}

std::string reducedPictureNote(PictureSize from, PictureSize to) {
    if (from == to) return {};
    return "рисунок уменьшен до " + sizeText(to) + " точек";
}

const raster::Bitmap& filePicture(const model::TSealDesign& design, int index) {
    return index < model::kCenterPictureCount ? design.centerPictures[index + 1].bitmap
                                              : design.underlinePictures[index - model::kCenterPictureCount + 1];
}

std::string filePictureName(int index) {
    return index < model::kCenterPictureCount
               ? "рисунок " + std::to_string(index + 1)
               : "рисунок подчёркивания строки " + std::to_string(index - model::kCenterPictureCount + 1);
}

int64_t filePicturePixels(const model::TSealDesign& design) {
    int64_t total = 0;
    for (int i = 0; i < kFilePictureCount; ++i) {
        const raster::Bitmap& b = filePicture(design, i);
        total += int64_t(b.width()) * b.height();
    }
    return total;
}

// The single-picture limit is checked first. The file total then counts `incoming` in place of
// `replaced`, which must already be one of the design's file pictures.
void requirePictureRoom(const model::TSealDesign& design, const raster::Bitmap& replaced,
                        const raster::Bitmap& incoming) {
    const int64_t pixels = int64_t(incoming.width()) * incoming.height();
    if (pixels > kMaxPicturePixels)
        throw Error("Рисунок " + sizeText({incoming.width(), incoming.height()}) +
                    " точек не помещается в файл параметров: в рисунке не больше " +
                    std::to_string(kMaxPicturePixels) + " точек");
    const int64_t total = filePicturePixels(design) - int64_t(replaced.width()) * replaced.height() + pixels;
    if (total > kMaxFilePixels)
        throw Error("Рисунок не помещается в файл параметров: с ним в рисунках было бы " + std::to_string(total) +
                    " точек, а во всех рисунках файла не больше " + std::to_string(kMaxFilePixels) +
                    ". Уменьшите этот рисунок или другие");
}

// Checks run in this order, and the first to fail throws: the segment count, including a negative
// one, then each picture alone, then the sum of all pictures.
void requireWritable(const model::TSealDesign& design) {
    const int32_t segments = design.outline.segmentCount;
    if (segments < 0 || segments > kMaxStoredSegments)
        throw Error("Файл параметров вмещает не больше " + std::to_string(kMaxStoredSegments) + " отрезков контура");
    for (int i = 0; i < kFilePictureCount; ++i) {
        const raster::Bitmap& b = filePicture(design, i);
        if (int64_t(b.width()) * b.height() > kMaxPicturePixels)
            throw Error("Файл параметров не вмещает " + filePictureName(i) + " в " + sizeText({b.width(), b.height()}) +
                        " точек: в рисунке не больше " + std::to_string(kMaxPicturePixels) + " точек");
    }
    const int64_t total = filePicturePixels(design);
    if (total > kMaxFilePixels)
        throw Error("Файл параметров не вмещает рисунки в " + std::to_string(total) +
                    " точек: во всех рисунках файла не больше " + std::to_string(kMaxFilePixels) + " точек");
}

}  // namespace orvex::model
