// Internals of the BMP codec: the on-disk header layouts and the channel
// arithmetic, shared by bmp_codec.cpp and its tests. Not part of the public API.
#pragma once

#include <cstdint>

namespace orvex::raster::bmp {

// Sizes of the fixed parts of a file, in bytes.
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;  // OS/2 v1 BITMAPCOREHEADER
constexpr uint32_t kInfoHeaderBytes = 40;  // Windows BITMAPINFOHEADER
constexpr uint32_t kV4HeaderBytes = 108;
constexpr uint32_t kV5HeaderBytes = 124;
constexpr uint32_t kOs2v2MaxHeaderBytes = 64;

constexpr uint16_t kSignature = 0x4D42;  // "BM" read as a little-endian word

// Values of the compression field. OS/2 v2 headers give 3 and 4 other meanings.
enum Compression : uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitFields = 6,
};
constexpr uint32_t kOs2Huffman = 3;
constexpr uint32_t kOs2Rle24 = 4;

// The 14 bytes every BMP file starts with (BITMAPFILEHEADER).
struct FileHeader {
    uint16_t type = 0;         // signature word; must be kSignature ("BM")
    uint32_t fileSize = 0;     // bytes in the whole file; any value, writers often get it wrong, never trusted
    uint16_t reserved1 = 0;    // OS/2 hotspot x in pixels, otherwise 0; any value, ignored
    uint16_t reserved2 = 0;    // OS/2 hotspot y in pixels, otherwise 0; any value, ignored
    uint32_t pixelOffset = 0;  // bytes from the file start to the pixels; from the end of the headers to the file size
};

// Which family the header belongs to; it decides palette entry size and what compression 3 and 4 mean.
enum class HeaderKind : uint8_t { Core, Os2v2, Windows };

// Every header version read into one shape. Fields a shorter header lacks stay 0;
// the colour-space and profile fields of V4/V5 headers are not read (colour is not managed).
struct InfoHeader {
    uint32_t size = 0;             // header bytes: 12 (OS/2 v1), 16..64 (OS/2 v2), 40, 52, 56, 108 or 124 (Windows)
    HeaderKind kind = HeaderKind::Windows;  // family derived from size; Core for 12, Os2v2 for OS/2 v2 sizes
    int32_t width = 0;             // pixels; 1..kMaxBmpSide (16-bit unsigned in a core header)
    int32_t height = 0;            // pixels; non-zero, |height| <= kMaxBmpSide; negative means rows are stored top-down
    uint16_t planes = 0;           // colour planes; must be 1
    uint16_t bitCount = 0;         // bits per pixel; 1, 2, 4, 8, 16, 24 or 32
    uint32_t compression = 0;      // Compression value; 0, 1, 2, 3 or 6 are read, 1 and 2 only bottom-up
    uint32_t imageSize = 0;        // bytes of pixel data; 0 allowed when uncompressed; not trusted
    int32_t xPelsPerMetre = 0;     // horizontal density in pixels per metre; any value, ignored
    int32_t yPelsPerMetre = 0;     // vertical density in pixels per metre; any value, ignored
    uint32_t colorsUsed = 0;       // colour table entries; 0 means 2^bitCount at depths up to 8
    uint32_t colorsImportant = 0;  // entries needed to show the picture, 0 meaning all; ignored
    uint32_t redMask = 0;          // bits of red in a bit-field pixel; one contiguous run inside bitCount bits
    uint32_t greenMask = 0;        // bits of green; one contiguous run, disjoint from red and blue
    uint32_t blueMask = 0;         // bits of blue; one contiguous run, disjoint from red and green
    uint32_t alphaMask = 0;        // bits of alpha (56-byte headers and later, or BI_ALPHABITFIELDS); ignored
};

// Widens a channel of `bits` bits (1..32) to 8 bits. Narrow values repeat
// their bits, so the largest value always becomes 255 and 0 stays 0: a
// 5-bit v gives (v << 3) | (v >> 2). Wide values keep their top 8 bits.
constexpr uint8_t scaleToByte(uint32_t value, int bits) {
    if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
    uint32_t repeated = 0;
    int filled = 0;
    while (filled < 8) {
        repeated = (repeated << bits) | value;
        filled += bits;
    }
    return static_cast<uint8_t>(repeated >> (filled - 8));
}

}  // namespace orvex::raster::bmp
