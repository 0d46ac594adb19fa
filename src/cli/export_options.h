// The options render, retouch and sheet share for seal makers' output: true
// size in dots per inch, mirror, negative, the one-bit threshold and the
// tracing settings of the vector formats.
#pragma once

#include <string>
#include <thread>

#include "cli/args.h"
#include "core/io/maker_options.h"
#include "core/io/picture_formats.h"
#include "core/io/seal_picture.h"
#include "core/io/seal_tracing.h"
#include "core/model/design.h"
#include "core/raster/bitmap.h"

namespace orvex::cli {

struct ExportOptions {
    io::MakerOptions maker;
    io::TraceSettings trace;
    double dpi = 0;  // 0 when not given
    bool traceGiven = false;
    bool makerGiven = false;
    // Vector outputs.
    bool cutLine = false;
    double cutOffsetMm = 0;
    bool paper = false;
    io::VectorSettings vector;
    bool dxfGiven = false;
    int bmpBits = 0;  // 0: io::defaultBmpBits

    // Copies what the options ask of the output file into picture.
    void applyTo(io::SealPicture& picture) const;
};

// The cut line's greatest distance outside the outline, in millimetres.
constexpr double kMaxCutOffsetMm = 10;

// A number option in C notation within [lo, hi] (above lo when openLow).
double doubleValue(ArgReader& in, const std::string& option, double lo, double hi, bool openLow);

// The kind of picture an output name asks for; a usage error when there is
// no output or its ending names no picture format.
io::PictureKind outputKind(const std::string& out);

// Reads option a (and its value) when it is one of these; false otherwise.
bool readTraceOption(const std::string& a, ArgReader& in, ExportOptions& out);
bool readExportOption(const std::string& a, ArgReader& in, ExportOptions& out);

// Usage errors for options that make no sense together or for this output.
// tracesRaster: the raster output is redrawn along traced curves, so the
// tracing settings count for it too.
void checkExportOptions(const ExportOptions& options, io::PictureKind kind, bool tracesRaster);

// The design rendered the way "Создать" does at side x side (16 bits per
// pixel), or as the preview window draws it (32), progress on a terminal.
// The side --dpi asks for; a usage error beyond what can be rendered.
int dpiSide(double dpi, double sizeMm);

// A ring text longer than its ring is said on stderr after the design's name
// ("the start-up design" without one).
raster::Bitmap renderDesign(model::TSealDesign& design, int side, bool previewMode = false,
                            const std::string& designPath = {});

// The bitmap a render will draw into, allocated at once and its memory
// brought in on a thread of its own while the design is read.
class TargetAhead {
public:
    TargetAhead(int side, bool previewMode);
    // The bitmap, once its memory is in.
    raster::Bitmap take();

private:
    raster::Bitmap bitmap_;
    std::jthread thread_;
};

// As above, drawing into a bitmap taken from a TargetAhead of that side.
raster::Bitmap renderDesign(model::TSealDesign& design, raster::Bitmap target, bool previewMode,
                            const std::string& designPath);

// Renders into target and writes out: a 16-bit BMP of the seal as it is on
// a thread of its own while the render runs, row by row as the bands of the
// seal are finished (the file begins with the bottom rows); any other picture
// after the render. A failed render leaves out as it was.
void renderWhileWriting(model::TSealDesign& design, raster::Bitmap& target, bool previewMode,
                        const std::string& designPath, const std::string& out, const ExportOptions& options,
                        bool transparent);

// The picture a render of the design gives as the options ask: the design's
// outline decides what is inside the seal, the resolution is recorded as
// --dpi asked (not as the whole pixels round it). It refers to seal.
io::SealPicture designPicture(const raster::Bitmap& seal, const model::TSealDesign& design, ExportOptions options,
                              bool transparent);

// Writes the picture by out's extension; failures become FileError.
void writeSealPicture(const std::string& out, const io::SealPicture& picture);

// The options as the usage line and the help list them.
extern const char kExportUsage[];
extern const char kVectorUsage[];
extern const char kTraceUsage[];
std::string exportHelp();  // the list of the maker and trace options, with their defaults

}  // namespace orvex::cli
