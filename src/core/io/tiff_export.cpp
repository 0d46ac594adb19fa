/*
 * Encodes a one-bit mask as a CCITT Group 4 TIFF entirely in memory, calling libtiff through entry
 * points resolved on first use. libtiff is opened with client callbacks that read, write and seek
 * inside a MemoryFile, so the finished file comes back as a byte vector. encodeTiffG4 sets the
 * tags, packs each mask row into most-significant-bit-first bytes, writes the rows as scanlines,
 * closes the handle so the encoded data is flushed, and throws when any row fails.
 */
#include "core/io/tiff_export.h"

#include <algorithm>
#include <cstring>
#include <tiffio.h>

#include "core/base/error.h"
#include "core/platform/libraries.h"
#include "core/base/version.h"
#include "core/io/picture_formats.h"

namespace orvex::io {

// What a TIFF that libtiff cannot write says.
constexpr const char* kTiffFailed = "Не удалось записать рисунок в формате TIFF";

// libtiff is opened on the first call (see core/platform/libraries.h).
namespace lazy {
ORVEX_LAZY_FUNCTION(ORVEX_TIFF_SONAME, TIFFClientOpen)
ORVEX_LAZY_FUNCTION(ORVEX_TIFF_SONAME, TIFFClose)
ORVEX_LAZY_FUNCTION(ORVEX_TIFF_SONAME, TIFFSetField)
ORVEX_LAZY_FUNCTION(ORVEX_TIFF_SONAME, TIFFWriteScanline)
}  // namespace lazy

namespace {

// libtiff writes through these callbacks into a growing memory file, so the
// save can stay atomic like every other picture.
struct MemoryFile {
    // The file's contents so far; writes past the end grow it.
    std::vector<uint8_t> bytes;
    // The cursor libtiff reads and writes at; a seek may leave it past the end of bytes.
    toff_t pos = 0;
};

tsize_t readProc(thandle_t h, tdata_t buf, tsize_t size) {
    auto* f = static_cast<MemoryFile*>(h);
    // A read is clamped to what is left after pos, so at or past the end it copies nothing and
    // returns 0.
    const toff_t n = std::min<toff_t>(static_cast<toff_t>(size), f->pos < f->bytes.size() ? f->bytes.size() - f->pos : 0);
    std::memcpy(buf, f->bytes.data() + f->pos, n);
    f->pos += n;
    return static_cast<tsize_t>(n);
}
tsize_t writeProc(thandle_t h, tdata_t buf, tsize_t size) {
    auto* f = static_cast<MemoryFile*>(h);
    // Writing beyond the end resizes the vector, which zero-fills any gap between the old end and
    // pos.
    const toff_t end = f->pos + static_cast<toff_t>(size);
    try {
        // A failed resize is reported as -1, a write error libtiff understands, instead of an
        // exception crossing its C code.
        if (end > f->bytes.size()) f->bytes.resize(end);
    } catch (...) {
        return -1;
    }
    std::memcpy(f->bytes.data() + f->pos, buf, static_cast<size_t>(size));
    f->pos = end;
    return size;
}
toff_t seekProc(thandle_t h, toff_t off, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    // Any whence other than SEEK_CUR or SEEK_END counts from the start.
    const toff_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->bytes.size() : 0;
    f->pos = base + off;
    return f->pos;
}
// Nothing to release: the bytes belong to the MemoryFile on encodeTiffG4's stack.
int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes.size(); }
// Returning 0 means no mapping, so libtiff goes through readProc.
int mapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapProc(thandle_t, tdata_t, toff_t) {}

}  // namespace

std::vector<uint8_t> encodeTiffG4(const raster::Bitmap& mask, double dpi) {
    if (mask.format() != raster::PixelFormat::Mono1) throw Error("A one-bit TIFF needs a one-bit ink mask");
    if (mask.empty()) throw Error(kEmptyPictureMessage);
    MemoryFile file;
    TIFF* tif = lazy::TIFFClientOpen("seal.tif", "w", &file, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                               unmapProc);
    if (!tif) throw Error(kTiffFailed);
    const uint32_t w = static_cast<uint32_t>(mask.width()), h = static_cast<uint32_t>(mask.height());
    lazy::TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    lazy::TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    lazy::TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    lazy::TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    lazy::TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    // With min-is-white a set bit is black, so ink bits are 1 and paper bits stay 0.
    lazy::TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    lazy::TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    lazy::TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // One strip holds the whole picture.
    lazy::TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
    lazy::TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    lazy::TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dpi));
    lazy::TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dpi));
    lazy::TIFFSetField(tif, TIFFTAG_SOFTWARE, kProgramTitle);
    // One bit per pixel rounded up to whole bytes: a width of 10 takes 2 bytes.
    std::vector<uint8_t> row((w + 7) / 8);
    bool ok = true;
    for (uint32_t y = 0; y < h && ok; ++y) {
        std::fill(row.begin(), row.end(), 0);
        const uint8_t* src = mask.row8(static_cast<int>(y));
        for (uint32_t x = 0; x < w; ++x)
            if (src[x] == 0) row[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
        ok = lazy::TIFFWriteScanline(tif, row.data(), y, 0) == 1;
    }
    // Closed before the check so the handle is released even after a failed row; closing also
    // flushes the encoded strip into file.bytes.
    lazy::TIFFClose(tif);
    if (!ok) throw Error(kTiffFailed);
    return std::move(file.bytes);
}

}  // namespace orvex::io
