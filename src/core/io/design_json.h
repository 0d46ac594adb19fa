// A design as JSON (UTF-8): the design's fields by their dump paths, arrays
// of ring lines and center pictures (indices from 0), pictures as
// {width, height, inkPixels}, styled texts as {text, runs}, flags 0/1, colours
// as TColor integers, and the stored control states under "controls".
#pragma once

#include <string>

#include "core/form/fields.h"
#include "core/io/parameters.h"

namespace orvex::io {

std::string designJson(const Document& document);

// One field's value as designJson writes it (index 1-based for indexed fields).
std::string fieldJson(const form::Field& field, const model::TSealDesign& design, int index);

}  // namespace orvex::io
