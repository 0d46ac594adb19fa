// Blur and inaccuracy: the retouching tools that age a freshly rendered seal.
// Each draws many random lines whose ends crowd toward a target pixel; blur
// walks each line and smears ink onto the paper that follows an ink edge,
// inaccuracy draws the line in white and so cuts thin gaps into the ink.
// All of it works on 16-bit seal bitmaps (raster::PixelFormat::Rgb555).
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "core/raster/bitmap.h"
#include "core/raster/canvas.h"
#include "core/base/progress.h"
#include "core/retouch/random.h"

namespace orvex::retouch {

inline constexpr std::string_view kBlurCaption = "Размытие: ";
inline constexpr std::string_view kInaccuracyCaption = "Неточность: ";

// The nine targets of the direction buttons: column and row 0 = first pixel,
// 1 = the middle (side div 2), 2 = last pixel.
raster::Point gridTarget(int column, int row, int width, int height);
// The same by the window's button: SpeedButton27 top-left ... SpeedButton19
// bottom-right, row by row.
raster::Point directionButtonTarget(int speedButton, int width, int height);

// The automatic correction's two targets: an edge point of the 3 x 3 grid (never
// the centre) for the blur, and the point opposite it through the centre for
// the inaccuracy. Draws b = random(3) then a = random(3) until (b, a) is not
// (1, 1); b picks the column and a the row.
std::pair<raster::Point, raster::Point> autoTargets(Random& random, int width, int height);

class Retoucher {
public:
    explicit Retoucher(Random& random) : random_(random) {}

    Random& random() { return random_; }

    // "Допуск": how many pixels a smear covers, 1..20.
    int tolerance() const { return tolerance_; }
    void setTolerance(int tolerance) { tolerance_ = tolerance; }

    // One line end for a run toward target in a width x height bitmap: a random
    // point on an edge the target does not lie on, pulled toward the target
    // by sqrt(random(10000)) / 100 along each axis on its own. Draw order: the
    // side (random(40) div 10, again until allowed), the position on it, u, v.
    raster::Point randpoint(raster::Point target, int width, int height);

    // The smear walk (Lineit2) from (x1, y1) to (x2, y2), both ends clamped
    // into the bitmap. The walk always runs toward increasing rows (steep lines)
    // or columns (all others), so ink smears down or to the right. Each step
    // from ink onto white paper starts a smear: that pixel and the next
    // tolerance - 1 take the colour of the last ink pixel.
    void lineit2(raster::Bitmap& seal, int x1, int y1, int x2, int y2);

    // The colour the last smear carried, as read from the bitmap. It lives here
    // and not in the design: the walk used to keep it in the design's ink
    // colour, so one blur quietly changed the colour of the next creation and
    // of the flood fill while the colour sliders still showed the old one.
    TColor carriedColour() const { return raster::from555(carried_); }

    // One line of a correction run: two line ends, then a smear walk (blur) or
    // a one-pixel white line without its end pixel (inaccuracy).
    void correctionLine(raster::Bitmap& seal, raster::Point target, bool blur);

    // n lines toward target with their progress text ("Размытие: " or
    // "Неточность: " + i * 100 div n + "%"). Does not clear the status text.
    void correctionRun(raster::Bitmap& seal, raster::Point target, bool blur, int n,
                       ProgressSink* progress = nullptr);

private:
    Random& random_;
    int tolerance_ = 3;
    uint16_t carried_ = 0;
};

}  // namespace orvex::retouch
