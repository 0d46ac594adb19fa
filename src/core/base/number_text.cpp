/*
 * Converts doubles and 32-bit integers to and from text, using the separators passed in rather
 * than the C library's locale. formatGeneral splits a correctly rounded scientific rendering into
 * plain digits and a power of ten, then lays them out in fixed or scientific form. tryParseFloat
 * and tryParseInt check the grammar themselves, and the parse functions wrap them to raise
 * ConversionError. The locale-aware readers either take the decimal separator from the text itself
 * or strip thousands marks through ungroup before calling those same readers. renotate calls them
 * to decide whether a text may be rewritten.
 */
#include "core/base/number_text.h"

#include <charconv>
#include <cmath>

#include "core/base/error.h"
#include "core/platform/decimal.h"

namespace orvex {

std::string formatGeneral(double value, char decimalSeparator) {
    // Special values are handled first because the digit split below expects a finite, non-zero
    // scientific text.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0.0) return "0";

    // 15 significant digits, correctly rounded: d.dddddddddddddde±XX. to_chars
    // writes a point whatever the C library's locale says.
    std::string s = platform::scientificDecimal(value, 14);
    // The sign is removed so that the digit loop meets only digits and the point; it is put back
    // at the start of out.
    bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    size_t ePos = s.find('e');
    const char* expAt = s.c_str() + ePos + 1;
    // from_chars rejects a leading '+', so it is skipped here; a '-' is read as part of the
    // exponent.
    if (*expAt == '+') ++expAt;
    int exp10 = 0;  // value = d.ddd × 10^exp10
    std::from_chars(expAt, s.c_str() + s.size(), exp10);
    std::string digits;
    for (size_t i = 0; i < ePos; ++i)
        if (s[i] != '.') digits += s[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    int pointPos = exp10 + 1;  // digits before the separator
    // 1e20 gives pointPos 21 and "1E20"; 1e-6 gives -5 and "1E-6"; 1e-5 gives pointPos -4 and
    // stays fixed as "0.00001".
    if (pointPos > 15 || pointPos < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += decimalSeparator;
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exp10);
        return out;
    }
    // 0.4 has digits "4" and exp10 -1, so pointPos is 0, which gives "0", the separator, no zeros,
    // then "4".
    if (pointPos <= 0) {
        out += '0';
        out += decimalSeparator;
        out.append(static_cast<size_t>(-pointPos), '0');
        out += digits;
    } else if (static_cast<size_t>(pointPos) >= digits.size()) {
        out += digits;
        out.append(static_cast<size_t>(pointPos) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(pointPos));
        out += decimalSeparator;
        out += digits.substr(static_cast<size_t>(pointPos));
    }
    return out;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Blanks and tabs are trimmed at both ends. out is set only for a finite value whose whole text
// matches; on any failure out is left unchanged.
bool tryParseFloat(std::string_view text, char decimalSeparator, double& out) {
    size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    while (n > i && isBlank(text[n - 1])) --n;
    std::string normal;  // the number rewritten with '.' for from_chars
    // A '+' is dropped rather than copied because from_chars rejects it.
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') normal += '-';
        ++i;
    }
    size_t mantissaDigits = 0;
    bool seenSeparator = false;
    for (; i < n; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            normal += c;
            ++mantissaDigits;
        } else if (c == decimalSeparator && !seenSeparator) {
            seenSeparator = true;
            normal += '.';
        } else {
            break;
        }
    }
    // Rejects an empty text, a bare sign, a lone separator and a text that starts with the
    // exponent, such as "e5".
    if (mantissaDigits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) normal += text[i++];
        size_t expDigits = 0;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++expDigits) normal += text[i];
        if (expDigits == 0) return false;
    }
    // Anything left after the number, such as "1.5x" or a second separator, fails here.
    if (i != n) return false;
    // A trailing point is dropped, so "5." reads as 5.
    if (!normal.empty() && normal.back() == '.') normal.pop_back();
    if (normal.size() > 1 && normal[normal.size() - 1] == 'e') return false;
    double v = 0;
    if (!platform::readDecimal(normal, v)) {
        // "1.e5" style: from_chars wants a digit after the point; retry without it.
        std::string alt = normal;
        size_t dot = alt.find(".e");
        if (dot == std::string::npos) return false;
        alt.erase(dot, 1);
        if (!platform::readDecimal(alt, v)) return false;
    }
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

