#include "core/base/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <pthread.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

#include "core/platform/signals.h"
#include "core/base/error.h"

namespace orvex {

std::string fileErrorMessage(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: return kFileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY: return kFileAccessDenied;
        case EISDIR: return std::string(kFileAccessDenied) + " " + kIsAFolder;
        case ENOSPC:
        case EDQUOT: return kDiskFull;
        case EFBIG: return std::string(kDiskFull) + " (the file would pass the size limit set for this process)";
        case ENXIO: return std::string(kFileAccessDenied) + " (no process reads from it)";
        default: return std::string("I/O error: ") + std::strerror(err);
    }
}

namespace {

[[noreturn]] void throwErrno(int err) { throw IoError(fileErrorMessage(err)); }

std::atomic<SaveFaultHook> faultHook{nullptr};

// What the test hook makes of this moment: 0, or the error to fail with.
int fault(SaveStep step, uint64_t offset) {
    const SaveFaultHook hook = faultHook.load();
    return hook ? hook(step, offset) : 0;
}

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
        if (const int err = fault(SaveStep::TempWrite, uint64_t(w->written) + done)) {
            errno = err;
            if (done == 0) return -1;
            break;
        }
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

// The new bytes are first written whole into a temporary file. Where the
// file system can, it has no name until it is complete (O_TMPFILE), so a save
// killed outright leaves nothing; otherwise, and for the moment between
// naming and renaming, its name carries the process id, and the next save
// into the folder removes those of processes that no longer run. The name is
// exactly ".orvex-save-PID-" and kTempRandom characters of kTempAlphabet, so
// that nothing else is ever taken for one.
constexpr std::string_view kTempPrefix = ".orvex-save-";
constexpr std::string_view kTempAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr size_t kTempRandom = 8;
// Earlier versions named them as mkstemp does: six letters or digits.
constexpr size_t kOlderTempRandom = 6;

// "FOLDER/.orvex-save-PID-": what a temporary name starts with.
std::string tempStem(const std::string& folder) {
    return folder + "/" + std::string(kTempPrefix) + std::to_string(getpid()) + "-";
}

std::string tempNameIn(const std::string& folder) {
    static std::atomic<uint64_t> counter{0};
    uint64_t bits = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    std::string suffix;
    for (size_t i = 0; i < kTempRandom; ++i, bits /= kTempAlphabet.size())
        suffix += kTempAlphabet[bits % kTempAlphabet.size()];
    return tempStem(folder) + suffix;
}

// The process id in a save's temporary file name (".orvex-save-PID-" and
// its random part, exactly as saves make them), 0 for any other name.
pid_t temporaryNameOwner(std::string_view name) {
    if (!name.starts_with(kTempPrefix)) return 0;
    const std::string_view rest = name.substr(kTempPrefix.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || rest[0] == '0') return 0;
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (ec != std::errc{} || end != rest.data() + dash || pid <= 0) return 0;
    const std::string_view random = rest.substr(dash + 1);
    const bool ours = random.size() == kTempRandom && random.find_first_not_of(kTempAlphabet) == std::string_view::npos;
    const bool older = random.size() == kOlderTempRandom &&
                       std::all_of(random.begin(), random.end(), [](char c) { return std::isalnum(uint8_t(c)) != 0; });
    return ours || older ? pid : 0;
}

// Removes the temporary files of this user's saves whose process is gone;
// nothing else in the folder is touched.
void sweepDeadTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = readdir(dir)) {
        const pid_t pid = temporaryNameOwner(e->d_name);
        if (pid == 0 || pid == getpid()) continue;
        if (kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == geteuid())
            (void)unlinkat(dirfd(dir), e->d_name, 0);
    }
    closedir(dir);
}

bool procFdsVisible() {
    static const bool visible = access("/proc/self/fd", X_OK) == 0;
    return visible;
}

// A temporary file open for reading and writing, with no name yet where the
// file system allows.
struct TempFile {
    std::string folder;
    std::string name;  // empty while it has none
    Fd fd{-1};
    std::optional<CleanupOnSignal> cleanup;

