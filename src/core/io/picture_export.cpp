#include "core/io/picture_export.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <jpeglib.h>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/raster/bmp_codec.h"

namespace orvex::io {

namespace {

// Interleaved 8-bit rows, RGB or RGBA, prepared before the C libraries run so
// nothing with a destructor lives across their longjmp error paths.
std::vector<uint8_t> interleave(const raster::Bitmap& b, bool alpha) {
    const int channels = alpha ? 4 : 3;
    std::vector<uint8_t> out(static_cast<size_t>(b.width()) * b.height() * channels);
    uint8_t* p = out.data();
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const TColor c = b.pixel(x, y);
            *p++ = static_cast<uint8_t>(colorRed(c));
            *p++ = static_cast<uint8_t>(colorGreen(c));
            *p++ = static_cast<uint8_t>(colorBlue(c));
            if (alpha) *p++ = c == clWhite ? 0 : 255;
        }
    return out;
}

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void pngFlush(png_structp) {}

// Returns false when libpng reported an error.
bool writePng(std::vector<uint8_t>& out, const uint8_t* pixels, int width, int height, bool alpha, double dpi,
              std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (dpi > 0) {
        const auto ppm = static_cast<png_uint_32>(pixelsPerMetre(dpi));
        png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
    }
    const size_t stride = static_cast<size_t>(width) * (alpha ? 4 : 3);
    for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = const_cast<uint8_t*>(pixels) + y * stride;
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};
void jpegErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }

bool writeJpeg(unsigned char** buffer, unsigned long* size, const uint8_t* pixels, int width, int height,
               int quality, double dpi) {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpegErrorExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (dpi > 0) {
        // JFIF holds whole dots per inch up to 65535.
        const auto density = static_cast<UINT16>(std::clamp(dpi + 0.5, 1.0, 65535.0));
        cinfo.density_unit = 1;
        cinfo.X_density = density;
        cinfo.Y_density = density;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(pixels) + static_cast<size_t>(cinfo.next_scanline) * width * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

std::vector<uint8_t> encodePng(const raster::Bitmap& bitmap, bool transparentPaper, double dpi) {
    if (bitmap.empty()) throw Error("Cannot write an empty picture");
    const std::vector<uint8_t> pixels = interleave(bitmap, transparentPaper);
    std::vector<png_bytep> rows(static_cast<size_t>(bitmap.height()));
    std::vector<uint8_t> out;
    out.reserve(pixels.size() / 8);
    if (!writePng(out, pixels.data(), bitmap.width(), bitmap.height(), transparentPaper, dpi, rows))
        throw Error("PNG encoding failed");
    return out;
}

std::vector<uint8_t> encodeJpeg(const raster::Bitmap& bitmap, int quality, double dpi) {
    if (bitmap.empty()) throw Error("Cannot write an empty picture");
    const std::vector<uint8_t> pixels = interleave(bitmap, false);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = writeJpeg(&buffer, &size, pixels.data(), bitmap.width(), bitmap.height(),
                              std::clamp(quality, 1, 100), dpi);
    std::vector<uint8_t> out;
    if (ok && buffer) out.assign(buffer, buffer + size);
    std::free(buffer);
    if (!ok) throw Error("JPEG encoding failed");
    return out;
}

void savePicture(const std::string& path, const raster::Bitmap& bitmap, bool transparentPaper, int jpegQuality) {
    switch (pictureKindOf(path)) {
        case PictureKind::Bmp16: writeFileAtomically(path, raster::encodeBmp(bitmap, 16)); return;
        case PictureKind::Png: writeFileAtomically(path, encodePng(bitmap, transparentPaper)); return;
        case PictureKind::Jpeg: writeFileAtomically(path, encodeJpeg(bitmap, jpegQuality)); return;
        default: break;
    }
    throw Error("Unknown picture type: " + path);
}

}  // namespace orvex::io
