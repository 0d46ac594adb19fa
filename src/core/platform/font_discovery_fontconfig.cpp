// Font discovery on the desktop: fontconfig, whose whole configuration is read
// only when a family must be matched or listed; the pinned faces come from
// the font folders alone (see font_files.h).
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <set>

#include "core/platform/font_discovery.h"
#include "core/platform/font_files.h"

namespace orvex::platform {

namespace {

std::once_flag configOnce;
void readConfiguration() {
    std::call_once(configOnce, [] { FcInit(); });
}

}  // namespace

std::map<std::string, std::string> listFontFolders() {
    // The list is all that is kept: the configuration and the caches it
    // mapped go at once, so they never add to a render's memory.
    std::map<std::string, std::string> files;
    if (FcConfig* config = text::systemFolderConfig()) {
        files = text::fontFilesByName(config);
        FcConfigDestroy(config);
    }
    return files;
}

std::map<std::string, std::string> listAllFontFiles() {
    readConfiguration();
    return text::fontFilesByName(nullptr);
}

std::optional<FontMatch> matchFont(const std::string& family, bool bold, bool italic, char32_t ch) {
    readConfiguration();
    FcPattern* p = FcPatternCreate();
    if (!family.empty()) FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    if (ch) {
        FcCharSet* cs = FcCharSetCreate();
        FcCharSetAddChar(cs, ch);
        FcPatternAddCharSet(p, FC_CHARSET, cs);
        FcCharSetDestroy(cs);
    }
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    FcPattern* m = FcFontMatch(nullptr, p, &result);
    FcPatternDestroy(p);
    if (!m) return std::nullopt;
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetString(m, FC_FILE, 0, &file);
    FcPatternGetInteger(m, FC_INDEX, 0, &index);
    FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(m, FC_SLANT, 0, &slant);
    std::optional<FontMatch> out;
    if (file) out = FontMatch{reinterpret_cast<const char*>(file), index, weight >= FC_WEIGHT_DEMIBOLD, slant != FC_SLANT_ROMAN};
    FcPatternDestroy(m);
    return out;
}

std::vector<std::string> installedFamilies() {
    readConfiguration();
    std::set<std::string> names;
    FcPattern* p = FcPatternCreate();
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* fs = FcFontList(nullptr, p, os)) {
        for (int i = 0; i < fs->nfont; ++i) {
            FcChar8* name = nullptr;
            if (FcPatternGetString(fs->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch && name)
                names.insert(reinterpret_cast<const char*>(name));
        }
        FcFontSetDestroy(fs);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(p);
    return {names.begin(), names.end()};
}

FontFileBytes openFontFile(const std::string& path) {
    // Mapped, so every engine's faces read the same pages, which count once in
    // the process's memory.
    FontFileBytes bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) bytes = {static_cast<const uint8_t*>(p), static_cast<size_t>(st.st_size)};
    }
    if (fd >= 0) close(fd);
    return bytes;
}

void releaseFontFile(const FontFileBytes& bytes) {
    if (bytes.data) munmap(const_cast<uint8_t*>(bytes.data), bytes.size);
}

void endFontDiscovery() { FcFini(); }

}  // namespace orvex::platform
