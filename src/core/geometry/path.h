// Geometry along segment outlines: perpendicular offsets, line intersections,
// offset paths with mitred corners, travel directions as screen angles, and
// the quadrilateral fills that bands and picture rings are built from.
#pragma once

#include <array>
#include <cstdint>

#include "core/base/color.h"
#include "core/model/design.h"
#include "core/raster/bitmap.h"

namespace orvex::geometry {

struct PointD {
    double x = 0, y = 0;
    bool operator==(const PointD&) const = default;
};

// A scratch segment list: entries 1..n in use, 0 and n + 1 for wrap-around.
// One entry more than the stored outline so n = 1000 still has its n + 1.
using SegmentPath = std::array<model::TOutlineSegment, model::kMaxSegments + 2>;

// The point at perpendicular distance d from (x1, y1) of the segment towards
// (x2, y2): positive d moves towards the seal centre, negative away from it,
// whichever way the segment runs. When both sides are equally far from the
// centre the result is (x1 + d*uy, y1 - d*ux), u the unit direction. A
// zero-length segment returns (x1, y1).
PointD getp(double x1, double y1, double x2, double y2, double d);

// Intersection of the line through a1, a2 with the line through b1, b2.
// Parallel lines give a non-finite point; getline never asks for one.
PointD getsec(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
              double by2);

// The list src[1..n] moved by d (positive inwards) into dst[1..n]; dst may be
// src. Joined corners (ends closer than 0.0001 mm in |dx| + |dy|) are mitred
// unless plain; open ends and plain corners keep the perpendicular offsets.
// Collinear joins and zero-length segments take the common offset point
// instead of intersecting parallel lines.
void getline(const model::TOutlineSegment* src, int n, bool plain, double d, SegmentPath& dst);

// Direction of travel from (x1, y1) to (x2, y2) as a screen angle (counter-
// clockwise on screen), in (-3pi, -pi]: right -2pi, up -3pi/2, left -pi, down
// -5pi/2. Coincident points give -pi.
double geta(double x1, double y1, double x2, double y2);

// Fills the quadrilateral given in millimetres around the pixel centre (cx, cy)
// with a 1-pixel outline, in one colour. The millimetre scale is the even
// extent 2 * min(cx, cy) over formSizeMm.
void poly(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
          raster::Bitmap& canvas, int32_t cx, int32_t cy, int32_t formSizeMm, TColor color);

// Same for a quadrilateral given in pixels.
void poly2(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
           int32_t y4, raster::Bitmap& canvas, TColor color);

}  // namespace orvex::geometry
