// What each outline kind is made of and which of the outline fields it takes.
// The renderer, the outline editor, `set` and the window all ask here.
#pragma once

#include <algorithm>
#include <utility>

#include "core/model/design.h"

namespace orvex::model {

// A regular polygon has this many corners at least and at most.
constexpr int kMinPolygonCorners = 3;
constexpr int kMaxPolygonCorners = 100;

// Drawn from a list of segments, so border and ring lines run along sides
// (and "На каждую сторону", "Равномерность" mean something).
constexpr bool hasSides(int kind) {
    return kind == kOutlinePolyline || kind == kOutlinePolygon || kind == kOutlineRectangle;
}

// The outline fields a kind shows; an edit of a field it hides is refused.
struct OutlineFields {
    bool segments = false;   // X1, Y1, X2, Y2 and the segment number: a polyline
    bool corners = false;    // the corner count: a regular polygon
    bool oneRadius = false;  // "Радиус" alone: circle and polygon
};
constexpr OutlineFields fieldsOf(int kind) {
    return {kind == kOutlinePolyline, kind == kOutlinePolygon, kind == kOutlinePolygon || kind == kOutlineCircle};
}

// The range of the number box beside the kind buttons: the segment shown of
// a polyline (1..n, only 0 while it has none), else the corner count.
inline std::pair<int, int> spinRange(const TOutline& o) {
    if (o.outlineKind != kOutlinePolyline) return {kMinPolygonCorners, kMaxPolygonCorners};
    const int n = std::clamp(o.segmentCount, 0, kMaxSegments);
    return {n == 0 ? 0 : 1, n};
}

}  // namespace orvex::model
