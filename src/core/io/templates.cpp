/*
 * Builds an ordered list of folders from an environment variable, the user's data folder and two
 * places relative to the running executable, then collects the ".rvx" files in them. findTemplates
 * walks templateFolders in order and keeps the first file seen for each name, so an earlier folder
 * shadows a later one, and sorts the result by name. templatePath passes through anything that
 * already looks like a path or a .rvx file, and otherwise rescans every folder through
 * findTemplates on each call.
 */
#include "core/io/templates.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace orvex::io {

namespace {

constexpr const char* kExtension = ".rvx";

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder the running program is in.
std::string programFolder() {
    char buf[4096];
    // readlink does not add a terminating zero; the string is built from the returned length
    // instead, and on failure the executable-relative folders are left out.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string path(buf, static_cast<size_t>(n));
    // Everything before the last '/': "/usr/bin/orvex" gives "/usr/bin".
    return path.substr(0, path.find_last_of('/'));
}

}  // namespace

std::vector<std::string> templateFolders() {
    std::vector<std::string> folders;
    if (const char* extra = std::getenv("ORVEX_TEMPLATES")) {
        std::string list = extra;
        size_t start = 0;
        // Splits on ':' and skips empty pieces: "a::b:" gives "a" and "b". The `<=` lets the piece
        // after the last ':' be read; when start reaches the size, end equals it too and start
        // moves past the size, ending the loop.
        while (start <= list.size()) {
            const size_t end = std::min(list.find(':', start), list.size());
            if (end > start) folders.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A set, non-empty XDG_DATA_HOME wins; HOME is only the fallback, and with neither there is no
    // user folder.
    if (dataHome && *dataHome)
        folders.push_back(std::string(dataHome) + "/orvex/templates");
    else if (home && *home)
        folders.push_back(std::string(home) + "/.local/share/orvex/templates");
    const std::string bin = programFolder();
    if (!bin.empty()) {
        folders.push_back(bin + "/../share/orvex/templates");  // installed
        folders.push_back(bin + "/../templates");              // a build tree
    }
    return folders;
}

std::vector<TemplateFile> findTemplates() {
    std::vector<TemplateFile> found;
    for (const std::string& named : templateFolders()) {
        if (!isFolder(named)) continue;
        char real[PATH_MAX];
        // realpath folds the "/.." in the program's folders, so reported paths are canonical; when
        // it fails the name is kept as given.
        const std::string folder = ::realpath(named.c_str(), real) ? std::string(real) : named;
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) continue;
        while (const dirent* e = ::readdir(dir)) {
            const std::string file = e->d_name;
            // Needs at least one character before ".rvx", and hidden files are skipped.
            if (file.size() <= 4 || file.compare(file.size() - 4, 4, kExtension) != 0 || file[0] == '.') continue;
            const std::string name = file.substr(0, file.size() - 4);
            // Folders are scanned in priority order, so a name already found came from an earlier
            // folder and this one is ignored.
            if (std::any_of(found.begin(), found.end(), [&](const TemplateFile& t) { return t.name == name; }))
                continue;
            found.push_back({name, folder + "/" + file});
        }
        ::closedir(dir);
    }
    // Sorting happens after the scan, so the order is by name alone, not by folder.
    std::sort(found.begin(), found.end(), [](const TemplateFile& a, const TemplateFile& b) { return a.name < b.name; });
    return found;
}

std::string templatePath(const std::string& nameOrPath) {
    // Any '/' or a ".rvx" ending is returned unchanged, even when no such file exists.
    if (nameOrPath.find('/') != std::string::npos ||
        (nameOrPath.size() > 4 && nameOrPath.compare(nameOrPath.size() - 4, 4, kExtension) == 0))
        return nameOrPath;
    for (const TemplateFile& t : findTemplates())
        if (t.name == nameOrPath) return t.path;
    return {};
}

}  // namespace orvex::io
