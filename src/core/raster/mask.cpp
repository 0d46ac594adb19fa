/*
 * Builds a mask of the picture's size and writes the colour's encoded value wherever any one
 * channel is at or below the threshold.
 */
#include "core/raster/mask.h"

namespace orvex::raster {

Bitmap uncolor(const Bitmap& picture, int threshold, TColor colour, PixelFormat format) {
    Bitmap mask(picture.width(), picture.height(), format);
    const uint32_t ink = mask.encode(colour);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const TColor c = picture.pixel(x, y);
            // A single dark channel is enough to mark the pixel.
            if (colorRed(c) <= threshold || colorGreen(c) <= threshold || colorBlue(c) <= threshold)
                mask.setRaw(x, y, ink);
        }
    return mask;
}

}  // namespace orvex::raster
