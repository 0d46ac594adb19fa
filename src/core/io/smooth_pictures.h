// Pictures made smooth for tracing. A design's pictures are small one-bit
// masks (a 125 px emblem spans some 20 mm, 0.16 mm a pixel); a render traced
// as it is follows every pixel step. Before a design is rendered to be traced,
// each picture it draws is traced on its own and filled back at up to eight
// times its size, so its edges are curves at the render's resolution and the seal's
// tracing has no stairs. The seal bitmap and raster exports keep the pixels.
#pragma once

#include "core/model/design.h"
#include "core/raster/bitmap.h"

namespace orvex::io {

// A one-bit picture traced and filled back `factor` times larger.
raster::Bitmap smoothPicture(const raster::Bitmap& picture, int factor);

// The factor a picture of this size gets for a render `renderSide` pixels
// across: no larger than the render, at most eight (a 125 px emblem drawn
// 1750 px wide then has pixels under two render pixels, which the tracing
// smooths away), within 4096 pixels a side.
int smoothingFactor(const raster::Bitmap& picture, int renderSide);

// Every picture the design draws (center pictures sized from the free disc,
// the border's and the underlines' pictures) smoothed for a render of
// renderSide. Pictures drawn at their own pixel size keep their pixels.
void smoothPictures(model::TSealDesign& design, int renderSide);

}  // namespace orvex::io
