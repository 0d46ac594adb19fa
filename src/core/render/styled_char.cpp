/*
 * Turns one paragraph of styled text into the per-character records the glyph drawer consumes.
 * Each record copies the character's style and scales its size to millimetres, and its font name
 * is cut to kMaxFontNameChars characters. A '*' is swapped for a star glyph when a star kind is
 * given, and placeholderChar stands in for a line that has no characters.
 */
#include "core/render/styled_char.h"

#include "core/text/codepage.h"
#include "core/text/styled_text.h"
#include "core/text/symbol_fonts.h"
#include "core/text/utf8.h"

namespace orvex::render {

TStyledChar placeholderChar() {
    TStyledChar c;
    c.fontName = text::kDefaultFontName;
    c.charset = 1;
    c.character = U' ';
    c.sizeMm = 1e-05;
    return c;
}

namespace {

// Cuts by code points, not bytes, so a multi-byte UTF-8 character is never split; a 45-letter
// Cyrillic name (90 bytes) keeps its first 40 letters.
std::string cutFontName(const std::string& utf8) {
    std::u32string chars = text::fromUtf8(utf8);
    if (chars.size() > static_cast<size_t>(kMaxFontNameChars)) chars.resize(kMaxFontNameChars);
    return text::toUtf8(chars);
}

}  // namespace

void readLine(const text::StyledText& t, const std::vector<text::StyledText::Range>& paragraphs, int k,
              double mmPerPt, int starKind, std::vector<TStyledChar>& out) {
    out.clear();
    // k is 1-based; k = 0, k past the end or an empty list leaves out empty.
    if (k < 1 || k > static_cast<int>(paragraphs.size())) return;
    const int begin = paragraphs[static_cast<size_t>(k - 1)].begin;
    const int end = std::min(paragraphs[static_cast<size_t>(k - 1)].end, begin + model::kMaxLineChars);  // the rest of a long line is dropped
    for (int i = begin; i < end; ++i) {
        // styles() and text() are indexed in step, one style per character.
        const text::CharStyle& s = t.styles()[static_cast<size_t>(i)];
        TStyledChar c;
        c.fontName = cutFontName(s.fontName);
        c.charset = s.charset;
        c.character = t.text()[static_cast<size_t>(i)];
        c.underline = s.underline;
        c.strikeOut = s.strikeOut;
        c.bold = s.bold;
        c.italic = s.italic;
        // For example, 10 pt at 0.5 mm per point gives 5 mm.
        c.sizeMm = s.sizePt * mmPerPt;
        c.color = s.color;
        // Only font, charset and character change; the style bits, size and colour of the '*' are
        // kept.
        if (c.character == U'*' && starKind >= 1 && starKind <= model::kStarKinds) {
            const model::StarGlyph& star = model::starGlyph(starKind);
            c.fontName = cutFontName(star.fontName);
            c.charset = 1;
            c.character = text::codeCharacter(star.fontName, star.code);
        }
        out.push_back(std::move(c));
    }
}

}  // namespace orvex::render
