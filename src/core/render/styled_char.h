// One character of styled text as the composing stages hand it to the glyph
// drawer: its font, style, colour and size in millimetres.
#pragma once

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/color.h"
#include "core/model/design.h"
#include "core/text/styled_text.h"

namespace orvex::render {

struct TStyledChar {
    std::string fontName;  // at most 40 characters
    uint8_t charset = 1;
    char32_t character = U' ';  // Unicode; symbol-font codes as U+F000 + byte
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t bold = 0;
    uint8_t italic = 0;
    double sizeMm = 0;  // point size x the text's mm-per-point factor
    TColor color = 0;
};

constexpr int kMaxFontNameChars = 40;

// The placeholder of an empty line: a space of practically no height.
TStyledChar placeholderChar();

// The characters of paragraph k (1-based) of a styled text, whose paragraphs
// are given as text.paragraphs() lists them, at most model::kMaxLineChars of
// them, sized by mmPerPt; a '*' becomes the star glyph of starKind when
// starKind is 1..17 (0: drawn as typed).
void readLine(const text::StyledText& text, const std::vector<text::StyledText::Range>& paragraphs, int k,
              double mmPerPt, int starKind, std::vector<TStyledChar>& out);

// Lines a text of these paragraphs makes: one per paragraph, at least one.
inline int lineCount(const std::vector<text::StyledText::Range>& paragraphs) {
    return std::max<int>(static_cast<int>(paragraphs.size()), 1);
}

}  // namespace orvex::render
