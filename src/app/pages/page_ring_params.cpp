// "Параметры строк": the record of one ring line at a time (group "Строка N",
// switched with the arrows beside it), its underline, and the options that
// hold for all ring lines.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "app/bitmap_image.h"
#include "app/pages/page.h"
#include "app/pages/page_kit.h"
#include "core/model/design.h"
#include "core/model/outline_kind.h"
#include "core/raster/bmp_codec.h"
#include "core/text/codepage.h"
#include "core/text/font_engine.h"
#include "core/text/symbol_fonts.h"

namespace orvex::app {

namespace {

using form::FlagId;
using form::NumberId;
using form::TextId;


// Shows the state of the current ring line. The constructor builds every widget once, and refresh
// repaints only what changed: the title, placement, colour, star sample and picture, plus which
// optional controls are visible.
class RingParamsPage : public Page {
public:
    RingParamsPage(AppState& state, Bindings& bindings);
    void refresh() override;

private:
    // A caption with a field below it and, when `upDown` is not 0, the arrows
    // beside the field. Returns the field; the caption goes to *caption.
    QLineEdit* labeledEdit(QWidget* parent, int k, const QString& text, int x, int y, int upDown,
                           QLabel** caption = nullptr, UpDownButtons** arrows = nullptr);
    // Binds form::checkBox(k) and sizes the box to its text; an empty text leaves only the box
    // itself.
    QCheckBox* checkBox(QWidget* parent, int k, const QString& text, int x, int y);
    void chooseColour();
    void chooseUnderlinePicture();
    void showStar();
    void showPicture();

