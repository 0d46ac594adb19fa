#include "core/base/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "core/base/cleanup_on_signal.h"
#include "core/base/error.h"

namespace orvex {

std::string fileErrorMessage(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: return "File not found";
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY: return "File access denied";
        case ENOSPC:
        case EDQUOT: return "Disk full";
        case EFBIG: return "Disk full (the file would pass the size limit set for this process)";
        case ENXIO: return "File access denied (no process reads from it)";
        default: return std::string("I/O error: ") + std::strerror(err);
    }
}

namespace {

[[noreturn]] void throwErrno(int err) { throw IoError(fileErrorMessage(err)); }

// A descriptor closed on every path out; close errors matter only where
// the bytes are still in flight, and there it is closed by hand.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int release() { return std::exchange(fd, -1); }
};

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a chain of symlinks ends at, for a link whose end does not exist
// yet: the save then makes the file the link names.
std::string endOfLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char buf[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
        if (n < 0) throwErrno(errno);
        const std::string link(buf, static_cast<size_t>(n));
        path = link.starts_with('/') ? link : folderOf(path) + "/" + link;
    }
    throwErrno(ELOOP);
}

// A stream over a file that is synced at the end: every few megabytes the
// writeback of what was written so far is started, so that the disk works
// while the encoder still runs and the final fsync finds little left to do.
constexpr off_t kWritebackStep = off_t(2) << 20;

struct EarlyWriteback {
    int fd;
    off_t written = 0, started = 0;
};

ssize_t writeAndStartWriteback(void* cookie, const char* data, size_t size) {
    auto* w = static_cast<EarlyWriteback*>(cookie);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(w->fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (done == 0) return -1;
            break;
        }
        done += static_cast<size_t>(n);
    }
    w->written += static_cast<off_t>(done);
    if (w->written - w->started >= kWritebackStep) {
        // A hint: where the file system cannot, fsync does all of it.
        (void)sync_file_range(w->fd, w->started, w->written - w->started, SYNC_FILE_RANGE_WRITE);
        w->started = w->written;
    }
    return static_cast<ssize_t>(done);
}

std::FILE* openStream(int fd, bool sync, EarlyWriteback& writeback) {
    if (!sync) return fdopen(fd, "wb");
    writeback.fd = fd;
    std::FILE* f = fopencookie(&writeback, "wb", {nullptr, writeAndStartWriteback, nullptr, nullptr});
    if (f) setvbuf(f, nullptr, _IOFBF, size_t(64) << 10);
    return f;
}

// Runs the writer on a stream over fd, flushes it and, with sync, waits
// until the bytes are on disk; takes the descriptor.
void writeThrough(int fd, const std::function<void(std::FILE*)>& writer, bool sync) {
    EarlyWriteback writeback{fd};
    std::FILE* f = openStream(fd, sync, writeback);
    if (!f) {
        const int err = errno;
        close(fd);
        throwErrno(err);
    }
    const Fd own(sync ? fd : -1);  // a cookie stream leaves the descriptor to us
    try {
        writer(f);
        if (std::fflush(f) != 0 || std::ferror(f)) throwErrno(errno ? errno : EIO);
        if (sync && fsync(fd) != 0) throwErrno(errno);
    } catch (...) {
        std::fclose(f);
        throw;
    }
    if (std::fclose(f) != 0) throwErrno(errno);
}

// Pipes and terminals take the bytes as they come; a device is never replaced.
void writeInPlace(const std::string& path, const struct stat& st, const std::function<void(std::FILE*)>& writer) {
    if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode))
        throw IoError("File access denied (it is not a regular file, a pipe or a character device)");
    // Without a reader a FIFO would block the save for ever; refuse instead.
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throwErrno(errno);
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    writeThrough(fd, writer, false);
}

void syncFolder(const std::string& folder) {
    const Fd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) throwErrno(errno);
    // Some file systems cannot sync a folder; the rename itself is then all there is.
    if (fsync(dir.fd) != 0 && errno != EINVAL && errno != ENOTSUP) throwErrno(errno);
}

// A new file beside the target takes its place by rename.
void replaceAtomically(const std::string& target, const struct stat* old,
                       const std::function<void(std::FILE*)>& writer) {
    const std::string folder = folderOf(target);
    // A short fixed name: the target's own name may already be as long as a name can be.
    std::string pattern = folder + "/.orvex-save-XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) throwErrno(errno);
    const std::string tmp = pattern;
    const CleanupOnSignal cleanup(tmp, CleanupOnSignal::Kind::File);
    try {
        // Owner first: changing it may clear set-id bits the mode then restores.
        mode_t mode = 0;
        if (old) {
            if (old->st_uid != geteuid() || old->st_gid != getegid())
                if (fchown(fd, old->st_uid, old->st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), old->st_gid);
            mode = old->st_mode & 07777;
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        if (fchmod(fd, mode) != 0) {
            const int err = errno;
            close(fd);
            throwErrno(err);
        }
        writeThrough(fd, writer, true);
        if (std::rename(tmp.c_str(), target.c_str()) != 0) throwErrno(errno);
    } catch (...) {
        unlink(tmp.c_str());
        throw;
    }
    syncFolder(folder);
}

}  // namespace

void writeBytes(std::FILE* f, const void* data, size_t size) {
    if (size > 0 && std::fwrite(data, 1, size, f) != size) throwErrno(errno);
}

std::vector<uint8_t> readFile(const std::string& path, uint64_t maxBytes) {
    // Opened without waiting: a FIFO with no writer would block the open
    // itself, before its type could be looked at. Regular files ignore the flag.
    const Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.fd < 0) throwErrno(errno);
    struct stat st {};
    if (fstat(fd.fd, &st) != 0) throwErrno(errno);
    if (S_ISDIR(st.st_mode)) throwErrno(EISDIR);
    if (!S_ISREG(st.st_mode)) throw IoError("File access denied (it is not a regular file)");
    if (static_cast<uint64_t>(st.st_size) > maxBytes) throw IoError("File too large");
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = read(fd.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throwErrno(errno);
        if (n == 0) throw IoError("Read beyond end of file");
        done += static_cast<size_t>(n);
    }
    return bytes;
}

void writeFileAtomically(const std::string& path, const std::function<void(std::FILE*)>& writer) {
    ignoreFileSizeSignal();
    if (path.empty()) throwErrno(ENOENT);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) throwErrno(errno);
        replaceAtomically(endOfLinks(path), nullptr, writer);  // a new file, or a dangling link's end
        return;
    }
    if (S_ISDIR(st.st_mode)) throwErrno(EISDIR);
    if (!S_ISREG(st.st_mode)) {
        writeInPlace(path, st, writer);
        return;
    }
    // A read-only file stays as it is, even for a process that could override its mode.
    if ((st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0) throwErrno(EACCES);
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    if (!real) throwErrno(errno);
    replaceAtomically(real.get(), &st, writer);
}

void writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    writeFileAtomically(path, [&](std::FILE* f) { writeBytes(f, bytes.data(), bytes.size()); });
}

}  // namespace orvex
