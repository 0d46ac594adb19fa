// orvex-cli templates and fill: the gallery of designs with placeholders, and
// one of them filled with a client's values as a new design.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "core/form/form.h"
#include "core/geometry/seal_size.h"
#include "core/io/parameters.h"
#include "core/io/templates.h"
#include "core/model/placeholders.h"
#include "core/raster/bitmap.h"
#include "core/render/renderer.h"
#include "core/text/styled_text.h"

namespace orvex::cli {

namespace {

// Placeholder names come from a design file and may hold anything but braces
// and line breaks; each is quoted, so a tab or an escape sequence in one can
// neither break a listing's columns nor work on the terminal.
std::string joined(const std::vector<std::string>& names) {
    // Joins the names with ", ", each quoted, so {"A", "B"} becomes the quoted A, a comma and
    // space, then the quoted B.
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + quotedName(n);
    return out;
}

}  // namespace

// Parses the size text for the outline's shape, whether round or WIDTHxHEIGHT. If parsing fails,
// parseSealSize's reason is reported after "--size-mm: ". On success, a temporary Form resizes the
// seal of doc.
void resizeForOrder(io::Document& doc, const std::string& text) {
    const geometry::SealShape shape = geometry::sealShape(doc.design.outline);
    std::string why;
    const std::optional<geometry::SealSize> size = geometry::parseSealSize(text, shape, &why);
    if (!size) throw UsageError("--size-mm: " + why);
    form::Form(doc.design, doc.controls, cliLocale()).resizeSeal(*size);
}

std::string templatesHelp() {
    std::string folders;
    // One quoted folder per line, in search order.
    for (const std::string& f : io::templateFolders()) folders += "  " + quotedName(f) + "\n";
    return "usage: orvex-cli templates\n"
           "\n"
           "Lists the templates: designs whose ring and center texts hold placeholders\n"
           "such as {Название}, one line each: the name, the size it is made at (mm across,\n"
           "or WIDTHxHEIGHT; fill and batch make another with --size-mm), the placeholders,\n"
           "the file.\n"
           "Templates are looked for in these folders, the first with a name wins:\n" +
           folders + "($ORVEX_TEMPLATES may name more folders, separated by ':').\n";
}

// Lists the templates as tab-separated lines: name, size, placeholders, path. A template that
// fails to load or measure is reported on stderr and skipped, so the rest are still listed and the
// command still exits OK.
int runTemplates(const std::vector<std::string>& args) {
    if (!args.empty()) throw UsageError("templates takes no arguments");
    for (const io::TemplateFile& t : io::findTemplates()) {
        std::vector<std::string> fields;
        std::string size;
        try {
            const model::TSealDesign design = loadDesignOrStartup(t.path);
            fields = model::placeholderNames(design);
            size = geometry::sizeText(geometry::sealSize(design.outline), geometry::sealShape(design.outline));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvex-cli templates: %s\n", printableMessage(e.what()).c_str());
            continue;
        }
        printOut(quotedName(t.name) + "\t" + size + "\t" + joined(fields) + "\t" + quotedName(t.path) + "\n");
    }
    return kExitOk;
}

std::string fillHelp() {
    return std::string("usage: orvex-cli fill TEMPLATE OUT.rvx NAME=VALUE... [--size-mm S]\n")+
           "\n"
           "Writes the template with each {NAME} replaced by its VALUE (in the style of\n"
           "the placeholder; \\n in a value starts a paragraph) as a new design.\n"
           "TEMPLATE is a name orvex-cli templates lists, or a .rvx file.\n"
           "Every placeholder needs a value; a NAME the template lacks is an error.\n"
           "A NAME may hold '=': the longest of the template's names that the word\n"
           "starts with, followed by '=', is taken first.\n"
           "Options:\n" +
           kSizeMmHelp;
}

// words[0] names the template, words[1] is the output, and the rest are NAME=VALUE pairs.
// --size-mm may appear anywhere among them.
int runFill(const std::vector<std::string>& args) {
    std::vector<std::string> words;
    std::string sizeMm;
    ArgReader in(args);
    while (in.more()) {
        const std::string a = in.next();
        if (a == "--size-mm") sizeMm = in.value(a);
        else if (isOption(a)) throw unknownOption(a);
        else words.push_back(a);
    }
    if (words.size() < 2)
        throw UsageError("usage: orvex-cli fill TEMPLATE OUT.rvx NAME=VALUE... (see orvex-cli fill --help)");
    // An empty path means no listed template has that name.
    const std::string path = io::templatePath(words[0]);
    if (path.empty()) {
        std::string why = "no template is named ";
        why.append(quotedName(words[0])).append(" (orvex-cli templates lists them)");
        throw UsageError(why);
    }
    io::Document doc = loadDocument(path);
    // The resize happens before filling, so the values are filled into the seal at its ordered
    // size.
    if (!sizeMm.empty()) resizeForOrder(doc, sizeMm);
    const std::vector<std::string> fields = model::placeholderNames(doc.design);
    std::map<std::string, std::string> values;
    for (size_t i = 2; i < words.size(); ++i) {
        // Uses the template's own names to find where each name ends, so a name holding '=' can
        // still be matched. npos or 0 means no name was found.
        const size_t eq = model::placeholderNameEnd(words[i], fields);
        if (eq == std::string::npos || eq == 0) throw UsageError(quotedWord(words[i]) + " is not NAME=VALUE");
        const std::string name = words[i].substr(0, eq);
        if (std::find(fields.begin(), fields.end(), name) == fields.end())
            throw UsageError("the template has no field " + quotedName(name) + "; its fields: " + joined(fields));
        // emplace returns false for a name given twice. The value's \n escapes become paragraph
        // breaks before filling.
        if (!values.emplace(name, text::withParagraphBreaks(words[i].substr(eq + 1))).second)
            throw UsageError(quotedName(name) + " is given twice");
    }
    // Returns the placeholders still without a value; any at all stop the fill before anything is
    // saved.
    const std::vector<std::string> missing = model::fillPlaceholders(doc.design, values);
    if (!missing.empty()) throw UsageError("no value for " + joined(missing));
    // The design is saved even when texts do not fit. The misfits are only reported on stderr, and
    // the exit code stays OK.
    saveDocument(words[1], doc);
    // What does not fit is said as render would say it: the values decide it.
    for (const std::string& misfit : render::misfits(doc.design))
        std::fprintf(stderr, "%s: %s\n", quotedName(words[1]).c_str(), misfit.c_str());
    return kExitOk;
}

}  // namespace orvex::cli
