// What a process ended by SIGTERM, SIGINT or SIGHUP must not leave behind:
// the private temp folder and a save's half-written temporary file. The
// handler only unlinks what is registered here (async-signal-safe calls
// alone), then lets the signal end the process as it would have.
#pragma once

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

// A write past the file-size limit (ulimit -f) fails with EFBIG instead of
// ending the process without a word. Idempotent.
void ignoreFileSizeSignal();

}  // namespace orvex
