// The arithmetic of placing one glyph cell: its size in pixels from the size
// in millimetres and the measured proportions, and the top-left corner of the
// rotated cell for an anchor point and an alignment.
#pragma once

#include <cstdint>

namespace orvex::render {

struct GlyphCell {
    int64_t w = 0, h = 0;  // advance and cell height, pixels
};

// hf: the cell height in pixels before rounding; tw, th: the character's width
// and cell height on the measuring canvas; percentages stretch by truncation.
GlyphCell glyphCell(double hf, int tw, int th, int widthPercent, int heightPercent);

struct GlyphOrigin {
    int64_t x = 0, y = 0;
};

// Alignment 0 bottom centre, 1 top centre, 2 centre, any other value the
// top-left corner lies on (x, y); k moves the cell k * h against its downward
// direction (the font engine's calibrated baseline shift).
GlyphOrigin glyphOrigin(int alignment, double theta, int64_t w, int64_t h, int x, int y, double k);

}  // namespace orvex::render
