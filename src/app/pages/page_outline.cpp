// The page "Форма": the outline editor ("Макет формы") and the border panel
// ("Параметры рамки"), side by side.
#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/bitmap_image.h"
#include "app/pages/outline_thumbnail.h"
#include "app/pages/page.h"
#include "app/pages/page_kit.h"
#include "core/model/outline_kind.h"
#include "core/raster/bmp_codec.h"

namespace orvex::app {

namespace {

using form::edit;
using form::FlagId;
using form::NumberId;
using form::upDown;

// Height of each field and its arrows on this page; framedGroup makes the bottom row two pixels
// taller (24) so the Panel3 button, placed at y 0 with height kRowHeight + 2, fits exactly.
constexpr int kRowHeight = 22;

// Small pictures for the kind buttons, drawn rather than loaded.
QIcon kindIcon(int kind) {
    // The 18x18 size matches setIconSize(18, 18) on the kind buttons, and all drawing stays within
    // 1..16 so the 1-pixel pen is not clipped; a kind outside the five cases falls to default and
    // yields a fully transparent icon.
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    switch (kind) {
        // An open zigzag of five points, left unclosed to tell it apart from the polygon below.
        case model::kOutlinePolyline: {
            const QPoint pts[] = {{1, 15}, {5, 4}, {9, 12}, {13, 2}, {16, 14}};
            p.drawPolyline(pts, 5);
            break;
        }
        case model::kOutlinePolygon: {
            const QPoint pts[] = {{9, 1}, {16, 6}, {14, 15}, {4, 15}, {1, 6}};
            p.drawPolygon(pts, 5);
            break;
        }
        case model::kOutlineEllipse: p.drawEllipse(1, 4, 15, 9); break;
        case model::kOutlineCircle: p.drawEllipse(1, 1, 15, 15); break;
        case model::kOutlineRectangle: p.drawRect(1, 3, 15, 11); break;
        default: break;
    }
    return QIcon(pixmap);
}

// A picture control: the picture scaled into a sunken frame without smoothing.
class PictureBox : public QLabel {
public:
    // setFixedSize adds 2 pixels to each dimension for the frame, and showPicture subtracts them
    // again, so the picture area is exactly `frame`: QSize(162, 62) gives a 164x64 widget. The
    // white Window colour with auto-fill makes an empty or letterboxed picture show on white.
    PictureBox(const char* name, QSize frame, QWidget* parent) : QLabel(parent) {
        setObjectName(name);
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        setAlignment(Qt::AlignCenter);
        setFixedSize(frame + QSize(2, 2));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }
    // stretch: fill the frame; otherwise keep the picture's proportions.
    void showPicture(const QImage& image, bool stretch) {
        // The unscaled image is kept so refresh can ask image().isNull() to learn whether anything
        // has been shown yet; the label itself only holds the scaled pixmap.
        image_ = image;
        const QSize inner = size() - QSize(2, 2);
        // KeepAspectRatio enlarges up to the largest size that fits, and AlignCenter centres the
        // rest: a 50x10 picture in a 100x40 area is scaled by min(2, 4) = 2 to 100x20.
        setPixmap(QPixmap::fromImage(image.scaled(inner, stretch ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio,
                                                  Qt::FastTransformation)));
    }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

class OutlinePage : public Page {
public:
    OutlinePage(AppState& state, Bindings& bindings);
    void refresh() override;

private:
    QWidget* buildOutlineGroup();
    QWidget* buildBorderGroup();
    // A decimal field with its arrows at (x, y) of parent.
    QLineEdit* field(QWidget* parent, int k, int x, int y, int width);
    QLabel* label(QWidget* parent, const char* name, const QString& text);

    void thumbnailMoved(int x, int y);
    void thumbnailReleased(bool right, int x, int y);
    void redrawThumbnail();
    void openBorderPicture();
    void chooseColor();

