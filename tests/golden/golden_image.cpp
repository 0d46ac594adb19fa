/*
 * Loads and saves the PNG pictures of the golden tests and measures how two renders differ.
 * readPng decodes a PNG through libpng's simplified API into an Rgb32 bitmap, and writePalettedPng
 * stores a bitmap as a colour-mapped PNG built from its distinct colours. compare counts the
 * differing pixels and their inclusive box, which Difference::describe turns into a sentence;
 * differencePicture paints the same comparison for a person. libpng failures are rethrown as
 * std::runtime_error prefixed with the path.
 */
#include "golden_image.h"

#include <png.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

namespace orvex::golden {

raster::Bitmap readPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error(path.string() + ": " + image.message);
    // Set after begin_read has read the file's own format, so finish_read converts whatever the
    // file holds to 8-bit RGB, three bytes per pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        throw std::runtime_error(path.string() + ": " + image.message);
    raster::Bitmap out(static_cast<int>(image.width), static_cast<int>(image.height), raster::PixelFormat::Rgb32);
    const uint8_t* p = rgb.data();
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x, p += 3) out.setPixel(x, y, makeColor(p[0], p[1], p[2]));
    return out;
}

void writePalettedPng(const std::filesystem::path& path, const raster::Bitmap& bitmap) {
    // The map drops duplicate colours and orders them by TColor value, so palette indices follow
    // ascending colour value; the indices are filled in only after the count is known.
    std::map<TColor, uint8_t> palette;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) palette.emplace(bitmap.pixel(x, y), 0);
    if (palette.size() > 256) throw std::runtime_error(path.string() + ": more than 256 colours");
    std::vector<uint8_t> colormap;
    uint8_t next = 0;
    for (auto& [colour, index] : palette) {
        // next cannot wrap, since at most 256 entries give indices 0..255.
        index = next++;
        colormap.push_back(static_cast<uint8_t>(colorRed(colour)));
        colormap.push_back(static_cast<uint8_t>(colorGreen(colour)));
        colormap.push_back(static_cast<uint8_t>(colorBlue(colour)));
    }
    std::vector<uint8_t> indices;
    indices.reserve(static_cast<size_t>(bitmap.width()) * bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) indices.push_back(palette.at(bitmap.pixel(x, y)));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width());
    image.height = static_cast<png_uint_32>(bitmap.height());
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(palette.size());
    // Lets a write into a fresh output folder succeed.
    std::filesystem::create_directories(path.parent_path());
    if (!png_image_write_to_file(&image, path.c_str(), 0, indices.data(), 0, colormap.data()))
        throw std::runtime_error(path.string() + ": " + image.message);
}

std::string Difference::describe() const {
    if (sizeDiffers) return "the pictures differ in size";
    if (count == 0) return "no pixel differs";
    return std::to_string(count) + " pixels differ, in x " + std::to_string(left) + ".." + std::to_string(right) +
           ", y " + std::to_string(top) + ".." + std::to_string(bottom);
}

Difference compare(const raster::Bitmap& expected, const raster::Bitmap& actual) {
    Difference d;
    if (expected.width() != actual.width() || expected.height() != actual.height()) {
        d.sizeDiffers = true;
        return d;
    }
    // left and top start past the far edge and right and bottom at -1, so the first difference
    // sets all four; differences at (5,5), (12,20) and (30,8) give x 5..30, y 5..20.
    d.left = expected.width();
    d.top = expected.height();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y)) {
                ++d.count;
                d.left = std::min(d.left, x);
                d.right = std::max(d.right, x);
                d.top = std::min(d.top, y);
                d.bottom = std::max(d.bottom, y);
            }
    // With no difference the box becomes 0..-1 on both axes, an empty range.
    if (d.count == 0) d.left = d.top = 0;
    return d;
}

raster::Bitmap differencePicture(const raster::Bitmap& expected, const raster::Bitmap& actual) {
    // With differing sizes only the overlapping area is drawn.
    const int w = std::min(expected.width(), actual.width()), h = std::min(expected.height(), actual.height());
    raster::Bitmap out(w, h, raster::PixelFormat::Rgb32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColor was = expected.pixel(x, y), now = actual.pixel(x, y);
            TColor shown = clWhite;
            if (was != now) shown = was == clWhite ? makeColor(0, 0, 255) : makeColor(255, 0, 0);
            else if (was != clWhite) shown = makeColor(200, 200, 200);
            out.setPixel(x, y, shown);
        }
    return out;
}

}  // namespace orvex::golden
