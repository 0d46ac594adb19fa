// Where the fonts are: the font files by name, the face that best matches a
// family, the installed families, and a font file's bytes. On the desktop
// fontconfig answers; in the browser the page puts the font files in one
// folder of the program's file system (see font_discovery_folder.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvex::platform {

// Font files by name (without folder) in the font folders, the quick list
// that serves the faces pinned by file name. Where a name is there twice the
// smallest path wins, so the choice does not hang on the order of the folders.
std::map<std::string, std::string> listFontFolders();

// The same over every face the whole configuration knows, for a name the
// quick list lacks (slower: reads the whole configuration first).
std::map<std::string, std::string> listAllFontFiles();

// The face that a family in a style resolves to; with `ch` non-zero the face
// must hold that character. `bold`/`italic` of the answer say whether the face
// itself has the style (otherwise the caller synthesises it).
struct FontMatch {
    std::string file;
    int index = 0;
    bool bold = false;
    bool italic = false;
};
std::optional<FontMatch> matchFont(const std::string& family, bool bold, bool italic, char32_t ch);

// The scalable families installed, sorted, one entry each.
std::vector<std::string> installedFamilies();

// A font file's bytes, read-only, kept until releaseFontFile; empty when the
// file cannot be read.
struct FontFileBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
};
FontFileBytes openFontFile(const std::string& path);
void releaseFontFile(const FontFileBytes& bytes);

// At the end of the process: the discovery's own caches freed.
void endFontDiscovery();

}  // namespace orvex::platform
