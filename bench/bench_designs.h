// Reference designs the benchmarks share.
#pragma once

#include "core/geometry/outline.h"
#include "core/model/startup_design.h"

namespace orvex::bench {

inline model::TSealDesign pictureBorder(bool hexagon) {
    model::TSealDesign d = model::makeStartupDesign();
    d.border.pictureBorder = 1;  // 1.5 mm, 40 triangles
    if (hexagon) {
        d.outline.outlineKind = model::kOutlinePolygon;
        d.outline.polygonCornerCount = 6;
        geometry::buildRegularPolygon(d.outline, geometry::clickStartIndex(6));
    }
    return d;
}

// A hostile outline: 995 segments zigzagging a thousand kilometres across
// the centre, as a damaged file may hold. Rendered raw it must cost what a
// sound design costs (250 px <= 100 ms).
inline model::TSealDesign farPolyline(model::TSealDesign d) {
    auto& o = d.outline;
    o.outlineKind = model::kOutlinePolyline;
    o.outlineSet = 1;
    o.polylineDrawing = 0;
    o.segmentCount = 995;
    double x = -1e6, y = -1e6;
    for (int k = 1; k <= o.segmentCount; ++k) {
        auto& s = o.outlineSegments[static_cast<size_t>(k)];
        s = {x, y, (k % 2 ? 1e6 : -1e6) + k, (k % 3 - 1) * 1e6};
        x = s.x2;
        y = s.y2;
    }
    return d;
}

// A rich design: picture border, three upper lines of about 40 characters,
// one lower line, an underline of pictures, an inverted line, the emblem and
// three center lines. Targets: 2800 px <= 150 ms, 140 px <= 3 ms.
inline model::TSealDesign richDesign(bool split, bool hexagon) {
    model::TSealDesign d = pictureBorder(hexagon);
    text::CharStyle ring;
    ring.sizePt = 12;
    d.ringMmPerPt = 0.15;
    d.upperText.setPlain(U"ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ\nТОРГОВЫЙ ДОМ «РОМАШКА» * МОСКВА * РОССИЯ\n"
                         U"ДЛЯ ДОКУМЕНТОВ * ОГРН 1234567890123 * ИНН",
                         ring);
    d.lowerText.setPlain(U"ИНН 7701234567", ring);
    d.ringLines[2].inverted = 1;
    d.ringLines[3].underlineThickness = 0.8;
    d.ringLines[3].underlineFromPictures = 1;
    d.ringLines[3].underlinePictureCount = 60;
    text::CharStyle center;
    center.sizePt = 14;
    d.center.centerMmPerPt = 0.25;
    d.center.centerText.setPlain(U"Для\nпакетов\nN 5", center);
    d.splitBySides = split ? 1 : 0;
    return d;
}

}  // namespace orvex::bench
