// Styled text as the ring and center editors hold it: Unicode characters in
// paragraphs (separated by '\n'), each character with its own font name,
// charset, size in points, style flags and colour. The typing style is what an
// empty editor gives the next character typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/color.h"

namespace orvex::text {

// The face a text takes until the user chooses one.
inline constexpr const char* kDefaultFontName = "Arial";

// A text typed on one line: the two characters \n start a paragraph, as a
// line break does.
std::string withParagraphBreaks(std::string_view typed);

struct CharStyle {
    std::string fontName = kDefaultFontName;
    uint8_t charset = 1;  // DEFAULT_CHARSET; 204 Cyrillic, 2 symbol
    double sizePt = 15.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    TColor color = clBlack;  // 0 stands for the seal's ink colour when drawn

    bool operator==(const CharStyle&) const = default;
};

// A stretch of characters sharing one style: [start, start + length).
struct StyleRun {
    int start = 0;
    int length = 0;
    CharStyle style;
};

class StyledText {
public:
    StyledText() = default;
    explicit StyledText(CharStyle typing) : typingStyle_(std::move(typing)) {}

    const std::u32string& text() const { return text_; }
    const std::vector<CharStyle>& styles() const { return styles_; }
    const CharStyle& typingStyle() const { return typingStyle_; }
    void setTypingStyle(CharStyle style) { typingStyle_ = std::move(style); }
    bool empty() const { return text_.empty(); }

    // Replaces the whole content with plain text in one style.
    void setPlain(std::u32string text, const CharStyle& style);
    // Appends characters in a style (paragraph breaks are '\n').
    void append(std::u32string_view text, const CharStyle& style);

    // Paragraphs of the text: an empty text has none; "a\nb" has two; a
    // trailing '\n' does not open another paragraph.
    int paragraphCount() const;
    // The character range [begin, end) of every paragraph, without its break,
    // found in one pass: a walk over thousands of lines must not rescan the text.
    struct Range {
        int begin = 0, end = 0;
    };
    std::vector<Range> paragraphs() const;

    // Changes the style of the characters [start, start + length).
    template <typename Change>
    void restyle(int start, int length, Change change) {
        for (int i = start; i < start + length && i < static_cast<int>(styles_.size()); ++i)
            if (i >= 0) change(styles_[static_cast<size_t>(i)]);
    }
    // Replaces the characters with others of the same count, styles kept.
    void replaceCharacters(const std::u32string& text) {
        if (text.size() == text_.size()) text_ = text;
    }

    // The styles grouped into runs of equal style, in text order.
    std::vector<StyleRun> runs() const;

    bool operator==(const StyledText&) const = default;

private:
    std::u32string text_;
    std::vector<CharStyle> styles_;  // one per character of text_
    CharStyle typingStyle_;
};

}  // namespace orvex::text
