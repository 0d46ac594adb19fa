// The raster picture files of a seal: PNG (optionally with transparent paper)
// and JPEG; BMP is raster/bmp_codec's. The encoders stream a few rows at a
// time into the file, so a 2800 px seal is never held twice.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/raster/bitmap.h"
#include "core/raster/rows_ready.h"

namespace orvex::io {

struct PictureOptions {
    bool transparentPaper = false;  // PNG: pure white is clear
    int jpegQuality = 90;           // 1..100
    double dpi = 0;                 // above 0: recorded in the file, so it opens at its true size
};

// Dots per inch as pixels per metre, the unit of BMP and PNG.
inline int32_t pixelsPerMetre(double dpi) { return static_cast<int32_t>(dpi / 0.0254 + 0.5); }

// PNG of the same pixels: a picture of up to 256 colours (a seal has two or a
// few) is written with a palette of 1, 2, 4 or 8 bits, paper first, anything
// else as 8-bit RGB; with transparentPaper pure white is clear (tRNS or RGBA).
// Throws orvex::Error for an empty bitmap and IoError when f refuses bytes.
void writePng(std::FILE* f, const raster::Bitmap& bitmap, const PictureOptions& options = {});
// Baseline JPEG, 8-bit RGB input. With `ready`, each row is encoded once the
// drawing has finished it.
void writeJpeg(std::FILE* f, const raster::Bitmap& bitmap, const PictureOptions& options = {},
               const raster::RowsReady* ready = nullptr);

// The bytes a writer that streams into a FILE* produces, gathered in memory.
std::vector<uint8_t> writeToMemory(const std::function<void(std::FILE*)>& writer);

// The same files in memory.
std::vector<uint8_t> encodePng(const raster::Bitmap& bitmap, const PictureOptions& options = {});
std::vector<uint8_t> encodeJpeg(const raster::Bitmap& bitmap, const PictureOptions& options = {});

}  // namespace orvex::io
