// A build without librsvg and Cairo (the browser's) reads no SVG pictures.
#include "core/base/error.h"
#include "core/io/picture_import_p.h"

namespace orvex::io {

raster::Bitmap decodeSvg(const std::vector<uint8_t>&, int) { throw Error("Рисунки SVG здесь не открываются: выберите PNG, JPEG или BMP"); }

}  // namespace orvex::io
