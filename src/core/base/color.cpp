#include "core/base/color.h"

#include <charconv>

#include <array>

namespace orvex {

namespace {
// GetSysColor values of the Windows classic scheme, indices 0..30.
constexpr std::array<TColor, 31> kSystemColors = {
    makeColor(212, 208, 200),  //  0 scroll bar
    makeColor(58, 110, 165),   //  1 background
    makeColor(10, 36, 106),    //  2 active caption
    makeColor(128, 128, 128),  //  3 inactive caption
    makeColor(212, 208, 200),  //  4 menu
    makeColor(255, 255, 255),  //  5 window
    makeColor(0, 0, 0),        //  6 window frame
    makeColor(0, 0, 0),        //  7 menu text
    makeColor(0, 0, 0),        //  8 window text
    makeColor(255, 255, 255),  //  9 caption text
    makeColor(212, 208, 200),  // 10 active border
    makeColor(212, 208, 200),  // 11 inactive border
    makeColor(128, 128, 128),  // 12 app workspace
    makeColor(10, 36, 106),    // 13 highlight
    makeColor(255, 255, 255),  // 14 highlight text
    makeColor(212, 208, 200),  // 15 button face
    makeColor(128, 128, 128),  // 16 button shadow
    makeColor(128, 128, 128),  // 17 grey text
    makeColor(0, 0, 0),        // 18 button text
    makeColor(212, 208, 200),  // 19 inactive caption text
    makeColor(255, 255, 255),  // 20 button highlight
    makeColor(64, 64, 64),     // 21 3-D dark shadow
    makeColor(212, 208, 200),  // 22 3-D light
    makeColor(0, 0, 0),        // 23 info text
    makeColor(255, 255, 225),  // 24 info background
    makeColor(181, 181, 181),  // 25 (unused)
    makeColor(0, 0, 128),      // 26 hot light
    makeColor(166, 202, 240),  // 27 gradient active caption
    makeColor(192, 192, 192),  // 28 gradient inactive caption
    makeColor(49, 106, 197),   // 29 menu highlight
    makeColor(236, 233, 216),  // 30 menu bar
};
}  // namespace

TColor colorToRgb(TColor c) {
    if (isSystemColor(c)) {
        unsigned index = static_cast<uint32_t>(c) & 0xFFu;
        return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
    }
    return static_cast<TColor>(static_cast<uint32_t>(c) & 0x00FFFFFFu);
}

bool parseRgbHex(std::string_view hex, TColor& out) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    unsigned v = 0;
    const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    if (hex.size() != 6 || ec != std::errc() || end != hex.data() + hex.size()) return false;
    out = makeColor(static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF));
    return true;
}

}  // namespace orvex
