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

}  // namespace orvex::app
