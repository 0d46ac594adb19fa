#include "core/io/temp_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/base/error.h"

namespace orvex::io {

TempFolder::TempFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "orvex-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))  // mkdtemp creates the folder with mode 0700
        throw IoError("Cannot create a temporary folder in " + base.string() + " (I/O error " +
                      std::to_string(errno) + ")");
    path_ = std::string(buf.data()) + "/";
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);  // whatever is left, the folder goes too
}

void TempFolder::removeFiles(int undoCount) const {
    std::remove(newDesignTemplate().c_str());
    std::remove(scratch().c_str());
    for (int n = undoCount; n > 0; --n) std::remove(undoFile(n).c_str());
}

}  // namespace orvex::io
