// A build without Cairo (the browser's) cannot draw traced curves back into pixels.
#include "core/base/error.h"
#include "core/io/vector_export.h"

namespace orvex::io {

raster::Bitmap rasteriseTraced(const TracedSeal&, int, int) { throw Error("Сглаживание по контурам здесь недоступно"); }

}  // namespace orvex::io
