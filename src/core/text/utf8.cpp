/*
 * Converts between UTF-32 strings and UTF-8 bytes. appendUtf8 encodes one character and toUtf8
 * applies it across a string; both turn surrogates and values beyond U+10FFFF into U+FFFD.
 * fromUtf8 decodes strictly: every ill-formed sequence becomes U+FFFD, and decoding resumes at the
 * first byte that did not fit.
 */
#include "core/text/utf8.h"

#include <cstdint>

namespace orvex::text {

void appendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // Two bytes carry 11 bits: U+0416 gives 0xC0|0x10 and 0x80|0x16, that is D0 96.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string toUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) appendUtf8(out, c);
    return out;
}

std::u32string fromUtf8(std::string_view bytes) {
    std::u32string out;
    // Each character uses at least one byte, so bytes.size() is an upper bound on the length of
    // the result.
    out.reserve(bytes.size());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<uint8_t>(bytes[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte; the narrowed
        // ranges after E0, ED, F0 and F4 are what rule out overlong forms,
        // surrogates and values above U+10FFFF.
        int length = 0;
        uint8_t lo = 0x80, hi = 0xBF;
        char32_t c = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            c = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            c = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            c = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            // Stray continuation bytes 80 to BF, and the lead bytes C0, C1 and F5 to FF, which
            // never start a valid sequence, each give one U+FFFD.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 1; k < length; ++k, ++j) {
            if (j >= n) {
                ok = false;
                break;
            }
            const auto b = static_cast<uint8_t>(bytes[j]);
            const uint8_t min = k == 1 ? lo : 0x80;
            const uint8_t max = k == 1 ? hi : 0xBF;
            if (b < min || b > max) {
                ok = false;
                break;
            }
            c = (c << 6) | (b & 0x3F);
        }
        // On failure the bytes consumed so far are one maximal subpart: one
        // U+FFFD for them, and the offending byte starts afresh.
        out.push_back(ok ? c : char32_t{0xFFFD});
        // j stops at the offending byte or at the end. For E2 28, 0x28 fails the second-byte
        // range, so one U+FFFD is written and 0x28 is then read as '('; a sequence cut short by
        // the end consumes the rest of the input.
        i = j;
    }
    return out;
}

}  // namespace orvex::text
