// libFuzzer entry for the BMP reader: whatever the bytes, decodeBmp must either
// return a bitmap inside the reader's limits or throw orvex::Error. Anything
// else (a crash, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>

#include "core/base/error.h"
#include "core/raster/bmp_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvex::raster;
    try {
        const Bitmap bitmap = decodeBmp(data, size);
        if (bitmap.width() < 1 || bitmap.height() < 1 || bitmap.width() > kMaxBmpSide ||
            bitmap.height() > kMaxBmpSide || int64_t(bitmap.width()) * bitmap.height() > kMaxBmpPixels)
            __builtin_trap();
        // Whatever was read must be writable again and read back the same.
        if (int64_t(bitmap.width()) * bitmap.height() <= 4096 && !(decodeBmp(encodeBmp(bitmap, 24)) == bitmap))
            __builtin_trap();
    } catch (const orvex::Error&) {
    }
    return 0;
}
