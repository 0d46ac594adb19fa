// The properties the fuzz targets check, shared with the ordinary tests that
// replay every input that ever broke one of them (tests/fuzz/regressions).
// Each returns an empty string when the property holds, else what broke.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/model/design_limits.h"
#include "core/io/parameters.h"
#include "core/raster/bitmap.h"
#include "core/raster/bmp_codec.h"
#include "core/render/renderer.h"
#include "core/text/rtf.h"

namespace orvex::fuzz {

// Whatever the bytes, decodeBmp returns a bitmap inside the reader's limits
// or throws orvex::Error; what it returns is written and read back the same.
inline std::string checkBmp(const uint8_t* data, size_t size) {
    using namespace raster;
    try {
        const Bitmap bitmap = decodeBmp(data, size);
        if (bitmap.width() < 1 || bitmap.height() < 1 || bitmap.width() > kMaxBmpSide ||
            bitmap.height() > kMaxBmpSide || int64_t(bitmap.width()) * bitmap.height() > kMaxBmpPixels)
            return "a bitmap outside the reader's limits";
        if (int64_t(bitmap.width()) * bitmap.height() <= 4096 && !(decodeBmp(encodeBmp(bitmap, 24)) == bitmap))
            return "the bitmap does not come back through encodeBmp";
    } catch (const Error&) {
    }
    return {};
}

// Whatever the bytes, readRtf returns a text within the reader's limits or
// throws orvex::Error; what it returns comes back unchanged through writeRtf.
inline std::string checkRtf(const uint8_t* data, size_t size) {
    using namespace text;
    try {
        const StyledText text = readRtf(data, size);
        if (text.styles().size() != text.text().size() || text.text().size() > kMaxRtfChars)
            return "a text outside the reader's limits";
        if (!(readRtf(writeRtf(text)) == text)) return "the text does not come back through writeRtf";
    } catch (const Error&) {
    }
    return {};
}

inline const form::NumberLocale kFuzzLocale{'.', ","};

// The document every input is read into: a fresh window's.
inline const io::Document& baseDocument() {
    static const io::Document doc = io::startupDocument(kFuzzLocale, "/nonexistent");
    return doc;
}

// Whatever a file holds, a read either fails cleanly or gives a document
// that is written, read back to the same document, and written again to
// the same bytes.
inline std::string checkParameterRoundTrip(const uint8_t* data, size_t size) {
    io::Document first = baseDocument();
    try {
        io::readParameters(data, size, first, kFuzzLocale);
    } catch (const Error&) {
        return {};
    }
    std::vector<uint8_t> written;
    try {
        written = io::writeParameters(first.design, first.controls);
    } catch (const Error& e) {
        return std::string("an accepted file cannot be written: ") + e.what();
    }
    io::Document second = baseDocument();
    try {
        io::readParameters(written.data(), written.size(), second, kFuzzLocale);
    } catch (const Error& e) {
        return std::string("a written file cannot be read: ") + e.what();
    }
    // A NaN never equals itself; such documents are held to their bytes alone.
    if (first == first && !(second == first)) return "the written file reads back to another document";
    if (io::writeParameters(second.design, second.controls) != written)
        return "the second round gives other bytes";
    return {};
}

// The fuzzer's bytes read a little at a time; zeros once they run out.
class Draw {
public:
    Draw(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    unsigned byte() { return at_ < size_ ? data_[at_++] : 0; }
    unsigned u16() { return byte() | (byte() << 8); }

private:
    const uint8_t* data_;
    size_t size_, at_ = 0;
};

// The document random designs start from: a fresh window's, once written
// and read, so that what follows is about the pictures alone.
inline const io::Document& writtenBaseDocument() {
    static const io::Document doc = [] {
        const std::vector<uint8_t> bytes = io::writeParameters(baseDocument().design, baseDocument().controls);
        io::Document read = baseDocument();
        io::readParameters(bytes.data(), bytes.size(), read, kFuzzLocale);
        return read;
    }();
    return doc;
}

// A design with up to six pictures of sizes about the limits (the largest
// square, a pixel either side, strips along the per-picture limit, logos
// that together pass the file's) and an outline of up to a segment past it.
inline io::Document documentFromBytes(const uint8_t* data, size_t size) {
    Draw draw(data, size);
    io::Document doc = writtenBaseDocument();
    const unsigned pictures = draw.byte() % 7;
    for (unsigned i = 0; i < pictures; ++i) {
        const int slot = static_cast<int>(draw.byte() % model::kFilePictureCount);
        int width = 0, height = 0;
        switch (draw.byte() % 4) {
            case 0: width = 1 + int(draw.byte() % 64), height = 1 + int(draw.byte() % 64); break;
            case 1: width = 2894 + int(draw.byte() % 5), height = 2894 + int(draw.byte() % 5); break;
            case 2:
                width = 256 + int(draw.u16() % 9745);
                height = std::clamp(int(model::kMaxPicturePixels / width) + int(draw.byte() % 5) - 2, 1, raster::kMaxBitmapSide);
                break;
            default: width = 2000 + int(draw.u16() % 900), height = 2000 + int(draw.u16() % 900); break;
        }
        raster::Bitmap picture(width, height, raster::PixelFormat::Mono1);
        const unsigned step = 1 + draw.byte();
        for (int y = 0; y < height; ++y) picture.row8(y)[(unsigned(y) * step) % unsigned(width)] = 0;
        if (slot < model::kCenterPictureCount) doc.design.centerPictures[slot + 1].bitmap = std::move(picture);
        else doc.design.underlinePictures[slot - model::kCenterPictureCount + 1] = std::move(picture);
    }
    if (draw.byte() % 8 == 7) doc.design.outline.segmentCount = model::kMaxStoredSegments - 1 + int(draw.byte() % 3);
    return doc;
}

// Whatever design is built, the writer either refuses it, exactly when it
// is past the design file's limits, or writes a file that reads back to the
// same design without a word.
inline std::string checkDocumentWrite(const uint8_t* data, size_t size) {
    const io::Document doc = documentFromBytes(data, size);
    bool fits = doc.design.outline.segmentCount <= model::kMaxStoredSegments;
    int64_t total = 0;
    for (int i = 0; i < model::kFilePictureCount; ++i) {
        const raster::Bitmap& b = model::filePicture(doc.design, i);
        fits = fits && int64_t(b.width()) * b.height() <= model::kMaxPicturePixels;
        total += int64_t(b.width()) * b.height();
    }
    fits = fits && total <= model::kMaxFilePixels;
    std::vector<uint8_t> bytes;
    try {
        bytes = io::writeParameters(doc.design, doc.controls);
    } catch (const Error& e) {
        return fits ? std::string("a design within the limits is refused: ") + e.what() : std::string();
    }
    if (!fits) return "a design past the limits is written";
    io::Document read = writtenBaseDocument();
    try {
        const io::ReadReport report = io::readParameters(bytes.data(), bytes.size(), read, kFuzzLocale);
        if (!report.problems.empty()) return "a written design reads with a problem: " + report.problems[0].message;
    } catch (const Error& e) {
        return std::string("a written design cannot be read: ") + e.what();
    }
    if (!(read == doc)) return "a written design reads back to another";
    return {};
}

// Whatever a file holds, a read either fails cleanly or gives a design that
// renders the seal bitmap at a small size without failing.
inline std::string checkParameterRender(const uint8_t* data, size_t size, int side = 64) {
    io::Document doc = baseDocument();
    try {
        io::readParameters(data, size, doc, kFuzzLocale);
    } catch (const Error&) {
        return {};
    }
    try {
        render::Renderer renderer(doc.design);
        raster::Bitmap target(side, side, raster::PixelFormat::Rgb555);
        renderer.preview(target, 1);
    } catch (const Error& e) {
        return std::string("an accepted file fails to render: ") + e.what();
    }
    return {};
}

}  // namespace orvex::fuzz
