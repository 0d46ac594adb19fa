// UTF-8 for font names, file contents and the command line. Neither direction
// throws: what cannot be represented becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace orvex::text {

// Surrogate code points and values above U+10FFFF are written as U+FFFD.
std::string toUtf8(std::u32string_view text);
// The same for one code point, added to `out` (a reader converting as it
// goes needs no string per character).
void appendUtf8(std::string& out, char32_t c);

// Each maximal ill-formed subsequence (a stray continuation byte, a truncated
// sequence, an overlong form, an encoded surrogate, a value above U+10FFFF)
// becomes one U+FFFD, the way browsers and Qt count them.
std::u32string fromUtf8(std::string_view bytes);

}  // namespace orvex::text
