// The design a fresh window holds after start-up, used by the window, the
// command line (`new`) and the tests.
#pragma once

#include "core/model/design.h"

namespace orvex::model {

// centerPicture replaces the built-in emblem as the start-up picture of all
// five center pictures (the window passes "rusgerb.bmp" when it exists);
// it is converted to one bit per pixel.
TSealDesign makeStartupDesign(const raster::Bitmap* centerPicture = nullptr);

}  // namespace orvex::model
