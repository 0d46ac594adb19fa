// Running the real orvex-cli binary from a test: exit status and everything it
// printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

struct CliRun {
    int status;
    std::string output;  // stdout and stderr together
};

// A shell command line run in cwd.
inline CliRun runShell(const std::string& line, const std::filesystem::path& cwd = std::filesystem::current_path()) {
    const std::string command = "cd '" + cwd.string() + "' && " + line + " 2>&1";
    CliRun r{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline CliRun run(const std::string& args, const std::filesystem::path& cwd = std::filesystem::current_path()) {
    return runShell("'" ORVEX_CLI "' " + args, cwd);
}
