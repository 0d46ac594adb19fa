// A field's value from the text `set` takes (KEY=VALUE) and the browser's page
// sends: numbers with a decimal point, whole numbers, 0/1 flags, colours as a
// TColor or #RRGGBB, @FILE pictures, plain text, [[x1,y1,x2,y2],...] segments.
// The field's own rules (clamps, derived values) apply when the value is edited
// into the form.
#pragma once

#include <functional>
#include <string>

#include "core/form/form.h"

namespace orvex::form {

// Reads the picture a "@FILE" value names; without one a picture value is refused.
using PictureFileReader = std::function<raster::Bitmap(const std::string& file)>;

// Throws FieldError naming `key` when the text is not a value of the field's kind.
FieldValue parseFieldText(const Field& field, const std::string& key, const std::string& value,
                          const PictureFileReader& readPicture = {});

}  // namespace orvex::form
