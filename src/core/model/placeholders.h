// Placeholders of a template: `{Имя поля}` in the ring and center texts of a
// design, filled with the values of one client (a company's name, its ОГРН).
// A name is 1 to 64 characters without braces or a line break; text that
// does not read as a placeholder ("{", "{}") stays as it is.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/design.h"

namespace orvex::model {

constexpr int kMaxPlaceholderName = 64;

// The placeholders' names in the order they first appear: upper ring text,
// lower ring text, center text.
std::vector<std::string> placeholderNames(const TSealDesign& design);

// The placeholders of the ring texts (upper, lower): their values must stay
// on one line, since a line break there starts another ring line. A line
// break in a value of the center text is a paragraph, as typed.
std::vector<std::string> ringPlaceholderNames(const TSealDesign& design);

// Puts each value in place of its placeholders, in the style of the
// placeholder's opening brace; a line break in a value starts a paragraph.
// Where the template puts quotes round a placeholder («{Название}»), a value
// that comes in quotes of its own is put in without them.
// Returns the names that had no value (their placeholders stay).
std::vector<std::string> fillPlaceholders(TSealDesign& design, const std::map<std::string, std::string>& values);

// Where NAME ends in a NAME=VALUE word given for a template with these
// fields. A name may hold '=' itself, so the longest field name that the word
// starts with, followed by '=', is the name; a word matching none splits at
// its first '='. npos when the word has no '='.
size_t placeholderNameEnd(std::string_view word, const std::vector<std::string>& fields);

}  // namespace orvex::model