    explicit TempFile(std::string in) : folder(std::move(in)) {
        if (procFdsVisible()) {
            fd.fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
            if (fd.fd >= 0) return;
            // Older kernels and some file systems (NFS, FUSE) have no unnamed files.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throwErrno(errno);
        }
        // A name is made and registered for removal as one step: an ending
        // signal between the two would leave the file behind.
        const HoldEndingSignals hold;
        for (std::string candidate = tempNameIn(folder);; candidate = tempNameIn(folder)) {
            fd.fd = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd.fd >= 0) {
                name = candidate;
                break;
            }
            if (errno != EEXIST) throwErrno(errno);
        }
        cleanup.emplace(name, CleanupOnSignal::Kind::File);
    }
    ~TempFile() {
        if (!name.empty()) unlink(name.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Links the file under `path`; false when the name is taken.
    bool linkAs(const std::string& path) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd.fd);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno == EEXIST) return false;
        throwErrno(errno);
    }
    // Gives an unnamed file its temporary name.
    void nameIt() {
        if (!name.empty()) return;
        const HoldEndingSignals hold;  // named and registered as one step
        for (std::string candidate = tempNameIn(folder);; candidate = tempNameIn(folder))
            if (linkAs(candidate)) {
                name = candidate;
                cleanup.emplace(name, CleanupOnSignal::Kind::File);
                return;
            }
    }
    // The file takes the place of target and is no longer temporary; the
    // rename's error, or 0.
    int renameOver(const std::string& target) {
        nameIt();
        if (std::rename(name.c_str(), target.c_str()) != 0) return errno;
        cleanup.reset();
        name.clear();
        return 0;
    }
    // Gives the file a visible name beside `near` as well (the first free
    // keptCopyName); the name.
    std::string keepAs(const std::string& near) {
        for (int n = 1; n <= kKeptCopyNames; ++n) {
            const std::string candidate = keptCopyName(near, n);
            if (name.empty() ? linkAs(candidate) : link(name.c_str(), candidate.c_str()) == 0) return candidate;
            if (!name.empty() && errno != EEXIST) throwErrno(errno);
        }
        throwErrno(EEXIST);
    }
};

// The in-place overwrite copies this much at a time.
constexpr size_t kCopyChunk = size_t(1) << 20;

// Where a copy of the new bytes goes when the target's folder takes no new files.
std::string spareFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp == '/' ? tmp : "/tmp";
}

// Gives fd the extended attributes of path (ACLs, security labels, user
// attributes) and drops those it took from its folder that path lacks; false
// when one of them cannot be set or read.
bool copyAttributes(const std::string& path, int fd) {
    // The names a list call gives, none where the file system keeps no attributes.
    auto names = [](auto list) -> std::optional<std::vector<std::string>> {
        std::vector<char> buf(1024);
        ssize_t n;
        while ((n = list(buf.data(), buf.size())) < 0 && errno == ERANGE) buf.resize(buf.size() * 4);
        if (n < 0) return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
        std::vector<std::string> out;
        for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(out.back().size()) + 1) out.emplace_back(buf.data() + at);
        return out;
    };
    const auto old = names([&](char* b, size_t n) { return llistxattr(path.c_str(), b, n); });
    const auto fresh = names([&](char* b, size_t n) { return flistxattr(fd, b, n); });
    if (!old || !fresh) return false;
    for (const std::string& name : *old) {
        std::vector<char> value(256);
        ssize_t n;
        while ((n = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size())) < 0 && errno == ERANGE)
            value.resize(value.size() * 4);
        if (n < 0 || fsetxattr(fd, name.c_str(), value.data(), static_cast<size_t>(n), 0) != 0) return false;
    }
    for (const std::string& name : *fresh)
        if (std::find(old->begin(), old->end(), name) == old->end() && fremovexattr(fd, name.c_str()) != 0)
            return false;
    return true;
}

