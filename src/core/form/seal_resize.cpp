// A seal made at another impression size: the outline, the frame and the
// layout that goes with them, typed into the fields as a user would.
#include <algorithm>
#include <cmath>

#include "core/form/form.h"
#include "core/geometry/outline.h"

namespace orvex::form {

namespace {

// Rounds to the nearest multiple of step; for example, rounded(1.2345, 0.01) gives 1.23.
double rounded(double v, double step) { return std::round(v / step) * step; }

}  // namespace

// Scales the outline to the target width and height, then scales the lettering, spacings and
// offsets to match. All changes go through the field editor. Nothing changes when the current or
// the target size is not positive.
void Form::resizeSeal(geometry::SealSize size) {
    const model::TOutline& o = design_.outline;
    const geometry::SealSize now = geometry::sealSize(o);
    if (!(now.width > 0 && now.height > 0) || !(size.width > 0 && size.height > 0)) return;
    const geometry::SealShape shape = geometry::sealShape(o);
    double kx = size.width / now.width, ky = size.height / now.height;
    // Round and other shapes scale evenly by the ratio of their larger sides. For example, 40×40
    // resized to 30×50 gives 1.25 on both axes.
    if (shape == geometry::SealShape::Round || shape == geometry::SealShape::Other)
        kx = ky = std::max(size.width, size.height) / std::max(now.width, now.height);
    // Lengths that have no axis follow the smaller factor.
    const double k = std::min(kx, ky);
    // The frame is sized from the wider scaled side.
    const double across = std::max(now.width * kx, now.height * ky);

    auto edit = [&](const std::string& key, const FieldValue& v) { editField(findField(key), v); };
    auto scale = [&](const std::string& key, double value, double factor, double step) {
        // Zero values are left as they are and are not edited.
        if (value != 0) edit(key, rounded(value * factor, step));
    };

    // The frame and the outline together, as the outline editor places them.
    std::vector<FieldEdit> outline{
        {findField("outline.formSizeMm").field, std::min(200.0, std::ceil(across - 1e-9) + 2)}};
    auto field = [](const char* key) { return findField(key).field; };
    switch (o.outlineKind) {
        case model::kOutlineCircle: outline.push_back({field("outline.outlineRadius"), now.width * kx / 2}); break;
        case model::kOutlinePolygon: outline.push_back({field("outline.outlineRadius"), o.outlineRadius * k}); break;
        case model::kOutlineEllipse:
        case model::kOutlineRectangle:
            outline.push_back({field("outline.outlineRadiusX"), now.width * kx / 2});
            outline.push_back({field("outline.outlineRadiusY"), now.height * ky / 2});
            break;
        case model::kOutlinePolyline: {
            std::vector<model::TOutlineSegment> segments;
            // Segments run from 1 to segmentCount, limited to 0..kMaxSegments. Each coordinate is
            // scaled on its own axis.
            for (int i = 1; i <= std::clamp(o.segmentCount, 0, model::kMaxSegments); ++i) {
                const model::TOutlineSegment& s = o.outlineSegments[static_cast<size_t>(i)];
                segments.push_back({s.x1 * kx, s.y1 * ky, s.x2 * kx, s.y2 * ky});
            }
            // An empty polyline gets no segment edit, so only the frame is resized.
            if (!segments.empty()) outline.push_back({field("outline.outlineSegments"), segments});
            break;
        }
        // Without a kind, nothing is resized.
        default: return;
    }
    placeOutline(outline);

    // The layout: letters, the spaces between them and the rings' offsets.
    constexpr double kFactorStep = 0.0001, kMmStep = 0.01;
    scale("ringMmPerPt", design_.ringMmPerPt, k, kFactorStep);
    scale("charInterval", design_.charInterval, k, kMmStep);
    scale("center.centerMmPerPt", design_.center.centerMmPerPt, k, kFactorStep);
    scale("center.centerCharSpacing", design_.center.centerCharSpacing, k, kMmStep);
    scale("center.centerLineSpacing", design_.center.centerLineSpacing, k, kMmStep);
    // Ring lines are numbered from 1 both in the keys and in the array.
    for (int i = 1; i <= model::kRingLineCount; ++i) {
        const model::TRingLine& line = design_.ringLines[i];
        const std::string key = "ringLines." + std::to_string(i) + ".";
        scale(key + "topOffset", line.topOffset, k, kMmStep);
        scale(key + "bottomOffset", line.bottomOffset, k, kMmStep);
    }
    for (int i = 1; i <= model::kCenterPictureCount; ++i) {
        const model::TCenterPicture& p = design_.centerPictures[i];
        const std::string key = "centerPictures." + std::to_string(i) + ".";
        // Picture offsets are scaled by the axis factors, not by k.
        scale(key + "offsetX", p.offsetX, kx, kMmStep);
        scale(key + "offsetY", p.offsetY, ky, kMmStep);
    }
}

}  // namespace orvex::form
