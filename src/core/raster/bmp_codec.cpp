#include "core/raster/bmp_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/raster/bmp_codec_p.h"
#include "core/raster/rows_ready.h"

namespace orvex::raster {

namespace {

using namespace bmp;

[[noreturn]] void invalid(const std::string& why) { throw Error("Bitmap image is not valid: " + why); }
[[noreturn]] void unsupported(const std::string& what) { throw Error("Bitmap image is not supported: " + what); }

// Little-endian view of the input. Callers state what they need with has()
// before reading; the readers check again so a forgotten check costs an
// exception, not an over-read.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    uint64_t size() const { return size_; }
    bool has(uint64_t offset, uint64_t count) const { return offset <= size_ && count <= size_ - offset; }

    uint8_t u8(uint64_t offset) const {
        guard(offset, 1);
        return data_[offset];
    }
    uint16_t u16(uint64_t offset) const {
        guard(offset, 2);
        return static_cast<uint16_t>(data_[offset] | (data_[offset + 1] << 8));
    }
    uint32_t u32(uint64_t offset) const {
        guard(offset, 4);
        return uint32_t(data_[offset]) | (uint32_t(data_[offset + 1]) << 8) | (uint32_t(data_[offset + 2]) << 16) |
               (uint32_t(data_[offset + 3]) << 24);
    }
    const uint8_t* span(uint64_t offset, uint64_t count) const {
        guard(offset, count);
        return data_ + offset;
    }

private:
    void guard(uint64_t offset, uint64_t count) const {
        if (!has(offset, count)) invalid("the file is truncated");
    }

