#include "cli/args.h"

#include <cstdio>

#include "cli/commands.h"
#include "core/base/number_text.h"
#include "core/io/startup_picture.h"

namespace orvex::cli {

std::string ArgReader::value(const std::string& option) {
    if (!more()) throw UsageError(option + " needs a value");
    return next();
}

int ArgReader::intValue(const std::string& option, int lo, int hi) {
    const std::string text = value(option);
    int32_t v = 0;
    if (!tryParseInt(text, v) || v < lo || v > hi)
        throw UsageError(option + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", not '" + text + "'");
    return v;
}

io::Document loadDocument(const std::string& path) {
    io::Document doc = io::startupDocument(cliLocale());
    try {
        const io::ReadReport report = io::loadParameters(path, doc, cliLocale());
        for (const auto& warning : report.conversionErrors)
            std::fprintf(stderr, "%s: %s\n", path.c_str(), warning.c_str());
    } catch (const std::exception& e) {
        throw FileError(path, e.what());
    }
    return doc;
}

void saveDocument(const std::string& path, const io::Document& doc) {
    try {
        io::saveParameters(path, doc);
    } catch (const std::exception& e) {
        throw FileError(path, e.what());
    }
}

model::TSealDesign loadDesignOrStartup(const std::string& path) {
    if (path.empty()) return io::startupDesign(".");
    return loadDocument(path).design;
}

}  // namespace orvex::cli
