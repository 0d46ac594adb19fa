// Pictures as the seal paints them: one-colour masks (raster/mask.h) laid on
// the seal, as they are or stretched.
#pragma once

#include <optional>

#include "core/model/design.h"
#include "core/raster/bitmap.h"

namespace orvex::render {

// Paints `colour` on the target wherever the mask is not white, with the
// mask's top-left at (x, y); the mask's white leaves the target as it was.
void paintMask(const raster::Bitmap& mask, raster::Bitmap& target, int x, int y, TColor colour);

// The mask stretched to w x h (black-on-white: a target pixel is ink when any
// source pixel falling on it is ink; enlarging repeats pixels) and painted in
// `colour` with its top-left at (x, y). Same pixels as stretching the mask
// into a w x h bitmap and painting that, without the intermediate bitmap:
// it works on runs of ink, so a 2000 px emblem costs little more than the
// ink it lays down.
void paintStretchedMask(const raster::Bitmap& mask, int w, int h, raster::Bitmap& target, int x, int y,
                        TColor colour);

// Where a center picture is painted: its top-left corner and size in the
// seal's pixels, sized from the room left inside the rings (`roomMm`: the
// inner radius less the running radius) or from its own pixels; none when
// nothing is painted (no room, no pixels, a negative or absurd percentage).
struct PlacedPicture {
    int x = 0, y = 0, w = 0, h = 0;
};
std::optional<PlacedPicture> placePicture(const model::TCenterPicture& p, double roomMm, int32_t centerX,
                                          int32_t centerY, int32_t side, int32_t formSizeMm);

}  // namespace orvex::render
