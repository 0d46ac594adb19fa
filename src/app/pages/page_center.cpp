// "Центр": the text block in the middle of the seal, its font controls, the
// contour line and the five center pictures (one shown at a time).
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/bitmap_image.h"
#include "app/pages/page.h"
#include "app/pages/page_kit.h"
#include "app/styled_text_bridge.h"
#include "core/raster/bmp_codec.h"
#include "core/text/font_engine.h"

namespace orvex::app {

namespace {

using form::Editor;
using form::FlagId;
using form::NumberId;
using form::TextId;

// Side of the square Image4 label; showPicture fits pictures into kImageSide - 4 so they stay
// inside its frame.
constexpr int kImageSide = 104;

// Built once in the constructor; refresh then brings the widgets in line with the design. Editor
// edits go into Form's editor text and selection, and each change is passed on through
// bindings_.run.
class CenterPage : public Page {
    Q_OBJECT
public:
    CenterPage(AppState& state, Bindings& bindings);
    void refresh() override;

    // The dialogs' results, also reachable without a dialog.
    Q_INVOKABLE void openPictureFile(const QString& fileName);
    Q_INVOKABLE void applyPictureColor(const QColor& colour);
    Q_INVOKABLE void applyDialogFont(const QFont& font);

private:
    // Small builders for the absolute layout.
    QLabel* label(const QString& text, int x, int y, int w, QWidget* parent = nullptr);
    // Returns an unbound 21 x 21 button named after the flag; callers bind it or connect its click
    // themselves.
    QToolButton* speedButton(FlagId id, const QString& text, const QString& hint, int x, int y);

    void buildText();
    void buildPicture();

    void editorTextChanged();
    void editorCursorMoved();
    // Reads the editor into the design when they differ; true when it did.
    bool pullEditorText();
    // Shows the design's text again with Form's selection as the editor's.
    void showEditorFromDesign();
    bool editorShowsDesign() const;
    void showPicture();
    void showPanelColor();
    void choosePictureFile();
    void choosePictureColorDialog();
    void chooseFontDialog();