    // Its title follows the current ring line in refresh.
    QGroupBox* line_ = nullptr;
    QComboBox* placement_ = nullptr;
    QPushButton* colour_ = nullptr;
    QLabel* image_ = nullptr;
    QLineEdit* star_ = nullptr;
    QCheckBox* eachSide_ = nullptr;
    QCheckBox* uniform_ = nullptr;
    std::vector<QWidget*> pictureControls_;   // shown while the underline is made of pictures
    std::vector<QWidget*> intervalControls_;  // shown while "Автораспределение" is off
    // Caches of what is on screen, used by refresh and the show methods to skip unchanged updates;
    // -1 forces the first star and colour update unless the real value is -1.
    raster::Bitmap shownPicture_;
    int shownStar_ = -1;
    TColor shownColour_ = -1;
};

QLineEdit* RingParamsPage::labeledEdit(QWidget* parent, int k, const QString& text, int x, int y, int upDown,
                                       QLabel** caption, UpDownButtons** arrows) {
    QLabel* label = labelAt(parent, text, x, y);
    // With k > 0, the field is bound to form::labeledEdit(k). With k == 0, it is a plain unbound
    // QLineEdit, used for the star sample. Either way it sits kCaptionHeight = 14 pixels under its
    // caption and is 64 wide.
    QLineEdit* field = k > 0 ? boundField(parent, form::labeledEdit(k), x, y + kCaptionHeight, 64)
                             : placeAt(new QLineEdit(parent), x, y + kCaptionHeight, 64, kFieldHeight);
    label->setBuddy(field);
    if (caption) *caption = label;
    // The arrows go one pixel right of the 64-wide field, at x + 65. With upDown 0 there are none,
    // and *arrows is left as the caller set it.
    if (upDown > 0) {
        UpDownButtons* u = boundArrows(parent, form::upDown(upDown), x + 65, y + kCaptionHeight);
        if (arrows) *arrows = u;
    }
    return field;
}

QCheckBox* RingParamsPage::checkBox(QWidget* parent, int k, const QString& text, int x, int y) {
    auto* box = bindings_.check(form::checkBox(k), new QCheckBox(text, parent));
    box->move(x, y);
    box->adjustSize();
    return box;
}

RingParamsPage::RingParamsPage(AppState& state, Bindings& bindings) : Page(state, bindings) {
    setObjectName("TabRingParams");
    // Three columns inside the group of the current line.
    constexpr int c1 = 8, c2 = 116, c3 = 228, row = 40;

    // The group spans x 4 to 322, so the line-switch arrows at x 325 sit just outside it.
    line_ = placeAt(new QGroupBox("Строка 1", this), 4, 2, 318, 320);
    line_->setObjectName("GroupBox3");
    UpDownButtons* lineSwitch = boundArrows(this, form::upDown(21), 325, 12);
    lineSwitch->setToolTip("Переключение строк");

    // Rows are 40 pixels apart, at y 22, 62 and 102 inside the group.
    int y = 22;
    labeledEdit(line_, 1, "Отступ сверху", c1, y, 11);
    labeledEdit(line_, 2, "Отступ снизу", c2, y, 12);
    labeledEdit(line_, 3, "Смещение в %", c3, y, 13);
    y += row;
    labeledEdit(line_, 4, "Ширина симв.", c1, y, 18);
    labeledEdit(line_, 6, "Высота сиволов в %", c2, y, 19);
    // The star sample: the character of the line's star kind in its font.
    star_ = labeledEdit(line_, 0, "Вид \"Звёзды\"", c3, y, 20);
    star_->setObjectName(form::name(form::labeledEdit(8)));
    star_->setReadOnly(true);
    star_->setFocusPolicy(Qt::NoFocus);
    star_->setAlignment(Qt::AlignCenter);
    y += row;
    labelAt(line_, "Инверсия", c1, y)->setBuddy(checkBox(line_, 5, QString(), c1 + 2, y + kCaptionHeight + 2));
    labelAt(line_, "Расположение строки", c2, y);
    placement_ = placeAt(new QComboBox(line_), c2, y + kCaptionHeight, 104, 22);
    placement_->setObjectName(form::name(TextId::ComboBox1));
    // The item order follows kPlacementNames, and the activated index is what choosePlacement
    // receives.
    for (const char* name : model::kPlacementNames) placement_->addItem(name);
    // activated fires only on a user choice, not on the setCurrentIndex in refresh; an index below
    // 0 is sent as 0.
    connect(placement_, &QComboBox::activated, this, [this](int index) {
        bindings_.run([&] { state_.form.choosePlacement(index < 0 ? 0 : index); });
    });

    // The underline of the current line.
    auto* underline = placeAt(new QGroupBox(" Линия подчёркивания ", line_), 6, 144, 306, 168);
    underline->setObjectName("GroupBox4");
    // Its columns line up with those above it.
    constexpr int u2 = c2 - 6, u3 = c3 - 6;
    y = 22;
    labeledEdit(underline, 5, "Толщина", c1, y, 15);
    labelAt(underline, "Из рисунков", u2, y)->setBuddy(checkBox(underline, 6, QString(), u2 + 2, y + kCaptionHeight + 2));
    labelAt(underline, "Цвет", u3, y);
    colour_ = placeAt(new QPushButton("Выбрать", underline), u3, y + kCaptionHeight, 76, 22);
    colour_->setObjectName("Panel4");
    connect(colour_, &QPushButton::clicked, this, [this] { chooseColour(); });
    y += row + 2;
    QLabel* countCaption = nullptr;
    UpDownButtons* countArrows = nullptr;
    // The caption and arrows are passed out only so they can join the picture controls hidden
    // together in refresh.
    QLineEdit* count = labeledEdit(underline, 7, "Кол-во рисунков", c1, y, 17, &countCaption, &countArrows);
    eachSide_ = checkBox(underline, 8, "На каждую сторону", u2, y + 4);
    uniform_ = checkBox(underline, 9, "Равномерность", u2, y + 24);
    y += row + 2;
    QLabel* imageCaption = labelAt(underline, "Вид линии", c1, y);
    image_ = placeAt(new QLabel(underline), c1, y + kCaptionHeight, 94, 40);
    image_->setObjectName("Image1");
    image_->setFrameShape(QFrame::StyledPanel);
    image_->setAlignment(Qt::AlignCenter);
    image_->setStyleSheet("QLabel { background: white; }");
    auto* open = placeAt(new QToolButton(underline), u2, y + kCaptionHeight + 9, 80, 22);
    open->setObjectName("SpeedButton14");
    open->setText("Открыть");
    connect(open, &QToolButton::clicked, this, [this] { chooseUnderlinePicture(); });
    pictureControls_ = {countCaption, count, countArrows, imageCaption, image_, open};

    // Options of all ring lines.
    constexpr int x = 348, top = 14;
    checkBox(this, 10, "Разбиение по сторонам", x, top);
    checkBox(this, 14, "Угловые кавычки", x, top + 22);
    checkBox(this, 3, "Минимальный отступ", x, top + 44);
    checkBox(this, 4, "Автораспределение", x, top + 66);
    QLabel* intervalCaption = labelAt(this, "Интервал между символами", x, top + 94);
    QLineEdit* interval = boundField(this, form::edit(10), x, top + 94 + kCaptionHeight, 64);
    intervalCaption->setBuddy(interval);
    UpDownButtons* intervalArrows = boundArrows(this, form::upDown(10), x + 65, top + 94 + kCaptionHeight);
    intervalControls_ = {intervalCaption, interval, intervalArrows};
}

// The dialog starts from panelColor(4) in the control state, the same value refresh paints on
// Panel4.
void RingParamsPage::chooseColour() {
    askColour(state_.doc.controls.number(form::panelColor(4)),
              [this](TColor c) { state_.form.chooseUnderlineColor(c); }, "Цвет");
}

void RingParamsPage::chooseUnderlinePicture() {
    const QString file = askPictureFile(this);
    if (file.isEmpty()) return;
    openPicture(form::Form::PictureSlot::Underline, file);
}

void RingParamsPage::showStar() {
    const model::TSealDesign& d = state_.doc.design;
    const int kind = d.ringLines[std::clamp<int>(d.currentRingLine, 1, model::kRingLineCount)].starKind;
    // The font lookup runs only when the star kind differs from the one last shown.
    if (kind == shownStar_) return;
    shownStar_ = kind;
    // Symbol fonts are not installed here: their code is shown as the
    // Unicode picture it stands for, in the face the seal draws it with.
    const model::StarGlyph& glyph = model::starGlyph(kind);
    // `shown` is the character put in the field; `drawn` is the one the family is resolved for.
    const char32_t shown = text::shownCodeCharacter(glyph.fontName, glyph.code);
    const char32_t drawn = text::codeCharacter(glyph.fontName, glyph.code);
    const std::string face = text::FontEngine::instance().resolvedFamily({glyph.fontName, false, false, 1}, drawn);
    QFont font = star_->font();
    // Falls back to the glyph's own font name when no family is resolved.
    font.setFamily(qstr(face.empty() ? std::string(glyph.fontName) : face));
    font.setPixelSize(15);
    star_->setFont(font);
    star_->setText(QString::fromUcs4(&shown, 1));
    star_->setProperty("starFont", QString(glyph.fontName));
    star_->setProperty("starCode", int(glyph.code));
    star_->setToolTip(QString("%1, %2").arg(glyph.fontName).arg(int(glyph.code)));
}

void RingParamsPage::showPicture() {
    const model::TSealDesign& d = state_.doc.design;
    const raster::Bitmap& picture = d.underlinePictures[std::clamp<int>(d.currentRingLine, 1, model::kRingLineCount)];
    // The check on the pixmap makes the first call always draw, even when the picture equals the
    // empty cached Bitmap.
    if (picture == shownPicture_ && !image_->pixmap().isNull()) return;
    shownPicture_ = picture;
    if (picture.empty()) {
        image_->clear();
        return;
    }
    // The picture keeps 4 pixels less than the label's contents in each direction.
    const QSize box = image_->contentsRect().size() - QSize(4, 4);
    QPixmap pixmap = QPixmap::fromImage(toImage(picture));
    // A picture larger than the box is shrunk smoothly, keeping its proportions.
    if (pixmap.width() > box.width() || pixmap.height() > box.height()) {
        pixmap = pixmap.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else {
        // A smaller picture is enlarged by a whole factor without smoothing so its pixels stay
        // sharp: a 20x10 picture in an 88x34 box gets zoom min(4, 3) = 3 and becomes 60x30.
        const int zoom = std::max(1, std::min(box.width() / pixmap.width(), box.height() / pixmap.height()));
        pixmap = pixmap.scaled(pixmap.size() * zoom, Qt::KeepAspectRatio, Qt::FastTransformation);
    }
    image_->setPixmap(pixmap);
}

void RingParamsPage::refresh() {
    const model::TSealDesign& d = state_.doc.design;
    const form::ControlState& c = state_.doc.controls;
    // The title takes its number from the form's current ring line.
    line_->setTitle(QString("Строка %1").arg(state_.form.currentRingLine()));
    {
        const QSignalBlocker block(placement_);
        // findText returns -1 for a text that is not in the list, which leaves the combo box with
        // no selection; the blocker keeps this from reporting a change.
        placement_->setCurrentIndex(placement_->findText(qstr(c.text(TextId::ComboBox1))));
    }
    const TColor colour = c.number(form::panelColor(4));
    if (colour != shownColour_) {
        shownColour_ = colour;
        // The caption is drawn in inverseColor of the face, so it stays readable on any chosen
        // colour.
        colour_->setStyleSheet(colourPanelStyle(qcolor(colour), qcolor(inverseColor(colour))));
    }
    showStar();
    showPicture();

    const bool pictures = c.flag(FlagId::CheckBox6) != 0;
    for (QWidget* w : pictureControls_) w->setVisible(pictures);
    // "На каждую сторону" and "Равномерность" mean something only for an
    // outline with sides.
    const bool sides = model::hasSides(d.outline.outlineKind);
    // Both options need a picture underline as well as an outline with sides.
    eachSide_->setVisible(pictures && sides);
    uniform_->setVisible(pictures && sides);
    // The interval controls are visible only while CheckBox4 ("Автораспределение") is off.
    const bool interval = c.flag(FlagId::CheckBox4) == 0;
    for (QWidget* w : intervalControls_) w->setVisible(interval);
}

}  // namespace

// Constructs the page with no parent of its own.
Page* makeRingParamsPage(AppState& state, Bindings& bindings) { return new RingParamsPage(state, bindings); }

}  // namespace orvex::app
