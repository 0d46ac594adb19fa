#include "core/io/temp_folder.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/base/error.h"
#include "core/base/files.h"

namespace orvex::io {

namespace {

const std::string kPrefix = "orvex-";

std::string systemTemp() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    return ec ? "/tmp" : base.string();
}

// The process id in "orvex-PID-XXXXXX", or 0 when the name is not of that form.
pid_t ownerPid(const std::string& name) {
    if (!name.starts_with(kPrefix)) return 0;
    const std::string rest = name.substr(kPrefix.size());
    const auto dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || dash > 9 || rest.size() - dash - 1 != 6) return 0;
    pid_t pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9') return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

}  // namespace

int TempFolder::removeStale(const std::string& base) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t pid = ownerPid(name);
        if (pid <= 0 || pid == getpid()) continue;
        struct stat st {};
        // Only real folders of this user; a link or someone else's folder is never touched.
        if (lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) continue;
        if (kill(pid, 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to ask
        std::error_code rm;
        if (fs::remove_all(it->path(), rm) > 0 && !rm) ++removed;
    }
    return removed;
}

TempFolder::TempFolder(const std::string& base) {
    const std::string folder = base.empty() ? systemTemp() : base;
    removeStale(folder);
    std::string pattern = folder + "/" + kPrefix + std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(pattern.data()))  // mkdtemp creates the folder with mode 0700
        throw IoError("Не удаётся создать временную папку в " + folder + " (" + fileErrorMessage(errno) + ")");
    path_ = pattern + "/";
    onSignal_ = std::make_unique<CleanupOnSignal>(path_, CleanupOnSignal::Kind::Folder);
}

TempFolder::~TempFolder() {
    onSignal_.reset();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);  // whatever is left, the folder goes too
}

void TempFolder::removeFiles(int undoCount) const {
    std::remove(newDesignTemplate().c_str());
    std::remove(scratch().c_str());
    for (int n = undoCount; n > 0; --n) std::remove(undoFile(n).c_str());
}

}  // namespace orvex::io
