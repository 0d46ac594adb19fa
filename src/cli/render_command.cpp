// orvex-cli render: renders a design the way "Создать" does and writes the
// picture by its extension.
#include <cstdio>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/terminal_progress.h"
#include "core/geometry/outline.h"
#include "core/io/picture_export.h"
#include "core/io/startup_picture.h"
#include "core/render/renderer.h"

namespace orvex::cli {

namespace {

constexpr int kMaxRenderSize = 10000;

}  // namespace

std::string renderHelp() {
    return "usage: orvex-cli render [--design IN.rvx] [--size N] [--preview] [--transparent] OUT\n"
           "\n"
           "Renders a design as \"Создать\" does and writes OUT by its extension: .bmp\n"
           "(16 bits per pixel, 5-5-5), .png or .jpg. A design whose outline is not\n"
           "placed is refused with \"Установите форму!\" (exit 1).\n"
           "Options (whole numbers are decimal):\n"
           "  --design IN.rvx  the design (default: the start-up design)\n"
           "  --size N         N x N pixels, 1..10000 (default 1000)\n"
           "  --preview        render in preview mode\n"
           "  --transparent    transparent paper (.png only)\n";
}

int runRender(const std::vector<std::string>& args) {
    ArgReader in(args);
    std::string designPath, out;
    int size = 1000;
    bool previewMode = false, transparent = false;
    while (in.more()) {
        const std::string a = in.next();
        if (a == "--design") designPath = in.value(a);
        else if (a == "--size") size = in.intValue(a, 1, kMaxRenderSize);
        else if (a == "--preview") previewMode = true;
        else if (a == "--transparent") transparent = true;
        else if (isOption(a)) throw UsageError("unknown option " + a);
        else if (out.empty()) out = a;
        else throw UsageError("more than one output file: " + a);
    }
    if (out.empty()) throw UsageError("missing output file");
    const io::PictureKind kind = io::pictureKindOf(out);
    if (kind == io::PictureKind::Unknown) throw UsageError("output must end in .bmp, .png or .jpg: " + out);
    if (transparent && kind != io::PictureKind::Png) throw UsageError("--transparent needs a .png output");

    model::TSealDesign design = loadDesignOrStartup(designPath);
    // "Создать" refuses an outline that is not placed; so does the command line.
    if (!geometry::outlineReady(design.outline)) throw FileError(designPath, geometry::kOutlineNotReadyMessage);
    TerminalProgress terminal;
    render::Renderer renderer(design, terminal.ifTerminal());
    // The seal bitmap is 16 bits per pixel; the preview window draws in 32.
    raster::Bitmap target(size, size, previewMode ? raster::PixelFormat::Rgb32 : raster::PixelFormat::Rgb555);
    renderer.preview(target, previewMode ? 0 : 1);
    try {
        io::savePicture(out, target, transparent);
    } catch (const std::exception& e) {
        throw FileError(out, e.what());
    }
    return kExitOk;
}

}  // namespace orvex::cli
