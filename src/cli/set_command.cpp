// orvex-cli set: edits a design through the same rules as the window's fields
// and writes a new parameter file. KEY is a dump path, indices from 1; the
// field table says what each key is and how its value is written.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "core/base/error.h"
#include "core/base/files.h"
#include "core/base/number_text.h"
#include "core/form/fields.h"
#include "core/form/field_text.h"
#include "core/form/form.h"
#include "core/io/picture_import.h"
#include "core/raster/bmp_codec.h"

namespace orvex::cli {

std::string setHelp() {
    return
    "usage: orvex-cli set IN.rvx OUT.rvx [KEY=VALUE | --edits FILE]...\n"
    "\n"
    "Edits fields of a design through the window's rules and writes OUT.rvx.\n"
    "KEY is a path as dump prints it, with indices from 1: ringLines.2.topOffset,\n"
    "centerPictures.1.enabled, border.borderGap, outline.outlineKind, upperText.\n"
    "VALUE by the field's kind:\n"
    "  number        decimal with a point: 0.5, -1.25\n"
    "  whole number  decimal digits: 40, -3\n"
    "  flag          0 or 1\n"
    "  colour        a TColor in decimal (0x00BBGGRR: 255 is red) or #RRGGBB\n"
    "  picture       @FILE: BMP, PNG, JPEG or SVG (made one-colour as the window does;\n"
    "                an SVG is drawn 2048 px across; a picture larger than a design\n"
    "                file holds is brought down to fit, and said on stderr)\n"
    "  text          plain UTF-8; a line break or \\n starts a paragraph\n"
    "  segments      [[x1,y1,x2,y2],...] in mm (outline.outlineSegments, polyline)\n"
    "Outline keys are placed together, as the outline editor places an outline.\n"
    "An unknown key lists the keys under its known part.\n"
    "--edits FILE reads KEY=VALUE lines from FILE (UTF-8; empty lines and lines\n"
    "starting with # are skipped), in their place among the others.\n";
}

// args[0] is the design to read and args[1] the file to write. At least one more word is needed,
// either an edit or --edits with its file.
int runSet(const std::vector<std::string>& args) {
    if (args.size() < 3 || isOption(args[0]) || isOption(args[1]))
        throw UsageError("usage: orvex-cli set IN.rvx OUT.rvx KEY=VALUE... (see orvex-cli set --help)");
    std::vector<std::string> edits;
    // Edits are collected in command-line order, and each --edits FILE expands in place, so its
    // lines fall between the words around it.
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] != "--edits") {
            edits.push_back(args[i]);
            continue;
        }
        // Steps past "--edits" to the file name. A missing name and an empty name are both
        // refused.
        if (++i == args.size() || args[i].empty()) throw UsageError("--edits needs a file");
        const std::string file = args[i];
        // The edits file may hold at most 1 MiB (1 << 20 bytes).
        const std::vector<uint8_t> bytes = namingFile(file, [&] { return readFile(file, 1 << 20); });
        std::string line;
        // Runs to k == size inclusive, so a last line without '\n' is still taken. A trailing '\r'
        // is stripped, so "a=1\r\nb=2" gives "a=1" and "b=2".
        for (size_t k = 0; k <= bytes.size(); ++k) {
            if (k < bytes.size() && bytes[k] != '\n') {
                line += static_cast<char>(bytes[k]);
                continue;
            }
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] != '#') edits.push_back(line);
            line.clear();
        }
    }
    io::Document doc = loadDocument(args[0]);
    form::Form form(doc.design, doc.controls, cliLocale());
    // Outline edits are held back here and placed together once all the other edits are done.
    std::vector<form::FieldEdit> outline;
    std::vector<std::string> notes;  // pictures brought down to fit, said once the file is written
    for (const std::string& edit : edits) {
        const size_t eq = edit.find('=');
        // Splits at the first '='. This refuses "=5", allows an empty value, and keeps any further
        // '=' in the value.
        if (eq == std::string::npos || eq == 0) throw UsageError("'" + edit + "' is not KEY=VALUE");
        const std::string key = edit.substr(0, eq), value = edit.substr(eq + 1);
        try {
            const form::FieldAt at = form::findField(key);
            form::requireEditable(at);
            // For @FILE values, the callback reads the picture and queues its note to be printed
            // later.
            form::FieldValue v = form::parseFieldText(*at.field, key, value, [&](const std::string& file) {
                io::PictureFile read = namingFile(file, [&] { return io::readPictureFile(file); });
                if (!read.note.empty()) notes.push_back(quotedName(file) + ": " + read.note);
                return std::move(read.picture);
            });
            if (at.field->scope == form::Scope::Outline)
                outline.push_back({at.field, std::move(v)});
            else
                form.editField(at, v);
        } catch (const form::FieldError& e) {
            // Field and conversion failures become usage errors. A conversion error is prefixed
            // with its key, so the user sees which edit failed.
            throw UsageError(e.what());
        } catch (const ConversionError& e) {
            throw UsageError(key + ": " + e.what());
        }
    }
    try {
        // All outline fields are placed in one call. A failure throws before saveDocument, so OUT
        // is not written.
        if (!outline.empty()) form.placeOutline(outline);
    } catch (const form::FieldError& e) {
        throw UsageError(e.what());
    } catch (const ConversionError& e) {
        throw UsageError(std::string("outline: ") + e.what());
    }
    // The save comes first, so the notes appear only once the file really holds the edited design.
    saveDocument(args[1], doc);
    for (const std::string& note : notes) std::fprintf(stderr, "orvex-cli set: %s\n", printableMessage(note).c_str());
    return kExitOk;
}

}  // namespace orvex::cli
