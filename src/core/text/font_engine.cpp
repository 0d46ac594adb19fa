#include "core/text/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "core/base/numbers.h"
#include "core/platform/font_discovery.h"
#include "core/platform/threads.h"
#include "core/text/symbol_fonts.h"

namespace orvex::text {

namespace {

constexpr double kObliqueShear = 0.2126;  // the slant of a synthesised italic
constexpr int kMeasurePixelsPerEm = 1333;  // 1000 pt at 96 dpi, as the measuring canvas has it
constexpr int kMaxGlyphPixels = 20000;     // cells beyond this come only from absurd sizes

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

struct Face {
    FT_Face ft = nullptr;
    std::string family;
    int unitsPerEm = 1000;
    int winAscent = 800, winDescent = 200;
    int underlinePosition = -100, underlineThickness = 50;  // centre of the stroke
    int strikeoutPosition = 250, strikeoutSize = 50;         // top of the stroke
};

struct Resolved {
    Face* face = nullptr;
    FT_UInt glyph = 0;
    bool synthBold = false;
    bool synthItalic = false;
};

// What every engine of the process shares: the font files by name (immutable
// once listed) and the font files' bytes.
struct SharedFonts {
    // Font files by name, listed once: from the font folders alone where they
    // have it, from the whole configuration for a name they lack.
    std::once_flag folderOnce, allOnce;
    std::map<std::string, std::string> folderFiles, allFiles;
    void listFolders() {
        std::call_once(folderOnce, [this] { folderFiles = platform::listFontFolders(); });
    }
    const std::string* fileNamed(const char* name) {
        listFolders();
        if (auto it = folderFiles.find(name); it != folderFiles.end()) return &it->second;
        std::call_once(allOnce, [this] { allFiles = platform::listAllFontFiles(); });
        auto it = allFiles.find(name);
        return it == allFiles.end() ? nullptr : &it->second;
    }

    // A font file's bytes, read once for every engine.
    std::mutex bytesMutex;
    std::map<std::string, platform::FontFileBytes> bytes;
    platform::FontFileBytes fontFile(const std::string& path) {
        std::lock_guard lock(bytesMutex);
        auto it = bytes.find(path);
        if (it == bytes.end()) it = bytes.emplace(path, platform::openFontFile(path)).first;
        return it->second;
    }

    // At the end of the process, after every engine.
    ~SharedFonts() {
        for (auto& [path, b] : bytes) platform::releaseFontFile(b);
        platform::endFontDiscovery();
    }
};

SharedFonts& sharedFonts() {
    static SharedFonts shared;
    return shared;
}

// The thread that lists the font files ahead of the first glyph; joined at
// the end of the process, before the shared lists (constructed earlier) go.
struct Prefetch {
    platform::JoiningThread thread;
};

}  // namespace

struct FontEngine::Impl {
    FT_Library lib = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces;  // by file and index
    struct Match {
        Face* face;
        bool synthBold, synthItalic;
    };
    std::unordered_map<std::string, Match> matches;      // family|bold|italic
    std::unordered_map<std::string, Resolved> resolved;  // request and character
    std::unordered_map<std::string, CharMeasure> measures;  // request and character
    std::vector<uint8_t> mono;                           // scratch for monochrome rendering
    std::optional<std::vector<std::string>> families;    // installed, once per process

    SharedFonts& shared = sharedFonts();  // constructed first, so it outlives the engines

    Impl() { FT_Init_FreeType(&lib); }
    ~Impl() {
        for (auto& [key, face] : faces)
            if (face->ft) FT_Done_Face(face->ft);
        if (lib) FT_Done_FreeType(lib);
    }

