// Font discovery without fontconfig (the browser): the font files are the
// files of one folder, ORVEX_FONT_DIR or /fonts, which the page fills with
// the faces it ships (each fetched when first read). Families are matched by
// the faces' names and styles, from the folder's index (fonts.index: a line
// per file, "file<TAB>family<TAB>bold<TAB>italic", written when the site is
// built, so no face is fetched just to learn its name) or, without one, from
// the files themselves; a family that is not there falls back to DejaVu Sans,
// as the desktop's sans-serif does.
#include <dirent.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include "core/platform/font_discovery.h"

namespace orvex::platform {

namespace {

constexpr const char* kFallbackFamily = "dejavu sans";

std::string fontFolder() {
    const char* dir = std::getenv("ORVEX_FONT_DIR");
    return dir && *dir ? dir : "/fonts";
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

struct FaceInfo {
    std::string file;
    std::string family;  // lower case, for matching
    std::string name;    // as the face spells it, for lists
    bool bold = false, italic = false;
};

// The faces of the folder, read once: their family and style from the index,
// or from the files themselves (a header each) where the folder has none.
struct Folder {
    std::once_flag once;
    std::map<std::string, std::string> files;
    std::vector<FaceInfo> faces;
    FT_Library lib = nullptr;

    void read() {
        std::call_once(once, [this] {
            const std::string dir = fontFolder();
            if (DIR* d = opendir(dir.c_str())) {
                while (const dirent* e = readdir(d)) {
                    const std::string name = e->d_name;
                    const std::string ext = lower(name.substr(name.find_last_of('.') + 1));
                    if (ext == "ttf" || ext == "otf") files.emplace(name, dir + "/" + name);
                }
                closedir(d);
            }
            if (FT_Init_FreeType(&lib) != 0) return;
            if (readIndex(dir)) return;
            for (const auto& [name, path] : files) {
                FT_Face f = nullptr;
                if (FT_New_Face(lib, path.c_str(), 0, &f) != 0) continue;
                const std::string family = f->family_name ? f->family_name : "";
                FaceInfo info{path, lower(family), family, (f->style_flags & FT_STYLE_FLAG_BOLD) != 0,
                              (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0};
                FT_Done_Face(f);
                faces.push_back(std::move(info));
            }
        });
    }

    bool readIndex(const std::string& dir) {
        FILE* in = std::fopen((dir + "/fonts.index").c_str(), "rb");
        if (!in) return false;
        char line[512];
        while (std::fgets(line, sizeof line, in)) {
            std::vector<std::string> cells(1);
            for (const char* c = line; *c && *c != '\n' && *c != '\r'; ++c) {
                if (*c == '\t') cells.emplace_back();
                else cells.back() += *c;
            }
            if (cells.size() != 4) continue;
            const auto it = files.find(cells[0]);
            if (it != files.end()) faces.push_back({it->second, lower(cells[1]), cells[1], cells[2] == "1", cells[3] == "1"});
        }
        std::fclose(in);
        return true;
    }

    bool holds(const std::string& path, char32_t ch) {
        FT_Face f = nullptr;
        if (!lib || FT_New_Face(lib, path.c_str(), 0, &f) != 0) return false;
        const bool has = FT_Get_Char_Index(f, ch) != 0;
        FT_Done_Face(f);
        return has;
    }

    // The family's face nearest the style: the style itself, then the one
    // that differs in slant only, then in weight, then any.
    const FaceInfo* styled(const std::string& family, bool bold, bool italic) {
        const FaceInfo* best = nullptr;
        int bestScore = -1;
        for (const FaceInfo& f : faces) {
            if (f.family != family) continue;
            const int score = (f.bold == bold ? 2 : 0) + (f.italic == italic ? 1 : 0);
            if (score > bestScore) best = &f, bestScore = score;
        }
        return best;
    }

    ~Folder() {
        if (lib) FT_Done_FreeType(lib);
    }
};

Folder& folder() {
    static Folder f;
    return f;
}

}  // namespace

std::map<std::string, std::string> listFontFolders() {
    folder().read();
    return folder().files;
}

std::map<std::string, std::string> listAllFontFiles() { return listFontFolders(); }

std::optional<FontMatch> matchFont(const std::string& family, bool bold, bool italic, char32_t ch) {
    Folder& f = folder();
    f.read();
    std::vector<const FaceInfo*> order;
    for (const std::string& name : {lower(family), std::string(kFallbackFamily)})
        if (const FaceInfo* face = f.styled(name, bold, italic)) order.push_back(face);
    // With a character: the first face that holds it, the family's, the
    // fallback's, then any in the folder's order. Faces are opened only until
    // one holds it: in the page each opened face is a download.
    if (ch)
        for (const FaceInfo& face : f.faces) order.push_back(&face);
    const auto found = std::find_if(order.begin(), order.end(),
                                    [&](const FaceInfo* face) { return !ch || f.holds(face->file, ch); });
    if (found == order.end()) return std::nullopt;
    return FontMatch{(*found)->file, 0, (*found)->bold, (*found)->italic};
}

std::vector<std::string> installedFamilies() {
    Folder& f = folder();
    f.read();
    std::set<std::string> names;
    for (const FaceInfo& face : f.faces) names.insert(face.name);
    return {names.begin(), names.end()};
}

FontFileBytes openFontFile(const std::string& path) {
    // Read whole: the browser's file system has no mapping to share.
    FontFileBytes bytes;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return bytes;
    if (std::fseek(in, 0, SEEK_END) == 0) {
        const long size = std::ftell(in);
        if (size > 0 && std::fseek(in, 0, SEEK_SET) == 0) {
            auto* data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
            if (data && std::fread(data, 1, static_cast<size_t>(size), in) == static_cast<size_t>(size))
                bytes = {data, static_cast<size_t>(size)};
            else
                std::free(data);
        }
    }
    std::fclose(in);
    return bytes;
}

void releaseFontFile(const FontFileBytes& bytes) { std::free(const_cast<uint8_t*>(bytes.data)); }

void endFontDiscovery() {}

}  // namespace orvex::platform
