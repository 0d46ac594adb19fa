/*
 * Implements the option reader and the parameter-file helpers the commands share. value() takes
 * the next word and refuses a repeated option or an empty word, and intValue() adds a range check
 * through parseDecimal. loadDocument starts from the start-up document and wraps the read in
 * namingFile, so failures carry the path.
 */
#include "cli/args.h"

#include <charconv>
#include <cstdio>

#include "cli/commands.h"
#include "core/base/number_text.h"
#include "core/io/file_messages.h"
#include "core/io/startup_picture.h"

namespace orvex::cli {

std::string ArgReader::value(const std::string& option) {
    if (!more()) throw UsageError(option + " needs a value");
    // A script with an unset variable must not fall back to the start-up
    // design, nor a later option silently drop an earlier one.
    if (!given_.insert(option).second) throw UsageError(option + " is given twice");
    std::string v = next();
    if (v.empty()) throw UsageError(option + " needs a value, not an empty one");
    return v;
}

int ArgReader::intValue(const std::string& option, int lo, int hi) {
    const std::string text = value(option);
    int64_t v = 0;
    // parseDecimal checks both the syntax and the bounds. For example, lo 1, hi 10 and "12" give
    // "takes a whole number from 1 to 10, not '12'".
    if (!parseDecimal(text, lo, hi, v))
        throw UsageError(option + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", not '" + text + "'");
    return static_cast<int>(v);
}

void noteKeptCopies(const std::string& path) {
    const std::string note = io::keptCopiesNote(path);
    if (!note.empty()) std::fprintf(stderr, "orvex-cli: %s\n", printableMessage(note).c_str());
}

io::Document loadDocument(const std::string& path) {
    noteKeptCopies(path);
    io::Document doc = io::startupDocument(cliLocale());
    // The report's problems do not throw. Each is printed on its own line after the quoted path,
    // and the document is still returned.
    const io::ReadReport report = namingFile(path, [&] { return io::loadParameters(path, doc, cliLocale()); });
    for (const auto& problem : report.problems)
        std::fprintf(stderr, "%s: %s\n", quotedName(path).c_str(), printableMessage(problem.message).c_str());
    return doc;
}

void saveDocument(const std::string& path, const io::Document& doc) {
    namingFile(path, [&] { io::saveParameters(path, doc); });
}

model::TSealDesign loadDesignOrStartup(const std::string& path) {
    // An empty path gives the start-up design, read relative to the current folder.
    if (path.empty()) return io::startupDesign(".");
    return loadDocument(path).design;
}

}  // namespace orvex::cli