// Gives the temporary file what the old file has: owner, attributes, mode.
// False when any of it cannot be kept by a rename.
bool takeOverFrom(int fd, const std::string& target, const struct stat& old) {
    // Owner first: changing it may clear set-id bits the mode then restores.
    if ((old.st_uid != geteuid() || old.st_gid != getegid()) && fchown(fd, old.st_uid, old.st_gid) != 0) return false;
    if (!copyAttributes(target, fd)) return false;
    return fchmod(fd, old.st_mode & 07777) == 0;
}

// Waits for the file system to reserve `bytes` from the start of fd; false
// where it cannot reserve at all (the writes then allocate as they go).
bool reserve(int fd, int mode, uint64_t bytes) {
    if (bytes == 0) return true;
    while (fallocate(fd, mode, 0, static_cast<off_t>(bytes)) != 0) {
        if (errno == EINTR) continue;
        if (errno == EOPNOTSUPP || errno == ENOSYS) return false;
        throwErrno(errno);
    }
    return true;
}

// Writes the complete, synced copy over the existing file: same inode, so
// its other names, owner, attributes and mode stay. Every moment keeps a
// whole version: the old file until its blocks are reserved (a full disk is
// found there, with nothing touched), then the copy under a visible name
// (keptCopyName) while the file is cut to nothing and written again, and the
// file itself once it is synced and the copy's name is gone. Ending signals
// wait meanwhile, in every thread; a kill leaves the copy, and
// keptCopiesBeside tells the file's state by its contents: the new bytes from
// the start, then only blocks not yet written, is a file cut short. Throws
// the failure, naming the kept copy once the file was touched.
void overwriteInPlace(TempFile& temp, const std::string& target, const std::string& copyNear) {
    struct stat st {};
    if (fstat(temp.fd.fd, &st) != 0) throwErrno(errno);
    const off_t size = st.st_size;
    const Fd out(open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (out.fd < 0) throwErrno(errno);
    // Our own saves of the same file wait for each other.
    while (flock(out.fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    const HoldEndingSignals hold;
    if (const int err = fault(SaveStep::Reserve, 0)) throwErrno(err);
    reserve(out.fd, FALLOC_FL_KEEP_SIZE, uint64_t(size));
    const std::string kept = temp.keepAs(copyNear);
    try {
        syncFolder(folderOf(kept));  // the copy's name is on disk before the file changes
        if (ftruncate(out.fd, 0) != 0) throwErrno(errno);
        reserve(out.fd, 0, uint64_t(size));
        std::vector<char> buf(kCopyChunk);
        for (off_t at = 0; at < size;) {
            const ssize_t n = pread(temp.fd.fd, buf.data(), static_cast<size_t>(std::min<off_t>(size - at, off_t(buf.size()))), at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throwErrno(n < 0 ? errno : EIO);
            for (ssize_t done = 0; done < n;) {
                if (const int err = fault(SaveStep::OverwriteWrite, uint64_t(at + done))) throwErrno(err);
                const ssize_t w = pwrite(out.fd, buf.data() + done, static_cast<size_t>(n - done), at + done);
                if (w < 0 && errno == EINTR) continue;
                if (w < 0) throwErrno(errno);
                done += w;
            }
            at += n;
        }
        if (ftruncate(out.fd, size) != 0 || fsync(out.fd) != 0) throwErrno(errno);
        if (const int err = fault(SaveStep::Overwritten, uint64_t(size))) throwErrno(err);
    } catch (const IoError& e) {
        throw IoError(std::string(e.what()) + " (the file was written only in part; the whole new file is " + kept + ")");
    }
    unlink(kept.c_str());
}

// Reserves the blocks of a new file of known size before it is written. Where
// the file system cannot, the writes allocate them as they go.
void reserveBlocks(int fd, uint64_t bytes) {
    if (bytes == 0 || bytes > uint64_t(std::numeric_limits<off_t>::max())) return;
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes)) == 0) return;
    if (errno == ENOSPC || errno == EDQUOT) throwErrno(errno);
}

// Gives back blocks reserved past the end of what was written.
void dropReservedTail(int fd, uint64_t reserved) {
    struct stat st {};
    if (reserved == 0 || fstat(fd, &st) != 0 || uint64_t(st.st_size) >= reserved) return;
    if (ftruncate(fd, st.st_size) != 0) throwErrno(errno);
}

// Saves to target, a new file when old is null. The new bytes go whole into
// a temporary file first. That file takes the target's place by rename when
// the rename keeps everything the user had; otherwise - more than one name,
// an owner or attributes only the owner's process could set, a folder that
// takes no new files - it is copied over the existing file in place.
void save(const std::string& target, const struct stat* old, const std::function<void(std::FILE*)>& writer,
          uint64_t expectedBytes) {
    const std::string folder = folderOf(target);
    const bool folderTakesFiles = access(folder.c_str(), W_OK | X_OK) == 0;
    if (!folderTakesFiles && !old) {
        if (errno == EACCES || errno == EPERM) throw IoError(std::string(kFileAccessDenied) + " " + kFolderTakesNoFiles);
        throwErrno(errno);
    }
    if (folderTakesFiles) sweepDeadTemporaries(folder);
    std::optional<TempFile> temp;
    try {
        temp.emplace(folderTakesFiles ? folder : spareFolder());
    } catch (const IoError& e) {
        if (folderTakesFiles) throw;
        throw IoError(std::string(e.what()) + " (the folder takes no new files, and no copy could be made in " +
                      spareFolder() + ")");
    }
    bool inPlace = !folderTakesFiles || (old && old->st_nlink > 1);
    if (!inPlace) {
        if (old) {
            inPlace = !takeOverFrom(temp->fd.fd, target, *old);
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            if (fchmod(temp->fd.fd, 0666 & ~mask) != 0) throwErrno(errno);
        }
    }
    reserveBlocks(temp->fd.fd, expectedBytes);
    const int stream = dup(temp->fd.fd);
    if (stream < 0) throwErrno(errno);
    writeThrough(stream, writer, true);
    dropReservedTail(temp->fd.fd, expectedBytes);
    if (!inPlace) {
        const int err = temp->renameOver(target);
        if (err == 0) {
            syncFolder(folder);
            return;
        }
        // A sticky folder lets only a file's owner replace it; writing in place is still allowed.
        if (err != EPERM && err != EACCES) throwErrno(err);
    }
    overwriteInPlace(*temp, target, folderTakesFiles ? target : spareFolder() + "/" + target.substr(folder.size() + 1));
}

}  // namespace

