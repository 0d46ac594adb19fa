// "Строки": the upper and lower texts of the ring lines in two rich-text
// editors, the font controls that format their selection, and the factor that
// turns the points of the ring text into millimetres.
//
// The editors are views of design.upperText / lowerText: a change typed into
// an editor is read back into the design and the text handler (angle quotes)
// runs; whenever the design holds another text than the one shown (quotes
// converted, a font applied, a file read) the editor shows it again.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

#include "app/pages/page.h"
#include "app/pages/page_kit.h"
#include "app/styled_text_bridge.h"
#include "core/text/font_engine.h"
#include "core/text/symbol_fonts.h"

namespace orvex::app {

namespace {

using form::Editor;
using form::FlagId;
using form::NumberId;
using form::TextId;

// The font dialog of the ring text: family, size, bold, italic, underline and
// strike-out from the standard dialog, and a colour button added to its
// effects. Returns false when the user cancels.
bool chooseFont(QWidget* parent, text::CharStyle& style) {
    QFontDialog dialog(parent);
    dialog.setObjectName("FontDialog1");
    dialog.setWindowTitle("Шрифт");
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    QFont font(qstr(style.fontName));
    font.setPointSizeF(style.sizePt > 0 ? style.sizePt : 15);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    dialog.setCurrentFont(font);
    const QString shownFamily = QFontInfo(font).family();  // "Arial" is shown as the face it resolves to

    QColor colour = qcolor(style.color);
    auto* colourButton = new QPushButton("Цвет...");
    colourButton->setObjectName("FontColor");
    auto showColour = [colourButton, &colour] {
        colourButton->setStyleSheet(QString("QPushButton { border: 1px solid gray; padding: 2px 8px;"
                                            " background-color: %1; color: %2; }")
                                        .arg(colour.name(), qcolor(inverseColor(fromQColor(colour))).name()));
    };
    showColour();
    QObject::connect(colourButton, &QPushButton::clicked, &dialog, [&dialog, &colour, showColour] {
        const QColor chosen = QColorDialog::getColor(colour, &dialog, "Цвет");
        if (!chosen.isValid()) return;
        colour = chosen;
        showColour();
    });
    // The dialog's "Effects" group takes the colour too; should that group
    // ever be missing, the button goes below the dialog's grid.
    QGroupBox* effects = nullptr;
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
        if (box->findChild<QCheckBox*>()) effects = box;
    if (effects && effects->layout()) {
        effects->layout()->addWidget(colourButton);
    } else if (dialog.layout()) {
        dialog.layout()->addWidget(colourButton);
    }

    if (dialog.exec() != QDialog::Accepted) return false;
    const QFont chosen = dialog.selectedFont();
    if (chosen.family() != shownFamily) style.fontName = ustr(chosen.family());
    if (chosen.pointSizeF() > 0) style.sizePt = chosen.pointSizeF();
    style.bold = chosen.bold();
    style.italic = chosen.italic();
    style.underline = chosen.underline();
    style.strikeOut = chosen.strikeOut();
    style.color = fromQColor(colour);
    // A symbol font addresses its pictures by code: the symbol charset.
    if (text::symbolFontOf(style.fontName) != text::SymbolFont::None) {
        style.charset = 2;
    } else if (style.charset == 2) {
        style.charset = 1;
    }
    return true;
}

class RingTextPage : public Page {
public:
    RingTextPage(AppState& state, Bindings& bindings);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static Editor editorOf(int i) { return i == 0 ? Editor::Upper : Editor::Lower; }
    void textChanged(int i);
    void cursorMoved(int i);
    void clearEditor(int i);
    void showEditor(int i);
    void fontDialog();
    void fontChosen(const QString& name);

