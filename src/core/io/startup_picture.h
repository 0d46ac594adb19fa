// The optional start-up picture: "rusgerb.bmp" in the working folder replaces
// the built-in emblem as the center picture of a fresh design.
#pragma once

#include <optional>
#include <string>

#include "core/model/design.h"
#include "core/raster/bitmap.h"

namespace orvex::io {

constexpr const char* kStartupPictureName = "rusgerb.bmp";

// The picture made black-on-white with threshold 255 - pictureBrightness
// (128 by default), or nothing when the file is missing or unreadable.
std::optional<raster::Bitmap> loadStartupPicture(const std::string& folder = ".", int pictureBrightness = 127);

// The start-up design with the working folder's picture, if any.
model::TSealDesign startupDesign(const std::string& folder = ".");

}  // namespace orvex::io
