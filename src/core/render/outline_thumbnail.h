// The pictures of the outline editor: the 150 x 150 outline thumbnail the user
// places the outline on, and the small sample of the line border. The window
// and the browser's page show the same pixels.
#pragma once

#include "core/model/design.h"
#include "core/raster/bitmap.h"

namespace orvex::render {

// The thumbnail as the editor shows it: white, the red centre cross, the
// outline in black (from its millimetres when it is fixed, from the mouse
// mirrors while it is being placed), the cross again on top. With `blank` only
// the white field and the cross are drawn (a kind was just chosen and the
// mouse has not moved yet).
raster::Bitmap outlineThumbnail(const model::TOutline& outline, bool blank = false);

// The 81 x 31 sample of the line border: line 1 as a band along the top, line
// 2 along the bottom, their widths and the gap in proportion.
raster::Bitmap borderSample(const model::TBorder& border);

}  // namespace orvex::render
