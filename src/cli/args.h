// Reading command-line words: options with values, numbers in C notation
// whatever the locale, and errors that name the file they concern.
#pragma once

#include <stdexcept>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/quoting.h"
#include "core/form/form.h"
#include "core/io/parameters.h"
#include "core/model/design.h"

namespace orvex::cli {

// What a picture input without pixels says.
inline constexpr const char* kNoPixels = "the picture has no pixels";
// What a command that writes a file says without one.
inline constexpr const char* kMissingOutput = "missing output file";

// An input that could not be read or an output that could not be written;
// the message is "FILE: reason" and the exit status 1.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& file, const std::string& reason) : std::runtime_error(quotedName(file) + ": " + reason) {}
};

// Runs work, turning any failure into a FileError that names path.
template <class Work>
decltype(auto) namingFile(const std::string& path, Work&& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        throw FileError(path, e.what());
    }
}

inline bool isOption(const std::string& a) { return a.size() > 1 && a[0] == '-' && a[1] == '-'; }


class ArgReader {
public:
    explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}
    bool more() const { return pos_ < args_.size(); }
    std::string next() { return args_[pos_++]; }
    // The word after an option; a usage error when it is missing.
    std::string value(const std::string& option);
    // An integer option within [lo, hi].
    int intValue(const std::string& option, int lo, int hi);

private:
    const std::vector<std::string>& args_;
    size_t pos_ = 0;
    std::set<std::string> given_;  // the options that took a value
};

// Numbers on the command line and in files it writes use a decimal point.
inline form::NumberLocale cliLocale() { return {'.', ","}; }

// A parameter file read whole; failures become FileError naming the file.
// Texts the file stores that do not read as numbers here are reported on
// stderr and do not stop the read.
io::Document loadDocument(const std::string& path);
// Says on stderr when an interrupted save left a whole copy beside an input.
void noteKeptCopies(const std::string& path);
// Writes a parameter file atomically; failures become FileError.
void saveDocument(const std::string& path, const io::Document& doc);

// The design in a parameter file, or the start-up design when path is empty.
model::TSealDesign loadDesignOrStartup(const std::string& path);

}  // namespace orvex::cli
