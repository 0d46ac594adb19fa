/*
 * Maps the byte codes of the three Windows symbol fonts to Unicode characters that draw the same
 * pictures, and names the font files used to draw them. symbolFontOf recognises a family by its
 * lower-cased name, and symbolToUnicode sends the result to one of three per-font lookups, each
 * returning 0 for a code it does not know. codeCharacter gives the private-use character a symbol
 * font addresses, and shownCodeCharacter gives the visible picture; both give the code page 1251
 * character for other fonts. The face lists are fixed static tables, matched without regard to
 * case.
 */
#include "core/text/symbol_fonts.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/text/codepage.h"

namespace orvex::text {

namespace {

// Each character goes through unsigned char before std::tolower, which is undefined for negative
// values other than EOF.
std::string lower(std::string_view family) {
    std::string f(family);
    std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return std::tolower(c); });
    return f;
}

}  // namespace

// Only whole names match, after lower-casing: "SYMBOL" is Symbol, but "Wingdings 2" or "Symbol MT"
// is None.
SymbolFont symbolFontOf(std::string_view family) {
    const std::string f = lower(family);
    if (f == "symbol") return SymbolFont::Symbol;
    if (f == "wingdings") return SymbolFont::Wingdings;
    if (f == "webdings") return SymbolFont::Webdings;
    return SymbolFont::None;
}

