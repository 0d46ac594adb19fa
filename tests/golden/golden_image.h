// Pictures of the golden tests: paletted PNG files (a seal has a handful of
// colours, so they stay small) and the difference between two renders.
#pragma once

#include <filesystem>
#include <string>

#include "core/raster/bitmap.h"

namespace orvex::golden {

// Reads a PNG into a 32-bit bitmap. Throws std::runtime_error with the path.
raster::Bitmap readPng(const std::filesystem::path& path);

// Writes the bitmap as a PNG with a palette of its colours (at most 256) and
// the fewest bits per pixel that hold them. Throws std::runtime_error.
void writePalettedPng(const std::filesystem::path& path, const raster::Bitmap& bitmap);

// Pixels whose colours differ, and the box around them (inclusive).
struct Difference {
    long count = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
    bool sizeDiffers = false;
    std::string describe() const;
};

Difference compare(const raster::Bitmap& expected, const raster::Bitmap& actual);

// Where the renders part, for a person to look at: unchanged paper white,
// unchanged ink light grey, ink that went missing or changed colour red,
// ink on paper that was white blue.
raster::Bitmap differencePicture(const raster::Bitmap& expected, const raster::Bitmap& actual);

}  // namespace orvex::golden
