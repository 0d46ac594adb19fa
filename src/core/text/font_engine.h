// Fonts for the seal's glyphs, measured and drawn by FreeType. The symbol
// fonts of the star table draw their pictures from pinned faces (Symbola
// first), and Arial, Times New Roman and Courier New from their
// metric-compatible Liberation files, both found by file name so that other
// font packages cannot change a seal; any other family is the face
// fontconfig matches (without regard to case). Bold and italic are
// synthesised when a face lacks them.
//
// Drawing is monochrome: a glyph scaled so that its cell (ascent + descent) is
// h pixels high and its advance w pixels wide, rotated counter-clockwise on the
// screen about the cell's top-left corner, puts its ink (underline and
// strike-out strokes included) in one colour and leaves every other pixel alone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/color.h"
#include "core/raster/bitmap.h"

namespace orvex::text {

struct FontRequest {
    std::string family;
    bool bold = false;
    bool italic = false;
    uint8_t charset = 1;  // 2: symbol charset, codes addressed as U+F000 + byte
};

// Width and cell height of a character as a 1000-point font on a 96 dpi
// canvas measures them, in whole pixels.
struct CharMeasure {
    int width = 0;
    int height = 0;
};

class FontEngine {
public:
    // The process's engine; faces and glyph lookups are cached in it. An
    // engine is used by one thread at a time: a thread drawing beside it
    // takes another engine (fontconfig's configuration and the font file
    // lists are shared by all).
    static FontEngine& instance();
    static std::unique_ptr<FontEngine> another();
    // Starts listing the system's font files on a thread of its own, so a
    // render that is about to begin finds them listed (a few milliseconds of
    // reading fontconfig's caches, done once per process).
    static void listFontFilesAhead();

    CharMeasure measure(const FontRequest& font, char32_t ch);

    // Draws ch: cell height h, advance w (pixels), rotated by tenths of a
    // degree counter-clockwise on the screen about the cell's top-left corner
    // placed at (x, y).
    void draw(raster::Bitmap& target, const FontRequest& font, char32_t ch, bool underline, bool strikeOut, int h,
              int w, int tenthsOfDegree, int x, int y, TColor colour);

    // The families installed, one entry each, sorted; listed once.
    const std::vector<std::string>& families();

    // The family a request is drawn with (for tests and the font lists).
    std::string resolvedFamily(const FontRequest& font, char32_t ch);

    ~FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

private:
    FontEngine();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace orvex::text