    QTextEdit* editor_ = nullptr;
    QComboBox* fontName_ = nullptr;
    QCheckBox* enabled_ = nullptr;
    QLabel* image_ = nullptr;
    QPushButton* panel5_ = nullptr;
    std::vector<QWidget*> pictureControls_;  // shown only while the picture is on
    // With imageShown_, lets showPicture skip rescaling when the picture to show is the one
    // already shown.
    raster::Bitmap shownBitmap_;             // what Image4 shows now
    bool imageShown_ = false;
    // At -1, the first showPanelColor sets the style unless both design colours are -1 too.
    TColor shownPanelColor_ = -1, shownPanelFontColor_ = -1;
};

// buildText creates editor_ before buildPicture and refresh need it; the sunken line at x 263
// separates the text column from the picture column, which starts at x 272.
CenterPage::CenterPage(AppState& state, Bindings& bindings) : Page(state, bindings) {
    setObjectName("TabCenter");
    buildText();
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(263, 6, 2, 318);
    buildPicture();
    showStyledText(editor_, state_.doc.design.center.centerText);
    refresh();
}

QLabel* CenterPage::label(const QString& text, int x, int y, int w, QWidget* parent) {
    auto* l = new QLabel(text, parent ? parent : this);
    l->setGeometry(x, y, w, 14);
    return l;
}

QToolButton* CenterPage::speedButton(FlagId id, const QString& text, const QString& hint, int x, int y) {
    auto* b = new QToolButton(this);
    b->setObjectName(form::name(id));
    b->setText(text);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);  // the editor keeps the caret
    b->setGeometry(x, y, 21, 21);
    return b;
}

void CenterPage::buildText() {
    label("Строки в центре печати", 6, 4, 250);
    editor_ = new QTextEdit(this);
    editor_->setObjectName("editorc");
    editor_->setLineWrapMode(QTextEdit::NoWrap);
    editor_->setAcceptRichText(false);  // pasted text takes the typing style
    editor_->setGeometry(6, 19, 250, 112);
    connect(editor_, &QTextEdit::textChanged, this, [this] { editorTextChanged(); });
    connect(editor_, &QTextEdit::cursorPositionChanged, this, [this] { editorCursorMoved(); });
    connect(editor_, &QTextEdit::selectionChanged, this, [this] { editorCursorMoved(); });

    // Font: name, size, bold, italic, the full dialog.
    label("Шрифт", 6, 136, 120);
    label("Размер", 138, 136, 48);
    fontName_ = new QComboBox(this);
    fontName_->setEditable(true);
    fontName_->setInsertPolicy(QComboBox::NoInsert);  // a name not in the list is never applied
    // The names come from text::FontEngine's families, not from Qt's font database.
    for (const std::string& family : text::FontEngine::instance().families()) fontName_->addItem(qstr(family));
    fontName_->setToolTip("Font Name");
    fontName_->setStatusTip("Select font name");
    fontName_->setGeometry(6, 150, 128, 21);
    bindings_.editableCombo(TextId::fontnamec, fontName_);
    // A chosen name changes the design's text behind the editor; the editor is redrawn with the
    // selection the change acted on.
    connect(fontName_, &QComboBox::textActivated, this, [this] { showEditorFromDesign(); });

    QLineEdit* size = boundField(this, TextId::Fontsizec, 138, 150, 30);
    size->setFixedHeight(21);
    size->setToolTip("Font Size");
    size->setStatusTip("Select font size");
    // Typed and stepped sizes redraw the editor the same way as a chosen font name.
    connect(size, &QLineEdit::textEdited, this, [this] { showEditorFromDesign(); });
    UpDownButtons* sizeArrows = boundArrows(this, NumberId::UpDown23, 168, 150);
    sizeArrows->setFixedHeight(21);
    connect(sizeArrows, &UpDownButtons::stepped, this, [this] { showEditorFromDesign(); });

    // Two passes: true makes SpeedButton11 "Ж" at x 189 in a bold face, false makes SpeedButton12
    // "К" at x 211 in italics.
    for (const bool bold : {true, false}) {
        const FlagId id = bold ? FlagId::SpeedButton11 : FlagId::SpeedButton12;
        QToolButton* b = bindings_.toggle(id, bold ? speedButton(id, "Ж", "Жирный шрифт", 189, 150)
                                                   : speedButton(id, "К", "Курсив", 211, 150));
        QFont f = b->font();
        f.setBold(bold);
        f.setItalic(!bold);
        b->setFont(f);
        // The flag is set in the design first, so the redraw after it shows the new style.
        connect(b, &QToolButton::clicked, this, [this, id](bool down) {
            bindings_.run([&] { state_.form.setChecked(id, down); });
            showEditorFromDesign();
        });
    }
    QToolButton* dialog = speedButton(FlagId::SpeedButton13, "Aa", "Расширенный выбор шрифта", 235, 150);
    connect(dialog, &QToolButton::clicked, this, [this] { chooseFontDialog(); });

    // Sizes in millimetres and the contour line.
    label("мм на пт", 6, 178, 66);
    label("Размер в мм", 76, 178, 70);
    label("Толщина обвода", 160, 178, 96);
    boundField(this, form::edit(15), 6, 192, 48);
    boundArrows(this, NumberId::UpDown24, 54, 192);
    // Read-only: the user cannot type here; it only shows what the binding puts in.
    boundField(this, form::edit(16), 76, 192, 56)->setReadOnly(true);
    boundField(this, form::labeledEdit(13), 160, 192, 48);
    boundArrows(this, NumberId::UpDown29, 208, 192);

    // Glyph proportions.
    label("Ширина симв.", 6, 218, 100);
    label("Высота сиволов в %", 110, 218, 146);
    boundField(this, form::labeledEdit(9), 6, 232, 48);
    boundArrows(this, NumberId::UpDown25, 54, 232);
    boundField(this, form::labeledEdit(10), 110, 232, 48);
    boundArrows(this, NumberId::UpDown26, 158, 232);

    auto* spacing = new QGroupBox("Интервалы", this);
    spacing->setObjectName("GroupBoxSpacing");
    spacing->setGeometry(6, 258, 250, 66);
    label("Между символами", 8, 20, 110, spacing);
    label("Между строками", 126, 20, 110, spacing);
    boundField(spacing, form::labeledEdit(16), 8, 34, 48);
    boundArrows(spacing, NumberId::UpDown33, 56, 34);
    boundField(spacing, form::labeledEdit(17), 126, 34, 48);
    boundArrows(spacing, NumberId::UpDown34, 174, 34);
}

void CenterPage::buildPicture() {
    // x1 = 272 + 104 + 8 = 384 and w1 = 494 - 384 = 110: the buttons and slider sit right of
    // Image4 and end at x 494, as the offset box does.
    constexpr int x0 = 272, x1 = x0 + kImageSide + 8, w1 = 494 - x1;
    // The arrows switch the current picture; refresh writes its number into the checkbox text.
    UpDownButtons* which = boundArrows(this, NumberId::UpDown32, x0, 4);
    which->setToolTip("Переключение рисунков");
    // The "1" is only the first text; refresh replaces it with the current picture's number.
    enabled_ = bindings_.check(form::checkBox(12), new QCheckBox("Рисунок 1 в центре", this));
    enabled_->setGeometry(x0 + 20, 5, 200, 18);

    image_ = new QLabel(this);
    image_->setObjectName("Image4");
    image_->setFrameShape(QFrame::Box);
    image_->setAlignment(Qt::AlignCenter);
    image_->setAutoFillBackground(true);
    QPalette white = image_->palette();
    white.setColor(QPalette::Window, Qt::white);
    image_->setPalette(white);
    image_->setGeometry(x0, 28, kImageSide, kImageSide);

    auto* open = new QPushButton("Открыть", this);
    open->setObjectName("SpeedButton16");
    open->setGeometry(x1, 28, w1, 24);
    connect(open, &QPushButton::clicked, this, [this] { choosePictureFile(); });

    panel5_ = new QPushButton("Выбрать цвет", this);
    panel5_->setObjectName("Panel5");
    panel5_->setGeometry(x1, 58, w1, 24);
    connect(panel5_, &QPushButton::clicked, this, [this] { choosePictureColorDialog(); });

    QLabel* brightness = label("Яркость", x1, 92, w1);
    auto* track = bindings_.slider(NumberId::TrackBar1, new QSlider(Qt::Horizontal, this));
    track->setGeometry(x1, 108, w1, 22);

    auto* autoSize = bindings_.check(form::checkBox(13), new QCheckBox("Авторазмер", this));
    autoSize->setGeometry(x0, 151, 200, 18);

    QLabel* widthLabel = label("Ширина в %", x0, 178, 100);
    QLabel* heightLabel = label("Высота в %", x0 + 114, 178, 100);
    QLineEdit* width = boundField(this, form::labeledEdit(11), x0, 192, 48);
    UpDownButtons* widthArrows = boundArrows(this, NumberId::UpDown27, x0 + 48, 192);
    QLineEdit* height = boundField(this, form::labeledEdit(12), x0 + 114, 192, 48);
    UpDownButtons* heightArrows = boundArrows(this, NumberId::UpDown28, x0 + 162, 192);

    auto* offset = new QGroupBox("Смещение рисунка", this);
    offset->setObjectName("GroupBoxOffset");
    offset->setGeometry(x0, 258, 494 - x0, 66);
    QLabel* xLabel = label("По X", 8, 20, 100, offset);
    QLabel* yLabel = label("По Y", 114, 20, 100, offset);
    QLineEdit* offsetX = boundField(offset, form::labeledEdit(15), 8, 34, 48);
    UpDownButtons* xArrows = boundArrows(offset, NumberId::UpDown31, 56, 34);
    QLineEdit* offsetY = boundField(offset, form::labeledEdit(14), 114, 34, 48);
    UpDownButtons* yArrows = boundArrows(offset, NumberId::UpDown30, 162, 34);

    // Everything in the picture column except the switching arrows and the checkbox, which stay
    // visible so the picture can be turned back on.
    pictureControls_ = {image_,      open,   panel5_,     brightness,   track,   autoSize, widthLabel,
                        heightLabel, width,  widthArrows, height,       heightArrows, offset, xLabel,
                        yLabel,      offsetX, xArrows,    offsetY,      yArrows};
}

// ---- the editor -----------------------------------------------------------

bool CenterPage::editorShowsDesign() const {
    // Compares text and per-character styles only; the typing style and the selection are not part
    // of the test.
    const text::StyledText shown = readStyledText(editor_);
    const text::StyledText& design = state_.doc.design.center.centerText;
    return shown.text() == design.text() && shown.styles() == design.styles();
}

bool CenterPage::pullEditorText() {
    // Nothing is written when the editor already matches, so a caret move alone does not count as
    // a text change.
    if (editorShowsDesign()) return false;
    state_.form.editorText(Editor::Center) = readStyledText(editor_);
    return true;
}

void CenterPage::editorTextChanged() {
    keepTypingStyle(editor_, state_.form.editorText(Editor::Center).typingStyle());
    // The text is stored directly; only Form's reaction to it runs as a handler through the
    // bindings.
    state_.form.editorText(Editor::Center) = readStyledText(editor_);
    // The handler may turn straight quotes into angle quotes; refresh then
    // shows the converted text with the caret where it was.
    bindings_.run([&] { state_.form.editorChanged(Editor::Center); });
}

void CenterPage::editorCursorMoved() {
    // The caret can move before the text change is reported: read the text first.
    if (pullEditorText()) bindings_.run([&] { state_.form.editorChanged(Editor::Center); });
    const QTextCursor c = editor_->textCursor();
    form::EditorSelection& sel = state_.form.selection(Editor::Center);
    // Direction does not matter: anchor 7 and position 3 give start 3, length 4, as do anchor 3
    // and position 7.
    const int start = std::min(c.anchor(), c.position()), length = std::abs(c.anchor() - c.position());
    // cursorPositionChanged and selectionChanged both arrive for one move; an unchanged selection
    // returns here, so Form hears of it once.
    if (sel.start == start && sel.length == length) return;
    sel.start = start;
    sel.length = length;
    bindings_.run([&] { state_.form.editorSelectionChanged(Editor::Center); });
}

void CenterPage::showEditorFromDesign() {
    // A font change with no selection took the character after the caret:
    // the editor shows the selection the change acted on.
    const form::EditorSelection sel = state_.form.selection(Editor::Center);
    showStyledText(editor_, state_.doc.design.center.centerText);
    // characterCount includes the closing paragraph separator, so end is the last caret position:
    // "abc" gives 4, end 3.
    const int end = editor_->document()->characterCount() - 1;
    const int start = std::clamp(sel.start, 0, end);
    QTextCursor c(editor_->document());
    c.setPosition(start);
    // Both ends are clamped to the redrawn text: start 10, length 5 on "abc" becomes a bare caret
    // at 3.
    c.setPosition(std::clamp(sel.start + sel.length, start, end), QTextCursor::KeepAnchor);
    {
        // Blocked so placing the cursor does not reach editorCursorMoved and send the selection
        // back to Form.
        const QSignalBlocker block(editor_);
        editor_->setTextCursor(c);
    }
    // A bare caret at the end takes the design's typing style, so the next typed characters use
    // it.
    if (!c.hasSelection() && c.atEnd()) {
        const QSignalBlocker block(editor_);
        editor_->setCurrentCharFormat(toFormat(state_.doc.design.center.centerText.typingStyle()));
    }
}

void CenterPage::chooseFontDialog() {
    const text::CharStyle current = state_.form.styleActedOn(Editor::Center);
    QFont initial(qstr(current.fontName));
    // QFont needs a positive point size; a style with size 0 or less opens the dialog at 1 pt.
    initial.setPointSizeF(current.sizePt > 0 ? current.sizePt : 1);
    initial.setBold(current.bold);
    initial.setItalic(current.italic);
    initial.setUnderline(current.underline);
    initial.setStrikeOut(current.strikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, this);
    if (ok) applyDialogFont(chosen);
}

void CenterPage::applyDialogFont(const QFont& font) {
    text::CharStyle style = state_.form.styleActedOn(Editor::Center);  // colour and charset stay
    const QStringList families = font.families();
    // The first of families() is taken, falling back to family() when the list is empty.
    style.fontName = ustr(families.isEmpty() ? font.family() : families.front());
    // pointSizeF is -1 for a pixel-sized font; the style then keeps its old size.
    if (font.pointSizeF() > 0) style.sizePt = font.pointSizeF();
    style.bold = font.bold();
    style.italic = font.italic();
    style.underline = font.underline();
    style.strikeOut = font.strikeOut();
    // Only the font fields are replaced; the rest of the style acted on goes to Form as it was.
    bindings_.run([&] { state_.form.applyFontDialog(Editor::Center, style); });
    showEditorFromDesign();
}

// ---- the pictures -----------------------------------------------------------

void CenterPage::choosePictureFile() {
    const QString name = askPictureFile(this);
    // An empty name means the file dialog was cancelled.
    if (!name.isEmpty()) openPictureFile(name);
}

void CenterPage::openPictureFile(const QString& fileName) {
    openPicture(form::Form::PictureSlot::Center, fileName);
}

void CenterPage::choosePictureColorDialog() {
    // The dialog starts from the colour stored for panel 5 in the control states.
    askColour(state_.doc.controls.number(form::panelColor(5)),
              [this](TColor c) { state_.form.choosePictureColor(c); });
}

void CenterPage::applyPictureColor(const QColor& c) {
    // Same change as the dialog's, without asking.
    bindings_.run([&] { state_.form.choosePictureColor(fromQColor(c)); });
}

void CenterPage::showPicture() {
    const model::TSealDesign& d = state_.doc.design;
    // currentPicture is clamped into 1..kCenterPictureCount: 0 shows picture 1.
    const int k = std::clamp(state_.form.currentPicture(), 1, model::kCenterPictureCount);
    const raster::Bitmap& bitmap = d.centerPictures[k].bitmap;
    // The comparison spares the scaling on each refresh while the picture stays the same.
    if (imageShown_ && bitmap == shownBitmap_) return;
    shownBitmap_ = bitmap;
    imageShown_ = true;
    // An empty bitmap clears the label rather than showing the previous picture.
    if (bitmap.empty()) {
        image_->setPixmap(QPixmap());
        return;
    }
    const int side = kImageSide - 4;
    QImage picture = toImage(bitmap);
    // Only larger pictures shrink, keeping proportions: 300 x 150 becomes 100 x 50, while 60 x 40
    // is shown as it is.
    if (picture.width() > side || picture.height() > side)
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image_->setPixmap(QPixmap::fromImage(picture));
}

void CenterPage::showPanelColor() {
    const TColor colour = state_.doc.controls.number(form::panelColor(5));
    const TColor caption = state_.doc.controls.number(form::panelFontColor(5));
    // Like showPicture, restyles the button only when the fill or caption colour changed.
    if (colour == shownPanelColor_ && caption == shownPanelFontColor_) return;
    shownPanelColor_ = colour;
    shownPanelFontColor_ = caption;
    panel5_->setStyleSheet(colourPanelStyle(qcolor(colour), qcolor(caption)));
}

// ---- refresh ------------------------------------------------------------------

void CenterPage::refresh() {
    // The text changed behind the editor (angle quotes, a font change, a file).
    if (!editorShowsDesign()) showStyledText(editor_, state_.doc.design.center.centerText);

    const int k = std::clamp(state_.form.currentPicture(), 1, model::kCenterPictureCount);
    // The checkbox names the picture now shown: with picture 3 current it reads "Рисунок 3 в
    // центре".
    enabled_->setText(QString("Рисунок %1 в центре").arg(k));
    // With checkbox 12 off, every picture control is hidden but the picture is still drawn into
    // Image4.
    const bool on = state_.doc.controls.flag(form::checkBox(12)) != 0;
    for (QWidget* w : pictureControls_) w->setVisible(on);
    showPicture();
    showPanelColor();
}

}  // namespace

// The page is created without a parent; whoever places it in the notebook gives it one.
Page* makeCenterPage(AppState& state, Bindings& bindings) { return new CenterPage(state, bindings); }

}  // namespace orvex::app

#include "page_center.moc"
