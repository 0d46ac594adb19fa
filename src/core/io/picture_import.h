// The pictures people have for a seal's logo, border or underline: BMP, PNG,
// JPEG (a print shop's CMYK one too) or SVG, told apart by their first bytes.
// Each is read as 32-bit colour; the form makes it one-colour as it does a
// BMP, and design files keep it as a BMP, so they stay readable by every
// version. An SVG is drawn (through
// librsvg, opened on first use) on white, its longer side kSvgSide pixels:
// about what a logo spans in a 2800 px render, so it stays sharp there.
// A picture larger than a design file holds (model/design_limits.h) is brought
// down to the largest size of its proportions that fits, while it is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/raster/bitmap.h"

namespace orvex::io {

enum class PictureFileKind { Bmp, Png, Jpeg, Svg, Unknown };

constexpr int kSvgSide = 2048;

PictureFileKind pictureFileKind(const uint8_t* data, size_t size);

// Throws orvex::Error for a file that is none of these or is damaged, IoError
// when it cannot be read; a PNG or JPEG over kMaxImportSide or
// kMaxImportPixels, a BMP over the BMP reader's limits, is refused before
// its pixels are read.
raster::Bitmap decodePicture(const std::vector<uint8_t>& bytes, int svgSide = kSvgSide);
raster::Bitmap decodePicture(const std::vector<uint8_t>& bytes, PictureFileKind kind, int svgSide = kSvgSide);
raster::Bitmap loadPictureFile(const std::string& path, int svgSide = kSvgSide);

// A picture file read with the kind it was, and what the user is told of
// it: "рисунок уменьшен до 2896 × 2172 точек", or "" when it kept its size.
struct PictureFile {
    raster::Bitmap picture;
    PictureFileKind kind = PictureFileKind::Unknown;
    std::string note;
};
PictureFile decodePictureFile(const std::vector<uint8_t>& bytes, int svgSide = kSvgSide);
PictureFile readPictureFile(const std::string& path, int svgSide = kSvgSide);

// A BMP opens at the form's brightness, as it always has; a PNG, JPEG or SVG
// (a logo with soft edges, a scan, a photo) is where the window lets the user
// choose the brightness, watching the one-colour result.
inline bool choosesBrightness(PictureFileKind kind) { return kind != PictureFileKind::Bmp; }

// For file dialogs: "*.bmp *.png *.jpg *.jpeg *.svg".
inline constexpr const char* kPicturePatterns = "*.bmp *.png *.jpg *.jpeg *.svg";

}  // namespace orvex::io
