#include "core/io/picture_export.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <new>
#include <png.h>
#include <unordered_map>
#include <zlib.h>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/io/picture_formats.h"

namespace orvex::io {

namespace {

void checkNotEmpty(const raster::Bitmap& bitmap) {
    if (bitmap.empty()) throw Error(kEmptyPictureMessage);
}

// Calls f with row y's raw values in their own width (uint8_t, uint16_t or
// uint32_t): one switch a row instead of one a pixel in the loops below.
template <class F>
void withRow(const raster::Bitmap& b, int y, F f) {
    switch (b.format()) {
        case raster::PixelFormat::Mono1: f(b.row8(y)); break;
        case raster::PixelFormat::Rgb555: f(b.row16(y)); break;
        case raster::PixelFormat::Rgb32: f(b.row32(y)); break;
    }
}

TColor decodeRaw(const uint8_t* row, int x) { return row[x] ? clWhite : clBlack; }
TColor decodeRaw(const uint16_t* row, int x) { return raster::from555(row[x]); }
TColor decodeRaw(const uint32_t* row, int x) { return static_cast<TColor>(row[x] & 0x00FFFFFFu); }

// Four 16-bit pixels of one value, as the eight bytes they take in a row.
uint64_t fourOf(uint16_t raw) { return raw * 0x0001000100010001ull; }

// Where the run of pixels equal to row[x] ends (16-bit rows, a seal's own,
// are compared four pixels at a time).
template <class T>
int runEnd(const T* row, int x, int width) {
    const T raw = row[x];
    int end = x + 1;
    if constexpr (sizeof(T) == 2) {
        const uint64_t four = fourOf(raw);
        for (uint64_t next; end + 4 <= width; end += 4) {
            std::memcpy(&next, row + end, 8);
            if (next != four) break;
        }
    }
    while (end < width && row[end] == raw) ++end;
    return end;
}

// Row y as 8-bit red, green, blue (and alpha: paper clear, all else opaque).
// A seal's rows are long runs of paper and short runs of ink: each run's
// colour is worked out once, and a grey one (paper, black ink) is a memset.
void interleaveRow(const raster::Bitmap& b, int y, bool alpha, uint8_t* p) {
    const int width = b.width();
    const size_t step = alpha ? 4 : 3;
    withRow(b, y, [&](const auto* row) {
        for (int x = 0; x < width;) {
            const int end = runEnd(row, x, width);
            const TColor c = decodeRaw(row, x);
            const uint8_t bytes[4] = {static_cast<uint8_t>(colorRed(c)), static_cast<uint8_t>(colorGreen(c)),
                                      static_cast<uint8_t>(colorBlue(c)), static_cast<uint8_t>(c == clWhite ? 0 : 0xFF)};
            const size_t n = static_cast<size_t>(end - x);
            if (bytes[0] == bytes[1] && bytes[1] == bytes[2] && (!alpha || bytes[3] == bytes[0])) {
                std::memset(p, bytes[0], n * step);
            } else {
                uint8_t* q = p;
                for (size_t k = 0; k < n; ++k, q += step) std::memcpy(q, bytes, step);
            }
            p += n * step;
            x = end;
        }
    });
}

// ---- palette ------------------------------------------------------------

constexpr int kMaxPaletteColours = 256;

// The colours of a picture by raw pixel value, paper first, when there are
// no more than 256 of them. Seal bitmaps are 16-bit or 1-bit, whose raw values
// index a table directly; 32-bit pictures go through a map. A seal has two
// colours, or a few: rows made only of the first four cost one pass of
// comparisons, which the compiler runs many pixels at a time.
class ColourIndex {
public:
    explicit ColourIndex(const raster::Bitmap& b) : bitmap_(b) {
        if (b.format() != raster::PixelFormat::Rgb32) table_.assign(size_t(1) << 16, -1);
        indexOf(b.encode(clWhite));  // paper is entry 0, whether or not it occurs
        fits_ = scan();
    }

    bool fits() const { return fits_; }
    const std::vector<TColor>& colours() const { return colours_; }
    int bitDepth() const {
        const size_t n = colours_.size();
        return n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
    }

    // Row y as packed palette indexes, first pixel in the high bits.
    void packRow(int y, uint8_t* dst) {
        withRow(bitmap_, y, [&](const auto* row) { pack(row, dst); });
    }

private:
    template <class T>
    void pack(const T* row, uint8_t* dst) {
        const int width = bitmap_.width();
        const int bits = bitDepth();
        if (bits == 1) {
            // Two entries at most: paper is 0, the ink 1.
            const T paper = static_cast<T>(raws_[0]);
            auto packByte = [&](int x, int n) {
                unsigned byte = 0;
                for (int k = 0; k < n; ++k) byte |= unsigned(row[x + k] != paper) << (7 - k);
                return static_cast<uint8_t>(byte);
            };
            int x = 0;
            if constexpr (sizeof(T) == 2) {
                // Whole bytes of paper (most of a seal) are found eight pixels at a time.
                const uint64_t paper4 = fourOf(paper);
                for (; x + 8 <= width; x += 8) {
                    uint64_t a, b;
                    std::memcpy(&a, row + x, 8);
                    std::memcpy(&b, row + x + 4, 8);
                    *dst++ = a == paper4 && b == paper4 ? 0 : packByte(x, 8);
                }
            }
            for (; x < width; x += 8) *dst++ = packByte(x, std::min(8, width - x));
            return;
        }
        const int perByte = 8 / bits;
        std::fill(dst, dst + (width + perByte - 1) / perByte, uint8_t(0));
        for (int x = 0; x < width;) {
            const int end = runEnd(row, x, width);
            const int index = indexOf(row[x]);
            for (; index != 0 && x < end; ++x)  // paper is entry 0: its bits are clear already
                dst[x / perByte] |= static_cast<uint8_t>(index << (8 - bits - (x % perByte) * bits));
            x = end;
        }
    }

