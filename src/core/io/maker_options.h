// What seal makers ask of an output file and the seal bitmap never gets: a
// one-colour ink mask, mirrored for a stamp that prints reversed, negative for
// a laser that burns away what does not print. These work on copies only.
#pragma once

#include <vector>

#include "core/base/color.h"
#include "core/geometry/path.h"
#include "core/model/design.h"
#include "core/raster/bitmap.h"

namespace orvex::io {

// Where a seal ends: its outline as a closed polygon in millimetres from the
// picture's centre (y downwards), the picture's shorter side spanning
// spanMm. A bare bitmap has none; the convex hull of its ink stands in.
struct SealOutline {
    std::vector<geometry::PointD> pointsMm;
    double spanMm = 0;
    bool known() const { return pointsMm.size() >= 3 && spanMm > 0; }
};
// The outline of a design.
SealOutline sealOutlineOf(const model::TOutline& outline);

struct MakerOptions {
    bool mirror = false;
    bool negative = false;
    // With negative: paper outside the seal's outline stays paper, so only the
    // seal's own area is inverted (a laser then engraves just that area).
    bool keepOuterPaper = false;
    // What "inside" means for keepOuterPaper (and where a cut line runs).
    SealOutline outline;
    // A pixel is ink when its darkest channel is below this (1..256): pure and
    // dark colours count as ink, pale ones as paper. 256 makes every colour but
    // white ink.
    int inkThreshold = 128;
};

constexpr int kMinInkThreshold = 1;
constexpr int kMaxInkThreshold = 256;

// The ink of a picture as a Mono1 bitmap (black ink, white paper).
raster::Bitmap inkMask(const raster::Bitmap& picture, int inkThreshold);

// The seal's area of an ink mask: inside the outline, or for a bare bitmap
// inside the convex hull of its ink, which no gap between the teeth of a
// picture rim or in a worn outer line lets the outside into. Ink is always
// inside. One byte per pixel, 1 inside.
std::vector<uint8_t> sealArea(const raster::Bitmap& mask, const SealOutline& outline);

// A known outline in the pixels of a width x height picture (corners at whole
// numbers), placed as the renderer places the design; mirrored left to right
// when asked.
std::vector<geometry::PointD> placeOutline(int width, int height, const SealOutline& outline, bool mirrored);
// The convex hull of a mask's ink pixels, counter-clockwise on screen; empty
// without ink.
std::vector<geometry::PointD> inkHull(const raster::Bitmap& mask);
// The outline of a picture in its pixels: the known one, or the ink's hull.
std::vector<geometry::PointD> outlineInPixels(const raster::Bitmap& mask, const SealOutline& outline, bool mirrored);

// Mirror and negative applied to an ink mask in place.
void applyMakerOptions(raster::Bitmap& mask, const MakerOptions& options);

// The ink mask of picture with the options applied.
raster::Bitmap makerMask(const raster::Bitmap& picture, const MakerOptions& options);

// A colour picture for the raster formats: without negative, a copy of the
// picture (mirrored when asked) in its own colours; with negative, the maker
// mask drawn in the ink colour on white, in the picture's pixel format.
raster::Bitmap makerPicture(const raster::Bitmap& picture, const MakerOptions& options, TColor ink);

// A Mono1 mask drawn in the ink colour on white, in the given pixel format.
raster::Bitmap colouredMask(const raster::Bitmap& mask, TColor ink, raster::PixelFormat format);

// The colour most of the ink is in (black for a picture without ink): the
// ink of a seal bitmap whose design is not at hand.
TColor dominantInk(const raster::Bitmap& picture, int inkThreshold);

}  // namespace orvex::io
