/*
 * Loads an optional BMP from a folder and turns it into a one-bit black-on-white mask at a
 * threshold derived from the brightness. The start-up design is then built around that mask, or
 * around no picture when loading fails.
 */
#include "core/io/startup_picture.h"

#include <filesystem>

#include "core/base/error.h"
#include "core/model/startup_design.h"
#include "core/raster/bmp_codec.h"
#include "core/raster/mask.h"

namespace orvex::io {

std::optional<raster::Bitmap> loadStartupPicture(const std::string& folder, int pictureBrightness) {
    const std::string path = (std::filesystem::path(folder) / kStartupPictureName).string();
    try {
        const raster::Bitmap picture = raster::loadBmpFile(path);
        // The picture is decoded in full first, then reduced to Mono1. Any Error raised by either
        // step lands in the catch below.
        return raster::uncolor(picture, model::pictureThreshold(pictureBrightness), clBlack, raster::PixelFormat::Mono1);
    } catch (const Error&) {
        return std::nullopt;  // missing or unreadable: the built-in emblem stays, without a word
    }
}

model::TSealDesign startupDesign(const std::string& folder) {
    const auto picture = loadStartupPicture(folder);
    // The pointer refers into the local optional, which outlives the call. A null pointer asks for
    // the design without a loaded picture.
    return model::makeStartupDesign(picture ? &*picture : nullptr);
}

}  // namespace orvex::io
