// The three rich-text editors: their texts, fonts applied to a selection,
// the angle quotes and what the font controls show.
#include "core/form/form.h"

#include <algorithm>
#include <functional>

#include "core/base/numbers.h"

namespace orvex::form {

// Editor::Center, and any value outside the three named cases, falls through to the center text.
text::StyledText& Form::editorText(Editor e) {
    switch (e) {
        case Editor::Upper: return design_.upperText;
        case Editor::Lower: return design_.lowerText;
        case Editor::Center: break;
    }
    return design_.center.centerText;
}

// Editor values are used 1-based here, so the first editor maps to index 0.
EditorSelection& Form::selection(Editor e) { return selections_[static_cast<int>(e) - 1]; }

// Any value other than 2 selects editor 1.
void Form::setActiveRingEditor(int which) { design_.activeRingEditor = static_cast<uint8_t>(which == 2 ? 2 : 1); }

// The selection is clamped to the text and written back into the stored selection. A caret before
// a character widens the selection to that one character. With nothing to restyle (empty text or
// caret at the end), the change goes to the typing style and no redraw happens. For example, with
// size 5 and start 7, start becomes 5 and length 0, so the typing style changes.
void Form::applyFont(Editor e, const std::function<void(text::CharStyle&)>& change) {
    text::StyledText& t = editorText(e);
    EditorSelection& sel = selection(e);
    const int size = static_cast<int>(t.text().size());
    sel.start = std::clamp(sel.start, 0, size);
    if (sel.length == 0 && sel.start < size) sel.length = 1;  // the character after the caret
    sel.length = std::clamp(sel.length, 0, size - sel.start);
    if (sel.length == 0) {
        text::CharStyle typing = t.typingStyle();
        change(typing);
        t.setTypingStyle(typing);
        return;
    }
    t.restyle(sel.start, sel.length, change);
    // Restyled characters draw differently: the preview must follow.
    showr();
}

void Form::applyRingFont(const std::function<void(text::CharStyle&)>& change) {
    applyFont(design_.activeRingEditor == 2 ? Editor::Lower : Editor::Upper, change);
}

void Form::applyCenterFont(const std::function<void(text::CharStyle&)>& change) { applyFont(Editor::Center, change); }

// The dialog's style replaces the whole character style. The size text goes through setText, while
// the bold and italic flags are written directly, so their check handlers do not run.
void Form::applyFontDialog(Editor e, const text::CharStyle& style) {
    applyFont(e, [&](text::CharStyle& s) { s = style; });
    const bool ring = e != Editor::Center;
    setText(ring ? TextId::FontName : TextId::fontnamec, style.fontName);
    setText(ring ? TextId::FontSize : TextId::Fontsizec, std::to_string(roundEven(style.sizePt)));
    controls_.flag(ring ? FlagId::BoldButton : FlagId::SpeedButton11) = style.bold;
    controls_.flag(ring ? FlagId::ItalicButton : FlagId::SpeedButton12) = style.italic;
}

// Tracks whether a guillemet is open. Each straight quote toggles that state and becomes the
// matching guillemet: `"a"` becomes «a». After an unmatched «, the next straight quote closes it
// as ». The text is replaced only when something was converted.
void Form::convertAngleQuotes(Editor e) {
    text::StyledText& t = editorText(e);
    bool open = false;
    std::u32string s = t.text();
    bool changed = false;
    for (char32_t& c : s) {
        if (c == U'«') {
            open = true;
        } else if (c == U'»') {
            open = false;
        } else if (c == U'"') {
            open = !open;
            c = open ? U'«' : U'»';
            changed = true;
        }
    }
    if (changed) t.replaceCharacters(s);
}

// With a selection, the first selected character is shown. A caret strictly inside the text shows
// the character before it. A caret at position 0 or at the end shows the typing style.
text::CharStyle Form::shownStyle(Editor e) {
    const text::StyledText& t = editorText(e);
    const EditorSelection& sel = selection(e);
    const int size = static_cast<int>(t.text().size());
    const int start = std::clamp(sel.start, 0, size);
    if (sel.length > 0 && start < size) return t.styles()[static_cast<size_t>(start)];
    if (start > 0 && start < size) return t.styles()[static_cast<size_t>(start - 1)];
    return t.typingStyle();
}

// Unlike shownStyle, this ignores the selection length and caret rules: it always takes the
// character at start, or the typing style when start is outside the text.
text::CharStyle Form::styleActedOn(Editor e) {
    const text::StyledText& t = editorText(e);
    const EditorSelection& sel = selection(e);
    if (sel.start >= 0 && sel.start < static_cast<int>(t.styles().size()))
        return t.styles()[static_cast<size_t>(sel.start)];
    return t.typingStyle();
}

void Form::editorSelectionChanged(Editor e) {
    const text::CharStyle style = shownStyle(e);
    const std::string sizeText = std::to_string(roundEven(style.sizePt));
    if (e == Editor::Center) {
        controls_.flag(FlagId::SpeedButton11) = style.bold;
        controls_.flag(FlagId::SpeedButton12) = style.italic;
        setText(TextId::Fontsizec, sizeText);  // its handler runs, as the window's does
        // The font name is stored without setText, so only the size runs a handler.
        controls_.text(TextId::fontnamec) = style.fontName;
        return;
    }
    if ((e == Editor::Lower) != (design_.activeRingEditor == 2)) return;  // only the active editor speaks
    // The ring font controls are filled without their handlers acting.
    design_.fontControlsUpdating = 1;
    controls_.flag(FlagId::BoldButton) = style.bold;
    controls_.flag(FlagId::ItalicButton) = style.italic;
    controls_.text(TextId::FontSize) = sizeText;
    controls_.text(TextId::FontName) = style.fontName;
    design_.fontControlsUpdating = 0;
}

void Form::editorChanged(Editor e) {
    if (design_.angleQuotes) convertAngleQuotes(e);
    showr();
}

}  // namespace orvex::form
