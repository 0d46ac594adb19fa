// The outline editor of the form: the kind buttons, the thumbnail's mouse,
// the coordinate and radius fields, and the placement that the command line
// runs through the same steps.
#include <algorithm>
#include <cmath>

#include "core/base/number_text.h"
#include "core/base/numbers.h"
#include "core/form/form.h"
#include "core/geometry/outline.h"
#include "core/geometry/units.h"
#include "core/model/outline_kind.h"
#include "core/text/utf8.h"

namespace orvex::form {

using model::TOutline;

// Handles an edit of one of the fields edit(6) to edit(9) and applies the parsed number to the
// outline. For every kind, edit(6) and edit(7) hold radii. For a polyline, they also hold the
// start of the segment picked in spinedit2. edit(8) and edit(9) hold that segment's end. Nothing
// happens while no kind is chosen.
void Form::outlineFieldChanged(TextId id) {
    TOutline& o = design_.outline;
    if (o.outlineKind == model::kOutlineNone) return;
    const double v = parseNumber(id);
    // spinedit2 holds the polygon's corner count or, for a polyline, the number of the segment
    // shown in the fields.
    const int k = controls_.number(NumberId::spinedit2);
    auto& seg = o.outlineSegments;
    // Segment indices must fall within 0..kOutlineRecords-1 before the array is touched.
    auto valid = [](int i) { return i >= 0 && i < model::kOutlineRecords; };
    // The pixel radii are derived from the millimetre radii and the frame size, so they are
    // refreshed after every radius change.
    auto recomputeMirrors = [&] {
        o.outlineRadiusXPx = geometry::mmtop(geometry::kThumbnailSize, o.outlineRadiusX, o.formSizeMm);
        o.outlineRadiusYPx = geometry::mmtop(geometry::kThumbnailSize, o.outlineRadiusY, o.formSizeMm);
        o.outlineRadiusPx = geometry::mmtop(geometry::kThumbnailSize, o.outlineRadius, o.formSizeMm);
    };
    if (id == edit(6) || id == edit(7)) {
        const bool x = id == edit(6);
        // Negative input is stored as its absolute value. The single radius and the typed axis
        // radius both take it.
        o.outlineRadius = std::fabs(v);
        (x ? o.outlineRadiusX : o.outlineRadiusY) = std::fabs(v);
        recomputeMirrors();
        // A circle and a polygon have one radius, so the other field is set to the same text.
        if (o.outlineKind == model::kOutlineCircle || o.outlineKind == model::kOutlinePolygon)
            setText(x ? edit(7) : edit(6), controls_.text(id));
        if (o.outlineKind == model::kOutlineRectangle) geometry::buildRectangle(o);
        // A typed radius rebuilds the polygon with the list starting at the top vertex.
        if (o.outlineKind == model::kOutlinePolygon) geometry::buildRegularPolygon(o, geometry::kTypedStartIndex);
        // k - 1 must be valid, so segment 1 or later is needed before its start can be moved.
        if (o.outlineKind == model::kOutlinePolyline && valid(k) && valid(k - 1)) {
            auto& cur = seg[static_cast<size_t>(k)];
            auto& prev = seg[static_cast<size_t>(k - 1)];
            // If the previous segment's end met this start, it moves with it. For example, cur.x1
            // = prev.x2 = 5 and cur.y1 = prev.y2 = 2 gives a gap sum of 0, so the end follows.
            if (std::fabs((cur.x1 - prev.x2) + (cur.y1 - prev.y2)) < 1e-05) (x ? prev.x2 : prev.y2) = v;
            (x ? cur.x1 : cur.y1) = v;
        }
    } else if (o.outlineKind == model::kOutlinePolyline && valid(k) && valid(k + 1)) {
        // edit(8) writes x; any other id reaching here writes y.
        const bool x = id == edit(8);
        auto& cur = seg[static_cast<size_t>(k)];
        auto& next = seg[static_cast<size_t>(k + 1)];
        // As with the start, the next segment's start follows this end when the two met.
        if (std::fabs((cur.x2 - next.x1) + (cur.y2 - next.y1)) < 1e-05) (x ? next.x1 : next.y1) = v;
        (x ? cur.x2 : cur.y2) = v;
    }
    // The outline is only redrawn once it has been placed.
    if (o.outlineSet == 1) showr();
}

// Stores the spinner value as polygonCornerCount for every kind. For a polyline, it also loads the
// chosen segment into the coordinate fields.
void Form::outlineSpinChanged() {
    TOutline& o = design_.outline;
    if (o.outlineKind == model::kOutlineNone) return;
    const int k = controls_.number(NumberId::spinedit2);
    o.polygonCornerCount = k;
    if (o.outlineKind == model::kOutlinePolyline && k >= 0 && k < model::kOutlineRecords) showSegment(k);
}

// The coordinate fields show segment k; their handlers store them again.
void Form::showSegment(int k) {
    // Callers check k against the array bounds before calling.
    const auto s = design_.outline.outlineSegments[static_cast<size_t>(k)];  // a copy: the handlers write
    // edit(6) and edit(7) take the start, and edit(8) and edit(9) take the end, matching
    // outlineFieldChanged.
    setText(edit(6), num(s.x1));
    setText(edit(7), num(s.y1));
    setText(edit(8), num(s.x2));
    setText(edit(9), num(s.y2));
}

// Resets the spinner and the fields for the current kind, and stops any polyline drawing.
void Form::checkinst() {
    TOutline& o = design_.outline;
    o.polylineDrawing = 0;
    if (o.outlineKind == model::kOutlinePolyline) {
        // While parameters are loading, the fields and spinner keep what is being loaded.
        if (!loadingParameters) {
            for (int e = 6; e <= 9; ++e) setText(edit(e), "0");
            spinedit2Min_ = 0;
            spinedit2Max_ = 0;
            setNumber(NumberId::spinedit2, 0);
        }
        spinedit2Min_ = 0;
    } else if (o.outlineKind == model::kOutlinePolygon) {
        spinedit2Min_ = model::kMinPolygonCorners;
        spinedit2Max_ = model::kMaxPolygonCorners;
        setNumber(NumberId::spinedit2, model::kMinPolygonCorners);
    }
}

// Speed buttons 4..8 stand for kinds 1..5 (button = kind + 3), and only the chosen one is pressed.
// Kind 0 leaves all of them released.
void Form::chooseKind(uint8_t kind) {
    TOutline& o = design_.outline;
    for (int b = 4; b <= 8; ++b) controls_.flag(speedButton(b)) = (b == kind + 3);
    o.outlineKind = kind;
    if (kind == model::kOutlinePolygon) {
        spinedit2Min_ = model::kMinPolygonCorners;
        spinedit2Max_ = model::kMaxPolygonCorners;
    }
    // checkinst runs after the kind is stored, because it branches on outlineKind.
    checkinst();
    if (kind == model::kOutlinePolyline) {
        // A polyline starts empty and unplaced, and no segment is being drawn.
        o.segmentCount = 0;
        o.outlineSet = 0;
        o.polylineOpenSegment = 0;
        o.polylineDrawing = 0;
    } else if (kind == model::kOutlinePolygon) {
        setNumber(NumberId::spinedit2, model::kMinPolygonCorners);
        // The box may already show 3 while a polyline left the count at its
        // segment number (a file read in between): the count follows the box.
        if (o.polygonCornerCount < model::kMinPolygonCorners) runNumberHandler(NumberId::spinedit2);
        // outlineSet = 0 lets the next thumbnail click place the outline again.
        o.outlineSet = 0;
    } else {
        o.outlineSet = 0;
    }
}

// Shows the cursor position in millimetres, rounded to tenths, and keeps the pixel radii that a
// later click in fixOutline turns into the outline's size.
void Form::thumbnailMouseMove(int x, int y) {
    TOutline& o = design_.outline;
    auto tenth = [&](int p) {
        return num(roundEven(geometry::ptomm(p - geometry::kThumbnailCentre, o.formSizeMm) * 10) / 10.0);
    };
    std::string s = "Координаты  X = " + tenth(x) + " мм, ";
    // Pad the first part to 26 characters (counted as characters, not bytes).
    size_t chars = text::fromUtf8(s).size();
    if (chars < 26) s.append(26 - chars, ' ');
    status_ = s + "Y = " + tenth(y) + " mm";
    // The radii are pixel distances from the thumbnail centre.
    o.outlineRadiusXPx = std::abs(x - geometry::kThumbnailCentre);
    o.outlineRadiusYPx = std::abs(y - geometry::kThumbnailCentre);
    // The stored mouse position is kept at 1 or more.
    o.thumbMouseX = std::max(x, 1);
    o.thumbMouseY = std::max(y, 1);
    // The single radius is the rounded distance to the centre, kept within 2..kThumbnailCentre.
    // For example, offsets of 30 and 40 give 50.
    o.outlineRadiusPx =
        std::clamp(roundEven(std::sqrt(double(o.outlineRadiusXPx) * o.outlineRadiusXPx +
                                       double(o.outlineRadiusYPx) * o.outlineRadiusYPx)),
                   2, geometry::kThumbnailCentre);
    rubberBand(geometry::ptomm(o.thumbMouseX - geometry::kThumbnailCentre, o.formSizeMm),
               geometry::ptomm(o.thumbMouseY - geometry::kThumbnailCentre, o.formSizeMm));
}

// While a polyline is being drawn, the end of its last segment (index segmentCount, counted from
// 1) follows the given point in millimetres.
void Form::rubberBand(double x, double y) {
    TOutline& o = design_.outline;
    if (o.outlineKind == model::kOutlinePolyline && o.polylineDrawing == 1 && o.segmentCount >= 1 &&
        o.segmentCount < model::kOutlineRecords) {
        auto& last = o.outlineSegments[static_cast<size_t>(o.segmentCount)];
        last.x2 = x;
        last.y2 = y;
    }
}

void Form::thumbnailMouseUp(bool rightButton, int x, int y) {
    TOutline& o = design_.outline;
    // Once an outline is placed, further clicks do nothing until chooseKind clears outlineSet.
    if (o.outlineSet == 1) return;
    if (o.outlineKind == model::kOutlinePolyline)
        polylineClick(rightButton, geometry::ptomm(x - geometry::kThumbnailCentre, o.formSizeMm), geometry::ptomm(y - geometry::kThumbnailCentre, o.formSizeMm));
    else
        fixOutline();
    showr();
}

// Handles one polyline click in millimetres. A left click starts a new segment of zero length at
// the point, which rubberBand then stretches. A right click ends or resumes drawing.
void Form::polylineClick(bool rightButton, double px, double py) {
    TOutline& o = design_.outline;
    int& n = o.segmentCount;
    if (rightButton) {
        // Ending while drawing drops the last segment, the one the rubber band was stretching.
        if (n > 0 && o.polylineDrawing == 1) {
            --n;
            o.polylineOpenSegment = 0;
        }
        // A right click while not drawing sets drawing back to 1 without adding a segment.
        o.polylineDrawing = o.polylineDrawing ? 0 : 1;
    } else {
        // Further clicks are ignored once the outline has as many segments as a file can hold.
        if (n + 1 > model::kMaxStoredSegments) return;
        o.polylineDrawing = 1;
        // This checks whether segment n was never stretched from its click point.
        const bool lastIsPoint = n >= 1 && o.outlineSegments[static_cast<size_t>(n)].x1 ==
                                               o.outlineSegments[static_cast<size_t>(n)].x2 &&
                                 o.outlineSegments[static_cast<size_t>(n)].y1 ==
                                     o.outlineSegments[static_cast<size_t>(n)].y2;
        if (!lastIsPoint) o.polylineOpenSegment = 1;
        ++n;
        auto& s = o.outlineSegments[static_cast<size_t>(n)];
        s.x1 = px;
        s.y1 = py;
        s.x2 = px;
        s.y2 = py;
    }
    // While drawing, the shown segment is the one before the rubber band, n - 1. After drawing
    // ends, it is n. For example, three left clicks give k = 2, and a right click then gives n = 2
    // and k = 2.
    int k = (o.polylineDrawing == 1 || n <= 1) ? n - 1 : n;
    // With no segments, this avoids k = -1.
    if (n == 0) k = 0;
    spinedit2Min_ = n == 0 ? 0 : 1;
    spinedit2Max_ = n;
    controls_.number(NumberId::spinedit2) = k;
    // The polyline shares polygonCornerCount with the spinner's value.
    o.polygonCornerCount = k;
    if (k > 0) showSegment(k);
}

// Places the outline from the pixel radii of the last mouse move. It writes them as millimetres
// into the fields and the record, and builds the segments for the polygon and the rectangle.
void Form::fixOutline() {
    TOutline& o = design_.outline;
    switch (o.outlineKind) {
        case model::kOutlinePolygon: {
            const double r = geometry::ptomm(o.outlineRadiusPx, o.formSizeMm);
            o.outlineRadius = r;
            o.segmentCount = o.polygonCornerCount;
            setText(edit(6), num(r));
            setText(edit(7), num(r));
            o.outlineRadius = r;
            // A clicked polygon starts its list at vertex cornerCount / 2, unlike the typed one,
            // which starts at 0.
            geometry::buildRegularPolygon(o, geometry::clickStartIndex(o.polygonCornerCount));
            break;
        }
        case model::kOutlineEllipse:
        case model::kOutlineRectangle: {
            const double rx = geometry::ptomm(o.outlineRadiusXPx, o.formSizeMm);
            const double ry = geometry::ptomm(o.outlineRadiusYPx, o.formSizeMm);
            setText(edit(6), num(rx));
            setText(edit(7), num(ry));
            o.outlineRadiusX = rx;
            o.outlineRadiusY = ry;
            if (o.outlineKind == model::kOutlineRectangle) geometry::buildRectangle(o);
            break;
        }
        case model::kOutlineCircle: {
            const double r = geometry::ptomm(o.outlineRadiusPx, o.formSizeMm);
            setText(edit(6), num(r));
            setText(edit(7), num(r));
            o.outlineRadius = r;
            break;
        }
        default: break;
    }
    // Every kind, including those the switch skips, is marked placed.
    o.outlineSet = 1;
}

void Form::drawPolyline(const std::vector<model::TOutlineSegment>& segments) {
    // The polyline button, then a click at the start of every segment with the
    // rubber band pulled to the end of the one before, a click at the very end
    // and a right click that drops the segment that click began.
    if (segments.empty()) return;
    // chooseKind empties the segment list first.
    chooseKind(model::kOutlinePolyline);
    for (size_t i = 0; i < segments.size(); ++i) {
        // For each segment after the first, the previous segment's end is pulled into place before
        // the next click starts a new segment.
        if (i > 0) rubberBand(segments[i - 1].x2, segments[i - 1].y2);
        polylineClick(false, segments[i].x1, segments[i].y1);
    }
    rubberBand(segments.back().x2, segments.back().y2);
    // The final click leaves n = segments.size() + 1, and the right click drops that extra point
    // segment. This is why placeOutline keeps the count below kMaxStoredSegments.
    polylineClick(false, segments.back().x2, segments.back().y2);
    polylineClick(true, segments.back().x2, segments.back().y2);
    showr();
}

// Checks a set of field edits against the kind they will apply to, then repeats the window's
// steps: the kind button, the frame size, then a click or the drawing of the polyline, and the
// typed radii. A refused edit throws FieldError before the design is changed.
void Form::placeOutline(const std::vector<FieldEdit>& edits) {
    TOutline& o = design_.outline;
    // The edits land in a scratch record first; what was given is known by address.
    model::TSealDesign scratch;
    // Edits are stored into a copy, so a throw leaves design_ untouched.
    scratch.outline = o;
    // Each entry pairs the address of a field inside scratch with the field that was edited there.
    std::vector<std::pair<const void*, const Field*>> given;
    std::vector<model::TOutlineSegment> segments;
    auto address = [](const FieldRef& ref) -> const void* {
        return std::visit([](auto* p) -> const void* { return p; }, ref);
    };
    for (const FieldEdit& e : edits) {
        // This points into scratch, so the address can be matched against scratch members below.
        const FieldRef ref = e.field->at(scratch, 0);
        if (e.field->kind == FieldKind::Segments) {
            segments = std::get<std::vector<model::TOutlineSegment>>(e.value);
            if (segments.empty()) throw FieldError(e.field->key, "a polyline needs at least one segment");
            // The window's drawing ends with one click more than there are segments.
            if (static_cast<int>(segments.size()) >= model::kMaxStoredSegments)
                throw FieldError(e.field->key,
                                 "at most " + std::to_string(model::kMaxStoredSegments - 1) + " segments");
        } else {
            const double v = std::get<double>(e.value);
            // Typed fields and plain numbers skip the range check.
            if (!e.field->typed() && e.field->kind != FieldKind::Number && !e.field->notation.inRange(v))
                throw FieldError(e.field->key, rangeText(*e.field));
            storeNumber(ref, v);
        }
        // The segment list is known by its array: the record it hangs on starts with the kind.
        given.emplace_back(e.field->kind == FieldKind::Segments ? &scratch.outline.outlineSegments : address(ref),
                           e.field);
    }
    const TOutline& s = scratch.outline;
    auto givenAs = [&](const void* field) -> const Field* {
        for (const auto& [at, f] : given)
            if (at == field) return f;
        return nullptr;
    };
    auto has = [&](const auto& field) { return givenAs(&field) != nullptr; };
    const bool kindGiven = has(s.outlineKind);
    const uint8_t kind = kindGiven ? s.outlineKind : o.outlineKind;
    // Which fields apply is decided by the new kind if one is given, otherwise by the current
    // kind.
    const model::OutlineFields shown = model::fieldsOf(kind);
    const bool polyline = shown.segments, round = shown.oneRadius;
    // Each kind shows its own fields; an edit of a field it hides cannot be applied.
    auto refuse = [&](const auto& field, const std::string& why) { throw FieldError(givenAs(&field)->key, why); };
    if (!polyline && has(s.outlineSegments)) refuse(s.outlineSegments, "only a polyline (outline.outlineKind=1) is drawn from segments");
    if (!shown.corners && has(s.polygonCornerCount))
        refuse(s.polygonCornerCount, "only a regular polygon (outline.outlineKind=2) has corners");
    if (polyline)
        for (const auto* r : {&s.outlineRadius, &s.outlineRadiusX, &s.outlineRadiusY})
            if (has(*r)) refuse(*r, "a polyline is drawn from outline.outlineSegments");
    if (!round && !polyline && has(s.outlineRadius))
        refuse(s.outlineRadius, "this outline takes outline.outlineRadiusX and outline.outlineRadiusY");
    // For a round kind, Y alone is refused, while X or the single radius is accepted.
    if (round && has(s.outlineRadiusY) && !has(s.outlineRadius) && !has(s.outlineRadiusX))
        refuse(s.outlineRadiusY, "this outline takes outline.outlineRadius");

    // The kind button, the frame size, then the outline placed as the window places it.
    const TOutline before = o;
    // Choosing the same kind again is skipped, since chooseKind would clear a placed outline.
    if (kindGiven && kind != o.outlineKind) chooseKind(kind);
    if (has(s.formSizeMm)) setNumber(NumberId::SpinEdit1, s.formSizeMm);
    if (polyline) {
        // Without segments, a polyline edit stops after the kind and the frame.
        if (!segments.empty()) drawPolyline(segments);
        return;
    }
    const bool dimensions = has(s.outlineRadius) || has(s.outlineRadiusX) || has(s.outlineRadiusY) ||
                            has(s.polygonCornerCount);
    // Without dimensions, work goes on only when a newly given kind still waits for its click.
    if (!dimensions && !(kindGiven && o.outlineSet == 0)) return;
    // The corner count is set before the click, which builds the polygon from it.
    if (has(s.polygonCornerCount)) setNumber(NumberId::spinedit2, s.polygonCornerCount);
    if (o.outlineSet == 0) fixOutline();  // the click
    // Then the dimensions are typed, each field's handler rebuilding the
    // outline. Those not given are the ones the fields showed; a polyline
    // before leaves them at 0, which would place an outline of no size, so
    // then the start-up seal's share of the frame is taken.
    const double frameRadius = o.formSizeMm * model::TOutline{}.outlineRadius / model::TOutline{}.formSizeMm;
    auto orFrame = [&](double mm) { return mm > 0 ? mm : frameRadius; };
    if (round) {
        // The order of preference is X, then the single radius, then Y, then the old radius or the
        // frame share.
        const double r = has(s.outlineRadiusX) ? s.outlineRadiusX
                         : has(s.outlineRadius) ? s.outlineRadius
                         : has(s.outlineRadiusY) ? s.outlineRadiusY
                                                 : orFrame(before.outlineRadius);
        type(edit(6), num(r));
    } else {
        type(edit(6), num(has(s.outlineRadiusX) ? s.outlineRadiusX : orFrame(before.outlineRadiusX)));
        type(edit(7), num(has(s.outlineRadiusY) ? s.outlineRadiusY : orFrame(before.outlineRadiusY)));
    }
}

}  // namespace orvex::form
