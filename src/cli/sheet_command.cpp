// orvex-cli sheet: the sheet of the design as a PDF page of its true size with
// the seal at its placement point, drawn as curves, for printing at 100 %
// without the window.
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/export_options.h"
#include "core/base/files.h"
#include "core/io/seal_picture.h"
#include "core/io/vector_export.h"
#include "core/raster/bmp_codec.h"

namespace orvex::cli {

std::string sheetHelp() {
    return std::string() +
           "usage: orvex-cli sheet [--design IN.rvx] [--seal SEAL.bmp] [--size N] " + kTraceUsage + " OUT.pdf\n"
           "\n"
           "Writes the design's sheet as a PDF page of its true size with the seal's centre\n"
           "at the placement point, drawn as curves, for printing at 100 %.\n"
           "Options:\n"
           "  --design IN.rvx  the design whose sheet and seal are drawn (default: start-up)\n"
           "  --seal SEAL.bmp  a (retouched) seal bitmap to place instead of rendering the\n"
           "                   design; it spans the design's form size\n"
           "  --size N         the side the design is rendered at for tracing\n";
}

// Parses the options, picks the seal (the rendered design or a given bitmap), traces its ink into
// curves, and writes one PDF page with the design's sheet placement.
int runSheet(const std::vector<std::string>& args) {
    ArgReader in(args);
    std::string designPath, sealPath, out;
    int size = 0;
    ExportOptions options;
    while (in.more()) {
        const std::string a = in.next();
        if (a == "--design") designPath = in.value(a);
        else if (a == "--seal") sealPath = in.value(a);
        else if (a == "--size") size = in.intValue(a, 1, io::kMaxExportSize);
        else if (readTraceOption(a, in, options)) continue;
        else if (isOption(a)) throw unknownOption(a);
        else if (out.empty()) out = a;
        else throw secondOutput(a);
    }
    if (out.empty()) throw UsageError(kMissingOutput);
    // Only a .pdf output is accepted; the page is always encoded as PDF.
    if (io::pictureKindOf(out) != io::PictureKind::Pdf) throw UsageError("output must end in .pdf: " + quotedName(out));
    // --size only sets the render side, and a --seal bitmap is traced at its own pixels, so the
    // two together are refused.
    if (!sealPath.empty() && size > 0) throw UsageError("--size renders the design; a --seal bitmap is traced as it is");

    // Loaded even with --seal, because the sheet placement (and, with --design, the ink) always
    // come from a design.
    model::TSealDesign design = loadDesignOrStartup(designPath);
    raster::Bitmap seal;
    TColor ink = design.inkColor;
    if (sealPath.empty()) {
        // Without --size, the side comes from tracingSize applied to the design's form size in mm.
        seal = renderDesign(design, size > 0 ? size : io::tracingSize(design.outline.formSizeMm));
    } else {
        noteKeptCopies(sealPath);
        seal = namingFile(sealPath, [&] { return raster::loadBmpFile(sealPath); });
        if (seal.empty()) throw FileError(sealPath, kNoPixels);
        // With a design given, its ink is kept. A bare bitmap, placed on the start-up design,
        // takes the colour of its own dominant ink instead.
        if (designPath.empty()) ink = io::dominantInk(seal, options.maker.inkThreshold);
    }
    namingFile(out, [&] {
        // Tracing runs inside namingFile(out), so a failure there is reported against the output
        // file's name.
        const io::TracedSeal traced = io::traceMask(io::inkMask(seal, options.maker.inkThreshold), options.trace);
        writeFileAtomically(out, io::encodeSheetPdf(traced, io::sheetPlacementOf(design), ink));
    });
    return kExitOk;
}

}  // namespace orvex::cli