void setSaveFaultHook(SaveFaultHook hook) { faultHook.store(hook); }

std::string keptCopyName(const std::string& target, int n) {
    std::string suffix = ".orvex-new";
    if (n > 1) suffix.append("-").append(std::to_string(n));
    const size_t slash = target.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t keep = target.size() - nameStart;
    if (keep + suffix.size() > NAME_MAX) {
        keep = NAME_MAX - suffix.size();
        while (keep > 0 && (uint8_t(target[nameStart + keep]) & 0xC0) == 0x80) --keep;
    }
    return target.substr(0, nameStart + keep) + suffix;
}

namespace {

// How a file stands beside the whole copy of its interrupted overwrite.
KeptCopy::State compareWithCopy(int file, off_t fileSize, int copy, off_t copySize) {
    std::vector<char> a(kCopyChunk), b(kCopyChunk);
    bool differs = fileSize != copySize, onlyZeros = fileSize <= copySize;
    off_t at = 0;
    // Equal bytes, then (past the first difference) whether the rest is zeros.
    bool before = true;
    while (at < fileSize) {
        const size_t want = static_cast<size_t>(std::min<off_t>(fileSize - at, off_t(kCopyChunk)));
        const ssize_t n = pread(file, a.data(), want, at);
        if (n <= 0) return KeptCopy::State::Different;  // unreadable: say nothing about its being short
        const ssize_t m = at < copySize ? pread(copy, b.data(), static_cast<size_t>(n), at) : 0;
        for (ssize_t i = 0; i < n; ++i) {
            const bool same = i < m && a[size_t(i)] == b[size_t(i)];
            if (before && same) continue;
            before = false;
            differs = true;
            if (a[size_t(i)] != 0) onlyZeros = false;
        }
        at += n;
    }
    if (!differs) return KeptCopy::State::Same;
    return onlyZeros ? KeptCopy::State::CutShort : KeptCopy::State::Different;
}

}  // namespace

