// The properties the fuzz targets check, shared with the ordinary tests that
// replay every input that ever broke one of them (tests/fuzz/regressions).
// Each returns an empty string when the property holds, else what broke.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/error.h"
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
