// Whole-image transforms of the seal bitmap: rotation, negative and mirror.
// They work on 16-bit seal bitmaps (raster::PixelFormat::Rgb555) and report
// their progress as "caption + percent%", the percentage counting the pixels
// done; the caller clears the status text and refreshes the view.
#pragma once

#include <string_view>

#include "core/raster/bitmap.h"
#include "core/base/progress.h"

namespace orvex::retouch {

inline constexpr std::string_view kRotateCaption = "Поворот печати: ";
inline constexpr std::string_view kNegativeCaption = "Негатив: ";
inline constexpr std::string_view kMirrorCaption = "Зеркало: ";

// Turns the picture by angleDegrees (positive is clockwise on the screen)
// about (width div 2, height div 2). Every non-white source pixel is sent
// forward to its nearest destination pixel, and also to the one right of it
// when its right-hand source neighbour has the same colour, which closes most
// of the holes a forward mapping leaves along the rows. White is never
// copied and whatever turns out of the square is lost. scratch holds the copy
// of the source; passing the same one each time saves an allocation.
void rotate(raster::Bitmap& seal, int angleDegrees, raster::Bitmap& scratch,
            ProgressSink* progress = nullptr);
void rotate(raster::Bitmap& seal, int angleDegrees, ProgressSink* progress = nullptr);

// Every pixel (r, g, b) becomes (255 - r, 255 - g, 255 - b).
void negative(raster::Bitmap& seal, ProgressSink* progress = nullptr);

// Left to right; the middle column of an odd width stays.
void mirror(raster::Bitmap& seal, ProgressSink* progress = nullptr);

namespace detail {
// Throws orvex::Error unless the bitmap is a 16-bit seal bitmap.
void requireSealFormat(const raster::Bitmap& bitmap);
// A 5-5-5 word as the colour it reads back as: the unused top bit dropped,
// so two words compare equal exactly when their colours do.
constexpr uint16_t kWhite555 = 0x7FFF;
constexpr uint16_t colour555(uint16_t raw) { return raw & kWhite555; }
}  // namespace detail

}  // namespace orvex::retouch
