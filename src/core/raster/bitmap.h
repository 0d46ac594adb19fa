// In-memory bitmaps of the three depths the seal engine draws on:
//   Mono1  - one bit per pixel: white, or black for any other colour written;
//   Rgb555 - 16 bits per pixel, five bits per channel (the seal bitmap);
//   Rgb32  - 24-bit colour held in 32 bits.
// Colours go in and out as TColor (0x00BBGGRR). Rows are stored top-down and
// exposed raw for hot loops.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/base/color.h"
#include "core/raster/pixel_memory.h"

namespace orvex::raster {

enum class PixelFormat : uint8_t { Mono1, Rgb555, Rgb32 };

// Largest bitmap we agree to allocate: a side of 32768 and 2^28 pixels.
constexpr int kMaxBitmapSide = 32768;
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 28;

class Bitmap {
public:
    Bitmap() = default;
    // A white bitmap. Throws orvex::Error when the size is negative or too large.
    Bitmap(int width, int height, PixelFormat format = PixelFormat::Rgb32);
    // Pixels left undefined, for a target that is filled at once anyway (a
    // render clears its target first); saves a pass over a large bitmap.
    struct Unfilled {};
    Bitmap(int width, int height, PixelFormat format, Unfilled);

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // The rows drawing may change, [drawTop, drawBottom): all of them, except
    // in a band. A band is a view of some rows of a bitmap for drawing one
    // stripe of a picture on its own thread: the same size, coordinates and
    // pixels (not a copy), every drawing operation and fill clipped to its
    // rows; reads see the whole bitmap. The bitmap must outlive its bands.
    int drawTop() const { return drawTop_; }
    int drawBottom() const { return drawBottom_; }
    Bitmap band(int top, int bottom);

    // New size, every pixel white, format kept.
    void resize(int width, int height);
    // Converts every pixel to the new depth (through TColor).
    void setFormat(PixelFormat format);
    Bitmap converted(PixelFormat format) const;

    // Out-of-range reads give -1 (no colour); writes out of range or outside
    // the drawn rows are dropped.
    TColor pixel(int x, int y) const;
    void setPixel(int x, int y, TColor color);

    void fill(TColor color);
    void fillWhite() { fill(clWhite); }
    // Brings the pixel memory in without setting the pixels (see PixelMemory::touch).
    void touchMemory() { data_.touch(); }

    // Raw rows: Mono1 holds one byte per pixel (0x00 black, 0xFF white); Rgb555
    // holds Windows 5-5-5 words (blue in bits 0-4, green 5-9, red 10-14);
    // Rgb32 holds TColor values.
    uint8_t* row8(int y) { return data_.data() + static_cast<size_t>(y) * width_; }
    const uint8_t* row8(int y) const { return data_.data() + static_cast<size_t>(y) * width_; }
    uint16_t* row16(int y) { return reinterpret_cast<uint16_t*>(data_.data()) + static_cast<size_t>(y) * width_; }
    const uint16_t* row16(int y) const {
        return reinterpret_cast<const uint16_t*>(data_.data()) + static_cast<size_t>(y) * width_;
    }
    uint32_t* row32(int y) { return reinterpret_cast<uint32_t*>(data_.data()) + static_cast<size_t>(y) * width_; }
    const uint32_t* row32(int y) const {
        return reinterpret_cast<const uint32_t*>(data_.data()) + static_cast<size_t>(y) * width_;
    }

    // Row y left for right: pixel x and pixel width - 1 - x change places.
    void mirrorRow(int y);

    // The raw value a colour is stored as in this bitmap, and back.
    uint32_t encode(TColor color) const { return encode(format_, color); }
    TColor decode(uint32_t raw) const { return decode(format_, raw); }
    static uint32_t encode(PixelFormat format, TColor color);
    static TColor decode(PixelFormat format, uint32_t raw);

    // Raw value of one pixel (no range check) and its setter.
    uint32_t raw(int x, int y) const;
    void setRaw(int x, int y, uint32_t value);

    static int bytesPerPixel(PixelFormat format) {
        return format == PixelFormat::Mono1 ? 1 : format == PixelFormat::Rgb555 ? 2 : 4;
    }

    bool operator==(const Bitmap& other) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    int drawTop_ = 0, drawBottom_ = 0;
    PixelFormat format_ = PixelFormat::Rgb32;
    void allocate(int width, int height);

    PixelMemory data_;  // aligned enough for uint32_t: from new or a page mapping
};

// Five-bit channels: a write keeps the top five bits, a read expands v to
// (v << 3) | (v >> 2), so 0 reads 0, 31 reads 255, and read-then-write is exact.
constexpr uint16_t to555(TColor c) {
    return static_cast<uint16_t>(((colorBlue(c) >> 3)) | ((colorGreen(c) >> 3) << 5) |
                                 ((colorRed(c) >> 3) << 10));
}
constexpr int expand5(int v) { return (v << 3) | (v >> 2); }
constexpr TColor from555(uint16_t w) {
    return makeColor(expand5((w >> 10) & 31), expand5((w >> 5) & 31), expand5(w & 31));
}

}  // namespace orvex::raster