double parseFloat(std::string_view text, char decimalSeparator) {
    double v = 0;
    if (!tryParseFloat(text, decimalSeparator, v))
        throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

// Leading blanks are skipped but trailing ones are not, so "12 " fails. The value is built in 64
// bits and compared with 2^32 after each digit, so the accumulator cannot overflow however long
// the text is.
bool tryParseInt(std::string_view text, int32_t& out) {
    size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < n && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A text that holds only a sign or only a hexadecimal prefix has no digits and fails.
    if (i == n) return false;
    int64_t v = 0;
    for (; i < n; ++i) {
        char c = text[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        v = v * base + d;
        if (v > 0x100000000LL) return false;
    }
    if (negative) v = -v;
    // Hexadecimal spellings of the full 32-bit range wrap as the Windows reader does.
    if (base == 16 && v > 0x7FFFFFFFLL && v <= 0xFFFFFFFFLL) v -= 0x100000000LL;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

int32_t parseInt(std::string_view text) {
    int32_t v = 0;
    if (!tryParseInt(text, v))
        throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
    return v;
}

namespace {

// The marks people put between thousands, besides their locale's own.
constexpr std::string_view kGroupMarks[] = {",", ".", " ", "'", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"};

// The length of the group mark at `at`, or 0.
size_t groupMarkAt(std::string_view text, size_t at, const NumberLocale& locale) {
    // The locale's own mark is tried before the common ones. substr is clipped at the end of the
    // text, so a mark cut short there never matches.
    if (!locale.thousands.empty() && text.substr(at, locale.thousands.size()) == locale.thousands)
        return locale.thousands.size();
    for (std::string_view mark : kGroupMarks)
        if (text.substr(at, mark.size()) == mark) return mark.size();
    return 0;
}

// Where the decimal separator of a decimal number's text stands, or npos.
size_t separatorAt(std::string_view text, const NumberLocale& locale) {
    // The first point, comma or locale separator before any exponent is taken. In "1,234.5" the
    // comma becomes the separator, and the later point then makes tryParseFloat fail.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'e' || c == 'E') break;
        if (c == '.' || c == ',' || c == locale.decimal) return i;
    }
    return std::string_view::npos;
}

// The digits of a grouped whole number without their marks; false when the
// marks do not stand between groups of three.
bool ungroup(std::string_view text, const NumberLocale& locale, std::string& plain) {
    size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    while (n > i && isBlank(text[n - 1])) --n;
    // Leading blanks are copied into plain because tryParseInt skips them itself; trailing blanks
    // are dropped.
    plain.assign(text.substr(0, i));
    if (i < n && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    size_t group = 0;      // digits since the last mark
    bool marked = false;   // a mark has been seen
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++group;
            continue;
        }
        const size_t mark = groupMarkAt(text, i, locale);
        if (mark == 0) {
            plain.append(text.substr(i, n - i));  // hexadecimal and the like: the integer reader decides
            // An unmarked text is passed on whole, so "0x1F" reaches tryParseInt. A marked text
            // that carries other characters is refused.
            return !marked;
        }
        // The first group may hold one to three digits and each later group exactly three. A
        // leading mark fails here, and so does "1,23,456" at its second mark.
        if (group == 0 || group > 3 || (marked && group != 3)) return false;
        marked = true;
        group = 0;
        // The loop's own increment covers the mark's first byte.
        i += mark - 1;
    }
    // A marked text must end with a full group, so "2,5" and "12,3456" fail.
    return !marked || group == 3;
}

}  // namespace

bool readDecimal(std::string_view text, const NumberLocale& locale, double& out) {
    const size_t at = separatorAt(text, locale);
    // With no separator in the text, as in "12" or "1e5", the point is passed.
    return tryParseFloat(text, at == std::string_view::npos ? '.' : text[at], out);
}

bool readWhole(std::string_view text, const NumberLocale& locale, bool grouped, int32_t& out) {
    if (!grouped) return tryParseInt(text, out);
    std::string plain;
    return ungroup(text, locale, plain) && tryParseInt(plain, out);
}

double parseDecimal(std::string_view text, const NumberLocale& locale) {
    double v = 0;
    if (!readDecimal(text, locale, v))
        throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

int32_t parseWhole(std::string_view text, const NumberLocale& locale, bool grouped) {
    int32_t v = 0;
    if (!readWhole(text, locale, grouped, v))
        throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
    return v;
}

std::string renotate(std::string_view text, const NumberLocale& to, bool decimal, bool grouped) {
    std::string out(text);
    if (decimal) {
        double v;
        // A decimal text that does not read is returned unchanged. One that reads has only the
        // separator character at the same index replaced: "0.35" with a comma as to.decimal gives
        // "0,35".
        if (!readDecimal(text, to, v)) return out;
        const size_t at = separatorAt(text, to);
        if (at != std::string_view::npos) out[at] = to.decimal;
        return out;
    }
    int32_t v;
    std::string plain;
    // A whole text is rewritten only when it is grouped, valid and actually changed by ungroup; an
    // already plain "2500" stays as written.
    if (!grouped || !ungroup(text, to, plain) || !tryParseInt(plain, v) || plain == text) return out;
    // The marks between the groups become the target's.
    out.clear();
    size_t digitsLeft = 0;
    for (char c : plain) digitsLeft += c >= '0' && c <= '9';
    for (char c : plain) {
        out += c;
        // A mark follows a digit when the count of digits still to come is a positive multiple of
        // three. "2500" with a blank as to.thousands gives "2 500"; a sign and leading blanks are
        // copied without marks.
        if (c >= '0' && c <= '9' && --digitsLeft > 0 && digitsLeft % 3 == 0) out += to.thousands;
    }
    return out;
}

std::string formatFixed(double v, int decimals) {
    std::string s = platform::fixedDecimal(v, decimals);
    // Zeros are stripped only when the text has a point, so "300" keeps its zeros; a point left
    // bare is removed too.
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    // A negative value that rounds to zero is left as "-0" after stripping and is written as "0".
    if (s == "-0") s = "0";
    return s;
}

bool parseDecimal(std::string_view text, int64_t lo, int64_t hi, int64_t& out) {
    if (text.empty() || text.front() == '+') return false;
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars must consume the whole text and the value must lie in [lo, hi]; a number too
    // large for int64 sets ec and fails as well.
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace orvex

namespace orvex {

std::string withDecimalSeparator(std::string_view text, char to) {
    std::string out(text);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Only a point with a digit on each side is replaced, so "11.2" becomes "11,2" while a full
    // stop after a word stays. The loop bounds keep both neighbours in range.
    for (size_t i = 1; i + 1 < out.size(); ++i)
        if (out[i] == '.' && digit(out[i - 1]) && digit(out[i + 1])) out[i] = to;
    return out;
}

}  // namespace orvex
