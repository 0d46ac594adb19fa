// Rich text (RTF 1.9) in and out of the ring and center editors, read and
// written the way the Windows rich-edit control (WordPad) does, so that text
// pasted from WordPad or Word and designs exchanged with Windows keep their
// fonts, sizes, styles and colours.
//
// What the reader keeps: characters, paragraph breaks, and per character the
// font (name and charset), size, bold, italic, underline (any kind),
// strike-out and colour. Paragraph layout, highlighting, pictures, table
// layout, headers, fields' instructions and document information are left out; a
// table's cells come out as tab-separated paragraphs, a field as its result.
//
// Choices where the control's behaviour does not carry over, or documents it
// would not have written:
// - \line is a paragraph break like \par (seal text has no soft line breaks).
// - A document cut off before its closing brace is loaded up to the cut, as
//   WordPad loads it; a half-written escape at the cut is dropped. So is a
//   \binN whose N runs past the end.
// - Whatever follows the document's closing brace (WordPad's NUL byte, a
//   stray brace) is ignored.
// - Groups nested more than kMaxRtfNesting deep refuse the document rather
//   than being skipped: such nesting never comes from a real writer.
// - Hidden text (\v) is left out, as WordPad does not show it.
// - The bullets and numbers WordPad writes into {\pntext} groups stay as
//   text: the list they belong to is not kept, so this is all that shows it.
// - \fN naming no font of the table reads as the default font (\deff).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/styled_text.h"

namespace orvex::text {

inline constexpr size_t kMaxRtfBytes = size_t{16} << 20;
inline constexpr int kMaxRtfNesting = 256;
inline constexpr size_t kMaxRtfChars = 1'000'000;

// Reads a whole RTF document. The final paragraph mark the control always
// ends its content with is not part of the text: exactly one trailing
// paragraph break is dropped, and the style in effect at it (or at the end
// of the document when there is none) becomes the typing style.
// Throws orvex::Error when the document is refused (not RTF, empty, over
// kMaxRtfBytes, over kMaxRtfChars characters, nested over kMaxRtfNesting).
StyledText readRtf(const uint8_t* data, size_t size);
StyledText readRtf(std::string_view rtf);

// Writes the whole text as the control writes it: \ansicpg1251, fonts and
// colours in order of first use, \par CRLF per paragraph, and the typing
// style's formatting before the final \par. readRtf gives back exactly the
// same text, styles and typing style, as long as sizes are multiples of
// 0.5 pt between 0.5 and 1638 pt (the control's range), colours are plain
// RGB, characters are Unicode scalar values and font names are valid UTF-8.
std::string writeRtf(const StyledText& text);

}  // namespace orvex::text
