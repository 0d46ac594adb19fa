#include "core/io/picture_import.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <optional>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/model/design_limits.h"
#include "core/io/picture_import_fit.h"
#include "core/io/picture_import_p.h"
#include "core/raster/bmp_codec.h"

namespace orvex::io {

using model::PictureSize;
using model::fitPicture;
using model::reducedPictureNote;
using model::kMaxPicturePixels;
using model::kMaxImportSide;
using model::kMaxImportPixels;

namespace {

// A picture as read, with the size its file declares.
struct Decoded {
    raster::Bitmap picture;
    PictureSize declared;
};

// The largest PNG or JPEG read at all.
PictureSize checkBudget(uint64_t width, uint64_t height) {
    if (width == 0 || height == 0) throw Error(kUnreadable);
    if (width > uint64_t(kMaxImportSide) || height > uint64_t(kMaxImportSide) ||
        width * height > uint64_t(kMaxImportPixels))
        throw Error("Bitmap image is too large: " + std::to_string(width) + " x " + std::to_string(height));
    return {static_cast<int>(width), static_cast<int>(height)};
}

// Laid on white paper: a transparent logo's clear parts are paper.
inline int onWhite(int c, int a) { return (c * a + 255 * (255 - a) + 127) / 255; }

// RGB or RGBA bytes of one row as TColor values, on white.
void toColors(const uint8_t* p, int channels, int width, uint32_t* out) {
    for (int x = 0; x < width; ++x, p += channels) {
        const int a = channels == 4 ? p[3] : 255;
        out[x] = static_cast<uint32_t>(makeColor(onWhite(p[0], a), onWhite(p[1], a), onWhite(p[2], a)));
    }
}

raster::Bitmap fromRgba(const uint8_t* pixels, int width, int height, size_t stride) {
    raster::Bitmap out(width, height, raster::PixelFormat::Rgb32);
    for (int y = 0; y < height; ++y) toColors(pixels + static_cast<size_t>(y) * stride, 4, width, out.row32(y));
    return out;
}

// ---- PNG ----------------------------------------------------------------

struct PngSource {
    const uint8_t* data;
    size_t size, at;
};

// A PNG over the limits, read a row at a time into the reducer; an
// interlaced one needs half its rows before the first odd row is complete.
struct PngRows {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source{};
    std::vector<uint8_t> pixels;
    std::vector<uint32_t> colors;
    std::optional<BoxReducer> reducer;
    ~PngRows() { png_destroy_read_struct(&png, &info, nullptr); }
};

raster::Bitmap decodePngFitted(const std::vector<uint8_t>& bytes, PictureSize declared, PictureSize to) {
    // A jump back to setjmp leaves objects changed since then undefined: all
    // the state lives behind a pointer set before it.
    const auto s = std::make_unique<PngRows>();
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, [](png_structp, png_const_charp) {});
    if (!s->png) throw Error(kUnreadable);
    s->info = png_create_info_struct(s->png);
    if (!s->info) throw Error(kUnreadable);
    if (setjmp(png_jmpbuf(s->png)) != 0) throw Error(kUnreadable);
    s->source = {bytes.data(), bytes.size(), 0};
    png_set_read_fn(s->png, &s->source, [](png_structp png, png_bytep out, size_t n) {
        auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
        if (n > src->size - src->at) png_error(png, "truncated");
        std::memcpy(out, src->data + src->at, n);
        src->at += n;
    });
    png_read_info(s->png, s->info);
    if (png_get_image_width(s->png, s->info) != png_uint_32(declared.width) ||
        png_get_image_height(s->png, s->info) != png_uint_32(declared.height))
        png_error(s->png, "size");
    const int type = png_get_color_type(s->png, s->info);
    png_set_strip_16(s->png);
    png_set_packing(s->png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s->png);
    if (type == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(s->png);
    if (png_get_valid(s->png, s->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(s->png);
    if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(s->png);
    const bool interlaced = png_get_interlace_type(s->png, s->info) == PNG_INTERLACE_ADAM7;
    png_read_update_info(s->png, s->info);
    const int channels = png_get_channels(s->png, s->info);
    if (channels != 3 && channels != 4) png_error(s->png, "channels");
    const size_t rowBytes = png_get_rowbytes(s->png, s->info);
    const int width = declared.width, height = declared.height;
    s->reducer.emplace(declared, to);
    s->colors.resize(static_cast<size_t>(width));
    auto give = [&](int y, const uint8_t* pixels) {
        toColors(pixels, channels, width, s->colors.data());
        s->reducer->row(y, s->colors.data());
    };
    if (!interlaced) {
        s->pixels.resize(rowBytes);
        for (int y = 0; y < height; ++y) {
            png_read_row(s->png, s->pixels.data(), nullptr);
            give(y, s->pixels.data());
        }
        return s->reducer->finish();
    }
    // Adam7: passes 1 to 6 hold the even rows, the last pass every odd row
    // whole. The even rows are put together first (half the picture), then
    // handed on between the odd rows as the last pass reads them.
    const size_t pixelBytes = static_cast<size_t>(channels);
    const int evenRows = (height + 1) / 2;
    s->pixels.resize(rowBytes * static_cast<size_t>(evenRows) + rowBytes);
    uint8_t* const passRow = s->pixels.data() + rowBytes * static_cast<size_t>(evenRows);
    int given = 0;  // rows handed on, from the top
    for (int pass = 0; pass < 7; ++pass) {
        const int cols = int(PNG_PASS_COLS(png_uint_32(width), pass)), rows = int(PNG_PASS_ROWS(png_uint_32(height), pass));
        if (cols == 0) continue;
        for (int j = 0; j < rows; ++j) {
            png_read_row(s->png, passRow, nullptr);
            const int y = int(PNG_ROW_FROM_PASS_ROW(png_uint_32(j), pass));
            if (pass == 6) {
                give(y - 1, s->pixels.data() + rowBytes * static_cast<size_t>((y - 1) / 2));
                give(y, passRow);
                given = y + 1;
                continue;
            }
            uint8_t* even = s->pixels.data() + rowBytes * static_cast<size_t>(y / 2);
            for (int i = 0; i < cols; ++i)
                std::memcpy(even + pixelBytes * PNG_COL_FROM_PASS_COL(png_uint_32(i), pass),
                            passRow + pixelBytes * static_cast<size_t>(i), pixelBytes);
        }
    }
    for (int y = given; y < height; y += 2) give(y, s->pixels.data() + rowBytes * static_cast<size_t>(y / 2));
    return s->reducer->finish();
}

Decoded decodePng(const std::vector<uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) throw Error(kUnreadable);
    PictureSize declared;
    try {
        declared = checkBudget(image.width, image.height);
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    const PictureSize to = fitPicture(declared);
    if (to != declared) {
        png_image_free(&image);
        return {decodePngFitted(bytes, declared, to), declared};
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) throw Error(kUnreadable);
    return {fromRgba(pixels.data(), declared.width, declared.height, static_cast<size_t>(declared.width) * 4),
            declared};
}

// ---- JPEG ---------------------------------------------------------------

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// How a JPEG's decoded rows hold their colours. Print shops' logos are CMYK
// (or YCCK, which libjpeg turns back into CMYK); Photoshop and every writer
// that puts Adobe's APP14 marker store those inks inverted, 255 for none.
enum class JpegInks { Rgb, Cmyk, InvertedCmyk };

// What a JPEG read keeps across the jump back to setjmp.
struct JpegRows {
    JpegInks inks = JpegInks::Rgb;
    std::vector<uint8_t> pixels;
    std::vector<uint32_t> colors;
    std::optional<BoxReducer> reducer;
    std::optional<Error> refused;
    PictureSize declared, to;
};

// An ink's complement as light: what is left of the paper's white by it.
inline int inkLight(int ink, bool inverted) { return inverted ? ink : 255 - ink; }

void jpegToColors(const uint8_t* p, JpegInks inks, int width, uint32_t* out) {
    if (inks == JpegInks::Rgb) {
        for (int x = 0; x < width; ++x, p += 3) out[x] = static_cast<uint32_t>(makeColor(p[0], p[1], p[2]));
        return;
    }
    // The black ink darkens every channel: R = C'·K'/255, where X' = 255 − X.
    const bool inverted = inks == JpegInks::InvertedCmyk;
    for (int x = 0; x < width; ++x, p += 4) {
        const int k = inkLight(p[3], inverted);
        auto light = [&](int ink) { return (inkLight(ink, inverted) * k + 127) / 255; };
        out[x] = static_cast<uint32_t>(makeColor(light(p[0]), light(p[1]), light(p[2])));
    }
}

// A JPEG within the limits is decoded whole, as it always was; a larger one
// is decoded at the smallest DCT scale (1/2, 1/4 or 1/8) still at least the
// reduced size, then brought down to it row by row.
Decoded decodeJpeg(const std::vector<uint8_t>& bytes) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
    error.mgr.output_message = [](j_common_ptr) {};
    // A jump back to setjmp leaves objects changed since then undefined: the
    // state lives behind a pointer that is set before it and never changed.
    const auto state = std::make_unique<JpegRows>();
    JpegRows& s = *state;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&info);
        throw Error(kUnreadable);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    try {
        s.declared = checkBudget(info.image_width, info.image_height);
        s.to = fitPicture(s.declared);
    } catch (const Error& e) {
        s.refused.emplace(e);
    }
    if (s.refused) {
        jpeg_destroy_decompress(&info);
        throw *s.refused;
    }
    // libjpeg makes no RGB of inks: a CMYK or YCCK file is decoded as CMYK
    // and laid on white here.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        info.out_color_space = JCS_CMYK;
        s.inks = info.saw_Adobe_marker ? JpegInks::InvertedCmyk : JpegInks::Cmyk;
    } else {
        info.out_color_space = JCS_RGB;
    }
    if (s.to != s.declared) {
        info.scale_num = 1;
        for (const unsigned denom : {8u, 4u, 2u, 1u}) {
            info.scale_denom = denom;
            jpeg_calc_output_dimensions(&info);
            if (info.output_width >= unsigned(s.to.width) && info.output_height >= unsigned(s.to.height)) break;
        }
    }
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(info.output_components);
    if (s.to != s.declared) {
        s.reducer.emplace(PictureSize{width, height}, s.to);
        s.pixels.resize(rowBytes);
        s.colors.resize(static_cast<size_t>(width));
        while (info.output_scanline < info.output_height) {
            const int y = static_cast<int>(info.output_scanline);
            JSAMPROW row = s.pixels.data();
            jpeg_read_scanlines(&info, &row, 1);
            jpegToColors(s.pixels.data(), s.inks, width, s.colors.data());
            s.reducer->row(y, s.colors.data());
        }
    } else {
        s.pixels.resize(rowBytes * static_cast<size_t>(height));
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = s.pixels.data() + static_cast<size_t>(info.output_scanline) * rowBytes;
            jpeg_read_scanlines(&info, &row, 1);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (s.reducer) return {s.reducer->finish(), s.declared};
    raster::Bitmap out(width, height, raster::PixelFormat::Rgb32);
    for (int y = 0; y < height; ++y)
        jpegToColors(s.pixels.data() + static_cast<size_t>(y) * rowBytes, s.inks, width, out.row32(y));
    return {std::move(out), s.declared};
}

// ---- BMP and SVG --------------------------------------------------------

Decoded decodeBmpPicture(const std::vector<uint8_t>& bytes) {
    const raster::BmpSize size = raster::bmpSize(bytes.data(), bytes.size());  // within the BMP reader's limits
    const PictureSize declared{size.width, size.height};
    const PictureSize to = fitPicture(declared);
    if (to == declared) return {raster::decodeBmp(bytes), declared};
    return {decodeBmpFitted(bytes.data(), bytes.size(), to), declared};
}

// Drawn no larger than a design file holds: its longer side at most the
// side of the largest square picture.
int svgSideWithin(int side) {
    int largest = static_cast<int>(std::sqrt(double(kMaxPicturePixels)));
    while (int64_t(largest) * largest > kMaxPicturePixels) --largest;
    return std::clamp(side, 1, largest);
}

Decoded decode(const std::vector<uint8_t>& bytes, PictureFileKind kind, int svgSide) {
    switch (kind) {
        case PictureFileKind::Bmp: return decodeBmpPicture(bytes);
        case PictureFileKind::Png: return decodePng(bytes);
        case PictureFileKind::Jpeg: return decodeJpeg(bytes);
        case PictureFileKind::Svg: {
            raster::Bitmap drawn = decodeSvg(bytes, svgSideWithin(svgSide));
            const PictureSize size{drawn.width(), drawn.height()};
            return {std::move(drawn), size};
        }
        case PictureFileKind::Unknown: break;
    }
    throw Error("Это не рисунок BMP, PNG, JPEG или SVG");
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

raster::Bitmap decodePicture(const std::vector<uint8_t>& bytes, PictureFileKind kind, int svgSide) {
    return decode(bytes, kind, svgSide).picture;
}

PictureFile decodePictureFile(const std::vector<uint8_t>& bytes, int svgSide) {
    PictureFile file;
    file.kind = pictureFileKind(bytes.data(), bytes.size());
    Decoded d = decode(bytes, file.kind, svgSide);
    file.note = reducedPictureNote(d.declared, {d.picture.width(), d.picture.height()});
    file.picture = std::move(d.picture);
    return file;
}

raster::Bitmap loadPictureFile(const std::string& path, int svgSide) {
    return readPictureFile(path, svgSide).picture;
}

PictureFile readPictureFile(const std::string& path, int svgSide) {
    return decodePictureFile(readFile(path, 64 << 20), svgSide);
}

}  // namespace orvex::io
