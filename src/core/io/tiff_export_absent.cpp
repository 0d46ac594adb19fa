// A build without libtiff (the browser's) writes no TIFF.
#include "core/base/error.h"
#include "core/io/tiff_export.h"

namespace orvex::io {

std::vector<uint8_t> encodeTiffG4(const raster::Bitmap&, double) { throw Error("Рисунок TIFF здесь не записывается"); }

}  // namespace orvex::io