    Face* openFace(const std::string& file, int index) {
        auto key = std::make_pair(file, index);
        auto it = faces.find(key);
        if (it != faces.end()) return it->second.get();
        auto face = std::make_unique<Face>();
        const platform::FontFileBytes bytes = shared.fontFile(file);
        const FT_Error failed = bytes.data ? FT_New_Memory_Face(lib, bytes.data, static_cast<FT_Long>(bytes.size),
                                                                index, &face->ft)
                                            : FT_New_Face(lib, file.c_str(), index, &face->ft);
        if (failed != 0) face->ft = nullptr;
        if (face->ft) {
            FT_Face f = face->ft;
            face->family = f->family_name ? f->family_name : "";
            face->unitsPerEm = f->units_per_EM ? f->units_per_EM : 1000;
            face->winAscent = f->ascender;
            face->winDescent = -f->descender;
            face->underlinePosition = f->underline_position;
            face->underlineThickness = std::max<int>(f->underline_thickness, 1);
            face->strikeoutPosition = face->unitsPerEm * 26 / 100;
            face->strikeoutSize = face->underlineThickness;
            if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2))) {
                if (os2->usWinAscent + os2->usWinDescent > 0) {
                    face->winAscent = os2->usWinAscent;
                    face->winDescent = os2->usWinDescent;
                }
                if (os2->yStrikeoutSize > 0) {
                    face->strikeoutSize = os2->yStrikeoutSize;
                    face->strikeoutPosition = os2->yStrikeoutPosition;
                }
            }
            if (face->winAscent + face->winDescent <= 0) {
                face->winAscent = face->unitsPerEm * 8 / 10;
                face->winDescent = face->unitsPerEm * 2 / 10;
            }
        }
        Face* raw = face.get();
        faces.emplace(key, std::move(face));
        return raw;
    }

    // A face for a pattern; with `ch` non-zero the face must hold that character.
    Match fcMatch(const std::string& family, bool bold, bool italic, char32_t ch) {
        Match out{nullptr, false, false};
        const std::optional<platform::FontMatch> m = platform::matchFont(family, bold, italic, ch);
        if (!m) return out;
        out.face = openFace(m->file, m->index);
        if (out.face && !out.face->ft) out.face = nullptr;
        out.synthBold = bold && !m->bold;
        out.synthItalic = italic && !m->italic;
        return out;
    }

    Match family(const FontRequest& r) {
        const std::string key = lower(r.family) + (r.bold ? "|b" : "|") + (r.italic ? "i" : "");
        auto it = matches.find(key);
        if (it != matches.end()) return it->second;
        Match m = fcMatch(r.family, r.bold, r.italic, 0);
        matches.emplace(key, m);
        return m;
    }

    Face* pinnedFace(const char* name) {
        if (!name) return nullptr;
        const std::string* file = shared.fileNamed(name);
        if (!file) return nullptr;
        Face* face = openFace(*file, 0);
        return face && face->ft ? face : nullptr;
    }

    // The first pinned face that has the character; styles it lacks are synthesised.
    Resolved fromPictureFaces(char32_t code, bool bold, bool italic) {
        for (const char* name : symbolPictureFaces()) {
            Face* face = pinnedFace(name);
            const FT_UInt glyph = face ? FT_Get_Char_Index(face->ft, code) : 0;
            if (glyph != 0) return {face, glyph, bold, italic};
        }
        return {};
    }

    // A symbol font's code (a byte, or U+F000 + byte) as the Unicode picture
    // it stands for, or the byte itself when it has none.
    static char32_t symbolPicture(SymbolFont sf, char32_t ch) {
        if (ch >= 0x100 && (ch < 0xF000 || ch > 0xF0FF)) return ch;
        const auto byte = static_cast<uint8_t>(ch & 0xFF);
        const char32_t u = symbolToUnicode(sf, byte);
        return u ? u : byte;
    }

    // Symbol fonts and the Windows family names never go through fontconfig's
    // preferences: another font package would change the seal otherwise.
    // Empty when the pinned faces are not installed or lack the character.
    Resolved resolvePinned(const FontRequest& r, char32_t ch) {
        const SymbolFont sf = symbolFontOf(r.family);
        if (sf != SymbolFont::None) return fromPictureFaces(symbolPicture(sf, ch), r.bold, r.italic);
        const char* file = windowsFamilyFace(r.family, r.bold, r.italic);
        if (!file) return {};
        if (Face* face = pinnedFace(file)) {
            if (const FT_UInt glyph = FT_Get_Char_Index(face->ft, ch)) return {face, glyph, false, false};
            if (r.charset == 2 && ch >= 0xF000 && ch <= 0xF0FF)
                return fromPictureFaces(symbolPicture(SymbolFont::Symbol, ch), r.bold, r.italic);
        }
        return fromPictureFaces(ch, r.bold, r.italic);
    }

    // Any other family: the face fontconfig matches, or one that has the character.
    Resolved resolveMatched(const FontRequest& r, char32_t ch) {
        Match primary = family(r);
        char32_t code = ch;
        if (primary.face && FT_Get_Char_Index(primary.face->ft, code) == 0 && ch >= 0xF000 && ch <= 0xF0FF) {
            // A symbol-charset code: its picture in Unicode, or the byte itself.
            SymbolFont sf = symbolFontOf(r.family);
            if (sf == SymbolFont::None && r.charset == 2) sf = SymbolFont::Symbol;
            code = symbolPicture(sf, ch);
            if (Resolved pinned = fromPictureFaces(code, r.bold, r.italic); pinned.face) return pinned;
        }
        Match use = primary;
        FT_UInt glyph = use.face ? FT_Get_Char_Index(use.face->ft, code) : 0;
        if (glyph == 0) {
            Match fallback = fcMatch(r.family, r.bold, r.italic, code);
            if (fallback.face) {
                const FT_UInt g = FT_Get_Char_Index(fallback.face->ft, code);
                if (g != 0) {
                    use = fallback;
                    glyph = g;
                }
            }
        }
        return {use.face, glyph, use.synthBold, use.synthItalic};
    }

    Resolved resolve(const FontRequest& r, char32_t ch) {
        std::string key = lower(r.family);
        key += r.bold ? "|b" : "|";
        key += r.italic ? "i|" : "|";
        key += std::to_string(r.charset);
        key += '|';
        key += std::to_string(static_cast<uint32_t>(ch));
        auto it = resolved.find(key);
        if (it != resolved.end()) return it->second;
        Resolved out = resolvePinned(r, ch);
        if (!out.face) out = resolveMatched(r, ch);
        resolved.emplace(key, out);
        return out;
    }

    static int boldStrength(const Face& f) { return f.unitsPerEm / 24; }

    // Advance of a glyph in font units, synthesised bold included.
    int advance(const Resolved& g) {
        if (!g.face) return 0;
        if (FT_Load_Glyph(g.face->ft, g.glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return 0;
        int adv = static_cast<int>(g.face->ft->glyph->metrics.horiAdvance);
        if (g.synthBold) adv += boldStrength(*g.face);
        return adv;
    }
};

FontEngine& FontEngine::instance() {
    static FontEngine engine;
    return engine;
}

std::unique_ptr<FontEngine> FontEngine::another() { return std::unique_ptr<FontEngine>(new FontEngine); }

void FontEngine::listFontFilesAhead() {
    SharedFonts& shared = sharedFonts();
    static Prefetch prefetch;
    static std::once_flag started;
    std::call_once(started, [&] {
        try {
            prefetch.thread = platform::JoiningThread([&shared] { shared.listFolders(); });
        } catch (const std::system_error&) {
            // No thread: the first glyph lists them.
        }
    });
}

FontEngine::FontEngine() : impl_(std::make_unique<Impl>()) {}
FontEngine::~FontEngine() = default;

CharMeasure FontEngine::measure(const FontRequest& font, char32_t ch) {
    // Layout asks for the same few characters again and again.
    std::string key = font.family;
    key += font.bold ? "|b" : "|";
    key += font.italic ? "i|" : "|";
    key += std::to_string(font.charset);
    key += '|';
    key += std::to_string(static_cast<uint32_t>(ch));
    auto it = impl_->measures.find(key);
    if (it != impl_->measures.end()) return it->second;
    const Resolved g = impl_->resolve(font, ch);
    CharMeasure m;
    if (g.face) {
        const Face& f = *g.face;
        const double scale = double(kMeasurePixelsPerEm) / f.unitsPerEm;
        m.width = roundEven(impl_->advance(g) * scale);
        m.height = roundEven(f.winAscent * scale) + roundEven(f.winDescent * scale);
    }
    impl_->measures.emplace(std::move(key), m);
    return m;
}

std::string FontEngine::resolvedFamily(const FontRequest& font, char32_t ch) {
    const Resolved g = impl_->resolve(font, ch);
    return g.face ? g.face->family : std::string();
}

const std::vector<std::string>& FontEngine::families() {
    if (impl_->families) return *impl_->families;  // three lists of the window ask for it
    const std::vector<std::string> installed = platform::installedFamilies();
    std::set<std::string> names(installed.begin(), installed.end());
    // The Windows names that resolve to a metric-compatible face are offered too.
    for (const char* alias : {"Arial", "Times New Roman", "Courier New"})
        if (impl_->pinnedFace(windowsFamilyFace(alias, false, false))) names.insert(alias);
    impl_->families.emplace(names.begin(), names.end());
    return *impl_->families;
}

namespace {

// A contour of four points for FreeType (font units, transformed by the caller).
void rectangleContour(std::vector<FT_Vector>& pts, std::vector<char>& tags, std::vector<short>& contours, double x0,
                      double y0, double x1, double y1) {
    const double xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y1, y1, y0};
    for (int i = 0; i < 4; ++i) {
        pts.push_back({static_cast<FT_Pos>(xs[i]), static_cast<FT_Pos>(ys[i])});
        tags.push_back(FT_CURVE_TAG_ON);
    }
    contours.push_back(static_cast<short>(pts.size() - 1));
}

}  // namespace

