// The rich-text editors show a StyledText: per-character font, size, styles,
// colour and charset go into QTextCharFormat and back. The typing style is the
// editor's current character format at the end of the text.
#pragma once

#include <QTextCharFormat>

#include "core/text/styled_text.h"

class QTextEdit;

namespace orvex::app {

QTextCharFormat toFormat(const text::CharStyle& style);
text::CharStyle fromFormat(const QTextCharFormat& format);

// Replaces the editor's content; the caret and selection are kept where they
// were (in characters) as far as the new text allows.
void showStyledText(QTextEdit* editor, const text::StyledText& text);
text::StyledText readStyledText(const QTextEdit* editor);
// An editor emptied by the user (Ctrl+A, Backspace) forgets its font and
// would type in the widget's own; it types on in `style`, the text's typing
// style before the change. Nothing happens while it holds text or a font.
void keepTypingStyle(QTextEdit* editor, const text::CharStyle& style);

}  // namespace orvex::app
