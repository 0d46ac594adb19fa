// Windows BMP files in and out: the seal picture is exported as a .bmp, and
// logos and backgrounds are imported from whatever BMP variant users have.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/raster/bitmap.h"

namespace orvex::raster {

class RowsReady;

// Largest seal side made for export: far past the window's 2800, as a
// 2400 dpi raster of a 100 mm seal needs. What is rendered at it reads back.
constexpr int kMaxSealSide = 10000;

// Largest picture the reader accepts: the largest seal, in any shape.
// Tighter than Bitmap's own limit, so a header claiming more is taken as
// damage rather than honoured.
constexpr int kMaxBmpSide = 32768;
constexpr int64_t kMaxBmpPixels = int64_t(kMaxSealSide) * kMaxSealSide;
// Files larger than this are refused before any of it is read.
constexpr uint64_t kMaxBmpFileBytes = uint64_t(512) << 20;

// Decodes a whole BMP file held in memory into an Rgb32 bitmap.
// Reads OS/2 v1/v2 and Windows 40/52/56/108/124-byte headers; 1, 2, 4, 8, 16,
// 24 and 32 bits per pixel; bit-field masks; RLE4 and RLE8. Alpha is ignored.
// Palette indexes past the colour table read as black. Pixels an RLE stream
// never writes take the colour of palette entry 0.
// Throws orvex::Error: "Bitmap image is not valid: ..." for damaged data,
// "Bitmap image is not supported: ..." for JPEG/PNG/OS/2-only/64-bit content,
// "Bitmap image is too large: ..." beyond kMaxBmpSide / kMaxBmpPixels.
Bitmap decodeBmp(const uint8_t* data, size_t size);
inline Bitmap decodeBmp(const std::vector<uint8_t>& bytes) { return decodeBmp(bytes.data(), bytes.size()); }

// The same pixels row by row, for a picture too large to hold whole: `row`
// gets each row once, as TColor values, with its index (0 the top), in the
// order the file stores them (bottom-up unless the height is negative).
// Throws what decodeBmp throws, possibly after some rows.
using BmpRowSink = std::function<void(int y, const uint32_t* pixels)>;
void decodeBmpRows(const uint8_t* data, size_t size, const BmpRowSink& row);

// The size in pixels a BMP's headers declare, read without decoding, so a
// caller can hold pictures to a budget before anything is allocated. Throws
// what decodeBmp throws for damaged or oversized headers.
struct BmpSize {
    int32_t width = 0, height = 0;
};
BmpSize bmpSize(const uint8_t* data, size_t size);

// Encodes the way Windows saves bitmaps: file header, 40-byte info header,
// uncompressed bottom-up rows padded to 4 bytes. bitsPerPixel is
//   1  - two-entry table (0 black, 1 white); white pixels are 1, all others 0;
//   16 - 5-5-5 words with no masks (Rgb555 bitmaps are copied word for word);
//   24 - blue, green, red bytes.
// pixelsPerMetre above 0 is recorded as both densities (the picture's true
// size); otherwise they stay 0.
// Throws orvex::Error for other depths and for an empty bitmap.
std::vector<uint8_t> encodeBmp(const Bitmap& bitmap, int bitsPerPixel, int32_t pixelsPerMetre = 0);

// How many bytes encodeBmp gives and writeBmp writes for the bitmap.
uint64_t bmpFileBytes(const Bitmap& bitmap, int bitsPerPixel);

// The same bytes streamed into f a few rows at a time, for pictures too large
// to hold twice. Throws orvex::Error before writing anything for a bitmap
// encodeBmp refuses, and orvex::IoError when f does not take the bytes.
// With `ready`, each row is written once the drawing has finished it.
void writeBmp(std::FILE* f, const Bitmap& bitmap, int bitsPerPixel, int32_t pixelsPerMetre = 0,
              const RowsReady* ready = nullptr);

// The horizontal density a BMP file records, pixels per metre; 0 when it
// records none or the header is too short to say.
int32_t bmpPixelsPerMetre(const uint8_t* data, size_t size);

// Reads and decodes a file; its headers are checked before the rest is read.
// Throws orvex::IoError("File not found") when the path does not exist, other
// IoErrors when it cannot be read or is larger than kMaxBmpFileBytes (refused
// before reading), and orvex::Error for bad content. pixelsPerMetre, when
// given, takes the density the file records (see bmpPixelsPerMetre).
Bitmap loadBmpFile(const std::string& path, int32_t* pixelsPerMetre = nullptr);

// Encodes and writes atomically through orvex::writeFileAtomically: the bytes go
// to a temporary file beside the target, which then replaces the target by
// rename. On failure no temporary file is left, an existing target is left as
// it was, and orvex::IoError is thrown; a bitmap encodeBmp refuses throws
// orvex::Error before anything is written.
void saveBmpFile(const std::string& path, const Bitmap& bitmap, int bitsPerPixel);

}  // namespace orvex::raster