std::vector<KeptCopy> keptCopiesBeside(const std::string& path) {
    std::vector<KeptCopy> found;
    const Fd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (file.fd < 0 || fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return found;
    for (int n = 1; n <= kKeptCopyNames; ++n) {
        const std::string name = keptCopyName(path, n);
        const Fd copy(open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        struct stat cs {};
        if (copy.fd < 0 || fstat(copy.fd, &cs) != 0 || !S_ISREG(cs.st_mode)) {
            if (n > 1) break;
            continue;
        }
        found.push_back({name, compareWithCopy(file.fd, st.st_size, copy.fd, cs.st_size)});
    }
    return found;
}

void writeBytes(std::FILE* f, const void* data, size_t size) {
    if (size > 0 && std::fwrite(data, 1, size, f) != size) throwErrno(errno);
}

int openRegularFile(const std::string& path, uint64_t* size) {
    // Opened without waiting: a FIFO with no writer would block the open
    // itself, before its type could be looked at. Regular files ignore the flag.
    Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.fd < 0) throwErrno(errno);
    struct stat st {};
    if (fstat(fd.fd, &st) != 0) throwErrno(errno);
    if (S_ISDIR(st.st_mode)) throwErrno(EISDIR);
    if (!S_ISREG(st.st_mode)) throw IoError("File access denied (it is not a regular file)");
    if (size) *size = static_cast<uint64_t>(st.st_size);
    return fd.release();
}

std::vector<uint8_t> readFile(const std::string& path, uint64_t maxBytes, const HeadCheck& head) {
    uint64_t fileSize = 0;
    const Fd fd(openRegularFile(path, &fileSize));
    if (fileSize > maxBytes) throw IoError("File too large");
    const size_t size = static_cast<size_t>(fileSize);
    std::vector<uint8_t> bytes(head.check ? std::min(size, head.bytes) : size);
    size_t done = 0;
    auto readUpTo = [&](size_t end) {
        while (done < end) {
            const ssize_t n = read(fd.fd, bytes.data() + done, end - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throwErrno(errno);
            if (n == 0) throw IoError(kReadBeyondEnd);
            done += static_cast<size_t>(n);
        }
    };
    readUpTo(bytes.size());
    if (head.check) {
        head.check(bytes.data(), bytes.size());
        bytes.resize(size);
        readUpTo(size);
    }
    return bytes;
}

void writeFileAtomically(const std::string& path, const std::function<void(std::FILE*)>& writer,
                         uint64_t expectedBytes) {
    ignoreFileSizeSignal();
    if (path.empty()) throwErrno(ENOENT);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) throwErrno(errno);
        save(endOfLinks(path), nullptr, writer, expectedBytes);  // a new file, or a dangling link's end
        return;
    }
    if (S_ISDIR(st.st_mode)) throwErrno(EISDIR);
    if (!S_ISREG(st.st_mode)) {
        writeInPlace(path, st, writer);
        return;
    }
    // A read-only file stays as it is, even for a process that could override its mode.
    if ((st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0)
        throw IoError(std::string(kFileAccessDenied) + " " + kFileWriteProtected);
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    if (!real) throwErrno(errno);
    save(real.get(), &st, writer, expectedBytes);
}

void writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    writeFileAtomically(path, [&](std::FILE* f) { writeBytes(f, bytes.data(), bytes.size()); }, bytes.size());
}

}  // namespace orvex
