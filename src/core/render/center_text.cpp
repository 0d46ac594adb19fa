// The center-text stage: horizontal lines of styled text in the middle of the
// seal, drawn over the center pictures. The text engine plugs in here.
#include "core/render/renderer.h"

namespace orvex::render {

void Renderer::putcenlines(raster::Bitmap& /*target*/) {}

}  // namespace orvex::render
