// Writing a rendered seal as a picture file: 16-bit BMP (the seal bitmap's own
// depth), PNG (optionally with transparent paper) or JPEG. Saves are atomic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/raster/bitmap.h"

namespace orvex::io {

enum class PictureKind { Bmp16, Png, Jpeg, Unknown };

// By the file name's extension, case-insensitive: .bmp, .png, .jpg/.jpeg.
PictureKind pictureKindOf(const std::string& path);

// PNG, 8-bit RGB; with transparentPaper, RGBA where pure white is clear.
std::vector<uint8_t> encodePng(const raster::Bitmap& bitmap, bool transparentPaper);
// Baseline JPEG, quality 1..100.
std::vector<uint8_t> encodeJpeg(const raster::Bitmap& bitmap, int quality);

// Writes the picture in the format its extension names. Throws orvex::Error
// for an unknown extension and IoError when the file cannot be written.
void savePicture(const std::string& path, const raster::Bitmap& bitmap, bool transparentPaper = false,
                 int jpegQuality = 90);

}  // namespace orvex::io
