// orvex-cli: the headless front end. Each command is one function; the table
// below maps command names to them. Exit codes: 0 done, 1 an input or output
// failed, 2 usage error.
#include <clocale>
#include <malloc.h>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "core/base/error.h"
#include "core/base/quoting.h"
#include "core/base/version.h"

namespace {

// One line on stderr for a failed command; names in the message come quoted
// already, and nothing in it reaches the terminal as a control sequence.
void complain(const std::string& command, const char* message) {
    std::fprintf(stderr, "orvex-cli %s: %s\n", orvex::quotedName(command).c_str(),
                 orvex::printableMessage(message).c_str());
}

const char kUsage[] =
    "usage: orvex-cli --help | --version\n"
    "       orvex-cli new OUT.rvx\n"
    "       orvex-cli dump IN.rvx\n"
    "       orvex-cli set IN.rvx OUT.rvx KEY=VALUE...\n"
    "       orvex-cli render [--design IN.rvx] [--size N | --dpi D] [--preview] [--transparent]\n"
    "                        [MAKER OPTIONS] [TRACE OPTIONS] OUT\n"
    "       orvex-cli retouch IN OUT [--seed S] [--lines n] [--tolerance T] [--ink RRGGBB]\n"
    "                        [--form-size MM] [--dpi D] [MAKER OPTIONS] [TRACE OPTIONS] OP...\n"
    "       orvex-cli sheet [--design IN.rvx] [--seal SEAL.bmp] [--size N] [TRACE OPTIONS] OUT.pdf\n"
    "\n"
    "Commands:\n"
    "  new      write the start-up design as a parameter file\n"
    "  dump     print a design as JSON\n"
    "  set      edit fields of a design through the window's rules\n"
    "  render   render a design to .bmp, .png, .jpg, .tif (1-bit), .svg, .pdf, .eps or .dxf\n"
    "  retouch  apply retouching operations to a seal bitmap\n"
    "  sheet    the design's sheet as a true-size PDF with the seal at its place\n"
    "  plate    several seals packed on one plate for the engraver, with cut lines\n"
    "  templates  the designs with placeholders ({Название}) a shop fills\n"
    "  fill     a template filled with a client's values, as a new design\n"
    "  batch    one seal per row of a client table, from a template, on every core\n"
    "\n"
    "orvex-cli COMMAND --help lists the options of a command.\n";

// Whatever went to stdout must have reached it: a full disk, /dev/full or a
// closed stdout is a failed command, not a truncated JSON with exit 0; the
// message says why as a file's would ("Disk full").
int finishStdout(int status, const std::string& command) {
    const std::string failure = orvex::cli::stdoutFailure();
    if (failure.empty()) return status;
    complain(command, ("стандартный вывод: " + failure).c_str());
    return orvex::cli::kExitIo;
}

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return orvex::cli::kExitUsage;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        orvex::cli::printOut(kUsage);
        return orvex::cli::kExitOk;
    }
    if (command == "--version") {
        orvex::cli::printOut(std::string(orvex::kProgramTitle) + "\n");
        return orvex::cli::kExitOk;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        for (const auto& entry : orvex::cli::commandTable()) {
            if (command != entry.name) continue;
            for (const auto& a : rest)
                if (a == "--help" || a == "-h") {
                    orvex::cli::printOut(entry.help());
                    return orvex::cli::kExitOk;
                }
            return entry.run(rest);
        }
    } catch (const orvex::cli::UsageError& e) {
        complain(command, e.what());
        return orvex::cli::kExitUsage;
    } catch (const std::exception& e) {
        complain(command, e.what());
        return orvex::cli::kExitIo;
    }
    std::fprintf(stderr, "orvex-cli: unknown command %s\n\n%s", orvex::cli::quotedWord(command).c_str(), kUsage);
    return orvex::cli::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    // The user's locale, as every program starts; numbers in and out keep the
    // point all the same (they never go through the C library's locale).
    std::setlocale(LC_ALL, "");
    // One malloc arena: a large render's second thread allocates little, and
    // an arena of its own would add hundreds of kilobytes to the peak memory.
    mallopt(M_ARENA_MAX, 1);
    const int status = run(argc, argv);
    return finishStdout(status, argc > 1 ? argv[1] : "");
}
