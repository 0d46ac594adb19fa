// Numbers to and from text in the C notation (a point, whatever the locale):
// std::to_chars and std::from_chars where the C++ library has them for
// doubles; the browser's library lacks them, and its C library (whose locale
// is always "C") stands in with the same results.
#pragma once

#include <string>
#include <string_view>

namespace orvex::platform {

// The shortest text that reads back as `v`, fixed or scientific whichever is
// shorter (fixed on a tie), as std::to_chars(first, last, v) writes it.
std::string shortestDecimal(double v);
// d.ddd…e±XX with `precision` digits after the point, correctly rounded.
std::string scientificDecimal(double v, int precision);
// Fixed with `decimals` digits after the point, correctly rounded.
std::string fixedDecimal(double v, int decimals);
// The whole of `text` as a decimal number ([-]digits[.digits][e[±]digits]);
// false when it is not one or lies beyond the range of a double.
bool readDecimal(std::string_view text, double& out);

// The same through the C library alone, as the browser's build does it; the
// tests hold it to the C++ library's answers.
namespace viaC {
std::string shortestDecimal(double v);
std::string scientificDecimal(double v, int precision);
std::string fixedDecimal(double v, int decimals);
bool readDecimal(std::string_view text, double& out);
}  // namespace viaC

}  // namespace orvex::platform
