// What the window says when a file cannot be opened or saved: which file or
// folder is the obstacle and what the user can do about it, in Russian, with
// the system's own text in brackets.
#pragma once

#include <string>

namespace orvex::io {

// `reason` is the failure's own text ("File access denied", "Disk full", ...).
std::string openFailureMessage(const std::string& path, const std::string& reason);
std::string saveFailureMessage(const std::string& path, const std::string& reason);

// What to tell a person opening `path` when an interrupted save left a whole
// copy beside it (keptCopiesBeside): both files named and which is whole, a
// line per copy; "" when there is none.
std::string keptCopiesNote(const std::string& path);

}  // namespace orvex::io
