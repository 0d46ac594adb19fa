// Windows symbol fonts ("Symbol", "Wingdings", "Webdings") are not installed
// on a Linux desktop. Their characters are addressed by a byte code (or as
// U+F000 + code); this maps the codes to the Unicode characters that show the
// same picture, so an installed face that has them can draw them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvex::text {

enum class SymbolFont { None, Symbol, Wingdings, Webdings };

// Which symbol font a family name is, without regard to case.
SymbolFont symbolFontOf(std::string_view family);

// The Unicode character for a code of a symbol font, or 0 when unknown.
char32_t symbolToUnicode(SymbolFont font, uint8_t code);

// The character drawn for a byte code of a font (a star of the star table):
// symbol fonts address their pictures by code, as U+F000 + code; other
// fonts take the code as a character of code page 1251.
char32_t codeCharacter(std::string_view family, uint8_t code);

// What a window without the symbol fonts shows for it: the Unicode picture
// of a symbol font's code (the code page's character when it has none).
char32_t shownCodeCharacter(std::string_view family, uint8_t code);

// Faces pinned by file name (as the Debian font packages install them), so a
// seal's stars and its Windows-named texts look the same on every machine
// whatever else fontconfig would prefer there.

// The faces that draw the pictures of the symbol fonts, tried in order; the
// first that has the character draws it. Symbola has every star of the star
// table with ordinary metrics (a maths face would draw them tiny).
std::span<const char* const> symbolPictureFaces();

// The metric-compatible face that draws a Windows family name ("Arial",
// "Times New Roman", "Courier New", without regard to case) in a style, or
// nullptr for any other family.
const char* windowsFamilyFace(std::string_view family, bool bold, bool italic);

}  // namespace orvex::text
