// Slow, obviously correct versions of the canvas primitives whose fast paths
// are intricate: each decides every pixel on its own, straight from the
// coverage rules documented in canvas.h. Tests compare the fast versions
// against these pixel for pixel. Cost is (visible box area) x (edges), so keep
// them to small bitmaps.
#pragma once

#include "core/raster/canvas.h"

namespace orvex::raster {

void drawLineReference(Bitmap& bitmap, int x1, int y1, int x2, int y2, TColor color);
void fillPolygonReference(Bitmap& bitmap, const Point* pts, int count, TColor color);
void fillEllipseReference(Bitmap& bitmap, int left, int top, int right, int bottom, TColor color);

}  // namespace orvex::raster
