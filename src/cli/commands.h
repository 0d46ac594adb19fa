// The commands of orvex-cli and what they share: exit codes and usage errors.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/quoting.h"

namespace orvex::model {
struct TSealDesign;
}
namespace orvex::io {
struct Document;
}

namespace orvex::cli {

constexpr int kExitOk = 0;
constexpr int kExitIo = 1;
constexpr int kExitUsage = 2;

// Thrown for bad command-line words; main prints it and exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The usage errors every command that reads options and an output gives.
inline UsageError unknownOption(const std::string& word) { return UsageError("unknown option " + word); }
inline UsageError secondOutput(const std::string& word) {
    return UsageError("more than one output file: " + quotedName(word));
}

// A word from the command line shown in a message: in quotes, or quoted the
// way a shell reads it back when it holds control characters.
inline std::string quotedWord(const std::string& word) {
    const std::string shown = quotedName(word);
    return shown == word ? "'" + word + "'" : shown;
}

// What a command prints on standard output (a design's JSON, a listing, its
// help) goes through here. The C library meets a full disk at whichever write
// spills its buffer and reports it there only, so the reason is kept for the
// end, where stdoutFailure says it.
void printOut(std::string_view text);
// Flushes standard output: the reason ("Disk full", as for any file) the
// first of its writes failed, or empty when everything arrived.
std::string stdoutFailure();

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);
    std::string (*help)();  // what `orvex-cli NAME --help` prints
};

// The client's proof of a design filled from a template (batch --proof):
// the template's name (its file's, without .rvx) and its values in the
// template's order in the table; the shop's name is shop, else the
// setting's. Failures become FileError naming out.
void saveTemplateProof(const std::string& out, const model::TSealDesign& filled, const std::string& templatePath,
                       const model::TSealDesign& templateDesign, const std::map<std::string, std::string>& values,
                       const std::string& shop);

// fill and batch --size-mm TEXT: the design made that size across ("42", or
// "58x22" for an oval or a rectangle), its layout following. A size that
// does not read, or does not suit the outline, is a usage error.
void resizeForOrder(io::Document& doc, const std::string& text);
inline constexpr const char* kSizeMmHelp =
    "  --size-mm S      the impression S mm across (40, 42, 45 for a round seal) or\n"
    "                   WxH mm (58x22) for an oval or a rectangle; the letters, their\n"
    "                   spacing and the rings' offsets follow the size\n";

// Every command the binary knows.
const std::vector<Command>& commandTable();

}  // namespace orvex::cli
