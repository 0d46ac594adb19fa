/*
 * Builds a fontconfig configuration that names only the system's font and cache folders. The main
 * configuration file is read as text, its comments are stripped, and its dir and cachedir elements
 * are copied into a new document, which is then parsed and its fonts built. fontFilesByName lists
 * a configuration's font files by base name.
 */
#include "core/platform/font_files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace orvex::text {

namespace {

// The compiled-in place of fontconfig's main file on Debian.
constexpr const char* kSystemConfiguration = "/etc/fonts/fonts.conf";

// Each pass removes the first comment; an unterminated one removes the rest of the text. Stripping
// first keeps a commented-out <dir> from being copied.
void dropComments(std::string& text) {
    for (size_t at; (at = text.find("<!--")) != std::string::npos;) {
        const size_t end = text.find("-->", at + 4);
        text.erase(at, end == std::string::npos ? std::string::npos : end + 3 - at);
    }
}

// Appends every <tag ...>...</tag> element of text to out; returns how many.
int copyElements(const std::string& text, const std::string& tag, std::string& out) {
    int count = 0;
    const std::string open = "<" + tag, close = "</" + tag + ">";
    for (size_t at = 0; (at = text.find(open, at)) != std::string::npos;) {
        const char next = at + open.size() < text.size() ? text[at + open.size()] : '\0';
        if (next != '>' && next != ' ' && next != '\t' && next != '\n' && next != '\r') {
            at += open.size();  // <dirs...>, <cachedirectory...>: another element
            continue;
        }
        // An element runs to the first closing tag after it; one missing its close ends the
        // search.
        const size_t end = text.find(close, at);
        if (end == std::string::npos) break;
        out.append(text, at, end + close.size() - at);
        out += '\n';
        at = end + close.size();
        ++count;
    }
    return count;
}

}  // namespace

std::optional<std::string> folderConfiguration(const std::string& mainConfiguration) {
    std::string text = mainConfiguration;
    dropComments(text);
    std::string out = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    // With no font folder there is nothing to list; cache folders are optional.
    if (copyElements(text, "dir", out) == 0) return std::nullopt;
    copyElements(text, "cachedir", out);
    out += "</fontconfig>\n";
    return out;
}

FcConfig* systemFolderConfig() {
    // Any of these variables makes fontconfig read a different configuration from the file read
    // here.
    for (const char* chosen : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
        if (const char* v = std::getenv(chosen); v && *v) return nullptr;
    std::ifstream in(kSystemConfiguration, std::ios::binary);
    if (!in) return nullptr;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::optional<std::string> folders = folderConfiguration(text);
    if (!folders) return nullptr;
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(folders->c_str()), FcFalse) ||
        !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

std::map<std::string, std::string> fontFilesByName(FcConfig* config) {
    std::map<std::string, std::string> files;
    FcPattern* p = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, nullptr);
    // An empty pattern matches every font; only FC_FILE is fetched.
    if (FcFontSet* fs = FcFontList(config, p, os)) {
        for (int i = 0; i < fs->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(fs->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            const std::string path = reinterpret_cast<const char*>(file);
            // When a path has no '/', npos + 1 wraps to 0, so the whole path is its base name.
            const std::string base = path.substr(path.find_last_of('/') + 1);
            auto [it, added] = files.emplace(base, path);
            // Example: /usr/share/fonts/a/x.ttf beats /usr/share/fonts/b/x.ttf whichever is listed
            // first.
            if (!added && path < it->second) it->second = path;
        }
        FcFontSetDestroy(fs);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(p);
    return files;
}

}  // namespace orvex::text
