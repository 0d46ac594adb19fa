// The seal outline: building the segment lists of the regular polygon and the
// rectangle, the test that an outline is complete enough to draw, and the free
// radius inside it.
#pragma once

#include <vector>

#include "core/geometry/path.h"
#include "core/model/design.h"

namespace orvex::geometry {

// Start index of a polygon fixed by a click on the thumbnail (N div 2): the
// list starts at or just left of the bottom vertex and runs over the top.
inline int clickStartIndex(int cornerCount) { return cornerCount / 2; }
// Start index after the radius is typed: the list starts at the top vertex.
constexpr int kTypedStartIndex = 0;

// Segment i + 1 runs from vertex (i - s) to vertex (i - s + 1), vertex j at
// angle j * 2pi / N - pi/2 on the circle of outlineRadius; segmentCount := N.
// N is taken from polygonCornerCount and limited to 1..1000 segments.
void buildRegularPolygon(model::TOutline& outline, int startIndex);

// Four segments clockwise from the top-left corner (±outlineRadiusX, ±outlineRadiusY).
void buildRectangle(model::TOutline& outline);

// False while a kind 2..5 outline is not placed, or a polyline has no finished
// segment. The actions that draw report "Установите форму!" then.
bool outlineReady(const model::TOutline& outline);
inline constexpr const char* kOutlineNotReadyMessage = "Установите форму!";
// Ready, and of some size: a circle, polygon, ellipse or rectangle with
// radii above 0, a polyline with a segment of some length. The actions that
// make a seal ("Создать", the preview, render) refuse anything else with
// kOutlineNotReadyMessage rather than make an empty white seal.
bool outlineDrawable(const model::TOutline& outline);

// The outline as one closed polygon in millimetres from the seal's centre (y
// downwards, as the renderer draws): a circle or ellipse flattened so no
// chord strays more than toleranceMm from the curve, a segment outline
// through its corners (mitred where it is moved). outwardMm > 0 moves it
// away from the centre. Empty while the outline is not ready or has no area.
std::vector<PointD> outlineContour(const model::TOutline& outline, double outwardMm = 0, double toleranceMm = 0.01);

// A closed polygon moved by outward (negative: inward) perpendicular to its
// sides, corners mitred; either orientation. Points closer than 1e-9 to their
// neighbour are dropped first.
std::vector<PointD> offsetPolygon(const std::vector<PointD>& polygon, double outward);

// Distance from the centre to the nearest point of the outline: the smaller
// semi-axis for circle and ellipse, the nearest 0.01 mm sample of the segment
// list otherwise. Kind 0 returns `current` unchanged. Segments of zero length
// are skipped.
double freeRadius(const model::TOutline& outline, double current);

// Writes design.innerRadius from the outline.
inline void getradius(model::TSealDesign& design) {
    design.innerRadius = freeRadius(design.outline, design.innerRadius);
}

}  // namespace orvex::geometry
