// The private folder of one running instance for its temporary files: the
// new-design template "orvexnew", the scratch file "orvextemp" and the undo
// snapshots "orvexundoN.bmp". It is made with mode 0700 under the system's
// temporary folder, so no other user can plant links in it and two running
// instances never share or delete each other's files; it is removed at exit
// and when the process is ended by SIGTERM, SIGINT or SIGHUP. Its name holds
// the process id, so folders left by a process that was killed outright are
// recognised and removed by the next start.
#pragma once

#include <memory>
#include <string>

#include "core/platform/signals.h"

namespace orvex::io {

class TempFolder {
public:
    // Removes stale folders, then creates this one; throws IoError when it
    // cannot be made. base: the system's temporary folder when empty.
    explicit TempFolder(const std::string& base = {});
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending with a separator.
    const std::string& path() const { return path_; }
    std::string newDesignTemplate() const { return path_ + "orvexnew"; }
    std::string scratch() const { return path_ + "orvextemp"; }
    std::string undoFile(int n) const { return path_ + "orvexundo" + std::to_string(n) + ".bmp"; }

    // What closing the main window deletes: the template, the scratch file,
    // and the undo files undoCount down to 1. Failures are ignored.
    void removeFiles(int undoCount) const;

    // Removes the folders "orvex-PID-XXXXXX" in base that belong to this user
    // and whose process no longer runs. Returns how many went.
    static int removeStale(const std::string& base);

private:
    std::string path_;
    std::unique_ptr<CleanupOnSignal> onSignal_;
};

}  // namespace orvex::io
