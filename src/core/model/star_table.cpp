#include "core/model/design.h"

namespace orvex::model {

namespace {
// Windows symbol fonts keep their names here; the glyph layer maps a missing
// symbol face to an installed one that has the same picture.
constexpr StarGlyph kStars[kStarKinds] = {
    {"Symbol", 0x2A},    {"Wingdings", 0xAB}, {"Arial", 0x2A},     {"Times New Roman", 0x2A},
    {"Arial", 0x95},     {"Webdings", 0x6E},  {"wingdings", 0x4E}, {"wingdings", 0x59},
    {"wingdings", 0xA9}, {"wingdings", 0xAA}, {"wingdings", 0xAC}, {"wingdings", 0xAD},
    {"wingdings", 0xAE}, {"wingdings", 0xB2}, {"wingdings", 0xB5}, {"wingdings", 0xB6},
    {"Webdings", 0x3D},
};
}  // namespace

const StarGlyph& starGlyph(int starKind) {
    if (starKind < 1 || starKind > kStarKinds) starKind = 1;
    return kStars[starKind - 1];
}

}  // namespace orvex::model
