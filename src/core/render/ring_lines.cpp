// The ring-lines stage: lays ring lines 1..50 along the outline, each from its
// upper and lower text, advancing runningRadius until radiusLimit. The text
// engine (fonts, glyphs, text along the outline) plugs in here.
#include "core/render/renderer.h"

namespace orvex::render {

void Renderer::putalllines(raster::Bitmap& /*target*/) {}

}  // namespace orvex::render
