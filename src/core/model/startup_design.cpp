/*
 * Builds a fresh design from the record's defaults: every center picture carries one bitmap, the
 * caller's converted to one bit per pixel or else the built-in emblem, with the second switched
 * on; the underline pictures and the border picture take the built-in triangle, and the three
 * texts start in one default style.
 */
#include "core/model/startup_design.h"

#include "core/model/builtin_pictures.h"

namespace orvex::model {

TSealDesign makeStartupDesign(const raster::Bitmap* centerPicture) {
    TSealDesign d;  // the record defaults are those of a fresh design

    // A null or empty picture falls back to the built-in emblem.
    const raster::Bitmap picture = (centerPicture && !centerPicture->empty())
                                       ? centerPicture->converted(raster::PixelFormat::Mono1)
                                       : builtinEmblem();
    for (auto& p : d.centerPictures) {
        p = TCenterPicture{};
        p.bitmap = picture;
    }
    d.centerPictures[1].enabled = 1;

    const raster::Bitmap triangle = builtinTriangle();
    for (auto& line : d.ringLines) line = TRingLine{};
    for (auto& underline : d.underlinePictures) underline = triangle;
    d.ringLines[1].topOffset = 0.2;
    d.border.pictureBorderImage = triangle;

    text::CharStyle arial15;  // "Arial", 15 pt
    d.upperText = text::StyledText(arial15);
    d.lowerText = text::StyledText(arial15);
    d.center.centerText = text::StyledText(arial15);
    return d;
}

}  // namespace orvex::model
