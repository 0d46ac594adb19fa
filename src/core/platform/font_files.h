// Where the font files are, for the faces pinned by file name. Reading the
// whole fontconfig configuration costs tens of milliseconds (dozens of files
// of rules); the list of font files needs only the font and cache folders
// that the main configuration file names, which load in a millisecond or two.
#pragma once

#include <fontconfig/fontconfig.h>

#include <map>
#include <optional>
#include <string>

namespace orvex::text {

// The <dir> and <cachedir> elements of a main configuration file's text, as
// a configuration of their own (comments dropped, attributes kept); nothing
// when the text names no font folder.
std::optional<std::string> folderConfiguration(const std::string& mainConfiguration);

// A configuration of the system's font and cache folders only, with its fonts
// loaded; nullptr when the environment chooses another configuration
// (FONTCONFIG_FILE, FONTCONFIG_PATH, FONTCONFIG_SYSROOT) or the system's file
// cannot be read. The caller destroys it.
FcConfig* systemFolderConfig();

// Font files by name (without folder) among the fonts a configuration lists
// (nullptr: the current one). Where a name is installed twice the smallest
// path wins, so the choice does not hang on the order of the font folders.
std::map<std::string, std::string> fontFilesByName(FcConfig* config);

}  // namespace orvex::text
