// The commands of orvex-cli and what they share: exit codes and usage errors.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::cli {

constexpr int kExitOk = 0;
constexpr int kExitIo = 1;
constexpr int kExitUsage = 2;

// Thrown for bad command-line words; main prints it and exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);
    std::string (*help)();  // what `orvex-cli NAME --help` prints
};

// Every command the binary knows.
const std::vector<Command>& commandTable();

}  // namespace orvex::cli
