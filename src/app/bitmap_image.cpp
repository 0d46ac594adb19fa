/*
 * Copies pixels between raster::Bitmap and QImage through 32-bit RGB, reading or writing one scan
 * line per row. Only red, green and blue carry over.
 */
#include "app/bitmap_image.h"

namespace orvex::app {

QImage toImage(const raster::Bitmap& b) {
    QImage image(b.width(), b.height(), QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y) {
        // In Format_RGB32 each pixel is one QRgb, so a scan line can be written as an array.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < b.width(); ++x) {
            const TColor c = b.pixel(x, y);
            // qRgb makes every pixel fully opaque.
            line[x] = qRgb(colorRed(c), colorGreen(c), colorBlue(c));
        }
    }
    return image;
}

raster::Bitmap fromImage(const QImage& source) {
    // Converting first lets any source format be read as QRgb rows, and any alpha is dropped.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    raster::Bitmap b(image.width(), image.height(), raster::PixelFormat::Rgb32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) b.setPixel(x, y, makeColor(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
    }
    return b;
}

}  // namespace orvex::app
