/*
 * Finds, lists and fills {name} placeholders in the upper ring text, the lower ring text and the
 * center text, in that order. closingBrace decides what counts as a placeholder, and both collect
 * and fillPlaceholders rely on it. fillPlaceholders rebuilds each text character by character so
 * that every copied character keeps its own style. placeholderNameEnd splits a "name=value" word,
 * preferring known field names.
 */
#include "core/model/placeholders.h"

#include <algorithm>

#include "core/text/utf8.h"

namespace orvex::model {

namespace {

// The placeholder starting at text[i] (an opening brace): the index of its
// closing brace, or npos when there is none.
size_t closingBrace(const std::u32string& text, size_t i) {
    // A name may be up to kMaxPlaceholderName characters long. An empty name ("{}"), a nested '{'
    // or a line break before the closing brace means this brace opens no placeholder.
    for (size_t j = i + 1; j < text.size() && j <= i + 1 + kMaxPlaceholderName; ++j) {
        if (text[j] == U'}') return j > i + 1 ? j : std::u32string::npos;
        if (text[j] == U'{' || text[j] == U'\n') return std::u32string::npos;
    }
    return std::u32string::npos;
}

// A template, so the same walk serves const reading and filling in place.
template <typename Design, typename Visit>
void forEachText(Design& d, Visit visit) {
    visit(d.upperText);
    visit(d.lowerText);
    visit(d.center.centerText);
}

// Each name is listed once, in first-seen order. An unmatched '{' is passed over one character at
// a time, so in "{{a}" the second brace still yields "a".
void collect(const text::StyledText& t, std::vector<std::string>& names) {
    const std::u32string& s = t.text();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != U'{') continue;
        const size_t end = closingBrace(s, i);
        if (end == std::u32string::npos) continue;
        const std::string name = text::toUtf8(s.substr(i + 1, end - i - 1));
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        i = end;
    }
}

}  // namespace

std::vector<std::string> placeholderNames(const TSealDesign& design) {
    std::vector<std::string> names;
    forEachText(design, [&](const text::StyledText& t) { collect(t, names); });
    return names;
}

std::vector<std::string> ringPlaceholderNames(const TSealDesign& design) {
    std::vector<std::string> names;
    collect(design.upperText, names);
    collect(design.lowerText, names);
    return names;
}

namespace {

// The closing quote of an opening one, 0 for a character that opens none.
char32_t closingQuote(char32_t c) {
    switch (c) {
        case U'«': return U'»';
        case U'"': return U'"';
        case U'„': return U'“';
        case U'“': return U'”';
        default: return 0;
    }
}

// A value already in quotes, where the template quotes its placeholder
// itself (`«{Название}»` given «РОМАШКА»), is put in without its own, so
// the seal says «РОМАШКА» and not ««РОМАШКА»».
std::u32string withoutDoubledQuotes(const std::u32string& text, size_t open, size_t close, std::u32string value) {
    // Needs a character on each side of the placeholder and a value of at least two characters.
    // With «{Название}» and the value «РОМАШКА», '«' before the placeholder closes with '»', which
    // follows it, and the value opens and closes the same way, so its own quotes are stripped.
    if (open == 0 || close + 1 >= text.size() || value.size() < 2) return value;
    const char32_t quoted = closingQuote(text[open - 1]);
    const char32_t own = closingQuote(value.front());
    if (quoted && quoted == text[close + 1] && own && own == value.back()) return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

// Texts without '{' are left untouched. Names with no value stay in the text as written and are
// reported once each.
std::vector<std::string> fillPlaceholders(TSealDesign& design, const std::map<std::string, std::string>& values) {
    std::vector<std::string> missing;
    forEachText(design, [&](text::StyledText& t) {
        const std::u32string& s = t.text();
        if (s.find(U'{') == std::u32string::npos) return;
        text::StyledText out(t.typingStyle());
        size_t copied = 0;
        auto copyUpTo = [&](size_t end) {
            for (size_t k = copied; k < end; ++k) out.append(s.substr(k, 1), t.styles()[k]);
            copied = end;
        };
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != U'{') continue;
            const size_t end = closingBrace(s, i);
            if (end == std::u32string::npos) continue;
            const std::string name = text::toUtf8(s.substr(i + 1, end - i - 1));
            const auto it = values.find(name);
            if (it == values.end()) {
                if (std::find(missing.begin(), missing.end(), name) == missing.end()) missing.push_back(name);
                i = end;
                continue;
            }
            copyUpTo(i);
            // The whole inserted value takes the style of the opening brace.
            out.append(withoutDoubledQuotes(s, i, end, text::fromUtf8(it->second)), t.styles()[i]);
            copied = end + 1;
            i = end;
        }
        copyUpTo(s.size());
        t = std::move(out);
    });
    return missing;
}

// Among the known fields, the longest one that the word starts with, directly followed by '=',
// decides the split, so a field whose name contains '=' still matches. With fields "a" and "a=b",
// the word "a=b=c" splits at 3. With no such field, the split is at the first '=' (npos if there
// is none).
size_t placeholderNameEnd(std::string_view word, const std::vector<std::string>& fields) {
    size_t best = std::string_view::npos;
    for (const std::string& f : fields)
        if (word.size() > f.size() && word.starts_with(f) && word[f.size()] == '=' &&
            (best == std::string_view::npos || f.size() > best))
            best = f.size();
    return best != std::string_view::npos ? best : word.find('=');
}

}  // namespace orvex::model