void FontEngine::draw(raster::Bitmap& target, const FontRequest& font, char32_t ch, bool underline, bool strikeOut,
                      int h, int w, int tenthsOfDegree, int x, int y, TColor colour) {
    if (h <= 0 || w <= 0 || h > kMaxGlyphPixels || w > kMaxGlyphPixels || target.empty()) return;
    const Resolved g = impl_->resolve(font, ch);
    if (!g.face) return;
    const Face& f = *g.face;
    const int adv = impl_->advance(g);  // also loads the glyph into the slot
    const double cellUnits = f.winAscent + f.winDescent;
    const double sy = h / cellUnits;
    const double sx = adv > 0 ? w / double(adv) : sy;
    const double a = tenthsOfDegree * std::numbers::pi / 1800.0;
    const double ca = std::cos(a), sa = std::sin(a);

    // Font units -> screen pixels (y down): scale to the cell, rotate about
    // the cell's top-left corner, put that corner at (x, y).
    auto toScreen = [&](double fx, double fy, double& px, double& py) {
        if (g.synthItalic) fx += (fy) * kObliqueShear;
        const double cx = fx * sx, cy = (f.winAscent - fy) * sy;
        px = x + cx * ca + cy * sa;
        py = y - cx * sa + cy * ca;
    };

    // Glyph outline in font units.
    FT_GlyphSlot slot = f.ft->glyph;
    const bool hasOutline = slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0;
    if (hasOutline && g.synthBold) FT_Outline_EmboldenXY(&slot->outline, Impl::boldStrength(f), 0);

    // Stroke rectangles, at least one pixel thick.
    std::vector<FT_Vector> rpts;
    std::vector<char> rtags;
    std::vector<short> rcont;
    auto stroke = [&](double centre, double thickness) {
        thickness = std::max(thickness, 1.0 / sy);
        rectangleContour(rpts, rtags, rcont, 0, centre - thickness / 2, adv, centre + thickness / 2);
    };
    if (underline) stroke(f.underlinePosition, f.underlineThickness);
    if (strikeOut) stroke(f.strikeoutPosition - f.strikeoutSize / 2.0, f.strikeoutSize);
    if (!hasOutline && rpts.empty()) return;

    // Bounding box on the screen, clipped to the target.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    auto grow = [&](double fx, double fy) {
        double px, py;
        toScreen(fx, fy, px, py);
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    };
    if (hasOutline)
        for (int i = 0; i < slot->outline.n_points; ++i) grow(slot->outline.points[i].x, slot->outline.points[i].y);
    for (const auto& p : rpts) grow(p.x, p.y);
    const int bx0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
    const int by0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
    const int bx1 = std::min(target.width(), static_cast<int>(std::ceil(maxX)) + 1);
    const int by1 = std::min(target.height(), static_cast<int>(std::ceil(maxY)) + 1);
    if (bx0 >= bx1 || by0 >= by1) return;
    // In a band only the rows it draws are written; the box stays that of the
    // whole bitmap, because it decides how the outline falls on the pixels.
    const int rowFirst = std::max(by0, target.drawTop()), rowEnd = std::min(by1, target.drawBottom());
    if (rowFirst >= rowEnd) return;
    const int bw = bx1 - bx0, bh = by1 - by0;

    FT_Bitmap bitmap{};
    bitmap.rows = static_cast<unsigned>(bh);
    bitmap.width = static_cast<unsigned>(bw);
    bitmap.pitch = ((bw + 31) / 32) * 4;
    bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
    bitmap.num_grays = 2;
    impl_->mono.assign(static_cast<size_t>(bitmap.pitch) * bh, 0);
    bitmap.buffer = impl_->mono.data();

    // FreeType wants 26.6 coordinates with y up inside the bitmap.
    auto toBitmap = [&](double fx, double fy) {
        double px, py;
        toScreen(fx, fy, px, py);
        return FT_Vector{static_cast<FT_Pos>(std::lround((px - bx0) * 64)),
                         static_cast<FT_Pos>(std::lround((by1 - py) * 64))};
    };
    if (hasOutline) {
        FT_Outline& o = slot->outline;
        for (int i = 0; i < o.n_points; ++i) o.points[i] = toBitmap(o.points[i].x, o.points[i].y);
        // The transform may mirror the contour direction; the fill rule follows it.
        FT_Outline_Get_Bitmap(impl_->lib, &o, &bitmap);
    }
    if (!rpts.empty()) {
        for (auto& p : rpts) p = toBitmap(p.x, p.y);
        FT_Outline o{};
        o.n_points = static_cast<short>(rpts.size());
        o.n_contours = static_cast<short>(rcont.size());
        o.points = rpts.data();
        o.tags = rtags.data();
        o.contours = rcont.data();
        o.flags = FT_OUTLINE_NONE;
        FT_Outline_Get_Bitmap(impl_->lib, &o, &bitmap);
    }

    const uint32_t raw = target.encode(colour);
    auto blit = [&]<typename Row>(Row* (raster::Bitmap::*rowOf)(int), Row value) {
        for (int row = rowFirst - by0; row < rowEnd - by0; ++row) {
            const uint8_t* bits = impl_->mono.data() + static_cast<size_t>(row) * bitmap.pitch;
            Row* out = (target.*rowOf)(by0 + row) + bx0;
            for (int col = 0; col < bw; ++col)
                if (bits[col >> 3] & (0x80 >> (col & 7))) out[col] = value;
        }
    };
    switch (target.format()) {
        case raster::PixelFormat::Mono1: blit(&raster::Bitmap::row8, static_cast<uint8_t>(raw)); break;
        case raster::PixelFormat::Rgb555: blit(&raster::Bitmap::row16, static_cast<uint16_t>(raw)); break;
        case raster::PixelFormat::Rgb32: blit(&raster::Bitmap::row32, raw); break;
    }
}

}  // namespace orvex::text
