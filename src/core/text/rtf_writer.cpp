/*
 * Serialises a StyledText to an RTF document string. write() first walks every run and the typing
 * style to fill the font and colour tables, because those tables come before the body. It then
 * emits the headers and walks the characters, calling switchTo only when a character's style
 * differs from the one before it, and textChar for each character. switchTo writes only the
 * control words whose values differ from state_. delimiterDue_, shared by every output helper,
 * records whether a following letter, digit, space or hyphen needs a separating space.
 */
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "core/text/codepage.h"
#include "core/text/rtf.h"
#include "core/text/utf8.h"

namespace orvex::text {
namespace {

// The document code page: the designer's users type Russian and Ukrainian,
// and a charset-1 font takes its bytes from here.
constexpr int kDocumentCodePage = 1251;

int halfPoints(double sizePt) {
    const double hp = sizePt * 2.0;
    if (!(hp >= 1.0)) return 1;  // also NaN
    if (hp >= 3276.0) return 3276;
    return static_cast<int>(std::lround(hp));
}

bool isAsciiLetterOrDigit(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

class Writer {
public:
    explicit Writer(const StyledText& text) : text_(text) {}

    std::string write();

private:
    // The formatting last written, as table indexes and half-points.
    struct State {
        // -1 matches no real index or size, so the first switchTo always writes \f and \fs; the
        // colour and flags start at the plain defaults, so they are written only when a style
        // differs.
        int font = -1;
        int halfPoints = -1;
        int color = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
    };

    int fontIndex(const CharStyle& s);
    int colorIndex(const CharStyle& s);
    void collectTables();
    void switchTo(const CharStyle& s);
    void controlWord(std::string_view word, int param = INT32_MIN);
    void textChar(char32_t c, int codePage);
    void rawChar(char c);
    void unicodeChar(char32_t c);
    void fontName(const std::string& utf8, int codePage);

    const StyledText& text_;
    std::string out_;
    bool delimiterDue_ = false;  // the last thing written was a control word
    State state_;

    std::map<std::pair<std::string, uint8_t>, int> fontIndexes_;
    std::vector<std::pair<std::string, uint8_t>> fonts_;
    std::map<TColor, int> colorIndexes_;
    std::vector<TColor> colors_;
};

// Returns the stored index, or appends the pair with the size before the push as its index;
// indexes thus start at 0 and follow the order of the \f table entries, and \deff0 makes entry 0
// the default.
int Writer::fontIndex(const CharStyle& s) {
    auto key = std::make_pair(s.fontName, s.charset);
    const auto it = fontIndexes_.find(key);
    if (it != fontIndexes_.end()) return it->second;
    const int index = static_cast<int>(fonts_.size());
    fontIndexes_.emplace(key, index);
    fonts_.push_back(std::move(key));
    return index;
}

// 0 is the auto colour, which a plain black also is.
int Writer::colorIndex(const CharStyle& s) {
    const TColor rgb = colorToRgb(s.color);
    if (rgb == 0) return 0;
    const auto it = colorIndexes_.find(rgb);
    if (it != colorIndexes_.end()) return it->second;
    colors_.push_back(rgb);
    // The index is taken after the push, so real colours start at 1, leaving 0 for the empty
    // leading entry of the colour table.
    const int index = static_cast<int>(colors_.size());
    colorIndexes_.emplace(rgb, index);
    return index;
}

// Must run before the header is written, so that the later switchTo calls only find entries. The
// typing style is included because write ends by switching to it.
void Writer::collectTables() {
    for (const StyleRun& run : text_.runs()) {
        fontIndex(run.style);
        colorIndex(run.style);
    }
    fontIndex(text_.typingStyle());
    colorIndex(text_.typingStyle());
}

void Writer::controlWord(std::string_view word, int param) {
    out_ += '\\';
    out_ += word;
    if (param != INT32_MIN) out_ += std::to_string(param);
    delimiterDue_ = true;
}

// Only what changed, in the order the control writes it.
void Writer::switchTo(const CharStyle& s) {
    const int color = colorIndex(s);
    if (color != state_.color) controlWord("cf", color);
    if (s.bold != state_.bold) s.bold ? controlWord("b") : controlWord("b", 0);
    if (s.italic != state_.italic) s.italic ? controlWord("i") : controlWord("i", 0);
    if (s.underline != state_.underline) s.underline ? controlWord("ul") : controlWord("ulnone");
    if (s.strikeOut != state_.strike) s.strikeOut ? controlWord("strike") : controlWord("strike", 0);
    const int font = fontIndex(s);
    if (font != state_.font) controlWord("f", font);
    const int hp = halfPoints(s.sizePt);
    if (hp != state_.halfPoints) controlWord("fs", hp);
    state_ = {font, hp, color, s.bold, s.italic, s.underline, s.strikeOut};
}

// A hyphen also gets the space, since right after a control word it would be read as the sign of a
// numeric parameter.
void Writer::rawChar(char c) {
    // A letter or digit would lengthen the control word before it, and a
    // space would be taken as its delimiter; the control writes one then.
    if (delimiterDue_ && (isAsciiLetterOrDigit(static_cast<unsigned char>(c)) || c == ' ' || c == '-'))
        out_ += ' ';
    out_ += c;
    delimiterDue_ = false;
}

void Writer::unicodeChar(char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    auto unit = [this](char32_t u) {
        out_ += "\\u";
        out_ += std::to_string(u >= 0x8000 ? static_cast<int>(u) - 65536 : static_cast<int>(u));
        out_ += '?';  // the \uc1 fallback for readers without Unicode
        delimiterDue_ = false;
    };
    if (c > 0xFFFF) {
        c -= 0x10000;
        unit(0xD800 + (c >> 10));
        unit(0xDC00 + (c & 0x3FF));
    } else {
        unit(c);
    }
}

void Writer::textChar(char32_t c, int codePage) {
    if (c == U'\n') {
        out_ += "\\par\r\n";
        delimiterDue_ = false;
        return;
    }
    if (c == U'\t') {
        controlWord("tab");
        return;
    }
    if (c == '\\' || c == '{' || c == '}') {
        out_ += '\\';
        out_ += static_cast<char>(c);
        delimiterDue_ = false;
        return;
    }
    if (c >= 0x20 && c < 0x7F) {
        rawChar(static_cast<char>(c));
        return;
    }
    uint8_t b = 0;
    // Above ASCII, a character the code page can encode is written as one hex byte, so byte 0xE9
    // becomes \'e9; the high and low nibbles index the digit table.
    if (c >= 0x80 && encodeChar(codePage, c, b)) {
        static const char hex[] = "0123456789abcdef";
        out_ += "\\'";
        out_ += hex[b >> 4];
        out_ += hex[b & 15];
        delimiterDue_ = false;
        return;
    }
    unicodeChar(c);  // also control characters, which raw would be lost
}

void Writer::fontName(const std::string& utf8, int codePage) {
    const std::u32string name = fromUtf8(utf8);
    for (size_t i = 0; i < name.size(); ++i) {
        const char32_t c = name[i];
        // The reader trims unescaped white space and ends the name at ';'.
        // \u rather than \'xx, which a symbol font would read as U+F0xx.
        const bool edge = i == 0 || i + 1 == name.size();
        if (c == ';' || (c == ' ' && edge) || c == U'\t' || c == U'\n') {
            unicodeChar(c);
        } else {
            textChar(c, codePage);
        }
    }
}

std::string Writer::write() {
    collectTables();

    out_ = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl";
    for (size_t i = 0; i < fonts_.size(); ++i) {
        const auto& [name, charset] = fonts_[i];
        // The space after the charset number ends that control word, so delimiterDue_ is cleared
        // rather than left over from earlier output.
        out_ += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(charset) + ' ';
        delimiterDue_ = false;
        fontName(name, codePageForCharset(charset, kDocumentCodePage));
        out_ += ";}";
    }
    out_ += "}\r\n";
    // When every colour is auto or black, no \colortbl is written, and no \cf is written either,
    // because every index stays 0.
    if (!colors_.empty()) {
        out_ += "{\\colortbl ;";
        for (TColor c : colors_)
            out_ += "\\red" + std::to_string(colorRed(c)) + "\\green" + std::to_string(colorGreen(c)) +
                    "\\blue" + std::to_string(colorBlue(c)) + ';';
        out_ += "}\r\n";
    }
    out_ += "\\viewkind4\\uc1";
    controlWord("pard");

    const std::u32string& chars = text_.text();
    const auto& styles = text_.styles();
    int codePage = kDocumentCodePage;
    const CharStyle* last = nullptr;
    for (size_t i = 0; i < chars.size(); ++i) {
        // Styles are compared by value, so equal neighbouring entries cost no control words;
        // styles holds one entry per character of chars.
        if (!last || !(*last == styles[i])) {
            last = &styles[i];
            switchTo(*last);
            codePage = codePageForCharset(last->charset, kDocumentCodePage);
        }
        textChar(chars[i], codePage);
    }
    // The final paragraph mark carries the typing style.
    switchTo(text_.typingStyle());
    out_ += "\\par\r\n}\r\n";
    return out_;
}

}  // namespace

std::string writeRtf(const StyledText& text) { return Writer(text).write(); }

}  // namespace orvex::text
