// Numbers as the edits show and read them: the general floating-point format
// (up to 15 significant digits, no trailing zeros, the locale's decimal
// separator) and the strict readers that raise the conversion errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex {

// 0.4 -> "0,4" with ',' as separator; 19 -> "19"; 1e20 -> "1E20"; 1e-6 -> "1E-6".
// Fixed notation while the value has at most 15 digits before the separator and
// is at least 0.00001 in magnitude; scientific notation otherwise.
std::string formatGeneral(double value, char decimalSeparator = '.');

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

}  // namespace orvex
