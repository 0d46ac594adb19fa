// The size of a seal as a shop orders its mount: the extent of the ink the
// outline leaves (every band is drawn inwards from the outline, so the
// outline's own extent is the impression's), the shape that decides how a
// size is written ("40" for a round seal, "58×22" otherwise), and the
// impression sizes of the common self-inking mounts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/design.h"

namespace orvex::geometry {

enum class SealShape { Round, Oval, Rectangle, Other };

struct SealSize {
    double width = 0, height = 0;  // mm
    bool operator==(const SealSize&) const = default;
};

// A circle, and an ellipse with equal axes, are round.
SealShape sealShape(const model::TOutline& outline);

// The extent of the outline in mm; nothing (0 × 0) while it is not ready.
SealSize sealSize(const model::TOutline& outline);

// The impression sizes of the common mounts for a shape, smallest first;
// none for a polygon or a polyline.
std::vector<SealSize> mountSizes(SealShape shape);

// A size as the gallery and --size-mm write it: "40" for a round seal,
// "58×22" otherwise; to a tenth, with the given decimal separator.
std::string sizeText(SealSize size, SealShape shape, char decimal = '.');

// The sizes a seal may be made at: each side 10 to 190 mm, so the form
// (the side plus a margin) stays within its 200 mm.
constexpr double kMinSealSideMm = 10, kMaxSealSideMm = 190;

// Reads a size typed for a seal of the shape: one number for a round seal
// (or a polygon or polyline, whose larger side it sets), WIDTHxHEIGHT for an
// oval or a rectangle ("58x22", "58×22", "58 х 22", "58*22"; a decimal point
// or comma). Nothing, with `why` set in Russian, when it does not read or is
// out of range.
std::optional<SealSize> parseSealSize(const std::string& text, SealShape shape, std::string* why = nullptr);

}  // namespace orvex::geometry
