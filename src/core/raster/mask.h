// One-colour masks made from loaded pictures by a darkness threshold: what
// the seal keeps of a logo, an underline or a border picture.
#pragma once

#include "core/raster/bitmap.h"

namespace orvex::raster {

// A mask of the picture's size: a pixel whose darkest channel is at or below
// the threshold becomes `colour`, every other pixel white.
Bitmap uncolor(const Bitmap& picture, int threshold, TColor colour, PixelFormat format = PixelFormat::Mono1);

}  // namespace orvex::raster
