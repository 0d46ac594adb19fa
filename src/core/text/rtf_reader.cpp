#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/base/error.h"
#include "core/text/codepage.h"
#include "core/text/rtf.h"
#include "core/text/utf8.h"

namespace orvex::text {
namespace {

// Where the characters of a group go.
enum class Dest : uint8_t {
    Text,        // the document's text
    Skip,        // a destination whose content is not text (pictures, info, ...)
    FontTable,   // \fonttbl and its entries
    ColorTable,  // \colortbl
    Upr,         // \upr: its ANSI part is skipped in favour of its {\*\ud} part
};

// Character formatting as the control words set it; turned into a CharStyle
// only when a character is read.
struct Fmt {
    int font = -1;  // -1: the document's default font (\deff)
    int halfPoints = 24;
    int color = 0;  // index into the colour table
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    bool operator==(const Fmt&) const = default;
};

struct Group {
    Dest dest = Dest::Text;
    Fmt fmt;
    int uc = 1;  // fallback characters after \uN
};

struct FontEntry {
    std::string name;
    uint8_t charset = 1;  // no \fcharset: the document's code page
    int codePage = 0;     // from \cpgN; 0: from the charset
};

enum class Kw : uint8_t {
    Char,  // a control word that stands for one character
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff,
    FontTbl, ColorTbl, FCharset, Cpg, Red, Green, Blue,
    Plain, F, Fs, Cf, Bold, Italic, Underline, UnderlineNone, Strike, StrikeD, Hidden,
    U, Uc, Bin, Upr, Ud,
    SkipDest,
};

struct KwInfo {
    Kw kw;
    char32_t ch = 0;
};

// RichEdit caps the point size at 1638 (\fs3276).
constexpr int kMaxHalfPoints = 3276;

// Real documents list tens of fonts and colours; a table of millions would
// only cost memory. Entries past this many are ignored.
constexpr size_t kMaxTableEntries = 16384;

// A document longer than kMaxRtfChars is refused.
constexpr const char* kTooManyChars = "В документе RTF больше 1 000 000 знаков текста";

const std::unordered_map<std::string_view, KwInfo>& keywords() {
    static const std::unordered_map<std::string_view, KwInfo> table = [] {
        std::unordered_map<std::string_view, KwInfo> t;
        const std::pair<std::string_view, char32_t> chars[] = {
            // Seal text has no soft line breaks or tables: \line, rows and
            // page breaks all end a paragraph, cells are tab-separated.
            {"par", U'\n'}, {"sect", U'\n'}, {"page", U'\n'}, {"line", U'\n'},
            {"row", U'\n'}, {"nestrow", U'\n'}, {"tab", U'\t'}, {"cell", U'\t'},
            {"nestcell", U'\t'}, {"emdash", 0x2014}, {"endash", 0x2013},
            {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
            {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D},
            {"zwnj", 0x200C}, {"zwbo", 0x200B}, {"ltrmark", 0x200E}, {"rtlmark", 0x200F},
        };
        for (const auto& [name, ch] : chars) t[name] = {Kw::Char, ch};
        const std::pair<std::string_view, Kw> words[] = {
            {"ansi", Kw::Ansi}, {"mac", Kw::Mac}, {"pc", Kw::Pc}, {"pca", Kw::Pca},
            {"ansicpg", Kw::AnsiCpg}, {"deff", Kw::Deff}, {"fonttbl", Kw::FontTbl},
            {"colortbl", Kw::ColorTbl}, {"fcharset", Kw::FCharset}, {"cpg", Kw::Cpg},
            {"red", Kw::Red}, {"green", Kw::Green}, {"blue", Kw::Blue}, {"plain", Kw::Plain},
            {"f", Kw::F}, {"fs", Kw::Fs}, {"cf", Kw::Cf}, {"b", Kw::Bold}, {"i", Kw::Italic},
            {"ul", Kw::Underline}, {"ulnone", Kw::UnderlineNone}, {"strike", Kw::Strike},
            {"striked", Kw::StrikeD}, {"v", Kw::Hidden}, {"u", Kw::U}, {"uc", Kw::Uc},
            {"bin", Kw::Bin}, {"upr", Kw::Upr}, {"ud", Kw::Ud},
        };
        for (const auto& [name, kw] : words) t[name] = {kw};
        // Every kind of underline reads as underline (\ulc is its colour).
        for (std::string_view name :
             {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhair", "ulhwave", "ulldash",
              "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash",
              "ululdbwave", "ulw", "ulwave"})
            t[name] = {Kw::Underline};
        // Destinations whose content is not the document's text. Writers that
        // know the RTF format mark newer ones with \*, which skips them anyway;
        // these are the ones that come without it.
        for (std::string_view name :
             {"pict", "info", "stylesheet", "header", "headerl", "headerr", "headerf",
              "footer", "footerl", "footerr", "footerf", "object", "listtable",
              "listoverridetable", "rsidtbl", "generator", "themedata", "colorschememapping",
              "xmlnstbl", "latentstyles", "datastore", "pnseclvl", "pn", "pntxta", "pntxtb",
              "fldinst", "revtbl", "filetbl", "author", "operator", "title", "subject",
              "keywords", "comment", "doccomm", "company", "category", "manager", "hlinkbase",
              "creatim", "revtim", "printim", "buptim", "footnote", "annotation", "atnid",
              "atnauthor", "atntime", "atnref", "atndate", "atnicn", "atnparent", "template",
              "userprops", "docvar", "objdata", "objclass", "objname", "shp", "shpinst",
              "nonshppict", "shppict", "xe", "tc", "txe", "rxe", "ftnsep", "ftnsepc", "ftncn",
              "aftnsep", "aftnsepc", "aftncn", "bkmkstart", "bkmkend", "fchars", "lchars",
              "pgdsctbl", "mmathPr", "private", "protusertbl", "passwordhash",
              "wgrffmtfilter", "listpicture", "panose", "falt", "fname", "fontemb",
              "fontfile", "blipuid", "picprop", "nesttableprops", "background"})
            t[name] = {Kw::SkipDest};
        return t;
    }();
    return table;
}

bool isHigh(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

int hexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

[[noreturn]] void refuse(const std::string& reason) {
    throw Error("Документ RTF повреждён: " + reason);
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

    StyledText read();

private:
    struct Run {
        std::u32string text;
        CharStyle style;
    };

    Group& top() { return stack_.back(); }

    void openGroup();
    bool closeGroup();  // true when the document's own group closed
    void controlSymbol();
    void controlWord();
    void word(std::string_view name, bool hasParam, int param);
    void textWord(const KwInfo& info, bool hasParam, int param);
    void hexEscape();
    void byte(uint8_t b, bool escaped);
    void literal(char32_t c);
    void unicode(int param);

    void fontNameChar(char32_t c, bool rawSpace);
    void commitFont();
    void commitColor();

    const CharStyle& currentStyle();
    int currentCodePage();
    void emit(char32_t c);
    void append(char32_t c, const CharStyle& style);
    void flushLead();
    // Ends a pending lead byte; then, inside the fallback of a \uN, the
    // control counts as one of the characters to skip (true: it was).
    bool skipsFallback();
    void flushHigh();

    const uint8_t* p_;
    const uint8_t* end_;
    std::vector<Group> stack_;
    bool ignorable_ = false;  // a \* is waiting for its control word
    int skip_ = 0;            // \uN fallback characters still to skip

    int documentCodePage_ = 1252;
    int deff_ = 0;
    std::map<int, FontEntry> fonts_;  // sparse: \f2147483647 costs one entry
    std::vector<TColor> colors_;      // -1: the auto colour
    unsigned tablesVersion_ = 0;      // bumped whenever the above change

    // The font table entry being read.
    bool entryOpen_ = false;
    size_t entryDepth_ = 0;
    int entryIndex_ = 0;
    FontEntry entry_;
    std::u32string entryName_;
    size_t entryRawSpaces_ = 0;  // unescaped white space at the end of entryName_
    uint8_t entryLead_ = 0;

    // The colour table entry being read.
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;

    // What currentStyle() last computed, and for which formatting.
    bool cacheValid_ = false;
    Fmt cachedFmt_;
    unsigned cachedVersion_ = 0;
    CharStyle cachedStyle_;
    int cachedCodePage_ = 1252;

    std::vector<Run> runs_;
    size_t count_ = 0;
    uint8_t lead_ = 0;  // a double-byte lead byte waiting for its trail byte
    int leadCodePage_ = 0;
    char32_t high_ = 0;  // a high surrogate waiting for its low half
    CharStyle highStyle_;
    CharStyle endStyle_;
};

StyledText Reader::read() {
    bool closed = false;
    while (p_ < end_ && !closed) {
        const uint8_t c = *p_++;
        switch (c) {
            case '{': openGroup(); break;
            case '}': closed = closeGroup(); break;
            case '\\': controlSymbol(); break;
            case '\r':
            case '\n': break;
            default: byte(c, false); break;
        }
    }
    if (!closed) {
        // Cut off: keep what was read. A double-byte character missing its
        // second half is dropped like a half-written escape.
        lead_ = 0;
        endStyle_ = currentStyle();
    }
    flushHigh();

    StyledText out(endStyle_);
    if (!runs_.empty() && runs_.back().text.back() == U'\n') {
        out.setTypingStyle(runs_.back().style);
        runs_.back().text.pop_back();
        --count_;
    }
    if (count_ > kMaxRtfChars) throw Error(kTooManyChars);
    for (const Run& run : runs_) out.append(run.text, run.style);
    return out;
}

void Reader::openGroup() {
    flushLead();
    skip_ = 0;
    ignorable_ = false;
    if (stack_.size() >= static_cast<size_t>(kMaxRtfNesting))
        refuse("группы вложены глубже " + std::to_string(kMaxRtfNesting) + " уровней");
    stack_.push_back(stack_.empty() ? Group{} : top());
}

bool Reader::closeGroup() {
    flushLead();
    skip_ = 0;
    ignorable_ = false;
    const Group& g = top();
    if (g.dest == Dest::FontTable && entryOpen_ && stack_.size() <= entryDepth_) commitFont();
    if (g.dest == Dest::ColorTable && colorSet_ &&
        (stack_.size() < 2 || stack_[stack_.size() - 2].dest != Dest::ColorTable))
        commitColor();
    if (stack_.size() == 1) {
        endStyle_ = currentStyle();
        return true;
    }
    stack_.pop_back();
    return false;
}

bool Reader::skipsFallback() {
    flushLead();
    if (skip_ == 0) return false;
    --skip_;
    ignorable_ = false;
    return true;
}

void Reader::controlSymbol() {
    if (p_ >= end_) return;  // a lone backslash at the cut
    const uint8_t c = *p_;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        controlWord();
        return;
    }
    ++p_;
    if (c == '\'') {
        hexEscape();
        return;
    }
    if (skipsFallback()) return;
    if (c == '*') {
        ignorable_ = true;
        return;
    }
    ignorable_ = false;
    switch (c) {
        case '\\':
        case '{':
        case '}': literal(c); break;
        case '~': literal(0x00A0); break;
        case '-': literal(0x00AD); break;
        case '_': literal(0x2011); break;
        case '\r':
        case '\n':
            // A backslash before a line end is an old way of writing \par.
            if (top().dest == Dest::Text) emit(U'\n');
            break;
        default: break;  // \| \: and unknown symbols carry no text
    }
}

void Reader::controlWord() {
    const uint8_t* start = p_;
    while (p_ < end_ && ((*p_ >= 'a' && *p_ <= 'z') || (*p_ >= 'A' && *p_ <= 'Z'))) ++p_;
    const std::string_view name(reinterpret_cast<const char*>(start), static_cast<size_t>(p_ - start));
    bool negative = false;
    if (p_ + 1 < end_ && *p_ == '-' && p_[1] >= '0' && p_[1] <= '9') {
        negative = true;
        ++p_;
    }
    bool hasParam = false;
    int64_t value = 0;
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
        hasParam = true;
        // Saturate: \fs99999999999 is a very large size, not a wrapped one.
        if (value < int64_t{1} << 40) value = value * 10 + (*p_ - '0');
        ++p_;
    }
    if (p_ < end_ && *p_ == ' ') ++p_;
    if (negative) value = -value;
    value = std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
    word(name, hasParam, static_cast<int>(value));
}

void Reader::word(std::string_view name, bool hasParam, int param) {
    if (name == "bin") {
        // Raw bytes, whatever the group: they may hold braces and backslashes.
        const auto left = static_cast<size_t>(end_ - p_);
        const size_t n = hasParam && param > 0 ? static_cast<size_t>(param) : 0;
        p_ += std::min(n, left);
        if (skip_ > 0) --skip_;
        ignorable_ = false;
        return;
    }
    if (skipsFallback()) return;
    Group& g = top();
    if (ignorable_) {
        ignorable_ = false;
        if (g.dest == Dest::Upr && name == "ud")
            g.dest = Dest::Text;
        else
            g.dest = Dest::Skip;
        return;
    }
    if (g.dest == Dest::Skip || g.dest == Dest::Upr) return;

    const auto& table = keywords();
    const auto it = table.find(name);
    if (it == table.end()) return;
    const KwInfo& info = it->second;

    if (info.kw == Kw::SkipDest) {
        g.dest = Dest::Skip;
        return;
    }
    if (info.kw == Kw::Uc) {
        if (hasParam) g.uc = std::max(param, 0);
        return;
    }
    switch (g.dest) {
        case Dest::FontTable:
            switch (info.kw) {
                case Kw::F:
                    if (entryOpen_) commitFont();
                    entryOpen_ = true;
                    entryDepth_ = stack_.size();
                    entryIndex_ = hasParam ? param : 0;
                    entry_ = FontEntry{};
                    entryName_.clear();
                    entryRawSpaces_ = 0;
                    entryLead_ = 0;
                    break;
                case Kw::FCharset:
                    if (entryOpen_ && hasParam && param >= 0 && param <= 255)
                        entry_.charset = static_cast<uint8_t>(param);
                    break;
                case Kw::Cpg:
                    if (entryOpen_ && hasParam && (hasCodePageTable(param) || isDoubleByteCodePage(param)))
                        entry_.codePage = param;
                    break;
                case Kw::U:
                    if (hasParam) unicode(param);
                    break;
                default: break;
            }
            return;
        case Dest::ColorTable:
            if (!hasParam) return;
            switch (info.kw) {
                case Kw::Red: red_ = std::clamp(param, 0, 255); colorSet_ = true; break;
                case Kw::Green: green_ = std::clamp(param, 0, 255); colorSet_ = true; break;
                case Kw::Blue: blue_ = std::clamp(param, 0, 255); colorSet_ = true; break;
                default: break;
            }
            return;
        case Dest::Text: textWord(info, hasParam, param); return;
        default: return;
    }
}

void Reader::textWord(const KwInfo& info, bool hasParam, int param) {
    Group& g = top();
    Fmt& f = g.fmt;
    const bool on = !hasParam || param != 0;
    switch (info.kw) {
        case Kw::Char: emit(info.ch); break;
        case Kw::Ansi: documentCodePage_ = 1252; ++tablesVersion_; break;
        case Kw::Mac: documentCodePage_ = 10000; ++tablesVersion_; break;
        case Kw::Pc: documentCodePage_ = 437; ++tablesVersion_; break;
        case Kw::Pca: documentCodePage_ = 850; ++tablesVersion_; break;
        case Kw::AnsiCpg:
            if (hasParam && param > 0) {
                documentCodePage_ = param;
                ++tablesVersion_;
            }
            break;
        case Kw::Deff:
            if (hasParam) {
                deff_ = param;
                ++tablesVersion_;
            }
            break;
        case Kw::FontTbl:
            g.dest = Dest::FontTable;
            entryOpen_ = false;
            break;
        case Kw::ColorTbl:
            g.dest = Dest::ColorTable;
            colors_.clear();
            colorSet_ = false;
            red_ = green_ = blue_ = 0;
            ++tablesVersion_;
            break;
        case Kw::Upr: g.dest = Dest::Upr; break;
        case Kw::Plain: f = Fmt{}; break;
        case Kw::F: f.font = hasParam ? param : 0; break;
        case Kw::Fs: f.halfPoints = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : 24; break;
        case Kw::Cf: f.color = hasParam ? std::max(param, 0) : 0; break;
        case Kw::Bold: f.bold = on; break;
        case Kw::Italic: f.italic = on; break;
        case Kw::Underline: f.underline = on; break;
        case Kw::UnderlineNone: f.underline = false; break;
        case Kw::Strike:
        case Kw::StrikeD: f.strike = on; break;
        case Kw::Hidden: f.hidden = on; break;
        case Kw::U:
            if (hasParam) unicode(param);
            break;
        default: break;  // \fcharset, \red, ... outside their tables; \ud outside \upr
    }
}

void Reader::hexEscape() {
    int value = 0;
    for (int k = 0; k < 2; ++k) {
        const int digit = p_ < end_ ? hexValue(*p_) : -1;
        if (digit < 0) {
            // A half-written escape carries no character; what follows it
            // (if anything) is read as usual.
            flushLead();
            if (skip_ > 0) --skip_;
            ignorable_ = false;
            return;
        }
        value = value * 16 + digit;
        ++p_;
    }
    byte(static_cast<uint8_t>(value), true);
}

// One byte of text, raw or as \'xx.
void Reader::byte(uint8_t b, bool escaped) {
    ignorable_ = false;
    if (!escaped && b < 0x20 && b != '\t') return;  // NULs and stray controls are noise
    if (skip_ > 0) {
        --skip_;
        return;
    }
    Group& g = top();
    switch (g.dest) {
        case Dest::Text: {
            if (!escaped && b == '\t') {
                flushLead();
                emit(U'\t');
                return;
            }
            if (lead_) {
                const char32_t c = decodeDoubleByte(leadCodePage_, lead_, b);
                lead_ = 0;
                emit(c);
                return;
            }
            if (!escaped && b < 0x80) {
                emit(b);
                return;
            }
            const int cp = currentCodePage();
            if (isDoubleByteCodePage(cp)) {
                if (isLeadByte(cp, b)) {
                    lead_ = b;
                    leadCodePage_ = cp;
                    return;
                }
                emit(b < 0x80 ? char32_t{b} : char32_t{0xFFFD});
                return;
            }
            emit(decodeByte(cp, b));
            return;
        }
        case Dest::FontTable: {
            if (!entryOpen_) return;
            if (!escaped && b == ';') {
                commitFont();
                return;
            }
            const int cp = entry_.codePage ? entry_.codePage : codePageForCharset(entry_.charset, documentCodePage_);
            if (entryLead_) {
                fontNameChar(decodeDoubleByte(cp, entryLead_, b), false);
                entryLead_ = 0;
            } else if (isDoubleByteCodePage(cp) && isLeadByte(cp, b)) {
                entryLead_ = b;  // Japanese and Chinese font names come as byte pairs
            } else if (!escaped && b < 0x80) {
                fontNameChar(b, b == ' ' || b == '\t');
            } else {
                fontNameChar(isDoubleByteCodePage(cp) ? char32_t{0xFFFD} : decodeByte(cp, b), false);
            }
            return;
        }
        case Dest::ColorTable:
            if (!escaped && b == ';') commitColor();
            return;
        default: return;
    }
}

// An escaped character (\{ \\ \~ ...): text wherever text goes.
void Reader::literal(char32_t c) {
    switch (top().dest) {
        case Dest::Text: emit(c); break;
        case Dest::FontTable:
            if (entryOpen_) fontNameChar(c, false);
            break;
        default: break;
    }
}

void Reader::unicode(int param) {
    // Writers give \u a signed 16-bit value; a few write code points whole.
    int64_t v = param;
    if (v < 0) v += 65536;
    const char32_t c = v < 0 || v > 0x10FFFF ? char32_t{0xFFFD} : static_cast<char32_t>(v);
    if (top().dest == Dest::FontTable) {
        if (entryOpen_ && isLow(c) && !entryName_.empty() && isHigh(entryName_.back()))
            entryName_.back() = 0x10000 + ((entryName_.back() - 0xD800) << 10) + (c - 0xDC00);
        else if (entryOpen_)
            fontNameChar(c, false);  // a surrogate left alone becomes U+FFFD in toUtf8
    } else if (!top().fmt.hidden) {
        if (isHigh(c)) {
            flushHigh();
            high_ = c;
            highStyle_ = currentStyle();
        } else if (isLow(c) && high_) {
            const char32_t whole = 0x10000 + ((high_ - 0xD800) << 10) + (c - 0xDC00);
            high_ = 0;
            append(whole, highStyle_);
        } else {
            emit(isLow(c) ? char32_t{0xFFFD} : c);
        }
    }
    skip_ = top().uc;
}

void Reader::fontNameChar(char32_t c, bool rawSpace) {
    if (rawSpace) {
        if (entryName_.empty()) return;
        ++entryRawSpaces_;
    } else {
        entryRawSpaces_ = 0;
    }
    // A name is a few dozen characters; a runaway one is not worth keeping.
    if (entryName_.size() < 256) entryName_.push_back(c);
}

void Reader::commitFont() {
    entryName_.resize(entryName_.size() - std::min(entryRawSpaces_, entryName_.size()));
    entry_.name = toUtf8(entryName_);
    if (fonts_.size() < kMaxTableEntries || fonts_.count(entryIndex_)) fonts_[entryIndex_] = entry_;
    entryOpen_ = false;
    ++tablesVersion_;
}

void Reader::commitColor() {
    if (colors_.size() < kMaxTableEntries) colors_.push_back(colorSet_ ? makeColor(red_, green_, blue_) : -1);
    red_ = green_ = blue_ = 0;
    colorSet_ = false;
    ++tablesVersion_;
}

const CharStyle& Reader::currentStyle() {
    const Fmt& f = top().fmt;
    if (cacheValid_ && cachedVersion_ == tablesVersion_ && cachedFmt_ == f) return cachedStyle_;
    const FontEntry* font = nullptr;
    auto it = fonts_.find(f.font < 0 ? deff_ : f.font);
    if (it == fonts_.end()) it = fonts_.find(deff_);  // an unknown \fN reads as the default font
    if (it != fonts_.end()) font = &it->second;

    CharStyle s;
    if (font) {
        s.fontName = font->name;
        s.charset = font->charset;
    }
    s.sizePt = f.halfPoints / 2.0;
    s.bold = f.bold;
    s.italic = f.italic;
    s.underline = f.underline;
    s.strikeOut = f.strike;
    s.color = f.color < static_cast<int>(colors_.size()) && colors_[f.color] >= 0 ? colors_[f.color] : 0;

    cachedStyle_ = std::move(s);
    cachedCodePage_ = !font ? documentCodePage_
                      : font->codePage ? font->codePage
                                       : codePageForCharset(font->charset, documentCodePage_);
    cachedFmt_ = f;
    cachedVersion_ = tablesVersion_;
    cacheValid_ = true;
    return cachedStyle_;
}

int Reader::currentCodePage() {
    currentStyle();
    return cachedCodePage_;
}

void Reader::emit(char32_t c) {
    if (top().fmt.hidden) return;
    flushLead();
    flushHigh();
    append(c, currentStyle());
}

void Reader::append(char32_t c, const CharStyle& style) {
    // One character over the limit is allowed: it may be the final paragraph
    // mark, which read() drops.
    if (++count_ > kMaxRtfChars + 1) throw Error(kTooManyChars);
    if (runs_.empty() || !(runs_.back().style == style)) runs_.push_back({{}, style});
    runs_.back().text.push_back(c);
}

// A lead byte followed by anything but a byte is not a character.
void Reader::flushLead() {
    if (!lead_) return;
    lead_ = 0;
    if (top().dest == Dest::Text) emit(0xFFFD);
}

void Reader::flushHigh() {
    if (!high_) return;
    high_ = 0;
    append(0xFFFD, highStyle_);
}

}  // namespace

StyledText readRtf(const uint8_t* data, size_t size) {
    if (size == 0 || !data) refuse("файл пуст");
    if (size > kMaxRtfBytes) throw Error("Документ RTF слишком велик: больше 16 МБ");
    if (size < 5 || std::memcmp(data, "{\\rtf", 5) != 0) refuse("он не начинается с {\\rtf");
    return Reader(data, size).read();
}

StyledText readRtf(std::string_view rtf) {
    return readRtf(reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size());
}

}  // namespace orvex::text
