// A design as JSON (UTF-8): the design's fields by their dump paths, arrays
// of ring lines and center pictures (indices from 0), pictures as
// {width, height, inkPixels}, styled texts as {text, runs}, flags 0/1, colours
// as TColor integers, and the stored control states under "controls".
#pragma once

#include <string>

#include "core/io/parameters.h"

namespace orvex::io {

std::string designJson(const Document& document);

}  // namespace orvex::io
