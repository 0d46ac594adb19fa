/*
 * Creates bitmaps, converts colours to and from each depth's stored value, reads and writes single
 * pixels, and fills or converts whole bitmaps. Every size change goes through allocate, which
 * checks the size and resets the drawn rows to the whole height. Pixels always sit in data_ as
 * width × height elements of the format's width, indexed as y × width + x. Writes and fills
 * respect the draw range [drawTop_, drawBottom_), which band narrows; reads and conversions see
 * every row.
 */
#include "core/raster/bitmap.h"

#include <algorithm>
#include <string>

#include "core/base/error.h"

namespace orvex::raster {

namespace {
// A zero side passes and gives an empty bitmap; negative sides, sides above 32768 and more than
// 2^28 pixels throw.
void checkSize(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        int64_t(width) * height > kMaxBitmapPixels)
        throw Error("Размер рисунка " + std::to_string(width) + " x " + std::to_string(height) +
                    " вне допустимого");
}
}  // namespace

Bitmap::Bitmap(int width, int height, PixelFormat format) : format_(format) { resize(width, height); }

Bitmap::Bitmap(int width, int height, PixelFormat format, Unfilled) : format_(format) { allocate(width, height); }

void Bitmap::allocate(int width, int height) {
    checkSize(width, height);
    const size_t bytes = static_cast<size_t>(width) * height * bytesPerPixel(format_);
    // The memory is only replaced when the byte count changes; otherwise the previous pixels stay,
    // so after the Unfilled constructor or allocate alone the contents are undefined.
    if (data_.size() != bytes) data_ = PixelMemory(bytes);
    width_ = width;
    height_ = height;
    // Resetting the draw range here keeps a resized or reallocated bitmap from staying clipped to
    // an old band.
    drawTop_ = 0;
    drawBottom_ = height;
}

Bitmap Bitmap::band(int top, int bottom) {
    Bitmap view;
    view.width_ = width_;
    view.height_ = height_;
    view.format_ = format_;
    // Clamped to this bitmap's own range, so a band of a band stays inside it, and bottom is never
    // above top: with range [0, 100), band(-5, 40) gives [0, 40) and band(60, 30) gives the empty
    // [60, 60).
    view.drawTop_ = std::clamp(top, drawTop_, drawBottom_);
    view.drawBottom_ = std::clamp(bottom, view.drawTop_, drawBottom_);
    // The view borrows the pixels instead of owning them, which is why the bitmap must outlive its
    // bands.
    view.data_ = PixelMemory::borrowed(data_.data(), data_.size());
    return view;
}

void Bitmap::resize(int width, int height) {
    allocate(width, height);
    fillWhite();
}

uint32_t Bitmap::encode(PixelFormat format, TColor color) {
    TColor c = colorToRgb(color);
    switch (format) {
        // Only pure white after colorToRgb is stored as 0xFF; every other colour becomes 0x00.
        case PixelFormat::Mono1: return c == clWhite ? 0xFF : 0x00;
        case PixelFormat::Rgb555: return to555(c);
        case PixelFormat::Rgb32: return static_cast<uint32_t>(c);
    }
    return 0;
}

TColor Bitmap::decode(PixelFormat format, uint32_t raw) {
    switch (format) {
        case PixelFormat::Mono1: return raw ? clWhite : clBlack;
        case PixelFormat::Rgb555: return from555(static_cast<uint16_t>(raw));
        // The top byte is dropped, so whatever it holds never reaches the returned colour.
        case PixelFormat::Rgb32: return static_cast<TColor>(raw & 0x00FFFFFFu);
    }
    return clBlack;
}

uint32_t Bitmap::raw(int x, int y) const {
    switch (format_) {
        case PixelFormat::Mono1: return row8(y)[x];
        case PixelFormat::Rgb555: return row16(y)[x];
        case PixelFormat::Rgb32: return row32(y)[x];
    }
    return 0;
}

void Bitmap::setRaw(int x, int y, uint32_t value) {
    switch (format_) {
        case PixelFormat::Mono1: row8(y)[x] = static_cast<uint8_t>(value); break;
        case PixelFormat::Rgb555: row16(y)[x] = static_cast<uint16_t>(value); break;
        case PixelFormat::Rgb32: row32(y)[x] = value; break;
    }
}

TColor Bitmap::pixel(int x, int y) const {
    // Reads ignore the draw range; only writes are clipped to it.
    if (!contains(x, y)) return -1;
    return decode(raw(x, y));
}

void Bitmap::setPixel(int x, int y, TColor color) {
    if (!contains(x, y) || y < drawTop_ || y >= drawBottom_) return;
    setRaw(x, y, encode(color));
}

void Bitmap::mirrorRow(int y) {
    switch (format_) {
        case PixelFormat::Mono1: std::reverse(row8(y), row8(y) + width_); break;
        case PixelFormat::Rgb555: std::reverse(row16(y), row16(y) + width_); break;
        case PixelFormat::Rgb32: std::reverse(row32(y), row32(y) + width_); break;
    }
}

void Bitmap::fill(TColor color) {
    const uint32_t v = encode(color);
    // first and end count pixels, not bytes; each case below indexes with its own element type.
    const size_t first = static_cast<size_t>(drawTop_) * width_, end = static_cast<size_t>(drawBottom_) * width_;
    switch (format_) {
        case PixelFormat::Mono1: std::fill(data_.data() + first, data_.data() + end, static_cast<uint8_t>(v)); break;
        case PixelFormat::Rgb555: {
            auto* p = reinterpret_cast<uint16_t*>(data_.data());
            std::fill(p + first, p + end, static_cast<uint16_t>(v));
            break;
        }
        case PixelFormat::Rgb32: {
            auto* p = reinterpret_cast<uint32_t*>(data_.data());
            std::fill(p + first, p + end, v);
            break;
        }
    }
}

Bitmap Bitmap::converted(PixelFormat format) const {
    // The result always spans every row, so a band's draw range is not carried over.
    Bitmap out(width_, height_, format, Unfilled{});
    if (format == format_) {
        out.data_ = data_;
        return out;
    }
    if (format_ == PixelFormat::Rgb32 && format == PixelFormat::Mono1) {
        // Every picture of a design file takes this way when it is read.
        for (int y = 0; y < height_; ++y) {
            const uint32_t* in = row32(y);
            uint8_t* to = out.row8(y);
            // Compares the stored low 24 bits with white directly, skipping a decode and an encode
            // call per pixel.
            for (int x = 0; x < width_; ++x) to[x] = (in[x] & 0x00FFFFFFu) == clWhite ? 0xFF : 0x00;
        }
        return out;
    }
    // Other pairs pass through TColor: Rgb555 to Rgb32 widens each channel with expand5, for
    // example 31 to 255.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.setRaw(x, y, out.encode(decode(raw(x, y))));
    return out;
}

void Bitmap::setFormat(PixelFormat format) {
    // Assigning the converted bitmap also resets the draw range to all rows.
    if (format == format_) return;
    *this = converted(format);
}

}  // namespace orvex::raster
