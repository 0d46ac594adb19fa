#include "core/io/picture_import.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <memory>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/io/picture_import_p.h"
#include "core/raster/bmp_codec.h"

namespace orvex::io {

namespace {

void checkBudget(uint64_t width, uint64_t height) {
    if (width == 0 || height == 0) throw Error(kUnreadable);
    if (width > uint64_t(raster::kMaxSealSide) || height > uint64_t(raster::kMaxSealSide) ||
        width * height > uint64_t(raster::kMaxBmpPixels))
        throw Error("Bitmap image is too large: " + std::to_string(width) + " x " + std::to_string(height));
}

raster::Bitmap fromRgba(const uint8_t* pixels, int width, int height, size_t stride) {
    raster::Bitmap out(width, height, raster::PixelFormat::Rgb32);
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x, p += 4) {
            // Laid on white paper: a transparent logo's clear parts are paper.
            const int a = p[3];
            auto onWhite = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            out.setPixel(x, y, makeColor(onWhite(p[0]), onWhite(p[1]), onWhite(p[2])));
        }
    }
    return out;
}

raster::Bitmap decodePng(const std::vector<uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) throw Error(kUnreadable);
    try {
        checkBudget(image.width, image.height);
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) throw Error(kUnreadable);
    return fromRgba(pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                    static_cast<size_t>(image.width) * 4);
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

raster::Bitmap decodeJpeg(const std::vector<uint8_t>& bytes) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
    error.mgr.output_message = [](j_common_ptr) {};
    // A jump back to setjmp leaves objects changed since then undefined: the
    // pixels live behind a pointer that is set before it and never changed.
    const auto pixels = std::make_unique<std::vector<uint8_t>>();
    std::vector<uint8_t>& rows = *pixels;
    int width = 0, height = 0;
    bool tooLarge = false;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&info);
        throw Error(kUnreadable);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    tooLarge = info.image_width == 0 || info.image_height == 0 || info.image_width > unsigned(raster::kMaxSealSide) ||
               info.image_height > unsigned(raster::kMaxSealSide) ||
               uint64_t(info.image_width) * info.image_height > uint64_t(raster::kMaxBmpPixels);
    if (!tooLarge) {
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        width = static_cast<int>(info.output_width);
        height = static_cast<int>(info.output_height);
        rows.resize(static_cast<size_t>(width) * height * 3);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = rows.data() + static_cast<size_t>(info.output_scanline) * width * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    const unsigned w = info.image_width, h = info.image_height;
    jpeg_destroy_decompress(&info);
    if (tooLarge) checkBudget(w, h);
    raster::Bitmap out(width, height, raster::PixelFormat::Rgb32);
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = rows.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, p += 3) out.setPixel(x, y, makeColor(p[0], p[1], p[2]));
    }
    return out;
}

}  // namespace

PictureFileKind pictureFileKind(const uint8_t* data, size_t size) {
    auto starts = [&](const char* magic, size_t n) { return size >= n && std::memcmp(data, magic, n) == 0; };
    if (starts("BM", 2)) return PictureFileKind::Bmp;
    if (starts("\x89PNG\r\n\x1a\n", 8)) return PictureFileKind::Png;
    if (starts("\xFF\xD8\xFF", 3)) return PictureFileKind::Jpeg;
    // SVG: XML text whose first element is <svg (after a declaration,
    // comments or a byte order mark).
    const std::string head(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4096));
    const size_t start = head.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (start != std::string::npos && head[start] == '<' && head.find("<svg") != std::string::npos)
        return PictureFileKind::Svg;
    return PictureFileKind::Unknown;
}

raster::Bitmap decodePicture(const std::vector<uint8_t>& bytes, int svgSide) {
    return decodePicture(bytes, pictureFileKind(bytes.data(), bytes.size()), svgSide);
}

raster::Bitmap loadPictureFile(const std::string& path, int svgSide) {
    return readPictureFile(path, svgSide).picture;
}

PictureFile readPictureFile(const std::string& path, int svgSide) {
    const std::vector<uint8_t> bytes = readFile(path, 64 << 20);
    PictureFile file;
    file.kind = pictureFileKind(bytes.data(), bytes.size());
    file.picture = decodePicture(bytes, file.kind, svgSide);
    return file;
}

raster::Bitmap decodePicture(const std::vector<uint8_t>& bytes, PictureFileKind kind, int svgSide) {
    switch (kind) {
        case PictureFileKind::Bmp: return raster::decodeBmp(bytes);
        case PictureFileKind::Png: return decodePng(bytes);
        case PictureFileKind::Jpeg: return decodeJpeg(bytes);
        case PictureFileKind::Svg: return decodeSvg(bytes, std::clamp(svgSide, 1, raster::kMaxSealSide));
        case PictureFileKind::Unknown: break;
    }
    throw Error("Это не рисунок BMP, PNG, JPEG или SVG");
}

}  // namespace orvex::io