    bool scan() {
        bool fits = true;
        for (int y = 0; y < bitmap_.height() && fits; ++y)
            withRow(bitmap_, y, [&](const auto* row) { fits = scanRow(row); });
        return fits;
    }

    template <class T>
    bool scanRow(const T* row) {
        const int width = bitmap_.width();
        if (onlyKnown(row, width)) return true;
        uint32_t last = row[0];
        if (indexOf(last) < 0) return false;
        for (int x = 1; x < width; ++x) {
            if (row[x] == last) continue;  // long runs of paper and ink
            last = row[x];
            if (indexOf(last) < 0) return false;
        }
        return true;
    }

    // Whether every pixel of the row is one of the first two, or four, colours met.
    template <class T>
    bool onlyKnown(const T* row, int width) const {
        auto known = [&](size_t i) { return static_cast<T>(raws_.size() > i ? raws_[i] : raws_[0]); };
        const T a = known(0), b = known(1);
        unsigned other = 0;  // no early exit: the loop stays branch-free
        if (raws_.size() <= 2) {
            for (int x = 0; x < width; ++x) other |= (row[x] != a) & (row[x] != b);
            return other == 0;
        }
        const T c = known(2), d = known(3);
        for (int x = 0; x < width; ++x) other |= (row[x] != a) & (row[x] != b) & (row[x] != c) & (row[x] != d);
        return other == 0;
    }

    // The entry of a raw value, added when new; -1 when the palette is full.
    int indexOf(uint32_t raw) {
        if (!table_.empty()) {
            int16_t& slot = table_[raw & 0xFFFFu];
            if (slot < 0) slot = static_cast<int16_t>(add(raw));
            return slot;
        }
        const auto [it, added] = map_.try_emplace(raw, 0);
        if (added) it->second = add(raw);
        return it->second;
    }

    int add(uint32_t raw) {
        if (colours_.size() == kMaxPaletteColours) return -1;
        colours_.push_back(bitmap_.decode(raw));
        raws_.push_back(raw);
        return static_cast<int>(colours_.size()) - 1;
    }

    const raster::Bitmap& bitmap_;
    std::vector<int16_t> table_;
    std::unordered_map<uint32_t, int> map_;
    std::vector<TColor> colours_;
    std::vector<uint32_t> raws_;  // raw value of each entry
    bool fits_ = false;
};

// ---- PNG ----------------------------------------------------------------

// Where libpng's output goes, and the system's error when the file refused it.
struct PngSink {
    std::FILE* file;
    int error;
};

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, sink->file) != length) {
        sink->error = errno ? errno : EIO;
        png_error(png, "write failed");
    }
}
void pngFlush(png_structp) {}
[[noreturn]] void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngQuiet(png_structp, png_const_charp) {}

// What the PNG holds; everything is prepared before libpng runs, so nothing
// with a destructor lives across its longjmp error path.
struct PngPlan {
    int width, height;
    int bitDepth;
    int colourType;
    const std::vector<png_color>* palette;  // colour type PALETTE
    const std::vector<png_byte>* alphas;    // tRNS of the palette, may be empty
    int32_t pixelsPerMetre;
};

