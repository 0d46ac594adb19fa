// What a process ended by SIGTERM, SIGINT, SIGHUP or SIGQUIT must not leave behind:
// the private temp folder and a save's half-written temporary file. The
// handler only unlinks what is registered here (async-signal-safe calls
// alone), then lets the signal end the process as it would have.
#pragma once

#include <csignal>
#include <string>

namespace orvex {

// A registration lasts as long as the object; nothing happens on signals
// whose handling someone else has already set (or that are ignored).
class CleanupOnSignal {
public:
    enum class Kind { File, Folder };  // a folder's files go, then the folder
    CleanupOnSignal(const std::string& path, Kind kind);
    ~CleanupOnSignal();
    CleanupOnSignal(const CleanupOnSignal&) = delete;
    CleanupOnSignal& operator=(const CleanupOnSignal&) = delete;

private:
    int slot_ = -1;  // -1: no room left, or the path is too long to keep
};

// While one of these lives, SIGTERM, SIGINT, SIGHUP and SIGQUIT wait, in
// whichever thread of the process they arrive: an in-place overwrite is not
// cut short by them. The last one to end delivers what arrived meanwhile
// (the registered files removed, then the signal's own default action).
// A signal someone else handles is only held in the calling thread.
class HoldEndingSignals {
public:
    HoldEndingSignals();
    ~HoldEndingSignals();
    HoldEndingSignals(const HoldEndingSignals&) = delete;
    HoldEndingSignals& operator=(const HoldEndingSignals&) = delete;

private:
    sigset_t oldMask_{};  // the calling thread's, for signals someone else handles
};

// A write past the file-size limit (ulimit -f) fails with EFBIG instead of
// ending the process without a word. Idempotent.
void ignoreFileSizeSignal();

}  // namespace orvex
