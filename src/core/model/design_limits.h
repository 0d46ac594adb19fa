// What a design file (.rvx) holds at most. Its reader refuses more as
// damage, its writer refuses to write more, and every picture import is
// brought within it, so that whatever is saved opens again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/design.h"
#include "core/raster/bitmap.h"
#include "core/raster/bmp_codec.h"

namespace orvex::model {

// Outline segments: the records the design keeps.
using ::orvex::model::kMaxStoredSegments;
// Pixels each picture decodes to, and all the pictures of a file together
// (5 center pictures and 50 underlines): a 2800 x 2800 logo fits, four of
// them too, and opening a file never costs more than about 32 MB of pixels.
constexpr int64_t kMaxPicturePixels = int64_t(1) << 23;
constexpr int64_t kMaxFilePixels = int64_t(1) << 25;
// Bytes of a whole file; a larger one is refused before it is read.
constexpr uint64_t kMaxParameterFileBytes = uint64_t(256) << 20;
// The largest PNG or JPEG read at all: brought down to the limits above as
// it is read; one claiming more is refused. A BMP, in a picture file or in
// a design file, is read up to the BMP reader's own limits (kMaxBmpSide a
// side, kMaxBmpPixels), as it always was: earlier versions took such BMPs
// and wrote them into design files, which must open.
constexpr int kMaxImportSide = raster::kMaxSealSide;
constexpr int64_t kMaxImportPixels = raster::kMaxBmpPixels;

struct PictureSize {
    int width = 0, height = 0;
    int64_t pixels() const { return int64_t(width) * height; }
    bool operator==(const PictureSize&) const = default;
};

// The largest size of the same proportions within `limit` pixels (sides at
// least 1; the longer side is chosen, the shorter one rounded from it). A
// picture already within the limit keeps its size.
PictureSize fitPicture(PictureSize size, int64_t limit = kMaxPicturePixels);

// The sizes a file's pictures are brought to: each within kMaxPicturePixels,
// then, while together they pass kMaxFilePixels, all in proportion.
std::vector<PictureSize> fitFilePictures(const std::vector<PictureSize>& sizes);

// What an import says of a picture it brought down: "рисунок уменьшен до
// 2896 × 2896 точек"; "" when it kept its size.
std::string reducedPictureNote(PictureSize from, PictureSize to);

// The pictures a design file holds, in file order: center pictures 1 to 5,
// then the underlines of ring lines 1 to 50; and how messages name each
// ("рисунок 2", "рисунок подчёркивания строки 7").
constexpr int kFilePictureCount = model::kCenterPictureCount + model::kRingLineCount;
const raster::Bitmap& filePicture(const model::TSealDesign& design, int index);
std::string filePictureName(int index);

// Pixels of the pictures a design file holds.
int64_t filePicturePixels(const model::TSealDesign& design);

// Throws orvex::Error when the design, with `replaced` (one of its file
// pictures) exchanged for `incoming`, would hold more than a file can: the
// message names the total and the limit. Nothing is changed.
void requirePictureRoom(const model::TSealDesign& design, const raster::Bitmap& replaced,
                        const raster::Bitmap& incoming);

// Throws orvex::Error naming what is too large when a file written from the
// design would pass the limits above (its size aside, known once written).
void requireWritable(const model::TSealDesign& design);

}  // namespace orvex::model
