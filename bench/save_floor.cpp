// The part of a 2800 px render that is not drawing: a white seal bitmap of
// 16 bits per pixel saved as BMP the way orvex-cli saves every file
// (temporary file, fsync, rename, fsync of the folder). bench/whole_process.py
// times it beside the whole render, as the floor no drawing can go below.
//   bench_save_floor OUT.bmp
#include <cstdio>

#include "core/base/error.h"
#include "core/raster/bitmap.h"
#include "core/raster/bmp_codec.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.bmp\n", argv[0]);
        return 2;
    }
    using namespace orvex::raster;
    try {
        Bitmap seal(2800, 2800, PixelFormat::Rgb555, Bitmap::Unfilled{});
        seal.fillWhite();
        saveBmpFile(argv[1], seal, 16);
    } catch (const orvex::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
