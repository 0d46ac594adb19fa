/*
 * Implements StyledText over two parallel vectors, text_ and styles_, which setPlain and append
 * keep at the same length.
 */
#include "core/text/styled_text.h"

namespace orvex::text {

// Only a backslash directly followed by n is replaced; a backslash at the end, or before any other
// character, stays as it is.
std::string withParagraphBreaks(std::string_view typed) {
    std::string out;
    for (size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] == '\\' && i + 1 < typed.size() && typed[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += typed[i];
        }
    }
    return out;
}

void StyledText::setPlain(std::u32string text, const CharStyle& style) {
    text_ = std::move(text);
    styles_.assign(text_.size(), style);
}

void StyledText::append(std::u32string_view text, const CharStyle& style) {
    text_.append(text);
    styles_.insert(styles_.end(), text.size(), style);
}

int StyledText::paragraphCount() const {
    if (text_.empty()) return 0;
    int count = 1;
    // A '\n' that is the last character opens no paragraph: "a\n" counts 1, "\n\n" counts 2.
    for (size_t i = 0; i < text_.size(); ++i)
        if (text_[i] == U'\n' && i + 1 < text_.size()) ++count;
    return count;
}

std::vector<StyledText::Range> StyledText::paragraphs() const {
    std::vector<Range> out;
    int start = 0;
    for (size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] != U'\n') continue;
        out.push_back({start, static_cast<int>(i)});
        start = static_cast<int>(i) + 1;
    }
    // The text after the last break, if there is any, is the final range; "\n\n" gives {0,0} and
    // {1,1}, matching its count of 2.
    if (start < static_cast<int>(text_.size())) out.push_back({start, static_cast<int>(text_.size())});
    return out;
}

std::vector<StyleRun> StyledText::runs() const {
    std::vector<StyleRun> out;
    for (size_t i = 0; i < styles_.size(); ++i) {
        if (!out.empty() && out.back().style == styles_[i]) {
            ++out.back().length;
        } else {
            out.push_back({static_cast<int>(i), 1, styles_[i]});
        }
    }
    return out;
}

}  // namespace orvex::text
