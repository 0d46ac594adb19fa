// Names and texts from outside shown safely in messages: a file name with an
// escape sequence or a line break must not clear the terminal or forge lines.
#pragma once

#include <string>
#include <string_view>

namespace orvex {

// The name as it is when it is valid UTF-8 without control characters;
// otherwise quoted the way a shell reads it back: $'…' with \n, \t, \\, \'
// and \NNN (octal) for every other control character or stray byte, as
// coreutils shows such names ("$'a\033[2Jb.rvx'").
std::string quotedName(std::string_view name);

// Length of the well-formed UTF-8 sequence at text[i] (1 for ASCII), or 0
// when the bytes there are no such sequence (overlong, surrogate, cut short).
size_t utf8SequenceAt(std::string_view text, size_t i);
// The whole text is well-formed UTF-8.
bool isUtf8(std::string_view text);

// A message for a terminal: control characters other than line breaks, and
// bytes that are not UTF-8, written as \NNN; the rest as it is.
std::string printableMessage(std::string_view message);

}  // namespace orvex