    QTextEdit* editors_[2] = {};
    text::StyledText shown_[2];  // what each editor shows of the design
    QComboBox* fontName_ = nullptr;
};

RingTextPage::RingTextPage(AppState& state, Bindings& bindings) : Page(state, bindings) {
    setObjectName("TabRingText");
    const char* editorNames[2] = {"Editor1", "Editor2"};
    const char* captions[2] = {"Верхние строки", "Нижние строки"};
    constexpr int editorX = 6, editorWidth = 334, editorHeight = 140;
    for (int i = 0; i < 2; ++i) {
        const int top = 4 + i * 166;
        QLabel* caption = labelAt(this, captions[i], editorX, top + 3);
        auto* clear = placeAt(new QToolButton(this), editorX + editorWidth - 80, top, 80, 20);
        clear->setObjectName(i == 0 ? "SpeedButton9" : "SpeedButton10");
        clear->setText("Очистить");
        clear->setFocusPolicy(Qt::NoFocus);
        connect(clear, &QToolButton::clicked, this, [this, i] { clearEditor(i); });

        auto* editor = placeAt(new QTextEdit(this), editorX, top + 22, editorWidth, editorHeight);
        editor->setObjectName(editorNames[i]);
        editor->setLineWrapMode(QTextEdit::NoWrap);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        editor->setAcceptRichText(false);  // pasted text takes the format at the caret
        editor->setTabChangesFocus(true);
        editor->installEventFilter(this);
        caption->setBuddy(editor);
        editors_[i] = editor;
        showEditor(i);
        connect(editor, &QTextEdit::textChanged, this, [this, i] { textChanged(i); });
        connect(editor, &QTextEdit::cursorPositionChanged, this, [this, i] { cursorMoved(i); });
        connect(editor, &QTextEdit::selectionChanged, this, [this, i] { cursorMoved(i); });
    }

    // Font controls, in a column right of the editors.
    constexpr int x = 352, width = 142;
    int y = 4;
    QLabel* fontCaption = labelAt(this, "Шрифт", x, y);
    fontName_ = placeAt(new QComboBox(this), x, y + kCaptionHeight, width, 22);
    fontName_->setObjectName(form::name(TextId::FontName));
    fontName_->setEditable(true);
    fontName_->setInsertPolicy(QComboBox::NoInsert);
    fontName_->setMaxVisibleItems(20);
    fontName_->setToolTip("Font Name");
    fontName_->setStatusTip("Select font name");
    for (const std::string& family : text::FontEngine::instance().families()) fontName_->addItem(qstr(family));
    fontCaption->setBuddy(fontName_);
    connect(fontName_, &QComboBox::textActivated, this, [this](const QString& name) { fontChosen(name); });

    y += 44;
    QLabel* sizeCaption = labelAt(this, "Размер", x, y);
    QLineEdit* fontSize = boundField(this, TextId::FontSize, x, y + kCaptionHeight, 46);
    fontSize->setToolTip("Font Size");
    fontSize->setStatusTip("Select font size");
    sizeCaption->setBuddy(fontSize);
    boundArrows(this, form::upDown(14), x + 47, y + kCaptionHeight);

    auto styleButton = [&](FlagId id, const QString& caption, const QString& hint, int bx) {
        auto* b = placeAt(bindings_.toggle(id, new QToolButton(this)), bx, y + kCaptionHeight - 1, 22, 22);
        b->setText(caption);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, id](bool down) {
            bindings_.run([&] { state_.form.setChecked(id, down); });
        });
        return b;
    };
    QFont boldFont = font();
    boldFont.setBold(true);
    styleButton(FlagId::BoldButton, "Ж", "Жирный шрифт", x + 72)->setFont(boldFont);
    QFont italicFont = font();
    italicFont.setItalic(true);
    italicFont.setFamily("Liberation Serif");
    italicFont.setPixelSize(13);
    styleButton(FlagId::ItalicButton, "К", "Курсив", x + 96)->setFont(italicFont);
    auto* dialogButton = placeAt(new QToolButton(this), x + 120, y + kCaptionHeight - 1, 22, 22);
    dialogButton->setObjectName("SpeedButton1");
    dialogButton->setText("...");
    dialogButton->setToolTip("Расширенный выбор шрифта");
    dialogButton->setFocusPolicy(Qt::NoFocus);
    connect(dialogButton, &QToolButton::clicked, this, [this] { fontDialog(); });

    y += 44;
    QLabel* factorCaption = labelAt(this, "мм на пт", x, y);
    QLineEdit* factor = boundField(this, form::edit(11), x, y + kCaptionHeight, 64);
    factorCaption->setBuddy(factor);
    boundArrows(this, form::upDown(16), x + 65, y + kCaptionHeight);

    y += 44;
    labelAt(this, "Размер в мм", x, y);
    QLineEdit* mm = boundField(this, form::edit(12), x, y + kCaptionHeight, 64);
    mm->setReadOnly(true);
    mm->setFocusPolicy(Qt::ClickFocus);
}

// An editor gaining focus becomes the one the font controls act on.
bool RingTextPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < 2; ++i)
            if (watched == editors_[i]) state_.form.setActiveRingEditor(i + 1);
    }
    return Page::eventFilter(watched, event);
}

