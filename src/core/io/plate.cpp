#include "core/io/plate.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/geometry/outline.h"
#include "core/io/smooth_pictures.h"
#include "core/render/renderer.h"

namespace orvex::io {

namespace {

TracedPicture traceStyled(const raster::Bitmap& bitmap, double sizeMm, TColor ink, MakerOptions maker,
                          const PlateStyle& style) {
    maker.keepOuterPaper = maker.negative;
    SealPicture picture{bitmap, sizeMm, ink, maker, style.trace};
    picture.cutLine = style.cutLine;
    picture.cutOffsetMm = style.cutOffsetMm;
    TracedPicture t = tracePicture(picture);
    // Seals are packed by what they cover: the box round the cut line, or
    // without one round the outline itself.
    picture.cutOffsetMm = style.cutLine ? style.cutOffsetMm : 0;
    const std::vector<PointD> outline = t.cutLine.empty() ? cutLineOf(picture) : t.cutLine;
    if (outline.size() >= 3) {
        t.boxLeftMm = t.boxTopMm = 1e300;
        t.boxRightMm = t.boxBottomMm = -1e300;
        for (const PointD& q : outline) {
            t.boxLeftMm = std::min(t.boxLeftMm, q.x), t.boxRightMm = std::max(t.boxRightMm, q.x);
            t.boxTopMm = std::min(t.boxTopMm, q.y), t.boxBottomMm = std::max(t.boxBottomMm, q.y);
        }
    }
    return t;
}

}  // namespace

TracedPicture traceDesignSeal(model::TSealDesign design, const PlateStyle& style) {
    if (!geometry::outlineDrawable(design.outline)) throw Error(geometry::kOutlineNotReadyMessage);
    const double sizeMm = design.outline.formSizeMm;
    const int side = tracingSize(sizeMm);
    smoothPictures(design, side);
    raster::Bitmap seal(side, side, raster::PixelFormat::Rgb555, raster::Bitmap::Unfilled{});
    render::Renderer renderer(design);
    if (!renderer.preview(seal, 1)) seal.fillWhite();
    MakerOptions maker = style.maker;
    maker.outline = sealOutlineOf(design.outline);
    return traceStyled(seal, sizeMm, design.inkColor, maker, style);
}

TracedPicture traceBitmapSeal(const raster::Bitmap& seal, double sizeMm, const PlateStyle& style) {
    MakerOptions maker = style.maker;
    maker.outline = {};
    return traceStyled(seal, sizeMm, dominantInk(seal, maker.inkThreshold), maker, style);
}

std::vector<PlatePlace> packPlate(const std::vector<PlateSeal>& seals, const PlateSettings& s) {
    std::vector<PlatePlace> places;
    const double right = s.widthMm - s.marginMm, bottom = s.heightMm - s.marginMm;
    double x = s.marginMm, y = s.marginMm, rowHeight = 0;
    int total = 0;
    for (const PlateSeal& seal : seals) total += std::max(0, seal.copies);
    for (size_t i = 0; i < seals.size(); ++i) {
        const TracedPicture& p = seals[i].picture;
        const double w = p.boxRightMm - p.boxLeftMm, h = p.boxBottomMm - p.boxTopMm;
        for (int c = 0; c < seals[i].copies; ++c) {
            if (x > s.marginMm && x + w > right + 1e-9) {  // the row is full
                x = s.marginMm;
                y += rowHeight + s.gapMm;
                rowHeight = 0;
            }
            if (x + w > right + 1e-9 || y + h > bottom + 1e-9)
                throw Error("На пластине " + formatGeneral(s.widthMm) + " × " + formatGeneral(s.heightMm) +
                            " мм помещается " + std::to_string(places.size()) + " из " + std::to_string(total) +
                            " оттисков: увеличьте пластину или уменьшите промежуток");
            places.push_back({i, x - p.boxLeftMm, y - p.boxTopMm});
            x += w + s.gapMm;
            rowHeight = std::max(rowHeight, h);
        }
    }
    return places;
}

namespace {

// A cross with a circle round it, centred on (x, y), for lining up the plate.
void addMark(VectorPage& page, double x, double y) {
    constexpr double arm = 2.5, radius = 1.5;
    page.marks.push_back({{x - arm, y}, {x + arm, y}});
    page.marks.push_back({{x, y - arm}, {x, y + arm}});
    std::vector<PointD> circle;
    for (int i = 0; i <= 48; ++i) {
        const double a = 2 * std::numbers::pi * i / 48;
        circle.push_back({x + radius * std::cos(a), y + radius * std::sin(a)});
    }
    page.marks.push_back(std::move(circle));
}

}  // namespace

VectorPage platePage(const std::vector<PlateSeal>& seals, const std::vector<PlatePlace>& places,
                     const PlateSettings& s) {
    VectorPage page;
    page.widthMm = s.widthMm;
    page.heightMm = s.heightMm;
    for (const PlatePlace& at : places) {
        const TracedPicture& p = seals[at.seal].picture;
        page.seals.push_back({&p.traced, at.leftMm, at.topMm, p.sideMm, p.ink});
        if (p.cutLine.empty()) continue;
        std::vector<PointD> line = p.cutLine;
        for (PointD& q : line) q = {q.x + at.leftMm, q.y + at.topMm};
        page.cutLines.push_back(std::move(line));
    }
    if (s.marks) {
        const double m = s.marginMm / 2;
        for (const auto& [x, y] : {std::pair{m, m}, {s.widthMm - m, m}, {m, s.heightMm - m}, {s.widthMm - m, s.heightMm - m}})
            addMark(page, x, y);
    }
    return page;
}

namespace {

// The bytes a writer spends on a point and on a copy besides, measured on
// plates of the plain and the picture-rimmed seal (SVG's relative micrometres
// are shortest; PDF's content before packing is EPS's text; DXF writes a
// vertex as group codes and long reals), and the largest file it may write:
// its peak memory, measured at 2.2 (SVG, EPS), 4.2 (PDF: the content is
// copied while layered and packed) and 1.7 times the file (DXF, which also
// holds the file in a memory file), stays well under 500 MB, and the time
// of the largest plate under 10 s here (PDF's packing and DXF's numbers are
// what it goes to; a plate at its limit took 9 s with the limits half as
// large again, too near on a busy machine).
struct WriterCost {
    double bytesPerPoint, bytesPerCopy;
    uint64_t maxBytes;
};
WriterCost writerCost(VectorKind kind) {
    switch (kind) {
        case VectorKind::Svg: return {9.0, 200, uint64_t{128} << 20};
        case VectorKind::Pdf: return {15.3, 200, uint64_t{64} << 20};
        case VectorKind::Eps: return {15.3, 200, uint64_t{128} << 20};
        case VectorKind::Dxf: return {50.6, 200, uint64_t{128} << 20};
    }
    return {50.6, 200, uint64_t{64} << 20};
}

std::string megabytes(uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " МБ"; }

}  // namespace

uint64_t maxPlateBytes(VectorKind kind) { return writerCost(kind).maxBytes; }

PlateCost plateCost(const std::vector<PlateSeal>& seals, const PlateSettings& settings, VectorKind kind,
                    const VectorSettings& vector) {
    PlateCost cost;
    int64_t copies = 0;
    double bytes = 0;
    const WriterCost writer = writerCost(kind);
    for (const PlateSeal& seal : seals) {
        if (seal.copies <= 0) continue;
        copies += seal.copies;
        const TracedPicture& p = seal.picture;
        int64_t points = static_cast<int64_t>(p.cutLine.size());
        if (kind == VectorKind::Dxf) {
            const PlacedSeal placed{&p.traced, 0, 0, p.sideMm, p.ink};
            for (const auto& contour : flattenedContours(placed, vector.flattenMm))
                points += static_cast<int64_t>(contour.size());
        } else {
            points += static_cast<int64_t>(p.traced.points.size());
        }
        cost.points += points * seal.copies;
        bytes += (points * writer.bytesPerPoint + writer.bytesPerCopy) * seal.copies;
    }
    if (settings.marks) cost.points += 4 * 53;
    cost.copies = static_cast<int>(std::min<int64_t>(copies, INT32_MAX));
    cost.bytes = static_cast<uint64_t>(bytes);
    return cost;
}

void checkPlateCopies(int64_t copies) {
    if (copies > kMaxPlateCopiesInAll)
        throw Error("На пластине " + std::to_string(copies) + " оттисков, а можно не больше " +
                    std::to_string(kMaxPlateCopiesInAll));
}

void checkPlateCost(const PlateCost& cost, VectorKind kind) {
    checkPlateCopies(cost.copies);
    const std::string fewer = kind == VectorKind::Dxf ? ": уменьшите число оттисков или увеличьте допуск спрямления"
                                                      : ": уменьшите число оттисков";
    if (cost.bytes > maxPlateBytes(kind))
        throw Error("Файл пластины вышел бы около " + megabytes(cost.bytes) + ", а можно не больше " +
                    megabytes(maxPlateBytes(kind)) + fewer);
}

PlateFile writePlate(const std::vector<PlateSeal>& seals, const PlateSettings& settings, VectorKind kind,
                     const VectorSettings& vector, bool paper) {
    PlateFile file;
    file.places = packPlate(seals, settings);
    checkPlateCost(plateCost(seals, settings, kind, vector), kind);
    VectorPage page = platePage(seals, file.places, settings);
    page.paper = paper;
    file.bytes = encodeVectorPage(kind, page, vector);
    return file;
}

}  // namespace orvex::io
