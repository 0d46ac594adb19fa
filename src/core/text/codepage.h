// Windows code pages as RTF documents use them: \ansicpgN names the
// document's code page, and every font's \fcharsetN names the code page its
// \'xx bytes are in.
//
// Single-byte pages with tables here: 1250 (Central European), 1251
// (Cyrillic), 1252 (Western), 1253 (Greek), 1254 (Turkish), 1257 (Baltic) and
// the symbol page. A byte a page leaves undefined decodes the way Windows'
// MultiByteToWideChar decodes it when it is in 0x80..0x9F (to the C1 control
// of the same value, so such bytes survive a round trip), and to U+FFFD above
// that (cp1253 0xAA 0xD2 0xFF, cp1257 0xA1 0xA5), where Windows hands out
// private-use code points no font draws. Any other single-byte page decodes
// as cp1252, which keeps ASCII right and never loses a byte.
//
// The East Asian double-byte pages (932, 936, 949, 950) are decoded through
// the C library's iconv where it has them; without it each double-byte
// character becomes one U+FFFD, so at least the text is not doubled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::text {

// Windows' CP_SYMBOL: byte b of a symbol font is the character U+F000 + b.
inline constexpr int kSymbolCodePage = 42;

// The code page of a font charset (\fcharsetN, LOGFONT lfCharSet). DEFAULT
// (1) and charsets without a table here take the document's code page.
// MAC (77) is read as cp1252.
int codePageForCharset(int charset, int documentCodePage);

// True for the single-byte pages with a table (including kSymbolCodePage).
bool hasCodePageTable(int codePage);

// One byte of a single-byte code page as a character. Never fails.
char32_t decodeByte(int codePage, uint8_t byte);

// The byte a code page writes for c; false when the page has no such
// character (and always false for non-ASCII on double-byte pages).
// decodeByte(cp, byte) == c whenever this returns true.
bool encodeChar(int codePage, char32_t c, uint8_t& byte);

// Double-byte pages: 932 (Shift-JIS), 936 (GBK), 949 (UHC), 950 (Big5).
bool isDoubleByteCodePage(int codePage);
bool isLeadByte(int codePage, uint8_t byte);
// The character of a lead/trail pair; U+FFFD when the pair is not valid or
// the page cannot be decoded here.
char32_t decodeDoubleByte(int codePage, uint8_t lead, uint8_t trail);

// Text as cp1251 bytes and back. Characters cp1251 has no byte for become
// `replacement`.
std::string toCp1251(std::u32string_view text, char replacement = '?');
std::u32string fromCp1251(std::string_view bytes);

}  // namespace orvex::text
