// orvex-cli new: the design a fresh window has, as a parameter file.
#include "cli/args.h"
#include "cli/commands.h"

namespace orvex::cli {

std::string newHelp() {
    return "usage: orvex-cli new OUT.rvx\n"
           "\n"
           "Writes the start-up design (the design a fresh window has) as a parameter\n"
           "file. It takes no options.\n";
}

int runNew(const std::vector<std::string>& args) {
    if (args.size() != 1 || isOption(args[0])) throw UsageError("usage: orvex-cli new OUT.rvx");
    saveDocument(args[0], io::startupDocument(cliLocale()));
    return kExitOk;
}

}  // namespace orvex::cli
