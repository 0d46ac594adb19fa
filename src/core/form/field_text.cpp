/*
 * Turns the text of a field's value into a FieldValue chosen by the field's kind, throwing a
 * FieldError that names the key and quotes the text when it does not fit. Numbers are read with
 * '.' as the decimal separator whatever the locale. Whole numbers and choices are checked against
 * the 32-bit range. Pictures are loaded through the caller's reader. Range clamps and derived
 * values are not applied here.
 */
#include "core/form/field_text.h"

#include <cstdint>

#include "core/base/number_text.h"

namespace orvex::form {

namespace {

// [[x1,y1,x2,y2],...] with numbers in C notation.
std::vector<model::TOutlineSegment> parseSegments(const std::string& text, const std::string& key) {
    // Errors from the segment parser carry the key and the reason, but not the whole text.
    auto bad = [&](const std::string& why) { return FieldError(key, why); };
    std::vector<model::TOutlineSegment> out;
    std::vector<double> nums;
    std::string token;
    // Bracket nesting: 1 inside the outer list and 2 inside one segment; a third '[' is refused.
    int depth = 0;
    // Ends the current number token, if there is one, and appends its value. It is called at every
    // separator and closing bracket, so a token never runs across them.
    auto flush = [&] {
        if (token.empty()) return;
        double v;
        if (!tryParseFloat(token, '.', v)) throw bad("'" + token + "' is not a number");
        nums.push_back(v);
        token.clear();
    };
    for (char c : text) {
        if (c == '[') {
            if (++depth > 2) throw bad("segments are [[x1,y1,x2,y2],...]");
        } else if (c == ']') {
            flush();
            // Only a ']' at depth 2 completes a segment, and only with exactly four numbers:
            // '[[0,0,10,5]]' yields one segment from (0,0) to (10,5).
            if (depth == 2) {
                if (nums.size() != 4) throw bad("each segment has four numbers");
                out.push_back({nums[0], nums[1], nums[2], nums[3]});
                nums.clear();
            }
            --depth;
        } else if (c == ',' || c == ' ') {
            flush();
        } else {
            token += c;
        }
    }
    // Unbalanced brackets fail, as does a number left outside all brackets. An empty text yields
    // no segments.
    if (depth != 0 || !token.empty()) throw bad("segments are [[x1,y1,x2,y2],...]");
    return out;
}

}  // namespace

// The alternative returned follows the kind: numeric kinds give a double, styled text a string,
// segments a vector, and pictures whatever the reader returns.
FieldValue parseFieldText(const Field& f, const std::string& key, const std::string& value,
                          const PictureFileReader& readPicture) {
    auto bad = [&](const std::string& why) { return FieldError(key, "'" + value + "' " + why); };
    switch (f.kind) {
        case FieldKind::Number: {
            double v;
            if (!tryParseFloat(value, '.', v)) throw bad("is not a number (write a decimal point)");
            return v;
        }
        case FieldKind::Integer:
        case FieldKind::Choice: {
            int64_t v;
            // Whole numbers and choice values must fit in int32, yet they are still returned as a
            // double.
            if (!parseDecimal(value, INT32_MIN, INT32_MAX, v)) throw bad("is not a whole decimal number");
            return static_cast<double>(v);
        }
        case FieldKind::Flag:
            // Only the exact texts "0" and "1" are accepted, so "true" or " 1" fail.
            if (value != "0" && value != "1") throw bad("is not 0 or 1");
            return value == "1" ? 1.0 : 0.0;
        case FieldKind::Colour: {
            int64_t v;
            TColor c;
            // A '#' value that parseRgbHex rejects falls through to the decimal test and fails
            // there.
            if (value.starts_with('#') && parseRgbHex(value, c)) return static_cast<double>(c);
            if (!parseDecimal(value, 0, 0xFFFFFF, v))
                throw bad("is not a colour: a TColor 0..16777215 (0x00BBGGRR) or #RRGGBB");
            return static_cast<double>(v);
        }
        case FieldKind::Picture: {
            // A lone '@' is refused as well: the file name needs at least one character.
            if (value.size() < 2 || value[0] != '@') throw bad("is not a picture: give it as @FILE (BMP, PNG, JPEG or SVG)");
            if (!readPicture) throw bad("is not a picture here: give its file to the field itself");
            return readPicture(value.substr(1));
        }
        case FieldKind::StyledText: return value;
        case FieldKind::Segments: return parseSegments(value, key);
    }
    // Reached only for a kind the switch does not list; the text is returned unchanged.
    return value;
}


}  // namespace orvex::form
