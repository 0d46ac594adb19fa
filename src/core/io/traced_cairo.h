// The traced seal filled into a Cairo context: the one drawing of traced
// curves that the redrawn raster and the proof sheet share.
#pragma once

#include <cairo.h>

#include "core/base/color.h"
#include "core/io/seal_tracing.h"

namespace orvex::io {

// The seal's path in the context's user space, the picture's shorter side
// spanning sideUnits with its top-left corner at (left, top), filled even-odd
// in `ink`. The context's transformation is left as it was; its source is
// the ink.
void fillTracedSeal(cairo_t* cr, const TracedSeal& seal, double left, double top, double sideUnits, TColor ink);

}  // namespace orvex::io
