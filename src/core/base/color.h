// TColor: a 32-bit colour 0x00BBGGRR. Values whose high byte is 0x80 name a
// system colour (button face, window text, ...) and are resolved to RGB first.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex {

using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

constexpr int colorRed(TColor c) { return c & 0xFF; }
constexpr int colorGreen(TColor c) { return (c >> 8) & 0xFF; }
constexpr int colorBlue(TColor c) { return (c >> 16) & 0xFF; }

constexpr TColor makeColor(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

constexpr bool isSystemColor(TColor c) {
    return (static_cast<uint32_t>(c) & 0xFF000000u) == 0x80000000u;
}

// The system colour with the given index (COLOR_BTNFACE = 15, ...), as a TColor.
constexpr TColor systemColor(int index) {
    return static_cast<TColor>(0x80000000u | static_cast<uint32_t>(index & 0xFF));
}

// System colours used by the window.
constexpr TColor clBtnFace = systemColor(15);
constexpr TColor clWindow = systemColor(5);
constexpr TColor clWindowText = systemColor(8);
constexpr TColor clBtnText = systemColor(18);

// RGB of a colour: system colours take the classic Windows scheme's values;
// plain colours lose their unused high byte.
TColor colorToRgb(TColor c);

// The caption colour shown on a colour-choice panel: 255 - r, 255 - g, 255 - b.
constexpr TColor inverseColor(TColor c) {
    return makeColor(255 - colorRed(c), 255 - colorGreen(c), 255 - colorBlue(c));
}

// RRGGBB in hexadecimal as HTML writes colours (RR is red), with an optional
// leading '#'; the TColor it names.
bool parseRgbHex(std::string_view text, TColor& out);

}  // namespace orvex
