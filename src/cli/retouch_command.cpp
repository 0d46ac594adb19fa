// orvex-cli retouch: loads a seal bitmap, applies the retouching tools in the
// order given and writes the picture by its extension. The same seed gives the
// same bytes, so a batch of aged seals can be reproduced. The seal's true size
// comes from the density the BMP records (orvex writes it) or --form-size.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/export_options.h"
#include "cli/terminal_progress.h"
#include "core/base/files.h"
#include "core/form/fields.h"
#include "core/io/seal_picture.h"
#include "core/raster/bmp_codec.h"
#include "core/retouch/seal_editor.h"

namespace orvex::cli {

namespace {

// Targets may lie outside the bitmap (lines then come in from afar), but not
// so far that a pulled line end would leave int range.
constexpr int kMaxTarget = 1000000;

// The range of a retouch setting: the same as its field in the window.
struct Range {
    int lo, hi;
    std::string text() const { return std::to_string(lo) + " to " + std::to_string(hi); }
    int read(ArgReader& in, const std::string& option) const { return in.intValue(option, lo, hi); }
};
// Takes the field's notation bounds from the field table and casts them to int, so the command
// line checks and prints the same range as the window's field for that key.
Range rangeOf(const char* key) {
    const form::Notation& n = form::findField(key).field->notation;
    return {static_cast<int>(n.lo), static_cast<int>(n.hi)};
}

// What the editor does for each word; runRetouch switches over every kind, so a new kind needs a
// case there as well as a row in kOperations.
enum class OpKind { Rotate, Negative, Mirror, Blur, Inaccuracy, Auto, Fill };
// What parseOperation expects after the colon: None rejects any colon, even with nothing after it;
// Angle takes one decimal within the rotation field's range; Pixel takes X,Y.
enum class OpArgs { None, Angle, Pixel };

// The operations: their word, what follows the colon, and what they do.
struct OpInfo {
    const char* name;
    OpKind kind;
    OpArgs args;
    const char* help;
};
// The one table that both parseOperation and retouchHelp walk, so a word is known exactly when its
// help line is printed.
constexpr OpInfo kOperations[] = {
    {"rotate", OpKind::Rotate, OpArgs::Angle, "rotate:A      turn by A whole degrees, \"Угол поворота\""},
    {"negative", OpKind::Negative, OpArgs::None, "negative      swap ink and paper"},
    {"mirror", OpKind::Mirror, OpArgs::None, "mirror        mirror left to right"},
    {"blur", OpKind::Blur, OpArgs::Pixel, "blur:X,Y      a full run of --lines blur lines toward pixel X,Y"},
    {"inaccuracy", OpKind::Inaccuracy, OpArgs::Pixel,
     "inaccuracy:X,Y  a full run of --lines inaccuracy lines toward pixel X,Y"},
    {"auto", OpKind::Auto, OpArgs::None, "auto          \"Авто. кор.\": blur and inaccuracy from random edges"},
    {"fill", OpKind::Fill, OpArgs::Pixel, "fill:X,Y      flood fill with the --ink colour from pixel X,Y"},
};

// One parsed word. a and b stay 0 for operations that take no value, and Rotate uses only a.
struct Operation {
    OpKind kind;
    int a = 0, b = 0;  // the angle, or the pixel
};

// Splits the word at its first colon. With no colon, substr(0, npos) gives the whole word as the
// name and arg stays empty. For example, "blur:10,-5" gives name "blur" and arg "10,-5", which
// becomes {Blur, 10, -5}. A bare "rotate" throws, because an angle is required.
Operation parseOperation(const std::string& word) {
    const size_t colon = word.find(':');
    const std::string name = word.substr(0, colon);
    const bool hasArg = colon != std::string::npos;
    const std::string_view arg = hasArg ? std::string_view(word).substr(colon + 1) : std::string_view();
    auto bad = [&](const std::string& what) { return UsageError("bad operation '" + word + "': " + what); };

    for (const OpInfo& op : kOperations) {
        if (name != op.name) continue;
        switch (op.args) {
            case OpArgs::None:
                if (hasArg) throw bad("takes no value");
                return {op.kind};
            case OpArgs::Angle: {
                int64_t angle = 0;
                const Range r = rangeOf("retouch.rotationAngle");
                // The angle range is read from "retouch.rotationAngle", so the command accepts
                // exactly the whole degrees the window's field does.
                if (!hasArg || !parseDecimal(arg, r.lo, r.hi, angle))
                    throw bad("takes an angle in whole degrees from " + r.text());
                return {op.kind, static_cast<int>(angle)};
            }
            case OpArgs::Pixel: {
                // Without a colon, arg is empty and the find gives npos, so the first test already
                // throws. Otherwise X is whatever comes before the first comma and Y is everything
                // after it.
                const size_t comma = arg.find(',');
                int64_t x = 0, y = 0;
                if (!hasArg || comma == std::string_view::npos ||
                    !parseDecimal(arg.substr(0, comma), -kMaxTarget, kMaxTarget, x) ||
                    !parseDecimal(arg.substr(comma + 1), -kMaxTarget, kMaxTarget, y))
                    throw bad("takes a pixel X,Y of whole numbers within +-" + std::to_string(kMaxTarget));
                // The bound of ±kMaxTarget keeps both casts to int exact.
                return {op.kind, static_cast<int>(x), static_cast<int>(y)};
            }
        }
    }
    // Reached only when no row matched. The list is built in table order: "rotate, negative,
    // mirror, ...".
    std::string names;
    for (const OpInfo& op : kOperations) names += std::string(names.empty() ? "" : ", ") + op.name;
    throw UsageError("unknown operation '" + word + "'; the operations are: " + names);
}

// The value is parsed as int64 so that the whole uint32 range fits. Since v is at most 0xFFFFFFFF,
// the cast back is exact.
uint32_t parseSeed(const std::string& option, const std::string& text) {
    int64_t v = 0;
    if (!parseDecimal(text, 0, 0xFFFFFFFFLL, v))
        throw UsageError(option + " takes a whole number from 0 to 4294967295, not '" + text + "'");
    return static_cast<uint32_t>(v);
}

// parseRgbHex drops one leading '#' and then needs exactly six hex digits, red first. "#ff0000"
// gives makeColor(255, 0, 0), which is 0x0000FF as a TColor.
TColor parseInk(const std::string& option, const std::string& text) {
    TColor c;
    if (!parseRgbHex(text, c))
        throw UsageError(option + " takes a colour RRGGBB in hexadecimal (#RRGGBB also), not '" + text + "'");
    return c;
}

}  // namespace

// The ranges are taken from the field table when help is built, so the printed limits match what
// Range::read and parseOperation enforce.
std::string retouchHelp() {
    std::string h =
        std::string("usage: orvex-cli retouch IN.bmp OUT [--seed S] [--lines n] [--tolerance T] [--ink RRGGBB]\n") +
        "                        [--form-size MM] [--dpi D] " + kExportUsage + "\n" +
        "                        " + kVectorUsage + "\n" +
        "                        " + kTraceUsage + " OP...\n" +
        "\n"
        "Loads a seal bitmap, applies the operations in the order given and writes OUT\n"
        "by its extension: .bmp, .png, .jpg, .tif (1 bit), .svg, .pdf, .eps or .dxf.\n"
        "Without operations the seal is only converted, for a .tif, a vector file or\n"
        "maker options. A bare bitmap has no outline: what is inside the seal (for\n"
        "--keep-outer-paper and --cut-line) is the convex hull of its ink.\n"
        "Options (whole numbers are decimal):\n"
        "  --seed S        state of the retouching generator, 0..4294967295 (default: the clock)\n"
        "  --lines n       \"Кол-во линий\" of a full run, " + rangeOf("retouch.lineCount").text() + " (default 1000)\n"
        "  --tolerance T   \"Допуск\", " + rangeOf("retouch.tolerance").text() + " (default 3)\n"
        "  --ink RRGGBB    ink colour of fill, hexadecimal red-green-blue as in HTML,\n"
        "                  '#' allowed (default 000000); also the ink of vector output\n"
        "                  (default there: the colour most of the seal's ink is in)\n"
        "  --form-size MM  millimetres the seal spans (default: the density the BMP\n"
        "                  records, else 40 and rasters record no resolution)\n"
        "  --dpi D         redraw the seal along its traced curves at D dots per inch\n"
        "\n" + exportHelp() +
        "Operations:\n";
    for (const OpInfo& op : kOperations) h += std::string("  ") + op.help + "\n";
    h += "  (A from " + rangeOf("retouch.rotationAngle").text() + "; X,Y may lie outside the picture)\n";
    return h;
}

// Parses the arguments, loads the BMP and finds the seal's size in mm. It then seeds the editor,
// applies the operations in order, picks the ink and writes OUT by its kind.
int runRetouch(const std::vector<std::string>& args) {
    ArgReader in(args);
    std::string input, output;
    std::vector<Operation> ops;
    // A separate flag, because 0 is itself a valid seed.
    bool seeded = false;
    uint32_t seed = 0;
    model::TSealDesign design;
    // Chooses between the --ink colour and the dominant ink measured after retouching.
    bool inkGiven = false;
    // 0 means --form-size was not given; the option itself only accepts 1 to 1000.
    double sizeMm = 0;
    ExportOptions options;
    // Options may appear anywhere. Of the plain words, the first is the input, the second the
    // output, and every later one an operation.
    while (in.more()) {
        const std::string a = in.next();
        if (a == "--seed") {
            seed = parseSeed(a, in.value(a));
            seeded = true;
        } else if (a == "--lines") design.retouch.lineCount = rangeOf("retouch.lineCount").read(in, a);
        else if (a == "--tolerance") design.retouch.tolerance = rangeOf("retouch.tolerance").read(in, a);
        else if (a == "--ink") {
            design.inkColor = parseInk(a, in.value(a));
            inkGiven = true;
        } else if (a == "--form-size") sizeMm = in.intValue(a, 1, 1000);
        else if (readExportOption(a, in, options)) continue;
        else if (isOption(a)) throw unknownOption(a);
        else if (input.empty()) input = a;
        else if (output.empty()) output = a;
        else ops.push_back(parseOperation(a));
    }
    if (input.empty()) throw UsageError("missing input file");
    const io::PictureKind kind = outputKind(output);
    // The dpi flag is passed separately, so export options can be checked against redrawing as
    // well as against the output kind.
    checkExportOptions(options, kind, options.dpi > 0);
    // Without operations the seal is only being handed to its maker.
    const bool forMaker = options.makerGiven || options.dpi > 0 || io::isVectorPicture(kind) || kind == io::PictureKind::Tiff;
    // Refused only when nothing would change and nothing would be converted.
    if (ops.empty() && !forMaker) throw UsageError("no operation given");

    raster::Bitmap picture;
    noteKeptCopies(input);
    namingFile(input, [&] {
        // Filled by the loader with the density the BMP header records. It is used only when
        // --form-size did not already set sizeMm.
        int32_t ppm = 0;
        picture = raster::loadBmpFile(input, &ppm);
        if (sizeMm == 0) sizeMm = io::recordedSizeMm(picture, ppm);
    });
    // True when --form-size or a recorded density gave the size. Otherwise the design's default
    // form size stands in, and SealPicture is told the size is not known.
    const bool sizeKnown = sizeMm > 0;
    if (!sizeKnown) sizeMm = design.outline.formSizeMm;
    // The load succeeded but gave no pixels, which is refused with the input's name.
    if (picture.empty()) throw FileError(input, kNoPixels);

    // An explicit seed makes the run repeatable; without one the clock picks a seed.
    retouch::Random random(seeded ? seed : retouch::Random::clockSeed());
    retouch::SealEditor editor(design, random);
    TerminalProgress terminal;
    // ifTerminal gives null when stderr is not a terminal, so no progress is written into logs or
    // pipes.
    editor.setProgressSink(terminal.ifTerminal());
    editor.adopt(std::move(picture));

    // Operations run in command-line order, so "rotate:90 mirror" and "mirror rotate:90" give
    // different pictures.
    for (const Operation& op : ops) {
        switch (op.kind) {
            case OpKind::Rotate:
                // rotate() takes no angle; the angle reaches it through design, which the editor
                // was constructed with.
                design.retouch.rotationAngle = op.a;
                editor.rotate();
                break;
            case OpKind::Negative: editor.negative(); break;
            case OpKind::Mirror: editor.mirror(); break;
            // Blur and inaccuracy both pass true as the third argument and differ only in the
            // fourth.
            case OpKind::Blur: editor.correction(op.a, op.b, true, true); break;
            case OpKind::Inaccuracy: editor.correction(op.a, op.b, true, false); break;
            case OpKind::Auto: editor.autoCorrection(); break;
            case OpKind::Fill: editor.fillAt(op.a, op.b); break;
        }
    }

    // Without --ink, the colour most of the retouched bitmap's ink is in, judged by the maker's
    // ink threshold.
    const TColor ink = inkGiven ? design.inkColor : io::dominantInk(editor.bitmap(), options.maker.inkThreshold);
    if (options.dpi > 0) dpiSide(options.dpi, sizeMm);
    // The seal is written together with its size in mm, the chosen ink and the maker, trace and
    // dpi settings.
    io::SealPicture out{editor.bitmap(), sizeMm, ink, options.maker, options.trace, sizeKnown, options.dpi};
    options.applyTo(out);
    writeSealPicture(output, out);
    return kExitOk;
}

}  // namespace orvex::cli
