/*
 * Converts between the core's per-character StyledText and the QTextDocument of a QTextEdit.
 * toFormat and fromFormat map a CharStyle to a QTextCharFormat and back, keeping the charset in an
 * application property. showStyledText rebuilds the document one code point at a time, turning
 * each newline into a new block. readStyledText walks blocks and fragments to rebuild the text,
 * putting a newline styled by the block's char format between blocks. The typing style travels as
 * the editor's current char format.
 */
#include "app/styled_text_bridge.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "app/bindings.h"

namespace orvex::app {

namespace {
// Qt leaves property ids from UserProperty up to applications; this one carries the charset.
constexpr int kCharsetProperty = QTextFormat::UserProperty + 1;
}

QTextCharFormat toFormat(const text::CharStyle& s) {
    QTextCharFormat f;
    f.setFontFamilies({qstr(s.fontName)});
    // A size of zero or less becomes 1 point, so every format made here carries a positive size.
    f.setFontPointSize(s.sizePt > 0 ? s.sizePt : 1);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strikeOut);
    f.setForeground(QColor(colorRed(s.color), colorGreen(s.color), colorBlue(s.color)));
    f.setProperty(kCharsetProperty, static_cast<int>(s.charset));
    return f;
}

text::CharStyle fromFormat(const QTextCharFormat& f) {
    text::CharStyle s;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty()) s.fontName = ustr(families.front());
    if (f.fontPointSize() > 0) s.sizePt = f.fontPointSize();
    // Any weight from Bold up reads as bold, so heavier weights keep the flag.
    s.bold = f.fontWeight() >= QFont::Bold;
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    s.strikeOut = f.fontStrikeOut();
    const QColor c = f.foreground().color();
    // Without a foreground brush set, the brush's default colour is not taken and the colour is 0.
    s.color = f.hasProperty(QTextFormat::ForegroundBrush) ? makeColor(c.red(), c.green(), c.blue()) : 0;
    // Formats not made by toFormat lack the property and keep CharStyle's default charset.
    if (f.hasProperty(kCharsetProperty)) s.charset = static_cast<uint8_t>(f.intProperty(kCharsetProperty));
    return s;
}

void showStyledText(QTextEdit* editor, const text::StyledText& t) {
    // Blocking signals keeps the rebuild from firing text and cursor handlers for each inserted
    // character.
    const QSignalBlocker block(editor);
    const QTextCursor old = editor->textCursor();
    // Only the numbers are kept, because clear() empties the document the old cursor points into.
    const int anchor = old.anchor(), position = old.position();
    editor->clear();
    QTextCursor c(editor->document());
    const std::u32string& chars = t.text();
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U'\n') {
            // A newline becomes a block boundary rather than a character, and the new block's char
            // format carries the newline's style, which readStyledText takes back.
            c.insertBlock(QTextBlockFormat(), toFormat(t.styles()[i]));
            continue;
        }
        const char32_t ch = chars[i];
        c.insertText(QString::fromUcs4(&ch, 1), toFormat(t.styles()[i]));
    }
    QTextCursor restored(editor->document());
    // characterCount includes the final paragraph separator, so end is the last caret position;
    // for "ab" the count is 3 and end is 2.
    const int end = editor->document()->characterCount() - 1;
    restored.setPosition(std::min(anchor, end));
    restored.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
    editor->setTextCursor(restored);
    // After the cursor moved: at the end of the text the next character typed
    // takes the typing style.
    if (restored.position() == end && !restored.hasSelection()) editor->setCurrentCharFormat(toFormat(t.typingStyle()));
}

text::StyledText readStyledText(const QTextEdit* editor) {
    text::StyledText t;
    const QTextDocument* doc = editor->document();
    bool firstBlock = true;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // Each block after the first is preceded by a newline styled from that block's char
        // format, mirroring how showStyledText stored it.
        if (!firstBlock) t.append(U"\n", fromFormat(block.charFormat()));
        firstBlock = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QString text = fragment.text();
            const text::CharStyle style = fromFormat(fragment.charFormat());
            // toUcs4 joins surrogate pairs, so each appended char32_t is one code point, matching
            // showStyledText's one-code-point inserts.
            const QList<uint> ucs4 = text.toUcs4();
            std::u32string chars(ucs4.begin(), ucs4.end());
            t.append(chars, style);
        }
    }
    t.setTypingStyle(fromFormat(editor->currentCharFormat()));
    return t;
}

void keepTypingStyle(QTextEdit* editor, const text::CharStyle& style) {
    // Only an empty editor whose current format lacks a point size is changed; toFormat always
    // sets a size, so once this has run it returns early until the format is lost again.
    if (!editor->document()->isEmpty() || editor->currentCharFormat().hasProperty(QTextFormat::FontPointSize)) return;
    const QSignalBlocker quiet(editor);
    editor->setCurrentCharFormat(toFormat(style));
}

}  // namespace orvex::app