    OutlineThumbnail* sform_ = nullptr;
    bool blank_ = false;  // a kind was just chosen: the thumbnail waits for the mouse
    // Indexed by kind - 1, so kind 1 sits at index 0 and kind 5 at index 4.
    QToolButton* kindButtons_[5] = {};
    // Captions of fields 6 to 9 and of spinedit2; refresh rewrites label10_, label11_ and label3_
    // for each outline kind, while label12_ and label13_ keep "X2" and "Y2".
    QLabel *label10_ = nullptr, *label11_ = nullptr, *label12_ = nullptr, *label13_ = nullptr, *label3_ = nullptr;
    QLineEdit *edit6_ = nullptr, *edit7_ = nullptr, *edit8_ = nullptr, *edit9_ = nullptr;
    UpDownButtons *upDown6_ = nullptr, *upDown7_ = nullptr, *upDown8_ = nullptr, *upDown9_ = nullptr;
    // Each row holds one field and its arrows, so hiding a row hides both and the column layout
    // closes the gap.
    QWidget *row6_ = nullptr, *row7_ = nullptr, *row8_ = nullptr, *row9_ = nullptr;
    QSpinBox* spinedit2_ = nullptr;

    QWidget *panel1_ = nullptr, *panel2_ = nullptr;
    QCheckBox *checkBox2_ = nullptr, *checkBox7_ = nullptr;
    PictureBox *image2_ = nullptr, *imageramka_ = nullptr;
    QPushButton* panel3_ = nullptr;
    // What the sample and the picture show now: the sample is drawn again only
    // when a line width changes (a new colour shows at the next width change).
    double sampleWidths_[3] = {-1, -1, -1};
    raster::Bitmap shownBorderPicture_;
    // Starting at -1 makes the first refresh apply a style sheet to Panel3 unless the stored
    // colour is -1.
    TColor shownPanelColor_ = -1, shownPanelFontColor_ = -1;
};

// Only the border group gets stretch factor 1, so extra window width goes to it while the outline
// group keeps its fixed 262 pixels. refresh() comes last because it touches every widget the two
// builders create.
OutlinePage::OutlinePage(AppState& state, Bindings& bindings) : Page(state, bindings) {
    setObjectName("TabSheetForm");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(6);
    row->addWidget(buildOutlineGroup());
    row->addWidget(buildBorderGroup(), 1);
    refresh();
}

QLabel* OutlinePage::label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// The arrows go one pixel right of the field and one pixel down: a field at x 100 with width 56
// has its arrows at x 157, y + 1.
QLineEdit* OutlinePage::field(QWidget* parent, int k, int x, int y, int width) {
    boundArrows(parent, upDown(k), x + width + 1, y + 1);
    return boundField(parent, edit(k), x, y, width, kRowHeight);
}

// A group box whose controls sit in a top block at fixed places and a bottom
// row kept at the group's lower edge.
QGroupBox* framedGroup(QWidget* parent, const char* name, const QString& title, QWidget*& top,
                       QWidget*& bottom, int topHeight) {
    // The stretch between the fixed-height top block and the bottom row keeps the bottom row at
    // the group's lower edge however tall the group becomes.
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    top = new QWidget(group);
    top->setFixedHeight(topHeight);
    bottom = new QWidget(group);
    bottom->setFixedHeight(kRowHeight + 2);
    layout->addWidget(top);
    layout->addStretch(1);
    layout->addWidget(bottom);
    return group;
}

QWidget* OutlinePage::buildOutlineGroup() {
    QWidget *top, *bottom;
    // The top block is 240 high to match the 240-high field column placed inside it.
    QGroupBox* group = framedGroup(this, "outlineGroup", "Макет формы", top, bottom, 240);
    group->setFixedWidth(262);

    // The thumbnail in a sunken frame.
    auto* frame = new QFrame(top);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The thumbnail goes at (1, 1) inside this 152x152 frame, just inside the frame's one-pixel
    // edge.
    frame->setGeometry(2, 2, 152, 152);
    sform_ = new OutlineThumbnail(frame);
    sform_->move(1, 1);
    // Mouse moves and releases on the thumbnail come back to this page through these two
    // callbacks.
    sform_->onMove = [this](int x, int y) { thumbnailMoved(x, y); };
    sform_->onRelease = [this](bool right, int x, int y) { thumbnailReleased(right, x, y); };

    // The kind buttons, an exclusive group under the thumbnail.
    const char* hints[] = {"Ломанная линия(для истинных извращенцев)", "Правильный многоугольник", "Эллипс",
                           "Окружность", "Прямоугольник"};
    // Kinds 1 to 5 bind speedButton(4) to speedButton(8), and x = 9 + (kind - 1) * 28 leaves 2
    // pixels between 26-wide buttons, so kind 5 spans x 121 to 147.
    for (int kind = 1; kind <= 5; ++kind) {
        auto* b = bindings_.toggle(form::speedButton(kind + 3), new QToolButton(top));
        b->setToolTip(hints[kind - 1]);
        b->setIcon(kindIcon(kind));
        b->setIconSize(QSize(18, 18));
        b->setGeometry(9 + (kind - 1) * 28, 162, 26, 26);
        connect(b, &QToolButton::clicked, this, [this, kind] {
            // blank_ is raised before the kind change runs, so the next redrawThumbnail draws a
            // blank thumbnail unless the outline is already set.
            blank_ = true;
            bindings_.run([&] { state_.form.chooseKind(static_cast<uint8_t>(kind)); });
        });
        kindButtons_[kind - 1] = b;
    }

    // The fields beside the thumbnail: a column whose hidden rows close up.
    auto* column = new QWidget(top);
    column->setObjectName("outlineFields");
    // Starts at x 164, to the right of the frame, which ends at x 154.
    column->setGeometry(164, 0, 80, 240);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // The caption and the row both go into the vertical layout, so hiding both in refresh closes
    // up the column; the 64-wide field leaves room for its arrows at x 65 inside the 80-wide row.
    auto addField = [&](QLabel*& l, const char* labelName, int k, QLineEdit*& e, UpDownButtons*& u, QWidget*& row) {
        l = label(column, labelName, QString());
        row = new QWidget(column);
        row->setFixedSize(80, kRowHeight);
        e = field(row, k, 0, 0, 64);
        // field() returns only the line edit, so the arrows are found among the row's children by
        // the name form::name(upDown(k)); the pointer stays null if no child has that name.
        u = row->findChild<UpDownButtons*>(form::name(upDown(k)));
        l->setBuddy(e);
        layout->addWidget(l);
        layout->addWidget(row);
        layout->addSpacing(5);
    };
    addField(label10_, "Label10", 6, edit6_, upDown6_, row6_);
    addField(label11_, "Label11", 7, edit7_, upDown7_, row7_);
    addField(label12_, "Label12", 8, edit8_, upDown8_, row8_);
    addField(label13_, "Label13", 9, edit9_, upDown9_, row9_);
    label12_->setText("X2");
    label13_->setText("Y2");
    label3_ = label(column, "label3", QString());
    layout->addWidget(label3_);
    // Its range and value are set in refresh from the current outline.
    spinedit2_ = bindings_.spin(NumberId::spinedit2, new SpinEdit(column));
    spinedit2_->setFixedSize(64, kRowHeight);
    label3_->setBuddy(spinedit2_);
    layout->addWidget(spinedit2_);
    layout->addStretch(1);

    auto* sizeLabel = label(bottom, "sizeLabel", "Размер формы в мм");
    sizeLabel->setGeometry(2, 1, 110, kRowHeight);
    // The outline size in mm, bound to SpinEdit1 in the bottom row, which framedGroup keeps at the
    // group's lower edge.
    auto* size = bindings_.spin(NumberId::SpinEdit1, new SpinEdit(bottom));
    size->setGeometry(112, 1, 50, kRowHeight);
    sizeLabel->setBuddy(size);
    return group;
}

QWidget* OutlinePage::buildBorderGroup() {
    QWidget *top, *bottom;
    QGroupBox* group = framedGroup(this, "borderGroup", "Параметры рамки", top, bottom, 250);

    // checkBox(1) decides in refresh which of Panel1 and Panel2 is visible.
    auto* pictures = bindings_.check(form::checkBox(1), new QCheckBox("Рамка из рисунков", top));
    pictures->setGeometry(4, 2, 200, 20);

    // Panel2: the line border; Panel1, in the same place: the picture border.
    constexpr int kPanelY = 30, kPanelHeight = 180, kFieldX = 100, kFieldWidth = 56, kStep = 28;
    panel2_ = new QWidget(top);
    panel2_->setObjectName("Panel2");
    panel2_->setGeometry(0, kPanelY, 212, kPanelHeight);
    const std::pair<const char*, const char*> lines[] = {
        {"line1Label", "Толщина линии 1"}, {"line2Label", "Толщина линии 2"}, {"gapLabel", "Интервал"}};
    // Fields 1 to 3 with their arrows, at y 0, 28 and 56 in the panel.
    for (int k = 1; k <= 3; ++k) {
        auto* l = label(panel2_, lines[k - 1].first, lines[k - 1].second);
        l->setGeometry(4, (k - 1) * kStep, 94, kRowHeight);
        l->setBuddy(field(panel2_, k, kFieldX, (k - 1) * kStep, kFieldWidth));
    }
    label(panel2_, "sampleLabel", "Вид рамки")->setGeometry(4, 3 * kStep + 2, 100, 16);
    // The sample sits at y 3 * 28 + 20 = 104 and is 164x64, so it ends at 168 inside the 180-high
    // panel.
    image2_ = new PictureBox("Image2", QSize(162, 62), panel2_);
    image2_->move(4, 3 * kStep + 20);

    panel1_ = new QWidget(top);
    panel1_->setObjectName("Panel1");
    // Same place and size as Panel2; refresh shows exactly one of the two.
    panel1_->setGeometry(0, kPanelY, 212, kPanelHeight);
    auto* thickness = label(panel1_, "pictureThicknessLabel", "Толщина");
    thickness->setGeometry(4, 0, 94, kRowHeight);
    thickness->setBuddy(field(panel1_, 4, kFieldX, 0, kFieldWidth));
    auto* count = label(panel1_, "pictureCountLabel", "Кол-во рисунков");
    count->setGeometry(4, kStep, 94, kRowHeight);
    count->setBuddy(field(panel1_, 5, kFieldX, kStep, kFieldWidth));
    label(panel1_, "pictureLabel", "Вид рамки")->setGeometry(4, 2 * kStep + 2, 100, 16);
    imageramka_ = new PictureBox("Imageramka", QSize(100, 40), panel1_);
    imageramka_->move(4, 2 * kStep + 20);
    auto* open = new QToolButton(panel1_);
    open->setObjectName("SpeedButton2");
    open->setText("Открыть");
    // y = 2 * 28 + 29 = 85 centres the 24-high button (85..109, centre 97) beside the 42-high
    // picture box, which starts at 76 (centre 97).
    open->setGeometry(116, 2 * kStep + 29, 70, 24);
    connect(open, &QToolButton::clicked, this, [this] { openBorderPicture(); });
    checkBox7_ = bindings_.check(form::checkBox(7), new QCheckBox("На каждую сторону", panel1_));
    checkBox7_->setGeometry(4, 2 * kStep + 70, 200, 20);

    checkBox2_ = bindings_.check(form::checkBox(2), new QCheckBox("Равномерность", top));
    // Placed below both panels at 30 + 180 + 4 = 214, inside the 250-high top block, so it does
    // not vanish with either panel.
    checkBox2_->setGeometry(4, kPanelY + kPanelHeight + 4, 200, 20);

    auto* colorLabel = label(bottom, "colorLabel", "Цвет");
    colorLabel->setGeometry(4, 1, 40, kRowHeight);
    panel3_ = new QPushButton("Выбрать", bottom);
    panel3_->setObjectName("Panel3");
    panel3_->setGeometry(46, 0, 90, kRowHeight + 2);
    colorLabel->setBuddy(panel3_);
    connect(panel3_, &QPushButton::clicked, this, [this] { chooseColor(); });
    return group;
}

// The status text is updated here directly, not inside bindings_.run. blank_ is cleared before the
// redraw so the shape is drawn, and the thumbnail is redrawn on each move only while outlineSet is
// 0, when the outline still follows the mouse.
void OutlinePage::thumbnailMoved(int x, int y) {
    state_.form.thumbnailMouseMove(x, y);
    if (state_.setStatus) state_.setStatus(state_.form.statusText());
    blank_ = false;
    if (state_.doc.design.outline.outlineSet == 0) redrawThumbnail();
}

void OutlinePage::thumbnailReleased(bool right, int x, int y) {
    blank_ = false;
    // The release goes through bindings_.run, unlike a move.
    bindings_.run([&] { state_.form.thumbnailMouseUp(right, x, y); });
}

void OutlinePage::redrawThumbnail() {
    const model::TOutline& o = state_.doc.design.outline;
    // An outline with outlineSet 1 is never drawn blank, whatever kind button was pressed last.
    if (o.outlineSet == 1) blank_ = false;
    sform_->setPicture(toImage(render::outlineThumbnail(o, blank_)));
    // The cross cursor marks that the outline can still be placed with the mouse.
    sform_->setCursor(o.outlineSet == 0 ? Qt::CrossCursor : Qt::ArrowCursor);
}

void OutlinePage::openBorderPicture() {
    const QString name = askPictureFile(this);
    // An empty name means the dialog was cancelled; nothing changes.
    if (name.isEmpty()) return;
    openPicture(form::Form::PictureSlot::Border, name);
}

void OutlinePage::chooseColor() {
    // The dialog starts from the border colour in the design, while refresh paints Panel3 from
    // panelColor(3) in the control state.
    askColour(state_.doc.design.border.borderColor, [this](TColor c) { state_.form.chooseBorderColor(c); });
}

void OutlinePage::refresh() {
    const model::TSealDesign& d = state_.doc.design;
    const form::ControlState& c = state_.doc.controls;
    const model::TOutline& o = d.outline;
    const int kind = o.outlineKind;
    const model::OutlineFields shown = model::fieldsOf(kind);
    const bool polyline = shown.segments, polygon = shown.corners, oneRadius = shown.oneRadius;

    // Field captions and which fields the kind uses.
    label10_->setText(polyline ? "X1" : oneRadius ? "Радиус" : "Радиус X");
    label11_->setText(polyline ? "Y1" : "Радиус Y");
    label11_->setVisible(!oneRadius);
    row7_->setVisible(!oneRadius);
    for (QWidget* w : {static_cast<QWidget*>(label12_), static_cast<QWidget*>(label13_), row8_, row9_})
        w->setVisible(polyline);
    label3_->setText(polyline ? "Номер линии" : "Кол-во углов");
    label3_->setVisible(polyline || polygon);
    spinedit2_->setVisible(polyline || polygon);
    // Radii are typed once the outline is fixed; polyline points at any time.
    const bool editable = polyline || o.outlineSet == 1;
    for (QWidget* w : {static_cast<QWidget*>(edit6_), static_cast<QWidget*>(edit7_),
                       static_cast<QWidget*>(upDown6_), static_cast<QWidget*>(upDown7_)})
        w->setEnabled(editable);

    // spinedit2: the corners, or the segment number.
    {
        // Blocking signals keeps setRange and setValue from reporting a change back while the page
        // is only being redrawn from the state.
        const QSignalBlocker block(spinedit2_);
        const auto [lo, hi] = model::spinRange(o);
        spinedit2_->setRange(lo, hi);
        // The value is set after the range, so a stored value outside [lo, hi] is shown clamped to
        // that range.
        spinedit2_->setValue(c.number(NumberId::spinedit2));
    }

    redrawThumbnail();

    // Border: lines or pictures in the same place; the options for sides.
    const bool pictureBorder = c.flag(form::checkBox(1)) != 0;
    panel2_->setVisible(!pictureBorder);
    panel1_->setVisible(pictureBorder);
    const bool sides = model::hasSides(kind);
    checkBox2_->setVisible(sides);
    checkBox7_->setVisible(sides);

    const double widths[3] = {d.border.borderLine1Thickness, d.border.borderLine2Thickness, d.border.borderGap};
    // The sample is redrawn only when one of the three widths differs from what was drawn last; a
    // change of colour alone does not redraw it.
    if (!std::equal(widths, widths + 3, sampleWidths_)) {
        std::copy(widths, widths + 3, sampleWidths_);
        image2_->showPicture(toImage(render::borderSample(d.border)), true);
    }
    // isNull covers the first refresh, when nothing has been shown yet; after that the picture is
    // replaced only when the Bitmap stored in the design compares unequal to the one last shown.
    if (imageramka_->image().isNull() || !(shownBorderPicture_ == d.border.pictureBorderImage)) {
        shownBorderPicture_ = d.border.pictureBorderImage;
        imageramka_->showPicture(toImage(shownBorderPicture_), false);
    }

    const TColor color = c.number(form::panelColor(3)), fontColor = c.number(form::panelFontColor(3));
    // The style sheet is rebuilt only when either colour changes, so most refreshes leave the
    // button alone.
    if (color != shownPanelColor_ || fontColor != shownPanelFontColor_) {
        shownPanelColor_ = color;
        shownPanelFontColor_ = fontColor;
        panel3_->setStyleSheet(colourPanelStyle(qcolor(color), qcolor(fontColor)));
    }
}

}  // namespace

// Constructs the page with no parent of its own.
Page* makeOutlinePage(AppState& state, Bindings& bindings) { return new OutlinePage(state, bindings); }

}  // namespace orvex::app
