// Shared helpers of the RTF tests: corpus files and readable failure output.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "core/text/styled_text.h"
#include "core/text/utf8.h"
#include "support/corpus.h"

namespace orvex::text {

// Readable failure output for styles (found by GoogleTest through ADL).
inline void PrintTo(const CharStyle& s, std::ostream* os) {
    *os << '{' << s.fontName << '/' << int(s.charset) << ' ' << s.sizePt << "pt" << (s.bold ? " bold" : "")
        << (s.italic ? " italic" : "") << (s.underline ? " underline" : "") << (s.strikeOut ? " strike" : "")
        << " color=" << std::hex << s.color << std::dec << '}';
}

}  // namespace orvex::text

namespace orvex::text::testing {

// A document of the RTF corpus; tests that read one start with
// ORVEX_SKIP_WITHOUT_CORPUS("rtf").
inline std::string corpusFile(const std::string& name) {
    const std::string path = (::orvex::testing::corpusFolder("rtf") / name).string();
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing corpus file " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// UTF-8 so that failures print readable text.
inline std::string u8(std::u32string_view s) { return toUtf8(s); }

// The one style of every character of `part` (its first occurrence).
inline CharStyle styleOf(const StyledText& t, std::u32string_view part) {
    const size_t at = t.text().find(part);
    if (at == std::u32string::npos || part.empty()) {
        ADD_FAILURE() << "text has no \"" << u8(part) << "\"";
        return {};
    }
    for (size_t i = at + 1; i < at + part.size(); ++i)
        EXPECT_EQ(t.styles()[i], t.styles()[at]) << "style changes inside \"" << u8(part) << "\" at " << i - at;
    return t.styles()[at];
}

}  // namespace orvex::text::testing
