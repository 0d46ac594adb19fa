// orvex-cli retouch: loads a seal bitmap, applies the retouching tools in the
// order given and writes the picture by its extension. The same seed gives the
// same bytes, so a batch of aged seals can be reproduced.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/terminal_progress.h"
#include "core/io/picture_export.h"
#include "core/raster/bmp_codec.h"
#include "core/retouch/seal_editor.h"

namespace orvex::cli {

namespace {

// Targets may lie outside the bitmap (lines then come in from afar), but not
// so far that a pulled line end would leave int range.
constexpr int kMaxTarget = 1000000;

enum class OpKind { Rotate, Negative, Mirror, Blur, Inaccuracy, Auto, Fill };

struct Operation {
    OpKind kind;
    int a = 0, b = 0;  // the angle, or the pixel
};

// A whole decimal number with an optional minus sign, nothing around it.
bool parseDecimal(std::string_view text, int64_t lo, int64_t hi, int64_t& out) {
    if (text.empty() || text.front() == '+') return false;
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

Operation parseOperation(const std::string& word) {
    const size_t colon = word.find(':');
    const std::string name = word.substr(0, colon);
    const bool hasArg = colon != std::string::npos;
    const std::string_view arg = hasArg ? std::string_view(word).substr(colon + 1) : std::string_view();
    auto bad = [&](const std::string& what) { return UsageError("bad operation '" + word + "': " + what); };

    auto pixel = [&](OpKind kind) {
        const size_t comma = arg.find(',');
        int64_t x = 0, y = 0;
        if (!hasArg || comma == std::string_view::npos ||
            !parseDecimal(arg.substr(0, comma), -kMaxTarget, kMaxTarget, x) ||
            !parseDecimal(arg.substr(comma + 1), -kMaxTarget, kMaxTarget, y))
            throw bad("takes a pixel X,Y of whole numbers within +-" + std::to_string(kMaxTarget));
        return Operation{kind, static_cast<int>(x), static_cast<int>(y)};
    };
    auto plain = [&](OpKind kind) {
        if (hasArg) throw bad("takes no value");
        return Operation{kind};
    };

    if (name == "rotate") {
        int64_t angle = 0;
        if (!hasArg || !parseDecimal(arg, -360, 360, angle))
            throw bad("takes an angle in whole degrees from -360 to 360");
        return {OpKind::Rotate, static_cast<int>(angle)};
    }
    if (name == "negative") return plain(OpKind::Negative);
    if (name == "mirror") return plain(OpKind::Mirror);
    if (name == "auto") return plain(OpKind::Auto);
    if (name == "blur") return pixel(OpKind::Blur);
    if (name == "inaccuracy") return pixel(OpKind::Inaccuracy);
    if (name == "fill") return pixel(OpKind::Fill);
    throw UsageError("unknown operation '" + word + "'");
}

uint32_t parseSeed(const std::string& option, const std::string& text) {
    int64_t v = 0;
    if (!parseDecimal(text, 0, 0xFFFFFFFFLL, v))
        throw UsageError(option + " takes a whole number from 0 to 4294967295, not '" + text + "'");
    return static_cast<uint32_t>(v);
}

// RRGGBB as in HTML colours (an optional leading '#'): RR is red.
TColor parseInk(const std::string& option, const std::string& text) {
    std::string_view hex(text);
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    unsigned v = 0;
    const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    if (hex.size() != 6 || ec != std::errc() || end != hex.data() + hex.size())
        throw UsageError(option + " takes a colour RRGGBB in hexadecimal, not '" + text + "'");
    return makeColor(static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF));
}

}  // namespace

int runRetouch(const std::vector<std::string>& args) {
    ArgReader in(args);
    std::string input, output;
    std::vector<Operation> ops;
    bool seeded = false;
    uint32_t seed = 0;
    model::TSealDesign design;
    while (in.more()) {
        const std::string a = in.next();
        if (a == "--seed") {
            seed = parseSeed(a, in.value(a));
            seeded = true;
        } else if (a == "--lines") design.retouch.lineCount = in.intValue(a, 1, 10000);
        else if (a == "--tolerance") design.retouch.tolerance = in.intValue(a, 1, 20);
        else if (a == "--ink") design.inkColor = parseInk(a, in.value(a));
        else if (isOption(a)) throw UsageError("unknown option " + a);
        else if (input.empty()) input = a;
        else if (output.empty()) output = a;
        else ops.push_back(parseOperation(a));
    }
    if (input.empty()) throw UsageError("missing input file");
    if (output.empty()) throw UsageError("missing output file");
    if (io::pictureKindOf(output) == io::PictureKind::Unknown)
        throw UsageError("output must end in .bmp, .png or .jpg: " + output);
    if (ops.empty()) throw UsageError("no operation given");

    raster::Bitmap picture;
    try {
        picture = raster::loadBmpFile(input);
    } catch (const std::exception& e) {
        throw FileError(input, e.what());
    }
    if (picture.empty()) throw FileError(input, "the picture has no pixels");

    retouch::Random random(seeded ? seed : retouch::Random::clockSeed());
    retouch::SealEditor editor(design, random);
    TerminalProgress terminal;
    editor.setProgressSink(terminal.ifTerminal());
    editor.adopt(std::move(picture));

    for (const Operation& op : ops) {
        switch (op.kind) {
            case OpKind::Rotate:
                design.retouch.rotationAngle = op.a;
                editor.rotate();
                break;
            case OpKind::Negative: editor.negative(); break;
            case OpKind::Mirror: editor.mirror(); break;
            case OpKind::Blur: editor.correction(op.a, op.b, true, true); break;
            case OpKind::Inaccuracy: editor.correction(op.a, op.b, true, false); break;
            case OpKind::Auto: editor.autoCorrection(); break;
            case OpKind::Fill: editor.fillAt(op.a, op.b); break;
        }
    }

    try {
        io::savePicture(output, editor.bitmap());
    } catch (const std::exception& e) {
        throw FileError(output, e.what());
    }
    return kExitOk;
}

}  // namespace orvex::cli
