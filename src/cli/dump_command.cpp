// orvex-cli dump: the whole design as JSON on stdout.
#include "cli/args.h"
#include "cli/commands.h"
#include "core/io/design_json.h"

namespace orvex::cli {

// The help describes the JSON that designJson prints, so the two must be kept in step.
std::string dumpHelp() {
    return "usage: orvex-cli dump IN.rvx\n"
           "\n"
           "Prints the whole design as JSON (UTF-8) on stdout: the design's fields by\n"
           "their names, arrays of 50 ring lines and 5 center pictures (indices from 0\n"
           "here, from 1 in set's keys), pictures as {width, height, inkPixels}, styled\n"
           "texts as {text, runs}, flags 0/1, colours as TColor integers (0x00BBGGRR),\n"
           "and the stored control states under \"controls\".\n";
}

int runDump(const std::vector<std::string>& args) {
    // Exactly one word is taken, and a word that looks like an option is refused as a usage error.
    if (args.size() != 1 || isOption(args[0])) throw UsageError("usage: orvex-cli dump IN.rvx");
    const io::Document doc = loadDocument(args[0]);
    // A failed write is only kept by printOut, so kExitOk is still returned here; stdoutFailure
    // reports the kept reason.
    printOut(io::designJson(doc));
    return kExitOk;
}

}  // namespace orvex::cli
