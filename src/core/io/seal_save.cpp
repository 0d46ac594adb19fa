#include "core/io/seal_save.h"

#include "core/io/smooth_pictures.h"
#include "core/render/renderer.h"

namespace orvex::io {

namespace {

raster::Bitmap freshRender(bool plainRender, const model::TSealDesign& d, PictureKind kind, int dpi) {
    const int side = exportSide(isVectorPicture(kind), dpi, d.outline.formSizeMm, 0);
    if (side <= 0 || !plainRender) return {};
    model::TSealDesign design = d;  // rendering writes working values
    if (isVectorPicture(kind)) smoothPictures(design, side);  // traced: no pixel stairs
    render::Renderer renderer(design);
    raster::Bitmap fresh(side, side, raster::PixelFormat::Rgb555);
    renderer.preview(fresh, 1);
    return fresh;
}

MakerOptions makerFor(bool plainRender, const model::TSealDesign& d, const SealSaveOptions& options) {
    MakerOptions maker = options.maker;
    // A render of the design ends at the design's outline; a retouched seal
    // may have moved, so its own ink says where it ends.
    if (plainRender) maker.outline = sealOutlineOf(d.outline);
    return maker;
}

}  // namespace

SealSave::SealSave(const raster::Bitmap& seal, bool plainRender, const model::TSealDesign& d, PictureKind kind,
                   const SealSaveOptions& options)
    : fresh_(freshRender(plainRender, d, kind, options.dpi)),
      picture_{fresh_.empty() ? seal : fresh_, static_cast<double>(d.outline.formSizeMm), d.inkColor,
               makerFor(plainRender, d, options)} {
    picture_.redrawDpi = fresh_.empty() ? options.dpi : 0;
    picture_.recordedDpi = options.dpi;  // as chosen, not as the whole pixels round it
    picture_.cutLine = options.cutLine && isVectorPicture(kind);
    picture_.bmpBits = defaultBmpBits(options.dpi);
}

}  // namespace orvex::io