// Returns false when libpng reported an error. fillRow(y, row) prepares row y.
template <class FillRow>
bool runPng(PngSink& sink, const PngPlan& plan, uint8_t* row, FillRow& fillRow) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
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
    png_set_write_fn(png, &sink, pngWrite, pngFlush);
    // A seal is long runs of paper and ink, and most rows repeat the one above:
    // the "up" filter turns them into runs of zeros, and zlib's fastest level
    // matching runs only packs those tighter than the default settings do on
    // unfiltered rows, at a fraction of the time.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_buffer_size(png, 64 << 10);
    png_set_IHDR(png, info, static_cast<png_uint_32>(plan.width), static_cast<png_uint_32>(plan.height), plan.bitDepth,
                 plan.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (plan.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, plan.palette->data(), static_cast<int>(plan.palette->size()));
        if (!plan.alphas->empty())
            png_set_tRNS(png, info, plan.alphas->data(), static_cast<int>(plan.alphas->size()), nullptr);
    }
    if (plan.pixelsPerMetre > 0) {
        const auto ppm = static_cast<png_uint_32>(plan.pixelsPerMetre);
        png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    for (int y = 0; y < plan.height; ++y) {
        fillRow(y, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---- JPEG ---------------------------------------------------------------

struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};
void jpegErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }

// libjpeg's output into a FILE* through a buffer of its own.
struct JpegSink {
    jpeg_destination_mgr base;
    std::FILE* file;
    int error;
    std::array<JOCTET, 64 << 10> buffer;
};

void jpegInit(j_compress_ptr cinfo) {
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    sink->base.next_output_byte = sink->buffer.data();
    sink->base.free_in_buffer = sink->buffer.size();
}
void jpegPut(j_compress_ptr cinfo, size_t bytes) {
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    if (bytes && std::fwrite(sink->buffer.data(), 1, bytes, sink->file) != bytes) {
        sink->error = errno ? errno : EIO;
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
}
boolean jpegEmpty(j_compress_ptr cinfo) {
    jpegPut(cinfo, reinterpret_cast<JpegSink*>(cinfo->dest)->buffer.size());
    jpegInit(cinfo);
    return TRUE;
}
void jpegTerm(j_compress_ptr cinfo) {
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    jpegPut(cinfo, sink->buffer.size() - sink->base.free_in_buffer);
}

// Returns false when libjpeg reported an error.
bool runJpeg(JpegSink& sink, const raster::Bitmap& bitmap, uint8_t* row, int quality, double dpi,
             const raster::RowsReady* ready) {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpegErrorExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    sink.base.init_destination = jpegInit;
    sink.base.empty_output_buffer = jpegEmpty;
    sink.base.term_destination = jpegTerm;
    cinfo.dest = &sink.base;
    cinfo.image_width = static_cast<JDIMENSION>(bitmap.width());
    cinfo.image_height = static_cast<JDIMENSION>(bitmap.height());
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
        const int y = static_cast<int>(cinfo.next_scanline);
        if (ready) {
            try {
                ready->waitFor(y);
            } catch (...) {
                jpeg_destroy_compress(&cinfo);  // the drawing failed
                throw;
            }
        }
        interleaveRow(bitmap, y, false, row);
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// A writer's failure: the file's own error when it refused bytes.
[[noreturn]] void failed(int fileError, const char* what) {
    if (fileError) throw IoError(fileErrorMessage(fileError));
    throw Error(what);
}

}  // namespace

void writePng(std::FILE* f, const raster::Bitmap& bitmap, const PictureOptions& options) {
    checkNotEmpty(bitmap);
    const bool alpha = options.transparentPaper;
    ColourIndex index(bitmap);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    PngPlan plan{bitmap.width(), bitmap.height(), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, &palette,
                 &alphas, options.dpi > 0 ? pixelsPerMetre(options.dpi) : 0};
    if (index.fits()) {
        for (TColor c : index.colours())
            palette.push_back({static_cast<png_byte>(colorRed(c)), static_cast<png_byte>(colorGreen(c)),
                               static_cast<png_byte>(colorBlue(c))});
        if (alpha) {
            for (TColor c : index.colours()) alphas.push_back(c == clWhite ? 0 : 255);
            while (!alphas.empty() && alphas.back() == 255) alphas.pop_back();  // the rest are opaque anyway
        }
        plan.colourType = PNG_COLOR_TYPE_PALETTE;
        plan.bitDepth = index.bitDepth();
    }
    std::vector<uint8_t> row(static_cast<size_t>(bitmap.width()) * 4 + 1);
    auto fillRow = [&](int y, uint8_t* dst) {
        if (index.fits()) index.packRow(y, dst);
        else interleaveRow(bitmap, y, alpha, dst);
    };
    PngSink sink{f, 0};
    if (!runPng(sink, plan, row.data(), fillRow)) failed(sink.error, "Не удалось записать рисунок в формате PNG");
}

void writeJpeg(std::FILE* f, const raster::Bitmap& bitmap, const PictureOptions& options,
               const raster::RowsReady* ready) {
    checkNotEmpty(bitmap);
    std::vector<uint8_t> row(static_cast<size_t>(bitmap.width()) * 3 + 1);
    auto sink = std::make_unique<JpegSink>();
    sink->file = f;
    sink->error = 0;
    if (!runJpeg(*sink, bitmap, row.data(), std::clamp(options.jpegQuality, 1, 100), options.dpi, ready))
        failed(sink->error, "Не удалось записать рисунок в формате JPEG");
}

std::vector<uint8_t> writeToMemory(const std::function<void(std::FILE*)>& writer) {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&data, &size);
    if (!f) throw std::bad_alloc();
    try {
        writer(f);
    } catch (...) {
        std::fclose(f);
        std::free(data);
        throw;
    }
    std::fclose(f);
    std::vector<uint8_t> out(data, data + size);
    std::free(data);
    return out;
}

std::vector<uint8_t> encodePng(const raster::Bitmap& bitmap, const PictureOptions& options) {
    return writeToMemory([&](std::FILE* f) { writePng(f, bitmap, options); });
}

std::vector<uint8_t> encodeJpeg(const raster::Bitmap& bitmap, const PictureOptions& options) {
    return writeToMemory([&](std::FILE* f) { writeJpeg(f, bitmap, options); });
}

}  // namespace orvex::io
