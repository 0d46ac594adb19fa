// The one exception type of Orvex: it carries the message the user sees, exactly
// as the window's message box or the command line prints it.
#pragma once

#include <stdexcept>
#include <string>

namespace orvex {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// "'%s' is not a valid floating point value" / "... integer value".
class ConversionError : public Error {
public:
    using Error::Error;
};

// Failed file operations ("File not found", "Read beyond end of file", ...).
class IoError : public Error {
public:
    using Error::Error;
};

// The texts of file failures that callers tell apart (a reason may follow
// in brackets, e.g. "File access denied (the file is write-protected)").
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kFileAccessDenied = "File access denied";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kReadBeyondEnd = "Read beyond end of file";
inline constexpr const char* kFileWriteProtected = "(the file is write-protected)";
inline constexpr const char* kFolderTakesNoFiles = "(the folder takes no new files)";
inline constexpr const char* kIsAFolder = "(it is a folder)";

}  // namespace orvex