void RingTextPage::textChanged(int i) {
    const Editor e = editorOf(i);
    keepTypingStyle(editors_[i], state_.form.editorText(e).typingStyle());
    shown_[i] = readStyledText(editors_[i]);
    state_.form.editorText(e) = shown_[i];
    const QTextCursor c = editors_[i]->textCursor();
    state_.form.selection(e) = {std::min(c.anchor(), c.position()), std::abs(c.anchor() - c.position())};
    bindings_.run([&] {
        state_.form.editorChanged(e);
        state_.form.editorSelectionChanged(e);
    });
}

void RingTextPage::cursorMoved(int i) {
    const Editor e = editorOf(i);
    const QTextCursor c = editors_[i]->textCursor();
    const form::EditorSelection now{std::min(c.anchor(), c.position()), std::abs(c.anchor() - c.position())};
    form::EditorSelection& held = state_.form.selection(e);
    if (held.start == now.start && held.length == now.length) return;
    held = now;
    bindings_.run([&] { state_.form.editorSelectionChanged(e); });
}

// "Очистить": the text goes; the style of the next character typed stays.
void RingTextPage::clearEditor(int i) {
    const Editor e = editorOf(i);
    text::StyledText& t = state_.form.editorText(e);
    t = text::StyledText(t.typingStyle());
    state_.form.selection(e) = {};
    bindings_.run([&] {
        state_.form.editorChanged(e);
        state_.form.editorSelectionChanged(e);
    });
}

// Shows the design's text in editor i, with the selection Form holds (a font
// change without a selection takes the character after the caret, and that
// character is then shown selected).
void RingTextPage::showEditor(int i) {
    const Editor e = editorOf(i);
    QTextEdit* editor = editors_[i];
    shown_[i] = state_.form.editorText(e);
    showStyledText(editor, shown_[i]);
    const int end = editor->document()->characterCount() - 1;
    const form::EditorSelection held = state_.form.selection(e);
    const int start = std::clamp(held.start, 0, end);
    const int stop = std::clamp(held.start + held.length, start, end);
    const QSignalBlocker block(editor);
    QTextCursor c = editor->textCursor();
    if (std::min(c.anchor(), c.position()) != start || std::max(c.anchor(), c.position()) != stop) {
        c.setPosition(start);
        c.setPosition(stop, QTextCursor::KeepAnchor);
        editor->setTextCursor(c);
    }
    // A caret at the end of the text (or in an empty editor) types in the
    // text's typing style, which a font control may just have changed.
    if (start == stop && start >= static_cast<int>(shown_[i].text().size()))
        editor->setCurrentCharFormat(toFormat(shown_[i].typingStyle()));
}

void RingTextPage::fontChosen(const QString& name) {
    // Only a family of the list is applied; other typed text is dropped.
    const int index = fontName_->findText(name, Qt::MatchFixedString);
    if (index < 0) {
        refresh();
        return;
    }
    const std::string family = ustr(fontName_->itemText(index));
    bindings_.run([&] { state_.form.setText(TextId::FontName, family); });
}

void RingTextPage::fontDialog() {
    const Editor e = state_.doc.design.activeRingEditor == 2 ? Editor::Lower : Editor::Upper;
    // Filled from the selection's first character, or the character after the
    // caret; an empty text gives the typing style.
    const text::StyledText& t = state_.form.editorText(e);
    const int start = state_.form.selection(e).start;
    text::CharStyle style = t.typingStyle();
    if (start >= 0 && start < static_cast<int>(t.styles().size())) style = t.styles()[static_cast<size_t>(start)];
    if (!chooseFont(this, style)) return;
    bindings_.run([&] { state_.form.applyFontDialog(e, style); });
}

void RingTextPage::refresh() {
    for (int i = 0; i < 2; ++i)
        if (!(state_.form.editorText(editorOf(i)) == shown_[i])) showEditor(i);
    const QString family = qstr(state_.doc.controls.text(TextId::FontName));
    if (fontName_->currentText() != family) {
        const QSignalBlocker block(fontName_);
        const int index = fontName_->findText(family);
        if (index >= 0) fontName_->setCurrentIndex(index);
        fontName_->setCurrentText(family);
    }
}

}  // namespace

Page* makeRingTextPage(AppState& state, Bindings& bindings) { return new RingTextPage(state, bindings); }

}  // namespace orvex::app
