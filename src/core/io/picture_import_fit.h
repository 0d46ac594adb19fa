// Pictures brought down to the design file's limits while they are read:
// rows go through a box filter (area averaging, in colour) into the reduced
// size as they are decoded, so a 10000 x 10000 picture never lies in memory
// whole. Shared by the picture files' reader and the design file's reader.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/design_limits.h"
#include "core/raster/bitmap.h"

namespace orvex::io {

using model::PictureSize;

// Averages a source of `from` pixels into one of `to` pixels (no larger on
// either side): each target pixel the mean of the source area it covers,
// parts of pixels weighed by the part covered. Rows are given each once,
// top-down or bottom-up.
class BoxReducer {
public:
    BoxReducer(PictureSize from, PictureSize to);
    // Source row y (0 the top), from.width TColor values.
    void row(int y, const uint32_t* pixels);
    // The Rgb32 picture, once every row is given.
    raster::Bitmap finish();

private:
    struct Band {  // a target row being summed
        int row = -1;
        int64_t weight = 0;  // of from.height for a whole row
        std::vector<uint64_t> sums;
    };
    void add(int target, int64_t weight);
    void emit(Band& band);

    PictureSize from_, to_;
    std::vector<int32_t> first_;        // per source column: the target column it starts in
    std::vector<int32_t> firstWeight_;  // and the part of it (of to.width) that falls there
    std::vector<uint32_t> line_;        // a source row summed across, three channels a column
    Band bands_[3];
    raster::Bitmap out_;
};

// A BMP decoded row by row into `to`, in colour.
raster::Bitmap decodeBmpFitted(const uint8_t* data, size_t size, PictureSize to);

}  // namespace orvex::io
