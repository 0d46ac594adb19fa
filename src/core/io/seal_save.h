// What a save of the seal bitmap writes, for the window and the browser's
// page alike: the seal as it is, retouching included, its pixels spanning the
// design's form size; a seal that is still exactly the design's render is
// rendered afresh instead where that is finer (for tracing, or at a chosen dpi).
#pragma once

#include "core/io/seal_picture.h"
#include "core/model/design.h"

namespace orvex::io {

struct SealSaveOptions {
    int dpi = 0;  // 0: the seal's own pixels
    MakerOptions maker{};
    bool cutLine = false;  // vector outputs only
};

class SealSave {
public:
    // `plainRender`: the seal is still exactly the design's last render.
    SealSave(const raster::Bitmap& seal, bool plainRender, const model::TSealDesign& design, PictureKind kind,
             const SealSaveOptions& options);
    SealSave(const SealSave&) = delete;
    SealSave& operator=(const SealSave&) = delete;

    const SealPicture& picture() const { return picture_; }

private:
    raster::Bitmap fresh_;
    SealPicture picture_;
};

}  // namespace orvex::io
