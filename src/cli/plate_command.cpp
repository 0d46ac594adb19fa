// orvex-cli plate: several seals, designs or seal bitmaps, each at its true
// size and as many times as asked, packed on one plate for the engraver with
// cut lines and registration marks.
#include <sys/stat.h>

#include <cstdio>

#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/export_options.h"
#include "core/base/files.h"
#include "core/io/maker_options.h"
#include "core/io/plate.h"
#include "core/io/vector_export.h"
#include "core/raster/bmp_codec.h"

namespace orvex::cli {

// The defaults shown come from a default-built io::PlateSettings and the limits from the io
// constants, so the help follows them. Each byte limit is shifted right by 20 to print whole
// mebibytes, e.g. 67108864 >> 20 prints 64. The maker and trace option list from exportHelp is
// appended last.
std::string plateHelp() {
    const io::PlateSettings plate;
    return std::string() +
           "usage: orvex-cli plate [--plate WxH] [--gap MM] [--margin MM] [--no-marks] [--no-cut-line]\n"
           "                       [--form-size MM] [--cut-offset MM] [--mirror] [--negative]\n"
           "                       [--ink-threshold T] [--paper] [--dxf-version V] [--flatten MM]\n"
           "                       " + kTraceUsage + "\n"
           "                       OUT SEAL[:N]...\n"
           "\n"
           "Packs seals on one plate for the engraver and writes OUT by its extension:\n"
           ".pdf, .svg, .eps or .dxf, in millimetres. Each SEAL is a design (.rvx), drawn\n"
           "as \"Создать\" draws it and traced, or a seal bitmap (.bmp), traced as it is;\n"
           "SEAL:N places N copies. Each is at its true size, the seals in rows from the\n"
           "top-left in the order given, with its outline (a bitmap: the hull of its ink)\n"
           "as a red hairline on layer CUT and a registration cross in each corner on\n"
           "layer MARKS. A plate too small for all of them is refused, saying how many fit;\n"
           "so is one of more than " + std::to_string(io::kMaxPlateCopiesInAll) +
           " copies in all, or whose file would pass its format's\n"
           "limit (PDF " + std::to_string(io::maxPlateBytes(io::VectorKind::Pdf) >> 20) + " MB of content, EPS " +
           std::to_string(io::maxPlateBytes(io::VectorKind::Eps) >> 20) + ", SVG " +
           std::to_string(io::maxPlateBytes(io::VectorKind::Svg) >> 20) + ", DXF " +
           std::to_string(io::maxPlateBytes(io::VectorKind::Dxf) >> 20) +
           "; a larger --flatten\n"
           "makes a DXF smaller): these keep a plate within about a minute and 500 MB.\n"
           "Prints where each copy went: the centre of its outline's box, in millimetres\n"
           "from the plate's top-left corner.\n"
           "Options:\n"
           "  --plate WxH      the plate in millimetres (default " + formatGeneral(plate.widthMm) + "x" +
           formatGeneral(plate.heightMm) + ")\n" +
           "  --gap MM         between seals (default " + formatGeneral(plate.gapMm) + ")\n" +
           "  --margin MM      between the plate's edge and the seals; the marks sit in it\n"
           "                   (default " + formatGeneral(plate.marginMm) + ")\n" +
           "  --no-marks       no registration marks\n"
           "  --no-cut-line    no cut lines\n"
           "  --form-size MM   the size of a bitmap that records no resolution (default 40)\n"
           "  --negative       each seal inverted inside its outline; the plate between\n"
           "                   the seals stays paper\n"
           "\n" + exportHelp();
}

namespace {

// One seal operand: the file, and how many copies of it go on the plate; copies stays 1 when no
// ":N" follows.
struct SealArg {
    std::string path;
    int copies = 1;
};

// FILE or FILE:N. A file whose own name ends in ":N" is taken as it is.
SealArg sealArg(const std::string& word) {
    // rfind takes the last colon, so in "a:b.rvx:3" only "3" is the count. A word with no colon,
    // one ending in a bare colon, or one naming a file that exists is kept whole as the path.
    // Example: "seal.rvx:4", with no file of that exact name, gives {"seal.rvx", 4}.
    const size_t colon = word.rfind(':');
    struct stat st {};
    if (colon == std::string::npos || colon + 1 == word.size() || ::stat(word.c_str(), &st) == 0) return {word, 1};
    int64_t n = 0;
    // Each count must be a decimal 1..kMaxPlateCopies; zero, signs or other text are usage errors.
    // The sum over all seals is checked later, in runPlate.
    if (!parseDecimal(word.substr(colon + 1), 1, io::kMaxPlateCopies, n))
        throw UsageError("copies after ':' are a whole number 1.." + std::to_string(io::kMaxPlateCopies) + ": " +
                         quotedName(word));
    return {word.substr(0, colon), static_cast<int>(n)};
}

// Splits at the first 'x' or 'X', so "200x150" gives 200 by 150 mm. Both numbers are read with '.'
// as the decimal point, whatever the locale. The range tests are written as !(…), so a NaN fails
// them as well.
void plateSize(const std::string& text, io::PlateSettings& plate) {
    const size_t x = text.find_first_of("xX");
    double w = 0, h = 0;
    if (x == std::string::npos || !tryParseFloat(text.substr(0, x), '.', w) ||
        !tryParseFloat(text.substr(x + 1), '.', h) || !(w > 0 && w <= io::kMaxPlateMm) ||
        !(h > 0 && h <= io::kMaxPlateMm))
        throw UsageError("--plate takes WIDTHxHEIGHT in millimetres, each above 0 and up to " +
                         formatGeneral(io::kMaxPlateMm) + ", not '" + text + "'");
    plate.widthMm = w;
    plate.heightMm = h;
}

// Any name that is not a 16-bit BMP by its extension is loaded as a design and traced from its
// render. A bitmap is traced as it is; its size in millimetres comes from the pixels per metre it
// records when that is positive, and otherwise from --form-size. Failures inside namingFile name
// the seal's path.
io::TracedPicture traceSeal(const SealArg& arg, const io::PlateStyle& style, double formSizeMm) {
    if (io::pictureKindOf(arg.path) != io::PictureKind::Bmp16) {
        model::TSealDesign design = loadDesignOrStartup(arg.path);  // its failures name the file already
        return namingFile(arg.path, [&] { return io::traceDesignSeal(std::move(design), style); });
    }
    raster::Bitmap bitmap;
    double sizeMm = formSizeMm;
    namingFile(arg.path, [&] {
        int32_t ppm = 0;
        bitmap = raster::loadBmpFile(arg.path, &ppm);
        if (ppm > 0) sizeMm = io::recordedSizeMm(bitmap, ppm);
    });
    // A bitmap with no pixels is refused before tracing, naming the file.
    if (bitmap.empty()) throw FileError(arg.path, kNoPixels);
    return namingFile(arg.path, [&] { return io::traceBitmapSeal(bitmap, sizeMm, style); });
}

}  // namespace

// Unlike render, cut lines are on unless --no-cut-line is given. The first plain word is the
// output and every later one is a seal; the order of the seals is the order of their placing on
// the plate.
int runPlate(const std::vector<std::string>& args) {
    ArgReader in(args);
    std::string out;
    std::vector<SealArg> seals;
    io::PlateSettings plate;
    ExportOptions options;
    options.cutLine = true;
    double formSizeMm = 40;
    while (in.more()) {
        const std::string a = in.next();
        if (a == "--plate") plateSize(in.value(a), plate);
        else if (a == "--gap") plate.gapMm = doubleValue(in, a, 0, io::kMaxPlateGapMm, false);
        else if (a == "--margin") plate.marginMm = doubleValue(in, a, 0, io::kMaxPlateGapMm, false);
        else if (a == "--no-marks") plate.marks = false;
        else if (a == "--no-cut-line") options.cutLine = false;
        else if (a == "--form-size") formSizeMm = doubleValue(in, a, 0, 1000, true);
        else if (readExportOption(a, in, options)) continue;
        else if (isOption(a)) throw unknownOption(a);
        else if (out.empty()) out = a;
        else seals.push_back(sealArg(a));
    }
    const io::PictureKind kind = outputKind(out);
    if (!io::isVectorPicture(kind)) throw UsageError("a plate is a .pdf, .svg, .eps or .dxf: " + quotedName(out));
    // Help says a plate's --negative already leaves the plate between the seals as paper, so
    // asking for that too is refused.
    if (options.maker.keepOuterPaper) throw UsageError("--keep-outer-paper is how a plate's --negative works already");
    // false: a plate has no raster output redrawn from traced curves.
    checkExportOptions(options, kind, false);
    if (seals.empty()) throw UsageError("no seal given");
    const io::PlateStyle style{options.maker, options.trace, options.cutLine, options.cutOffsetMm};
    // The copies are summed in 64 bits, so many seals at the highest count cannot overflow. The
    // total is checked before any seal is loaded or traced, so an oversized order fails at once.
    int64_t copies = 0;
    for (const SealArg& s : seals) copies += s.copies;
    namingFile(out, [&] { io::checkPlateCopies(copies); });
    std::vector<io::PlateSeal> traced;
    traced.reserve(seals.size());
    for (const SealArg& s : seals) traced.push_back({traceSeal(s, style, formSizeMm), s.copies});
    // The whole plate is built in memory first; nothing is written to out when writePlate throws.
    const io::PlateFile plateFile = namingFile(out, [&] {
        return io::writePlate(traced, plate, io::vectorKindOf(kind), options.vector, options.paper);
    });
    namingFile(out, [&] { writeFileAtomically(out, plateFile.bytes); });
    const std::vector<io::PlatePlace>& places = plateFile.places;
    // Where each copy went: the centre of its box, from the plate's top-left.
    std::printf("seal\tcopy\tcentre-x-mm\tcentre-y-mm\n");
    // One counter per seal operand, so each seal's copies are numbered from 1 in the order
    // writePlate placed them.
    std::vector<int> copy(seals.size(), 0);
    for (const io::PlatePlace& at : places) {
        const io::TracedPicture& p = traced[at.seal].picture;
        // The centre is the copy's place on the plate plus the middle of its outline box in the
        // traced picture. For example, leftMm 10 with a box from 2 to 42 gives 10 + 22 = 32.
        std::printf("%s\t%d\t%s\t%s\n", quotedName(seals[at.seal].path).c_str(), ++copy[at.seal],
                    formatFixed(at.leftMm + (p.boxLeftMm + p.boxRightMm) / 2, 3).c_str(),
                    formatFixed(at.topMm + (p.boxTopMm + p.boxBottomMm) / 2, 3).c_str());
    }
    return kExitOk;
}

}  // namespace orvex::cli
