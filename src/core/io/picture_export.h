// Writing a rendered seal as a picture file: 16-bit BMP (the seal bitmap's own
// depth), PNG (optionally with transparent paper) or JPEG. Saves are atomic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/io/picture_formats.h"
#include "core/raster/bitmap.h"

namespace orvex::io {

// dpi, when above 0, is recorded in the file (PNG pHYs in pixels per metre,
// JFIF density in dots per inch), so the picture opens at its true size.

// PNG, 8-bit RGB; with transparentPaper, RGBA where pure white is clear.
std::vector<uint8_t> encodePng(const raster::Bitmap& bitmap, bool transparentPaper, double dpi = 0);
// Baseline JPEG, quality 1..100.
std::vector<uint8_t> encodeJpeg(const raster::Bitmap& bitmap, int quality, double dpi = 0);

// Dots per inch as pixels per metre, the unit of BMP and PNG.
inline int32_t pixelsPerMetre(double dpi) { return static_cast<int32_t>(dpi / 0.0254 + 0.5); }

// Writes the picture in the raster format its extension names (.bmp, .png,
// .jpg). Throws orvex::Error for any other extension and IoError when the file cannot be written.
void savePicture(const std::string& path, const raster::Bitmap& bitmap, bool transparentPaper = false,
                 int jpegQuality = 90);

}  // namespace orvex::io
