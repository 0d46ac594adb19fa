#include "core/platform/signals.h"

#if defined(__EMSCRIPTEN__)

// In the browser there are no signals to end the program by, and its files
// live in memory that goes with the page: nothing to register.
namespace orvex {
CleanupOnSignal::CleanupOnSignal(const std::string&, Kind) {}
CleanupOnSignal::~CleanupOnSignal() { (void)slot_; }
HoldEndingSignals::HoldEndingSignals() { (void)oldMask_; }
HoldEndingSignals::~HoldEndingSignals() = default;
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
#include <pthread.h>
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

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// Holds alive, and the signal that arrived during one (0: none).
std::atomic<int> holds{0};
std::atomic<int> pending{0};

void removeRegistered() {
    for (Slot& s : slots) {
        const int state = s.state.load(std::memory_order_acquire);
        if (state == 2) unlink(s.path);
        if (state == 3) {
            emptyFolder(s.path);
            rmdir(s.path);
        }
    }
}

// Ends the process as the signal would have, from a handler or from the end
// of a hold: in a thread that blocks it, raise alone would only queue it.
void endBy(int sig) {
    removeRegistered();
    signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
}

// The signal is noted before the holds are looked at, and whoever takes the
// note acts on it: a hold ending at the same moment either sees the note or
// has already left this handler a count of zero.
extern "C" void cleanupAndReraise(int sig) {
    const int savedErrno = errno;
    pending.store(sig);
    if (holds.load() == 0) {
        if (const int taken = pending.exchange(0)) endBy(taken);
    }
    errno = savedErrno;
}

// Asked again at each registration: a signal left at its default since then
// (a child process that reset it, say) is taken too. True when ours handles it.
bool installHandler(int sig) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0) return false;
    if (old.sa_handler == cleanupAndReraise) return true;
    if (old.sa_handler != SIG_DFL || (old.sa_flags & SA_SIGINFO)) return false;
    struct sigaction act {};
    act.sa_handler = cleanupAndReraise;
    act.sa_flags = SA_RESTART;  // a held signal must not fail the writes it waits for
    sigemptyset(&act.sa_mask);
    return sigaction(sig, &act, nullptr) == 0;
}

void installHandlers() {
    for (int sig : kEndingSignals) installHandler(sig);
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

HoldEndingSignals::HoldEndingSignals() {
    holds.fetch_add(1);
    // Where another handler (or SIG_IGN) has a signal, this thread at least
    // keeps it waiting; ours defers it for every thread.
    sigset_t foreign;
    sigemptyset(&foreign);
    for (int sig : kEndingSignals)
        if (!installHandler(sig)) sigaddset(&foreign, sig);
    pthread_sigmask(SIG_BLOCK, &foreign, &oldMask_);
}

HoldEndingSignals::~HoldEndingSignals() {
    pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
    if (holds.fetch_sub(1) == 1) {
        if (const int sig = pending.exchange(0)) endBy(sig);
    }
}

void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { signal(SIGXFSZ, SIG_IGN); });
}

}  // namespace orvex

#endif
