// orvex-cli render: renders a design the way "Создать" does and writes the
// picture by its extension, at the seal's true size: rasters record their
// resolution (or are rendered at a chosen dpi), vector files are traced from
// a render fine enough for the smallest text.
#include <optional>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/export_options.h"
#include "core/geometry/outline.h"
#include "core/io/seal_picture.h"
#include "core/io/smooth_pictures.h"
#include "core/text/font_engine.h"

namespace orvex::cli {

// The side of a raster render when neither --size nor --dpi gives one.
constexpr int kDefaultSize = 1000;

std::string renderHelp() {
    return std::string() +
           "usage: orvex-cli render [--design IN.rvx] [--size N | --dpi D] [--preview] [--transparent]\n"
           "                        " + kExportUsage + "\n"
           "                        " + kVectorUsage + "\n"
           "                        " + kTraceUsage + " OUT\n"
           "\n"
           "Renders a design as \"Создать\" does and writes OUT by its extension: .bmp\n"
           "(16 bits per pixel, 5-5-5, or 1 bit), .png, .jpg, .tif (1 bit), or the vector\n"
           "formats .svg, .pdf, .eps and .dxf, at the seal's true size. Negative and cut\n"
           "line follow the design's outline. A design whose outline is not placed is\n"
           "refused with \"Установите форму!\" (exit 1).\n"
           "Options (whole numbers are decimal):\n"
           "  --design IN.rvx  the design (default: the start-up design)\n"
           "  --size N         N x N pixels, 1.." + std::to_string(io::kMaxExportSize) + " (default " +
           std::to_string(kDefaultSize) + "); for a vector output the\n"
           "                   render that is traced (default 70 px per mm, at least 2800)\n"
           "  --dpi D          N from D dots per inch of the true size (rasters, up to " +
           std::to_string(io::kMaxExportSize) + " px)\n"
           "  --preview        render in preview mode\n"
           "  --transparent    transparent paper (.png only)\n"
           "\n" + exportHelp();
}

int runRender(const std::vector<std::string>& args) {
    ArgReader in(args);
    std::string designPath, out;
    int size = 0;
    bool previewMode = false, transparent = false;
    ExportOptions options;
    while (in.more()) {
        const std::string a = in.next();
        if (a == "--design") designPath = in.value(a);
        else if (a == "--size") size = in.intValue(a, 1, io::kMaxExportSize);
        else if (a == "--preview") previewMode = true;
        else if (a == "--transparent") transparent = true;
        else if (readExportOption(a, in, options)) continue;
        else if (isOption(a)) throw unknownOption(a);
        else if (out.empty()) out = a;
        else throw secondOutput(a);
    }
    const io::PictureKind kind = outputKind(out);
    if (transparent && kind != io::PictureKind::Png) throw UsageError("--transparent needs a .png output");
    checkExportOptions(options, kind, false);
    if (size > 0 && options.dpi > 0) throw UsageError("--size and --dpi both set the size; give one");

    // While the design is read: the font files listed, and the memory of a
    // raster whose side is known already brought in.
    text::FontEngine::listFontFilesAhead();
    std::optional<TargetAhead> target;
    if (options.dpi <= 0 && !io::isVectorPicture(kind)) target.emplace(size > 0 ? size : kDefaultSize, previewMode);
    model::TSealDesign design = loadDesignOrStartup(designPath);
    // "Создать" refuses an outline that is not placed; so does the command line.
    if (!geometry::outlineDrawable(design.outline)) throw FileError(designPath, geometry::kOutlineNotReadyMessage);
    const double sizeMm = design.outline.formSizeMm;
    if (options.dpi > 0) size = dpiSide(options.dpi, sizeMm);
    if (size == 0) size = io::isVectorPicture(kind) ? io::tracingSize(sizeMm) : kDefaultSize;

    // A traced render draws its pictures smooth (the design itself is not saved).
    if (io::isVectorPicture(kind)) io::smoothPictures(design, size);
    if (target) {
        raster::Bitmap seal = target->take();
        renderWhileWriting(design, seal, previewMode, designPath, out, options, transparent);
        return kExitOk;
    }
    const raster::Bitmap seal = renderDesign(design, size, previewMode, designPath);
    writeSealPicture(out, designPicture(seal, design, options, transparent));
    return kExitOk;
}

}  // namespace orvex::cli
