// Numbers as the edits show and read them: the general floating-point format
// (up to 15 significant digits, no trailing zeros) and the readers that raise
// the conversion errors. Nothing here consults the C library's locale: the
// separators are arguments, so a Russian desktop (decimal comma) and a file
// written on any machine read the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex {

// The separators a notation writes. The default is the notation of files and
// of the command line: a decimal point and a comma between thousands.
struct NumberLocale {
    char decimal = '.';
    std::string thousands = ",";
    bool operator==(const NumberLocale&) const = default;
};

// 0.4 -> "0,4" with ',' as separator; 19 -> "19"; 1e20 -> "1E20"; 1e-6 -> "1E-6".
// Fixed notation while the value has at most 15 digits before the separator and
// is at least 0.00001 in magnitude; scientific notation otherwise.
std::string formatGeneral(double value, char decimalSeparator = '.');
// Fixed notation with up to `decimals` digits after the point, trailing
// zeros dropped ("12.5", "3", "-0.002"), whatever the C library's locale.
std::string formatFixed(double value, int decimals);

// Reads a real number written with the given decimal separator: optional blanks
// around it, an optional sign, digits with at most one separator, an optional
// exponent. Anything else raises ConversionError
// "'<text>' is not a valid floating point value".
double parseFloat(std::string_view text, char decimalSeparator = '.');

// Reads a 32-bit integer: optional leading blanks, optional sign, decimal digits
// or hexadecimal after '$' or "0x". Anything else, or a value outside int32,
// raises ConversionError "'<text>' is not a valid integer value".
int32_t parseInt(std::string_view text);

// The same readers without the exception, for callers that only test.
bool tryParseFloat(std::string_view text, char decimalSeparator, double& out);
bool tryParseInt(std::string_view text, int32_t& out);

// ---- texts typed by people or stored by other machines ---------------------
// A decimal number with a point or a comma (or the locale's own separator) as
// its decimal separator: "0,35" and "0.35" both read 0.35. A decimal field
// never groups thousands, so either mark can only be the decimal one.
bool readDecimal(std::string_view text, const NumberLocale& locale, double& out);
// A whole number; with `grouped`, thousands may be separated by the locale's
// separator or any common one (comma, point, blank, no-break blanks,
// apostrophe), in groups of three: "2,500", "2.500" and "2 500" read 2500,
// "2,5" does not read.
bool readWhole(std::string_view text, const NumberLocale& locale, bool grouped, int32_t& out);

// The same, raising the conversion errors of parseFloat and parseInt.
double parseDecimal(std::string_view text, const NumberLocale& locale);
int32_t parseWhole(std::string_view text, const NumberLocale& locale, bool grouped);

// A number's text moved from one notation to another: the decimal separator
// (or the thousands separators of a grouped whole number) of a text that
// reads as a number become those of `to`; any other text stays as it is.
std::string renotate(std::string_view text, const NumberLocale& to, bool decimal, bool grouped);
// A sentence whose decimal numbers are written with a point ("X = 11.2 мм")
// with the decimal separator `to` in their place: a point between two digits.
std::string withDecimalSeparator(std::string_view text, char to);

// The one grammar of whole numbers of the command line and of set's values:
// decimal digits with an optional minus sign, nothing around them, within [lo, hi].
bool parseDecimal(std::string_view text, int64_t lo, int64_t hi, int64_t& out);

}  // namespace orvex
