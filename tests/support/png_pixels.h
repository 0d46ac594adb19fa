// Reading a PNG back for a test: the IHDR layout it was written with and its
// pixels decoded to 8-bit RGBA, whatever that layout is.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

namespace orvex::testing {

struct PngPixels {
    int width = 0, height = 0;         // 0 when the file could not be decoded
    int bitDepth = 0, colourType = 0;  // as IHDR has them
    std::vector<uint8_t> rgba;         // rows top-down, 4 bytes a pixel
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

inline PngPixels decodePng(const std::vector<uint8_t>& bytes) {
    PngPixels d;
    if (bytes.size() < 33) return d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return d;
    image.format = PNG_FORMAT_RGBA;
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr)) return {};
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    d.bitDepth = bytes[24];
    d.colourType = bytes[25];
    return d;
}

}  // namespace orvex::testing
