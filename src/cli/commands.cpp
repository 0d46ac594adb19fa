/*
 * Keeps the first failure of writes to standard output so it can be reported at the end, and holds
 * the table of commands. printOut stops writing once a write has failed. stdoutFailure flushes and
 * turns the kept errno into a message. commandTable pairs each command name with its run and help
 * functions and builds that table once, on its first call.
 */
#include "cli/commands.h"

#include <cerrno>
#include <cstdio>

#include "core/base/files.h"

namespace orvex::cli {

namespace {
// Zero means no failed write has been seen yet; any nonzero value is final.
int firstStdoutError = 0;  // errno of the first write to stdout that failed

void keepStdoutError(int err) {
    // Only the first reason is kept. A failing call that leaves errno at 0 is recorded as EIO,
    // because a recorded 0 would read as no failure.
    if (firstStdoutError == 0) firstStdoutError = err != 0 ? err : EIO;
}
}  // namespace

void printOut(std::string_view text) {
    // After the first failure, later text is dropped so that the kept reason stays the first one.
    if (text.empty() || firstStdoutError != 0) return;
    // errno is cleared first so that a short write that sets no errno is recorded as EIO rather
    // than as an older value.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) keepStdoutError(errno);
}

std::string stdoutFailure() {
    errno = 0;
    // ferror also catches failures from earlier buffer spills that an fwrite's returned count did
    // not show.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) keepStdoutError(errno);
    return firstStdoutError == 0 ? std::string() : fileErrorMessage(firstStdoutError);
}

int runRender(const std::vector<std::string>& args);
int runNew(const std::vector<std::string>& args);
int runDump(const std::vector<std::string>& args);
int runSet(const std::vector<std::string>& args);
int runRetouch(const std::vector<std::string>& args);
std::string renderHelp();
std::string newHelp();
std::string dumpHelp();
std::string setHelp();
std::string retouchHelp();
int runSheet(const std::vector<std::string>& args);
std::string sheetHelp();
int runPlate(const std::vector<std::string>& args);
std::string plateHelp();
int runTemplates(const std::vector<std::string>& args);
std::string templatesHelp();
int runFill(const std::vector<std::string>& args);
std::string fillHelp();
int runBatch(const std::vector<std::string>& args);
std::string batchHelp();
int runProof(const std::vector<std::string>& args);
std::string proofHelp();

const std::vector<Command>& commandTable() {
    // Function-local static: built on the first call, and its initialisation is thread-safe under
    // C++11.
    static const std::vector<Command> table = {
        {"new", runNew, newHelp},
        {"dump", runDump, dumpHelp},
        {"set", runSet, setHelp},
        {"render", runRender, renderHelp},
        {"retouch", runRetouch, retouchHelp},
        {"sheet", runSheet, sheetHelp},
        {"plate", runPlate, plateHelp},
        {"templates", runTemplates, templatesHelp},
        {"fill", runFill, fillHelp},
        {"batch", runBatch, batchHelp},
        {"proof", runProof, proofHelp},
    };
    return table;
}

}  // namespace orvex::cli