namespace {

// Symbol: the Adobe Symbol encoding for the printable range.
char32_t symbolCode(uint8_t c) {
    // Greek capitals and small letters in the positions of their Latin look-alikes.
    static const char32_t greekUpper[26] = {
        0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C,
        0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
    static const char32_t greekLower[26] = {
        0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC,
        0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};
    // A letter indexes its array by its distance from 'A' or 'a': 'C' takes greekUpper[2], and 'z'
    // takes greekLower[25].
    if (c >= 'A' && c <= 'Z') return greekUpper[c - 'A'];
    if (c >= 'a' && c <= 'z') return greekLower[c - 'a'];
    // The switch runs after the letter checks and before the printable fallback, so a listed
    // printable code such as 0x2D takes its listed character instead of itself.
    switch (c) {
        case 0x22: return 0x2200;  // for all
        case 0x24: return 0x2203;  // there exists
        case 0x27: return 0x220B;
        case 0x2A: return 0x2217;  // asterisk operator
        case 0x2D: return 0x2212;  // minus
        case 0x40: return 0x2245;
        case 0x5C: return 0x2234;  // therefore
        case 0x5E: return 0x22A5;
        case 0x60: return 0xF8E5;
        case 0x7E: return 0x223C;
        case 0xA1: return 0x03D2;
        case 0xA2: return 0x2032;
        case 0xA3: return 0x2264;
        case 0xA4: return 0x2044;
        case 0xA5: return 0x221E;  // infinity
        case 0xA6: return 0x0192;
        case 0xA7: return 0x2663;  // clubs
        case 0xA8: return 0x2666;
        case 0xA9: return 0x2665;
        case 0xAA: return 0x2660;
        case 0xAB: return 0x2194;
        case 0xAC: return 0x2190;
        case 0xAD: return 0x2191;
        case 0xAE: return 0x2192;
        case 0xAF: return 0x2193;
        case 0xB0: return 0x00B0;
        case 0xB1: return 0x00B1;
        case 0xB2: return 0x2033;
        case 0xB3: return 0x2265;
        case 0xB4: return 0x00D7;
        case 0xB5: return 0x221D;
        case 0xB6: return 0x2202;
        case 0xB7: return 0x2022;  // bullet
        case 0xB8: return 0x00F7;
        case 0xB9: return 0x2260;
        case 0xBA: return 0x2261;
        case 0xBB: return 0x2248;
        case 0xBC: return 0x2026;
        case 0xC0: return 0x2135;
        case 0xC4: return 0x2297;
        case 0xC5: return 0x2295;
        case 0xC6: return 0x2205;
        case 0xC7: return 0x2229;
        case 0xC8: return 0x222A;
        case 0xD1: return 0x2207;
        case 0xD2: return 0x00AE;
        case 0xD3: return 0x00A9;
        case 0xD4: return 0x2122;
        case 0xD5: return 0x220F;
        case 0xD6: return 0x221A;
        case 0xD7: return 0x22C5;
        case 0xD8: return 0x00AC;
        case 0xD9: return 0x2227;
        case 0xDA: return 0x2228;
        case 0xDB: return 0x21D4;
        case 0xDC: return 0x21D0;
        case 0xDD: return 0x21D1;
        case 0xDE: return 0x21D2;
        case 0xDF: return 0x21D3;
        case 0xE0: return 0x25CA;
        case 0xE5: return 0x2211;
        case 0xF2: return 0x222B;
        default: break;
    }
    // Any other printable ASCII code maps to itself; codes from 0x7F up that are not listed give
    // 0, the unknown mark.
    if (c >= 0x20 && c < 0x7F) return c;  // digits and punctuation are themselves
    return 0;
}

// Only the listed Wingdings codes have a picture; every other code, letters and digits included,
// gives 0, so callers fall back to the code page.
char32_t wingdingsCode(uint8_t c) {
    switch (c) {
        case 0x4A: return 0x263A;   // smiling face
        case 0x4B: return 0x2610;
        case 0x4C: return 0x2639;
        case 0x4E: return 0x2620;   // skull and crossbones
        case 0x4F: return 0x2690;
        case 0x51: return 0x2708;   // aeroplane
        case 0x52: return 0x263C;
        case 0x54: return 0x2744;
        case 0x56: return 0x271E;
        case 0x58: return 0x2720;
        case 0x59: return 0x2721;   // star of David
        case 0x5A: return 0x262A;
        case 0x5B: return 0x262F;
        case 0x5C: return 0x0950;
        case 0x5D: return 0x2638;
        case 0x6C: return 0x25CF;   // black circle
        case 0x6D: return 0x274D;
        case 0x6E: return 0x25A0;   // black square
        case 0x6F: return 0x25A1;
        case 0x71: return 0x2751;
        case 0x72: return 0x2752;
        case 0x73: return 0x2B27;
        case 0x74: return 0x29EB;
        case 0x75: return 0x25C6;
        case 0x76: return 0x2756;
        case 0x77: return 0x2B25;
        case 0x9F: return 0x2022;
        case 0xA1: return 0x25CB;
        case 0xA2: return 0x2B55;
        case 0xA7: return 0x25AA;
        case 0xA8: return 0x25FB;
        case 0xA9: return 0x1F7C2;  // three pointed black star
        case 0xAA: return 0x2726;   // black four pointed star
        case 0xAB: return 0x2605;   // black star
        case 0xAC: return 0x2736;   // six pointed black star
        case 0xAD: return 0x2734;   // eight pointed black star
        case 0xAE: return 0x2739;   // twelve pointed black star
        case 0xAF: return 0x2735;
        case 0xB1: return 0x2316;
        case 0xB2: return 0x27E1;   // white concave-sided diamond
        case 0xB3: return 0x2311;
        case 0xB5: return 0x272A;   // circled white star
        case 0xB6: return 0x2730;   // shadowed white star
        case 0xFB: return 0x2715;
        case 0xFC: return 0x2714;
        case 0xFD: return 0x2612;
        case 0xFE: return 0x2611;
        default: return 0;
    }
}

// Webdings works the same way: unlisted codes give 0, and the cases need not be in code order.
char32_t webdingsCode(uint8_t c) {
    switch (c) {
        case 0x3D: return 0x23FA;  // black circle for record
        case 0x6E: return 0x26AB;  // medium black circle
        case 0x3C: return 0x23F9;
        case 0x3B: return 0x23F8;
        case 0x34: return 0x25B6;
        case 0x33: return 0x25C0;
        case 0x35: return 0x25B2;
        case 0x36: return 0x25BC;
        case 0x61: return 0x2714;
        case 0x63: return 0x2610;
        case 0x67: return 0x25A0;
        case 0x72: return 0x2715;
        case 0x73: return 0x2753;
        case 0x76: return 0x2B25;
        default: return 0;
    }
}

}  // namespace

// A symbol font's code goes to the private-use block at U+F000, so code 0xAB becomes U+F0AB; any
// other font reads the byte as a code page 1251 character through decodeByte.
char32_t codeCharacter(std::string_view family, uint8_t code) {
    return symbolFontOf(family) != SymbolFont::None ? char32_t(0xF000 + code) : decodeByte(1251, code);
}

// A zero from the tables, or a family that is not a symbol font, falls back to the code page
// character; for example, Wingdings code 0x41 shows as decodeByte(1251, 0x41).
char32_t shownCodeCharacter(std::string_view family, uint8_t code) {
    const SymbolFont font = symbolFontOf(family);
    const char32_t picture = font != SymbolFont::None ? symbolToUnicode(font, code) : 0;
    return picture != 0 ? picture : decodeByte(1251, code);
}

// Sends the code to the table of its font; None, and any value outside the enum, give 0.
char32_t symbolToUnicode(SymbolFont font, uint8_t code) {
    switch (font) {
        case SymbolFont::Symbol: return symbolCode(code);
        case SymbolFont::Wingdings: return wingdingsCode(code);
        case SymbolFont::Webdings: return webdingsCode(code);
        case SymbolFont::None: break;
    }
    return 0;
}

std::span<const char* const> symbolPictureFaces() {
    // DejaVu Sans lacks three of the stars (U+1F7C2, U+27E1, U+23FA) but
    // draws the others should Symbola be missing.
    static constexpr const char* kFaces[] = {"Symbola_hint.ttf", "Symbola.ttf", "DejaVuSans.ttf"};
    // kFaces is static, so the returned span stays valid for the whole program; its order is the
    // order in which callers try the faces.
    return kFaces;
}

const char* windowsFamilyFace(std::string_view family, bool bold, bool italic) {
    struct Family {
        const char* name;
        const char* faces[4];  // regular, bold, italic, bold italic
    };
    static constexpr Family kFamilies[] = {
        {"arial",
         {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
          "LiberationSans-BoldItalic.ttf"}},
        {"times new roman",
         {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
          "LiberationSerif-BoldItalic.ttf"}},
        {"courier new",
         {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
          "LiberationMono-BoldItalic.ttf"}},
    };
    // The family is lower-cased before matching, so "ARIAL" matches, and any family not listed
    // gives nullptr.
    const std::string f = lower(family);
    // Faces are stored as regular, bold, italic, bold italic, so the index is bold + 2 × italic;
    // bold italic gives 3.
    for (const Family& k : kFamilies)
        if (f == k.name) return k.faces[(bold ? 1 : 0) + (italic ? 2 : 0)];
    return nullptr;
}

}  // namespace orvex::text
