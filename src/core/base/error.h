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

}  // namespace orvex
