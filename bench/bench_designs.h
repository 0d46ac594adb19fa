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
