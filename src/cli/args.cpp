#include "cli/args.h"

#include <charconv>
#include <cstdio>

#include "cli/commands.h"
#include "core/base/number_text.h"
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

bool parseDecimal(std::string_view text, int64_t lo, int64_t hi, int64_t& out) {
    if (text.empty() || text.front() == '+') return false;
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseRgbHex(std::string_view hex, TColor& out) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    unsigned v = 0;
    const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    if (hex.size() != 6 || ec != std::errc() || end != hex.data() + hex.size()) return false;
    out = makeColor(static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF));
    return true;
}

int ArgReader::intValue(const std::string& option, int lo, int hi) {
    const std::string text = value(option);
    int64_t v = 0;
    if (!parseDecimal(text, lo, hi, v))
        throw UsageError(option + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", not '" + text + "'");
    return static_cast<int>(v);
}

io::Document loadDocument(const std::string& path) {
    io::Document doc = io::startupDocument(cliLocale());
    const io::ReadReport report = namingFile(path, [&] { return io::loadParameters(path, doc, cliLocale()); });
    for (const auto& problem : report.problems)
        std::fprintf(stderr, "%s: %s\n", quotedName(path).c_str(), printableMessage(problem.message).c_str());
    return doc;
}

void saveDocument(const std::string& path, const io::Document& doc) {
    namingFile(path, [&] { io::saveParameters(path, doc); });
}

model::TSealDesign loadDesignOrStartup(const std::string& path) {
    if (path.empty()) return io::startupDesign(".");
    return loadDocument(path).design;
}

}  // namespace orvex::cli