    const uint8_t* data_;
    uint64_t size_;
};

// ---- header checks -------------------------------------------------------

FileHeader readFileHeader(const Bytes& bytes) {
    if (!bytes.has(0, kFileHeaderBytes)) invalid("the file header is truncated");
    FileHeader h;
    h.type = bytes.u16(0);
    if (h.type != kSignature) invalid("the file does not start with the signature \"BM\"");
    h.fileSize = bytes.u32(2);
    h.reserved1 = bytes.u16(6);
    h.reserved2 = bytes.u16(8);
    h.pixelOffset = bytes.u32(10);
    return h;
}

// OS/2 v2 writers may cut their 64-byte header after any whole field.
bool isOs2v2HeaderSize(uint32_t size) {
    constexpr std::array<uint32_t, 12> sizes{16, 20, 24, 28, 32, 36, 42, 44, 46, 48, 60, 64};
    return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

HeaderKind checkHeaderSize(const Bytes& bytes, uint32_t size) {
    HeaderKind kind;
    if (size == kCoreHeaderBytes)
        kind = HeaderKind::Core;
    else if (size == kInfoHeaderBytes || size == 52 || size == 56 || size == kV4HeaderBytes || size == kV5HeaderBytes)
        kind = HeaderKind::Windows;
    else if (isOs2v2HeaderSize(size))
        kind = HeaderKind::Os2v2;
    else
        invalid("unknown header size " + std::to_string(size));
    if (!bytes.has(kFileHeaderBytes, size)) invalid("the bitmap header is truncated");
    return kind;
}

InfoHeader readInfoHeader(const Bytes& bytes) {
    if (!bytes.has(kFileHeaderBytes, 4)) invalid("the bitmap header is truncated");
    InfoHeader h;
    h.size = bytes.u32(kFileHeaderBytes);
    h.kind = checkHeaderSize(bytes, h.size);
    const uint64_t base = kFileHeaderBytes;
    if (h.kind == HeaderKind::Core) {
        h.width = bytes.u16(base + 4);
        h.height = bytes.u16(base + 6);
        h.planes = bytes.u16(base + 8);
        h.bitCount = bytes.u16(base + 10);
        return h;
    }
    // Short OS/2 v2 headers leave out trailing fields, which then read as 0.
    auto field32 = [&](uint32_t at) { return at + 4 <= h.size ? bytes.u32(base + at) : 0u; };
    h.width = static_cast<int32_t>(field32(4));
    h.height = static_cast<int32_t>(field32(8));
    h.planes = bytes.u16(base + 12);
    h.bitCount = bytes.u16(base + 14);
    h.compression = field32(16);
    h.imageSize = field32(20);
    h.xPelsPerMetre = static_cast<int32_t>(field32(24));
    h.yPelsPerMetre = static_cast<int32_t>(field32(28));
    h.colorsUsed = field32(32);
    h.colorsImportant = field32(36);
    if (h.kind == HeaderKind::Windows) {  // the same bytes mean other things in OS/2 v2
        h.redMask = field32(40);
        h.greenMask = field32(44);
        h.blueMask = field32(48);
        h.alphaMask = field32(52);
    }
    return h;
}

void checkPlanes(const InfoHeader& h) {
    if (h.planes != 1) invalid("the number of colour planes is " + std::to_string(h.planes) + " instead of 1");
}

void checkDimensions(const InfoHeader& h) {
    if (h.width <= 0) invalid("the width is " + std::to_string(h.width) + "; it must be positive");
    if (h.height == 0) invalid("the height is 0");
    const int64_t height = h.height < 0 ? -int64_t(h.height) : int64_t(h.height);
    if (h.width > kMaxBmpSide || height > kMaxBmpSide || int64_t(h.width) * height > kMaxBmpPixels)
        throw Error("Bitmap image is too large: " + std::to_string(h.width) + " x " + std::to_string(height) +
                    " pixels");
}

// Methods we cannot or will not decode are refused before their depth is looked at:
// a JPEG or PNG inside a BMP has a depth of 0, which would give a misleading message.
void checkCompression(const InfoHeader& h) {
    const uint32_t c = h.compression;
    if (c == kRgb || c == kRle8 || c == kRle4) return;
    if (h.kind == HeaderKind::Os2v2) {
        if (c == kOs2Huffman) unsupported("OS/2 Huffman compression");
        if (c == kOs2Rle24) unsupported("OS/2 24-bit RLE compression");
    } else {
        if (c == kBitFields || c == kAlphaBitFields) return;
        if (c == kJpeg) unsupported("JPEG compression");
        if (c == kPng) unsupported("PNG compression");
    }
    invalid("unknown compression method " + std::to_string(c));
}

void checkDepth(const InfoHeader& h) {
    const int bits = h.bitCount;
    if (bits == 64) unsupported("64 bits per pixel");
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        invalid(std::to_string(bits) + " bits per pixel is not a valid depth");
    const uint32_t c = h.compression;
    if (c == kRle8 && bits != 8) invalid("RLE8 compression with " + std::to_string(bits) + " bits per pixel");
    if (c == kRle4 && bits != 4) invalid("RLE4 compression with " + std::to_string(bits) + " bits per pixel");
    if ((c == kBitFields || c == kAlphaBitFields) && bits != 16 && bits != 32)
        invalid("bit-field masks with " + std::to_string(bits) + " bits per pixel");
    // RLE streams address rows from the bottom; a top-down stream has no defined meaning.
    if ((c == kRle8 || c == kRle4) && h.height < 0) invalid("a compressed bitmap is stored top-down");
}

bool usesBitFields(const InfoHeader& h) {
    return h.kind == HeaderKind::Windows && (h.compression == kBitFields || h.compression == kAlphaBitFields);
}

// A 40-byte header keeps its masks in the 12 (or 16, with alpha) bytes after it;
// larger Windows headers hold them inside. Returns the bytes the masks take after the header.
uint32_t readBitMasks(const Bytes& bytes, InfoHeader& h) {
    if (!usesBitFields(h)) {
        // Uncompressed 16 and 32 bits have fixed layouts; masks in a V4/V5 header do not apply.
        h.redMask = h.bitCount == 16 ? 0x7C00 : 0xFF0000;
        h.greenMask = h.bitCount == 16 ? 0x03E0 : 0x00FF00;
        h.blueMask = h.bitCount == 16 ? 0x001F : 0x0000FF;
        h.alphaMask = 0;
        return 0;
    }
    if (h.size >= 52) return 0;
    const uint32_t count = h.compression == kAlphaBitFields ? 16 : 12;
    const uint64_t at = kFileHeaderBytes + h.size;
    if (!bytes.has(at, count)) invalid("the colour masks are truncated");
    h.redMask = bytes.u32(at);
    h.greenMask = bytes.u32(at + 4);
    h.blueMask = bytes.u32(at + 8);
    h.alphaMask = count == 16 ? bytes.u32(at + 12) : 0;
    return count;
}

void checkBitMasks(const InfoHeader& h) {
    const uint32_t pixelBits = h.bitCount == 32 ? 0xFFFFFFFFu : (1u << h.bitCount) - 1;
    for (uint32_t mask : {h.redMask, h.greenMask, h.blueMask}) {
        if (mask == 0) invalid("a colour mask is empty");
        if ((mask & ~pixelBits) != 0) invalid("a colour mask lies outside the pixel");
        const uint32_t low = mask >> std::countr_zero(mask);
        if ((low & (low + 1)) != 0) invalid("a colour mask is not one run of bits");
    }
    if ((h.redMask & h.greenMask) | (h.redMask & h.blueMask) | (h.greenMask & h.blueMask))
        invalid("the colour masks overlap");
}

void checkPixelOffset(const Bytes& bytes, uint32_t pixelOffset, uint64_t headersEnd) {
    if (pixelOffset > bytes.size()) invalid("the pixel data offset points past the end of the file");
    if (pixelOffset < headersEnd) invalid("the pixel data offset points into the header");
}

// 256 entries whatever the file holds: entries the file lacks are black, so any
// index a pixel can carry is safe to look up.
using Palette = std::array<uint32_t, 256>;

Palette readColorTable(const Bytes& bytes, const InfoHeader& h, uint64_t tableStart, uint32_t pixelOffset) {
    Palette palette{};
    if (h.bitCount > 8) return palette;  // a table beside true-colour pixels is only a display hint
    const uint64_t entryBytes = h.kind == HeaderKind::Core ? 3 : 4;
    const uint64_t maxEntries = uint64_t(1) << h.bitCount;
    const uint64_t stated = h.colorsUsed == 0 ? maxEntries : h.colorsUsed;
    const uint64_t room = (pixelOffset - tableStart) / entryBytes;
    // Tables a little short of their count are common (old OS/2 writers) and are
    // trimmed to what precedes the pixels; a count beyond the depth must really be there.
    if (stated > maxEntries && stated > room)
        invalid("the colour table claims " + std::to_string(stated) + " entries");
    const uint64_t count = std::min({stated, maxEntries, room});
    if (count == 0) invalid("the colour table is missing");
    if (!bytes.has(tableStart, count * entryBytes)) invalid("the colour table is truncated");
    const uint8_t* p = bytes.span(tableStart, count * entryBytes);
    for (uint64_t i = 0; i < count; ++i, p += entryBytes)
        palette[i] = static_cast<uint32_t>(makeColor(p[2], p[1], p[0]));
    return palette;
}

// ---- pixels -------------------------------------------------------------

// One channel of a bit-field pixel, widened to 8 bits through a table when narrow.
class Channel {
public:
    explicit Channel(uint32_t mask)
        : mask_(mask), shift_(std::countr_zero(mask)), bits_(std::popcount(mask)) {
        if (bits_ <= 8)
            for (uint32_t v = 0; v < (1u << bits_); ++v) table_[v] = scaleToByte(v, bits_);
    }
    int operator()(uint32_t pixel) const {
        const uint32_t v = (pixel & mask_) >> shift_;
        return bits_ <= 8 ? table_[v] : static_cast<int>(v >> (bits_ - 8));
    }

private:
    uint32_t mask_;
    int shift_;
    int bits_;
    std::array<uint8_t, 256> table_{};
};

void decodeRow(const uint8_t* src, uint32_t* dst, int width, const InfoHeader& h, const Palette& palette,
               const Channel& red, const Channel& green, const Channel& blue) {
    const int bits = h.bitCount;
    if (bits <= 8) {
        const int perByte = 8 / bits;
        const uint32_t indexMask = (1u << bits) - 1;
        for (int x = 0; x < width; ++x) {
            const int shift = 8 - bits * (x % perByte + 1);  // leftmost pixel in the high bits
            dst[x] = palette[(src[x / perByte] >> shift) & indexMask];
        }
    } else if (bits == 24) {
        for (int x = 0; x < width; ++x, src += 3) dst[x] = static_cast<uint32_t>(makeColor(src[2], src[1], src[0]));
    } else if (bits == 16) {
        for (int x = 0; x < width; ++x, src += 2) {
            const uint32_t v = uint32_t(src[0]) | (uint32_t(src[1]) << 8);
            dst[x] = static_cast<uint32_t>(makeColor(red(v), green(v), blue(v)));
        }
    } else {
        for (int x = 0; x < width; ++x, src += 4) {
            const uint32_t v =
                uint32_t(src[0]) | (uint32_t(src[1]) << 8) | (uint32_t(src[2]) << 16) | (uint32_t(src[3]) << 24);
            dst[x] = static_cast<uint32_t>(makeColor(red(v), green(v), blue(v)));
        }
    }
}

// Uncompressed rows, each decoded into the pixels `into(y)` gives (y from
// the top) and then handed to `done(y)`.
template <class Into, class Done>
void decodeUncompressedRows(const Bytes& bytes, uint32_t pixelOffset, const InfoHeader& h, const Palette& palette,
                            Into&& into, Done&& done) {
    const int width = h.width;
    const bool topDown = h.height < 0;
    const int height = topDown ? -h.height : h.height;
    const uint64_t rowBits = uint64_t(width) * h.bitCount;
    const uint64_t stride = (rowBits + 31) / 32 * 4;
    // The last row's padding is not needed, and some writers leave it out.
    const uint64_t needed = stride * uint64_t(height - 1) + (rowBits + 7) / 8;
    if (!bytes.has(pixelOffset, needed)) invalid("the pixel data is truncated");

    const Channel red(h.redMask), green(h.greenMask), blue(h.blueMask);
    for (int i = 0; i < height; ++i) {
        const uint64_t rowBytes = i == height - 1 ? (rowBits + 7) / 8 : stride;
        const uint8_t* src = bytes.span(pixelOffset + stride * uint64_t(i), rowBytes);
        const int y = topDown ? i : height - 1 - i;
        decodeRow(src, into(y), width, h, palette, red, green, blue);
        done(y);
    }
}

Bitmap decodeUncompressed(const Bytes& bytes, uint32_t pixelOffset, const InfoHeader& h, const Palette& palette) {
    Bitmap out(h.width, h.height < 0 ? -h.height : h.height, PixelFormat::Rgb32, Bitmap::Unfilled{});
    decodeUncompressedRows(bytes, pixelOffset, h, palette, [&](int y) { return out.row32(y); }, [](int) {});
    return out;
}

// RLE4/RLE8. Positions count rows from the bottom. Every write is checked
// against the image: the corrupt files this guards against aim runs and deltas
// past the row end to overrun buffers, so such a stream is refused rather than clipped.
// Positions only move forward and up, so each row is handed on as soon as the
// stream leaves it; rows it skips take the colour of palette entry 0.
void decodeRleRows(const Bytes& bytes, uint32_t pixelOffset, const InfoHeader& h, const Palette& palette,
                   const BmpRowSink& sink) {
    const int width = h.width;
    const int height = h.height;
    const bool nibbles = h.compression == kRle4;
    std::vector<uint32_t> row(static_cast<size_t>(width), palette[0]);

    int64_t x = 0;
    int64_t y = 0;
    int64_t done = 0;  // rows from the bottom handed on
    auto handOnBelow = [&](int64_t limit) {
        for (; done < std::min<int64_t>(limit, height); ++done) {
            sink(static_cast<int>(height - 1 - done), row.data());
            std::fill(row.begin(), row.end(), palette[0]);
        }
    };
    auto outside = [] { invalid("the compressed pixel data runs outside the image"); };
    auto put = [&](unsigned index) {
        if (x >= width || y >= height) outside();
        handOnBelow(y);
        row[static_cast<size_t>(x++)] = palette[index];
    };
    // A stream that stops without its end marker is accepted once every row is written.
    auto endOfData = [&] {
        if (y < height && !(y == height - 1 && x >= width)) invalid("the compressed pixel data is truncated");
        handOnBelow(height);
    };

    uint64_t pos = pixelOffset;
    for (;;) {
        if (!bytes.has(pos, 2)) return endOfData();
        const unsigned count = bytes.u8(pos);
        const unsigned code = bytes.u8(pos + 1);
        pos += 2;
        if (count > 0) {  // a run of one byte's pixels
            for (unsigned i = 0; i < count; ++i) put(nibbles ? (i % 2 ? code & 15 : code >> 4) : code);
        } else if (code == 0) {  // end of line
            if (y >= height) outside();
            x = 0;
            ++y;
        } else if (code == 1) {  // end of bitmap
            return handOnBelow(height);
        } else if (code == 2) {  // delta: move right and up
            if (!bytes.has(pos, 2)) return endOfData();
            x += bytes.u8(pos);
            y += bytes.u8(pos + 1);
            pos += 2;
            if (x > width || y > height) outside();
        } else {  // absolute run of `code` literal pixels, padded to a whole word
            const uint64_t literalBytes = nibbles ? (code + 1) / 2 : code;
            if (!bytes.has(pos, literalBytes)) return endOfData();
            const uint8_t* p = bytes.span(pos, literalBytes);
            for (unsigned i = 0; i < code; ++i) put(nibbles ? (i % 2 ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i]);
            pos += (literalBytes + 1) & ~uint64_t(1);
        }
    }
}

Bitmap decodeRle(const Bytes& bytes, uint32_t pixelOffset, const InfoHeader& h, const Palette& palette) {
    Bitmap out(h.width, h.height, PixelFormat::Rgb32, Bitmap::Unfilled{});  // every row is handed on
    const size_t rowBytes = static_cast<size_t>(h.width) * 4;
    decodeRleRows(bytes, pixelOffset, h, palette,
                  [&](int y, const uint32_t* pixels) { std::memcpy(out.row32(y), pixels, rowBytes); });
    return out;
}

// Everything decoding needs besides the pixels, every header checked.
struct Prepared {
    FileHeader file;
    InfoHeader info;
    Palette palette;
};

Prepared prepare(const Bytes& bytes) {
    Prepared p;
    p.file = readFileHeader(bytes);
    InfoHeader& info = p.info;
    info = readInfoHeader(bytes);
    checkPlanes(info);
    checkDimensions(info);
    checkCompression(info);
    checkDepth(info);
    const uint32_t maskBytes = readBitMasks(bytes, info);
    if (info.bitCount == 16 || info.bitCount == 32) checkBitMasks(info);
    const uint64_t headersEnd = uint64_t(kFileHeaderBytes) + info.size + maskBytes;
    checkPixelOffset(bytes, p.file.pixelOffset, headersEnd);
    p.palette = readColorTable(bytes, info, headersEnd, p.file.pixelOffset);
    return p;
}

bool compressed(const InfoHeader& h) { return h.compression == kRle8 || h.compression == kRle4; }

// ---- writing ------------------------------------------------------------

void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

TColor colorAt(const Bitmap& bitmap, int x, int y) { return bitmap.decode(bitmap.raw(x, y)); }

// Fills dst (stride bytes, zeroed by the caller for 1 bit per pixel) with row y.
void encodeRow(const Bitmap& bitmap, int y, int bits, uint8_t* dst) {
    const int width = bitmap.width();
    if (bits == 1 && bitmap.format() == PixelFormat::Mono1) {
        // Every design file holds 55 one-bit pictures: no colour decoding per pixel.
        const uint8_t* src = bitmap.row8(y);
        for (int x = 0; x < width; ++x)
            if (src[x]) dst[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    } else if (bits == 1) {
        for (int x = 0; x < width; ++x)
            if (colorAt(bitmap, x, y) == clWhite) dst[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    } else if (bits == 16 && bitmap.format() == PixelFormat::Rgb555) {
        const uint16_t* src = bitmap.row16(y);
        if constexpr (std::endian::native == std::endian::little) {
            // The seal bitmap's own layout: a masked copy the compiler vectorises.
            for (int x = 0; x < width; ++x) {
                const uint16_t v = static_cast<uint16_t>(src[x] & 0x7FFFu);
                std::memcpy(dst + 2 * x, &v, 2);
            }
        } else {
            for (int x = 0; x < width; ++x, dst += 2) put16(dst, src[x] & 0x7FFFu);
        }
    } else if (bits == 16) {
        for (int x = 0; x < width; ++x, dst += 2) put16(dst, to555(colorAt(bitmap, x, y)));
    } else {
        for (int x = 0; x < width; ++x, dst += 3) {
            const TColor c = colorAt(bitmap, x, y);
            dst[0] = static_cast<uint8_t>(colorBlue(c));
            dst[1] = static_cast<uint8_t>(colorGreen(c));
            dst[2] = static_cast<uint8_t>(colorRed(c));
        }
    }
}

// The layout of the file encodeBmp and writeBmp produce.
struct BmpLayout {
    uint64_t stride = 0;       // bytes per row, padded to 4
    uint64_t pixelBytes = 0;   // the bytes of a row's pixels, before the padding
    uint64_t pixelOffset = 0;  // headers and colour table
    uint64_t fileBytes = 0;
};

BmpLayout layoutFor(const Bitmap& bitmap, int bits) {
    if (bits != 1 && bits != 16 && bits != 24)
        throw Error("Bitmaps cannot be saved with " + std::to_string(bits) + " bits per pixel; use 1, 16 or 24");
    if (bitmap.empty()) throw Error("An empty bitmap cannot be saved");
    BmpLayout l;
    l.stride = (uint64_t(bitmap.width()) * bits + 31) / 32 * 4;
    l.pixelBytes = (uint64_t(bitmap.width()) * bits + 7) / 8;
    l.pixelOffset = kFileHeaderBytes + kInfoHeaderBytes + (bits == 1 ? 8 : 0);
    l.fileBytes = l.pixelOffset + l.stride * uint64_t(bitmap.height());
    // Bitmap's own size limit keeps every file well inside the 32-bit size fields.
    if (l.fileBytes > 0xFFFFFFFFu) throw Error("The bitmap is too large to be saved as BMP");
    return l;
}

// File header, info header and colour table: the first pixelOffset bytes.
void putHeaders(uint8_t* p, const Bitmap& bitmap, int bits, const BmpLayout& l, int32_t pixelsPerMetre) {
    std::fill(p, p + l.pixelOffset, uint8_t(0));
    put16(p + 0, kSignature);
    put32(p + 2, static_cast<uint32_t>(l.fileBytes));
    put32(p + 10, static_cast<uint32_t>(l.pixelOffset));
    put32(p + 14, kInfoHeaderBytes);
    put32(p + 18, static_cast<uint32_t>(bitmap.width()));
    put32(p + 22, static_cast<uint32_t>(bitmap.height()));  // positive: rows bottom-up
    put16(p + 26, 1);
    put16(p + 28, static_cast<uint32_t>(bits));
    put32(p + 30, kRgb);
    put32(p + 34, static_cast<uint32_t>(l.fileBytes - l.pixelOffset));
    // Without a known resolution the densities stay 0, as Windows leaves them;
    // colours used and colours important stay 0 too.
    if (pixelsPerMetre > 0) {
        put32(p + 38, static_cast<uint32_t>(pixelsPerMetre));
        put32(p + 42, static_cast<uint32_t>(pixelsPerMetre));
    }
    if (bits == 1) put32(p + 58, 0x00FFFFFF);  // entry 0 black, entry 1 white
}

}  // namespace

BmpSize bmpSize(const uint8_t* data, size_t size) {
    const Bytes bytes(data, size);
    readFileHeader(bytes);
    const InfoHeader info = readInfoHeader(bytes);
    checkPlanes(info);
    checkDimensions(info);
    return {info.width, info.height < 0 ? -info.height : info.height};
}

Bitmap decodeBmp(const uint8_t* data, size_t size) {
    const Bytes bytes(data, size);
    const Prepared p = prepare(bytes);
    if (compressed(p.info)) return decodeRle(bytes, p.file.pixelOffset, p.info, p.palette);
    return decodeUncompressed(bytes, p.file.pixelOffset, p.info, p.palette);
}

void decodeBmpRows(const uint8_t* data, size_t size, const BmpRowSink& row) {
    const Bytes bytes(data, size);
    const Prepared p = prepare(bytes);
    const InfoHeader& h = p.info;
    if (compressed(h)) return decodeRleRows(bytes, p.file.pixelOffset, h, p.palette, row);
    std::vector<uint32_t> pixels(static_cast<size_t>(h.width));
    decodeUncompressedRows(bytes, p.file.pixelOffset, h, p.palette, [&](int) { return pixels.data(); },
                           [&](int y) { row(y, pixels.data()); });
}

std::vector<uint8_t> encodeBmp(const Bitmap& bitmap, int bitsPerPixel, int32_t pixelsPerMetre) {
    const BmpLayout l = layoutFor(bitmap, bitsPerPixel);
    std::vector<uint8_t> out(l.fileBytes, 0);
    putHeaders(out.data(), bitmap, bitsPerPixel, l, pixelsPerMetre);
    const int height = bitmap.height();
    for (int y = 0; y < height; ++y)
        encodeRow(bitmap, y, bitsPerPixel, out.data() + l.pixelOffset + l.stride * uint64_t(height - 1 - y));
    return out;
}

uint64_t bmpFileBytes(const Bitmap& bitmap, int bitsPerPixel) { return layoutFor(bitmap, bitsPerPixel).fileBytes; }

void writeBmp(std::FILE* f, const Bitmap& bitmap, int bitsPerPixel, int32_t pixelsPerMetre, const RowsReady* ready) {
    const BmpLayout l = layoutFor(bitmap, bitsPerPixel);
    // Whole rows, about 64 KiB at a time: the stream hands them straight to
    // the system, and they stay in the cache.
    const size_t rowsPerChunk = std::max<size_t>(1, (size_t(64) << 10) / l.stride);
    std::vector<uint8_t> chunk(std::max<size_t>(l.pixelOffset, rowsPerChunk * l.stride));
    putHeaders(chunk.data(), bitmap, bitsPerPixel, l, pixelsPerMetre);
    writeBytes(f, chunk.data(), l.pixelOffset);
    for (int y = bitmap.height() - 1; y >= 0;) {
        uint8_t* p = chunk.data();
        size_t rows = 0;
        for (; rows < rowsPerChunk && y >= 0; ++rows, --y, p += l.stride) {
            // Row padding, and the clear bits of 1 bit per pixel.
            std::fill(p + (bitsPerPixel == 1 ? 0 : l.pixelBytes), p + l.stride, uint8_t(0));
            if (ready) ready->waitFor(y);
            encodeRow(bitmap, y, bitsPerPixel, p);
        }
        writeBytes(f, chunk.data(), rows * l.stride);
    }
}

int32_t bmpPixelsPerMetre(const uint8_t* data, size_t size) {
    // File header, then a Windows info header of at least 40 bytes with the density at 24.
    const Bytes bytes(data, size);
    if (!bytes.has(0, kFileHeaderBytes + kInfoHeaderBytes) || bytes.u32(kFileHeaderBytes) < kInfoHeaderBytes)
        return 0;
    const uint32_t ppm = bytes.u32(kFileHeaderBytes + 24);
    return ppm > 0x7FFFFFFFu ? 0 : static_cast<int32_t>(ppm);
}

Bitmap loadBmpFile(const std::string& path, int32_t* pixelsPerMetre) {
    // The file header and the largest info header: enough to know the size.
    constexpr size_t kHeadBytes = kFileHeaderBytes + 124;
    const std::vector<uint8_t> bytes =
        readFile(path, kMaxBmpFileBytes, {kHeadBytes, [](const uint8_t* head, size_t n) { bmpSize(head, n); }});
    if (pixelsPerMetre) *pixelsPerMetre = bmpPixelsPerMetre(bytes.data(), bytes.size());
    return decodeBmp(bytes.data(), bytes.size());
}

void saveBmpFile(const std::string& path, const Bitmap& bitmap, int bitsPerPixel) {
    // Checked first, so a bitmap that cannot be written never touches the disk.
    layoutFor(bitmap, bitsPerPixel);
    writeFileAtomically(path, [&](std::FILE* f) { writeBmp(f, bitmap, bitsPerPixel); });
}

}  // namespace orvex::raster
