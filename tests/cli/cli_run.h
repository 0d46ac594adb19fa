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

inline CliRun run(const std::string& args, const std::filesystem::path& cwd = std::filesystem::current_path()) {
    const std::string command = "cd '" + cwd.string() + "' && '" ORVEX_CLI "' " + args + " 2>&1";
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
