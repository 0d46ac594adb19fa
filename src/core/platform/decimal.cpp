/*
 * Converts doubles to and from decimal text in two ways: through std::to_chars and
 * std::from_chars, or in viaC through snprintf and strtod, which the Emscripten build forwards to.
 * viaC finds the shortest form by widening the scientific precision until the text reads back
 * exactly, then rewrites those digits in fixed notation and keeps the shorter of the two.
 */
#include "core/platform/decimal.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdlib>

namespace orvex::platform {

namespace viaC {

namespace {

// A negative count from snprintf, an encoding error, gives an empty string.
std::string printed(const char* format, int precision, double v) {
    char buf[400];
    const int n = std::snprintf(buf, sizeof buf, format, precision, v);
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace

std::string scientificDecimal(double v, int precision) { return printed("%.*e", precision, v); }
std::string fixedDecimal(double v, int decimals) { return printed("%.*f", decimals, v); }

std::string shortestDecimal(double v) {
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    // The fewest significant digits that read back as v.
    std::string sci;
    // Seventeen significant digits (p = 16) always read back as the same double. For example, with
    // v = 0.1 the loop stops at p = 0 on "1e-01".
    for (int p = 0; p <= 17; ++p) {
        sci = scientificDecimal(v, p);
        if (std::strtod(sci.c_str(), nullptr) == v) break;
    }
    // sci is [-]d[.ddd]e±XX: its digits and exponent.
    const bool negative = sci[0] == '-';
    const size_t e = sci.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci[i] != '.') digits += sci[i];
    const int exp10 = std::atoi(sci.c_str() + e + 1);
    // The same digits in fixed notation.
    std::string fixed = negative ? "-" : "";
    const int n = static_cast<int>(digits.size());
    // Example: 0.0012 prints as 1.2e-03, so exp10 is -3 and two zeros follow "0.", giving
    // "0.0012".
    if (exp10 < 0) {
        fixed += "0.";
        fixed.append(static_cast<size_t>(-exp10 - 1), '0');
        fixed += digits;
    } else if (exp10 + 1 >= n) {
        // Example: 1e+02 has one digit and exp10 = 2, so it prints as "100"; 1e+22 would print 23
        // digits, so the scientific form wins.
        fixed = fixedDecimal(v, 0);  // a whole number: all its digits, as %f writes them
    } else {
        // Example: 1.25e+01 gives the digits "125" and exp10 = 1, so the result is "12" + "." +
        // "5".
        fixed += digits.substr(0, static_cast<size_t>(exp10 + 1));
        fixed += '.';
        fixed += digits.substr(static_cast<size_t>(exp10 + 1));
    }
    return fixed.size() <= sci.size() ? fixed : sci;
}

bool readDecimal(std::string_view text, double& out) {
    if (text.empty()) return false;
    // The filter shuts out things strtod would otherwise take: leading spaces, hexadecimal, inf
    // and nan.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) return false;
    // A leading '+' is refused, as from_chars refuses it; a '+' after the e still passes.
    if (text[0] == '+') return false;
    // strtod needs a terminated string, and a string_view need not be one.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    // Out of range is a value lost to infinity or to zero; a tiny one that
    // survives (a subnormal) is still read, as from_chars reads it.
    if (end != copy.c_str() + copy.size() || (errno == ERANGE && (v == 0 || std::isinf(v)))) return false;
    out = v;
    return true;
}

}  // namespace viaC

#if defined(__EMSCRIPTEN__)

std::string shortestDecimal(double v) { return viaC::shortestDecimal(v); }
std::string scientificDecimal(double v, int precision) { return viaC::scientificDecimal(v, precision); }
std::string fixedDecimal(double v, int decimals) { return viaC::fixedDecimal(v, decimals); }
bool readDecimal(std::string_view text, double& out) { return viaC::readDecimal(text, out); }

#else

std::string shortestDecimal(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string scientificDecimal(double v, int precision) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision);
    return std::string(buf, r.ptr);
}

std::string fixedDecimal(double v, int decimals) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// The whole text must be consumed, so "1.5x" and "1.5 " fail.
bool readDecimal(std::string_view text, double& out) {
    double v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

#endif

}  // namespace orvex::platform
