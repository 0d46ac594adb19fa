// Seal bitmaps on the screen: a raster::Bitmap as a QImage.
#pragma once

#include <QImage>

#include "core/raster/bitmap.h"

namespace orvex::app {

QImage toImage(const raster::Bitmap& bitmap);
raster::Bitmap fromImage(const QImage& image);  // any picture Qt can read, as 32-bit colour

}  // namespace orvex::app
