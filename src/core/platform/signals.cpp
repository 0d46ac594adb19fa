#include "core/platform/signals.h"

#if defined(__EMSCRIPTEN__)

// In the browser there are no signals to end the program by, and its files
// live in memory that goes with the page: nothing to register.
namespace orvex {
CleanupOnSignal::CleanupOnSignal(const std::string&, Kind) {}
CleanupOnSignal::~CleanupOnSignal() { (void)slot_; }
void ignoreFileSizeSignal() {}
}  // namespace orvex

#else

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvex {

namespace {

constexpr int kSlots = 8;

struct Slot {
    std::atomic<int> state{0};  // 0 free, 1 being filled, 2 file, 3 folder
    char path[PATH_MAX];
};
Slot slots[kSlots];

// The folder's own entries, read with the raw system call: opendir may allocate.
void emptyFolder(const char* path) {
    const int dir = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return;
    alignas(8) char buf[4096];
    // Entries shift as they go: read again from the start until a pass removes nothing.
    for (bool removed = true; removed;) {
        removed = false;
        lseek(dir, 0, SEEK_SET);
        for (long n; (n = syscall(SYS_getdents64, dir, buf, sizeof buf)) > 0;) {
            for (long at = 0; at < n;) {
                // struct linux_dirent64: ino 8, off 8, reclen 2, type 1, name.
                unsigned short reclen = 0;
                std::memcpy(&reclen, buf + at + 16, sizeof reclen);
                const char* name = buf + at + 19;
                if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 && unlinkat(dir, name, 0) == 0)
                    removed = true;
                at += reclen;
            }
        }
    }
    close(dir);
}

extern "C" void cleanupAndReraise(int sig) {
    const int savedErrno = errno;
    for (Slot& s : slots) {
        const int state = s.state.load(std::memory_order_acquire);
        if (state == 2) unlink(s.path);
        if (state == 3) {
            emptyFolder(s.path);
            rmdir(s.path);
        }
    }
    errno = savedErrno;
    signal(sig, SIG_DFL);
    raise(sig);
}

// Asked again at each registration: a signal left at its default since then
// (a child process that reset it, say) is taken too.
void installHandlers() {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction act {};
        act.sa_handler = cleanupAndReraise;
        sigemptyset(&act.sa_mask);
        sigaction(sig, &act, nullptr);
    }
}

}  // namespace

CleanupOnSignal::CleanupOnSignal(const std::string& path, Kind kind) {
    if (path.size() >= PATH_MAX) return;
    installHandlers();
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (!slots[i].state.compare_exchange_strong(expected, 1)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(kind == Kind::File ? 2 : 3, std::memory_order_release);
        slot_ = i;
        return;
    }
}

CleanupOnSignal::~CleanupOnSignal() {
    if (slot_ >= 0) slots[slot_].state.store(0, std::memory_order_release);
}

void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { signal(SIGXFSZ, SIG_IGN); });
}

}  // namespace orvex

#endif
