// The private folder of one running instance for its temporary files: the
// new-design template "orvexnew", the scratch file "orvextemp" and the undo
// snapshots "orvexundoN.bmp". It is made with mode 0700 under the system's
// temporary folder, so no other user can plant links in it and two running
// instances never share or delete each other's files; it is removed at exit.
#pragma once

#include <string>

namespace orvex::io {

class TempFolder {
public:
    // Creates the folder; throws IoError when it cannot be made.
    TempFolder();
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

private:
    std::string path_;
};

}  // namespace orvex::io
