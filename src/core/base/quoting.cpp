/*
 * Checks UTF-8 one sequence at a time and uses that check to decide how outside text is printed.
 * quotedName returns a name unchanged when every sequence in it is printable, and otherwise
 * rewrites the whole name in shell $'…' form. printableMessage keeps line breaks and printable
 * sequences and writes every other byte as a three-digit octal escape.
 */
#include "core/base/quoting.h"

#include <cstdint>

namespace orvex {

size_t utf8SequenceAt(std::string_view text, size_t i) {
    // i must be below text.size(); only the continuation bytes are checked against the end of the
    // text.
    const auto c = static_cast<uint8_t>(text[i]);
    if (c < 0x80) return 1;
    size_t n;
    uint32_t cp, least;
    // The lead byte gives the sequence length and its payload bits. least is the smallest code
    // point that needs that length, so the overlong C0 80 decodes to 0, falls below 0x80 and is
    // refused.
    if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F, least = 0x80;
    else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F, least = 0x800;
    else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07, least = 0x10000;
    else return 0;
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<uint8_t>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (b & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool isUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = utf8SequenceAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

namespace {

// Length of the UTF-8 sequence at text[i] when it is well formed and no
// control character (C1 controls U+0080..U+009F included); 0 otherwise.
size_t printableAt(std::string_view text, size_t i) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c < 0x20 || c == 0x7F) return 0;
    const size_t n = utf8SequenceAt(text, i);
    // U+0080..U+009F are the two bytes C2 80..C2 9F.
    if (n == 2 && c == 0xC2 && static_cast<uint8_t>(text[i + 1]) <= 0x9F) return 0;
    return n;
}

void octal(std::string& out, uint8_t c) {
    out += '\\';
    // Writes the byte as three octal digits, high bits first, so 0x1B becomes \033.
    out += static_cast<char>('0' + (c >> 6));
    out += static_cast<char>('0' + ((c >> 3) & 7));
    out += static_cast<char>('0' + (c & 7));
}

}  // namespace

std::string quotedName(std::string_view name) {
    bool plain = true;
    for (size_t i = 0; i < name.size() && plain;) {
        const size_t n = printableAt(name, i);
        plain = n > 0;
        i += n;
    }
    if (plain) return std::string(name);
    std::string out = "$'";
    for (size_t i = 0; i < name.size();) {
        if (const size_t n = printableAt(name, i)) {
            // Backslash and quote are escaped only inside the quoted form; a name with no control
            // characters is returned as it is even when it contains them.
            if (name[i] == '\\' || name[i] == '\'') out += '\\';
            out.append(name.substr(i, n));
            i += n;
            continue;
        }
        const auto c = static_cast<uint8_t>(name[i++]);
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else octal(out, c);
    }
    return out + "'";
}

std::string printableMessage(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (size_t i = 0; i < message.size();) {
        // A tab counts as a control character here and comes out as \011.
        const size_t n = message[i] == '\n' ? 1 : printableAt(message, i);
        if (n > 0) {
            out.append(message.substr(i, n));
            i += n;
        } else {
            octal(out, static_cast<uint8_t>(message[i++]));
        }
    }
    return out;
}

}  // namespace orvex
