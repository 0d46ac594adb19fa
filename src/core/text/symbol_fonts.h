// Windows symbol fonts ("Symbol", "Wingdings", "Webdings") are not installed
// on a Linux desktop. Their characters are addressed by a byte code (or as
// U+F000 + code); this maps the codes to the Unicode characters that show the
// same picture, so an installed face that has them can draw them.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex::text {

enum class SymbolFont { None, Symbol, Wingdings, Webdings };

// Which symbol font a family name is, without regard to case.
SymbolFont symbolFontOf(std::string_view family);

// The Unicode character for a code of a symbol font, or 0 when unknown.
char32_t symbolToUnicode(SymbolFont font, uint8_t code);

}  // namespace orvex::text
