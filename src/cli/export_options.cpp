/*
 * Reads the export options shared by the commands that write pictures, checks them against the
 * output's kind, renders designs and writes the result. readExportOption takes one option word at
 * a time into ExportOptions and sets traceGiven, dxfGiven or makerGiven. checkExportOptions then
 * uses those flags to refuse options the chosen output cannot use. designPicture joins the bitmap,
 * the design's outline and the options into a SealPicture. For a kind written while drawn,
 * renderWhileWriting runs the writer on a second thread that follows the renderer's rows through a
 * shared RowsReady; for other kinds it renders first and then writes.
 */
#include "cli/export_options.h"

#include <cstdio>
#include <exception>
#include <malloc.h>

#include "cli/commands.h"
#include "cli/terminal_progress.h"
#include "core/base/number_text.h"
#include "core/render/renderer.h"

namespace orvex::cli {

namespace {

// Upper bound for --dpi. The lower bound 0 is open, so 0 itself is refused.
constexpr double kMaxDpi = 100000;

}  // namespace

// The number is read with '.' as the decimal point. With openLow the bound lo itself fails: --dpi
// 0 gives "--dpi takes a number above 0 to …, not '0'".
double doubleValue(ArgReader& in, const std::string& option, double lo, double hi, bool openLow) {
    const std::string text = in.value(option);
    double v = 0;
    if (!tryParseFloat(text, '.', v) || v < lo || (openLow && v == lo) || v > hi)
        throw UsageError(option + " takes a number " + (openLow ? "above " : "from ") + formatGeneral(lo) + " to " +
                         formatGeneral(hi) + ", not '" + text + "'");
    return v;
}

// Usage fragments spliced into the help of several commands, batch among them.
const char kExportUsage[] = "[--bits 1|16] [--mirror] [--negative [--keep-outer-paper]] [--ink-threshold T]";
const char kVectorUsage[] = "[--cut-line] [--cut-offset MM] [--paper] [--dxf-version R12|R2000] [--flatten MM]";
const char kTraceUsage[] = "[--trace-corners A] [--trace-speckle N] [--trace-tolerance T]";

std::string exportHelp() {
    // Ranges and defaults as the options read them.
    const io::TraceSettings trace;
    const io::MakerOptions maker;
    const io::VectorSettings vector;
    return std::string() +
           "Output for seal makers (.bmp .png .jpg .tif rasters record their resolution;\n"
           ".svg .pdf .eps .dxf are traced into curves on a page of the seal's true size,\n"
           "in millimetres, the ink on layer ENGRAVE):\n"
           "  --dpi D              raster at D dots per inch of the seal's true size\n"
           "  --bits 1|16          .bmp: 1 bit (the ink mask, black on white) or 16 as the seal\n"
           "                       bitmap (default 1 with --dpi, else 16)\n"
           "  --mirror             mirrored left to right, as a stamp prints reversed\n"
           "  --negative           ink becomes paper and paper ink\n"
           "  --keep-outer-paper   with --negative: paper outside the seal's outline stays paper\n"
           "  --ink-threshold T    a pixel is ink when its darkest channel is below T (" +
           std::to_string(io::kMinInkThreshold) + ".." + std::to_string(io::kMaxInkThreshold) + ", default " +
           std::to_string(maker.inkThreshold) + ";\n                       white is always paper)\n" +
           "  --cut-line           vectors: the seal's outline (for a bare bitmap the hull of its\n"
           "                       ink) as a red hairline on layer CUT, for cutting the stamp out\n"
           "  --cut-offset MM      the cut line MM outside the outline (0.." + formatGeneral(kMaxCutOffsetMm) +
           ",\n                       default 0); implies --cut-line\n" +
           "  --paper              .svg .pdf .eps: a white sheet under the ink (by default the page\n"
           "                       itself is the medium and nothing is drawn under the ink)\n"
           "  --dxf-version V      .dxf: R2000 (LWPOLYLINE, default) or R12 (POLYLINE, AC1009)\n"
           "  --flatten MM         .dxf: curves become lines straying at most MM from them\n"
           "                       (" +
           formatGeneral(io::kMinFlattenMm) + ".." + formatGeneral(io::kMaxFlattenMm) + ", default " +
           formatGeneral(vector.flattenMm) + ")\n" +
           "  --trace-corners A    corner threshold 0.." + formatGeneral(io::kMaxAlphamax).substr(0, 6) +
           ": 0 sharp, higher rounder (default " + formatGeneral(trace.alphamax) + ")\n" +
           "  --trace-speckle N    drop ink specks of up to N pixels (default " + std::to_string(trace.turdsize) +
           ")\n" + "  --trace-tolerance T  how far joined curves may stray, in pixels; 0 joins none (default " +
           formatGeneral(trace.opttolerance) + ")\n";
}

io::PictureKind outputKind(const std::string& out) {
    // An empty output name is a usage error before any kind lookup happens.
    if (out.empty()) throw UsageError(kMissingOutput);
    const io::PictureKind kind = io::pictureKindOf(out);
    if (kind == io::PictureKind::Unknown)
        throw UsageError("output must end in " + io::pictureExtensionList() + ": " + quotedName(out));
    return kind;
}

bool readTraceOption(const std::string& a, ArgReader& in, ExportOptions& out) {
    // Each trace option sets traceGiven, so checkExportOptions can refuse trace options for a
    // raster output.
    if (a == "--trace-corners") out.trace.alphamax = doubleValue(in, a, 0, io::kMaxAlphamax, false);
    else if (a == "--trace-speckle") out.trace.turdsize = in.intValue(a, 0, io::kMaxTurdsize);
    else if (a == "--trace-tolerance") out.trace.opttolerance = doubleValue(in, a, 0, io::kMaxOpttolerance, false);
    else return false;
    out.traceGiven = true;
    return true;
}

bool readExportOption(const std::string& a, ArgReader& in, ExportOptions& out) {
    if (readTraceOption(a, in, out)) return true;
    if (a == "--dpi") {
        // Zero is refused because callers test dpi > 0 to mean a resolution was given.
        out.dpi = doubleValue(in, a, 0, kMaxDpi, true);
        return true;
    }
    if (a == "--cut-line") {
        out.cutLine = true;
        return true;
    }
    if (a == "--cut-offset") {
        out.cutOffsetMm = doubleValue(in, a, 0, kMaxCutOffsetMm, false);
        // A cut offset turns on the cut line as well, as the help states.
        out.cutLine = true;
        return true;
    }
    if (a == "--paper") {
        out.paper = true;
        return true;
    }
    if (a == "--bits") {
        const std::string v = in.value(a);
        if (v != "1" && v != "16") throw UsageError("--bits takes 1 or 16, not '" + v + "'");
        // bmpBits stays 0 unless --bits is given; applyTo then picks defaultBmpBits(dpi).
        out.bmpBits = v == "1" ? 1 : 16;
        return true;
    }
    if (a == "--dxf-version" || a == "--flatten") {
        if (a == "--flatten") {
            out.vector.flattenMm = doubleValue(in, a, io::kMinFlattenMm, io::kMaxFlattenMm, false);
        } else {
            const std::string v = in.value(a);
            if (v != "R12" && v != "R2000") throw UsageError("--dxf-version takes R12 or R2000, not '" + v + "'");
            out.vector.dxfVersion = v == "R12" ? io::DxfVersion::R12 : io::DxfVersion::R2000;
        }
        // One flag covers both DXF options, so either one is refused for an output that is not
        // .dxf.
        out.dxfGiven = true;
        return true;
    }
    if (a == "--mirror") out.maker.mirror = true;
    else if (a == "--negative") out.maker.negative = true;
    else if (a == "--keep-outer-paper") out.maker.keepOuterPaper = true;
    else if (a == "--ink-threshold") out.maker.inkThreshold = in.intValue(a, io::kMinInkThreshold, io::kMaxInkThreshold);
    else return false;
    // Reached only for the four maker options; every other word has returned false before this
    // line.
    out.makerGiven = true;
    return true;
}

// tracesRaster lets a caller that traces a raster input accept trace options with a raster output.
void checkExportOptions(const ExportOptions& options, io::PictureKind kind, bool tracesRaster) {
    if (options.maker.keepOuterPaper && !options.maker.negative)
        throw UsageError("--keep-outer-paper needs --negative");
    const bool vector = io::isVectorPicture(kind);
    if (options.dpi > 0 && vector)
        throw UsageError("--dpi is for raster outputs; a vector page is measured in millimetres");
    if (options.traceGiven && !vector && !tracesRaster)
        throw UsageError("--trace-... options need a .svg, .pdf, .eps or .dxf output");
    if (options.cutLine && !vector) throw UsageError("--cut-line is for .svg, .pdf, .eps and .dxf outputs");
    // DXF is a vector kind, yet --paper is refused for it.
    if (options.paper && (!vector || kind == io::PictureKind::Dxf))
        throw UsageError("--paper is for .svg, .pdf and .eps outputs");
    if (options.dxfGiven && kind != io::PictureKind::Dxf) throw UsageError("--dxf-version and --flatten need a .dxf output");
    // Bmp16 is the kind that .bmp outputs map to.
    if (options.bmpBits != 0 && kind != io::PictureKind::Bmp16) throw UsageError("--bits is for .bmp outputs");
}

void ExportOptions::applyTo(io::SealPicture& picture) const {
    picture.cutLine = cutLine;
    picture.cutOffsetMm = cutOffsetMm;
    picture.paper = paper;
    picture.vector = vector;
    // Example: --dpi 600 with no --bits gives defaultBmpBits(600), which is 1 bit by the help's
    // default, and no --dpi gives 16.
    picture.bmpBits = bmpBits != 0 ? bmpBits : io::defaultBmpBits(dpi);
}

// Converts an Error from the core into a UsageError, so a dpi that does not suit the seal's size
// exits as a usage error.
int dpiSide(double dpi, double sizeMm) {
    try {
        return io::exportSideForDpi(dpi, sizeMm);
    } catch (const Error& e) {
        throw UsageError(std::string("--dpi: ") + e.what());
    }
}

namespace {
// The seal bitmap is 16 bits per pixel; the preview window draws in 32. The
// render clears the target itself, so it is not filled twice.
raster::Bitmap renderTarget(int side, bool previewMode) {
    return raster::Bitmap(side, side, previewMode ? raster::PixelFormat::Rgb32 : raster::PixelFormat::Rgb555,
                          raster::Bitmap::Unfilled{});
}
}  // namespace

// The bitmap is allocated here, and a thread touches its memory so that the pages come in while
// the caller does other work.
TargetAhead::TargetAhead(int side, bool previewMode) : bitmap_(renderTarget(side, previewMode)) {
    try {
        thread_ = std::jthread([this] { bitmap_.touchMemory(); });
    } catch (const std::system_error&) {
        // No thread: the drawing brings the memory in as it goes.
    }
}

raster::Bitmap TargetAhead::take() {
    // Joining before the move keeps the thread from touching a bitmap that has already been handed
    // away.
    if (thread_.joinable()) thread_.join();
    return std::move(bitmap_);
}

raster::Bitmap renderDesign(model::TSealDesign& design, int side, bool previewMode, const std::string& designPath) {
    return renderDesign(design, renderTarget(side, previewMode), previewMode, designPath);
}

namespace {
void renderInto(model::TSealDesign& design, raster::Bitmap& target, bool previewMode, const std::string& designPath,
                raster::RowsReady* ready) {
    {
        // The progress display lives only for this render and is gone before malloc_trim runs.
        TerminalProgress terminal;
        render::Renderer renderer(design, terminal.ifTerminal());
        renderer.setRowsReady(ready);
        // The target was made Unfilled, so when preview draws nothing it has to be whitened here.
        if (!renderer.preview(target, previewMode ? 0 : 1)) target.fillWhite();  // nothing to draw: blank paper
        // All rows are marked done, also when nothing was drawn, so a writer waiting on RowsReady
        // can finish.
        if (ready) ready->markDone(0, target.height());
        // Overflows are reported as warnings on stderr; the render still counts as done.
        for (const render::Renderer::Overflow& o : renderer.overflows())
            std::fprintf(stderr, "%s: %s\n",
                         designPath.empty() ? "the start-up design" : quotedName(designPath).c_str(),
                         render::describeOverflow(o).c_str());
    }
    // What the renderers held goes back to the system before an encoder
    // allocates its own: the peak memory is the picture and one of them.
    malloc_trim(0);
}
}  // namespace

raster::Bitmap renderDesign(model::TSealDesign& design, raster::Bitmap target, bool previewMode,
                            const std::string& designPath) {
    renderInto(design, target, previewMode, designPath, nullptr);
    return target;
}

void renderWhileWriting(model::TSealDesign& design, raster::Bitmap& target, bool previewMode,
                        const std::string& designPath, const std::string& out, const ExportOptions& options,
                        bool transparent) {
    io::SealPicture picture = designPicture(target, design, options, transparent);
    // For kinds that writtenWhileDrawn rejects, the render runs fully first and the picture is
    // written afterwards.
    if (!io::writtenWhileDrawn(io::pictureKindOf(out), picture)) {
        // Written after the render, as it would gain nothing and hold the
        // encoder's memory beside the renderer's.
        renderInto(design, target, previewMode, designPath, nullptr);
        writeSealPicture(out, picture);
        return;
    }
    // RowsReady is told whether this kind is written bottom row first, so rows are released in the
    // order the writer reads them.
    raster::RowsReady ready(io::writtenBottomFirst(io::pictureKindOf(out)));
    picture.rowsReady = &ready;
    // The writer's exception is caught on its thread and rethrown here after the join. An
    // exception escaping the thread's function would end the program.
    std::exception_ptr writeFailed;
    std::jthread writer([&] {
        try {
            writeSealPicture(out, picture);
        } catch (...) {
            writeFailed = std::current_exception();
        }
    });
    try {
        renderInto(design, target, previewMode, designPath, &ready);
    } catch (...) {
        ready.fail();  // the writer gives up, and the file stays as it was
        writer.join();
        throw;
    }
    // The render has succeeded at this point, but the writer may still have failed, so the join
    // comes before the rethrow.
    writer.join();
    if (writeFailed) std::rethrow_exception(writeFailed);
}

io::SealPicture designPicture(const raster::Bitmap& seal, const model::TSealDesign& design, ExportOptions options,
                              bool transparent) {
    // options is taken by value, so setting the outline here leaves the caller's copy unchanged.
    options.maker.outline = io::sealOutlineOf(design.outline);
    io::SealPicture picture{seal, static_cast<double>(design.outline.formSizeMm), design.inkColor, options.maker,
                            options.trace};
    picture.transparentPaper = transparent;
    // The dpi given on the command line is recorded in the picture; 0 means none was given.
    picture.recordedDpi = options.dpi;
    options.applyTo(picture);
    return picture;
}

void writeSealPicture(const std::string& out, const io::SealPicture& picture) {
    namingFile(out, [&] { io::saveSealPicture(out, picture); });
}

}  // namespace orvex::cli
