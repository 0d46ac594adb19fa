// A build without dxflib (the browser's) writes no DXF.
#include "core/base/error.h"
#include "core/io/vector_page.h"

namespace orvex::io {

std::vector<uint8_t> writeDxfPage(const VectorPage&, const VectorSettings&) { throw Error("Файл DXF здесь не записывается"); }

}  // namespace orvex::io
