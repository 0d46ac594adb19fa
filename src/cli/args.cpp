#include "cli/args.h"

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

model::TSealDesign loadDesignOrStartup(const std::string& path) {
    if (!path.empty()) throw UsageError("--design: reading parameter files is not available in this build");
    return io::startupDesign(".");
}

}  // namespace orvex::cli
