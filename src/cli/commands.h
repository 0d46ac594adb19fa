// The commands of orvex-cli and what they share: exit codes and usage errors.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/quoting.h"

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

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);
    std::string (*help)();  // what `orvex-cli NAME --help` prints
};

// Every command the binary knows.
const std::vector<Command>& commandTable();

}  // namespace orvex::cli
