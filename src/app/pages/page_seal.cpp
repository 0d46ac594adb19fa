// "Создание и редактирование": the seal bitmap tab. The group "Создание"
// renders the design into the seal bitmap and shows it in the 201 x 201 view
// (reduced, or a 200 x 200 window at one to one with the zoom toggle); the
// group "Редактирование печати" holds the whole-image transforms, the ink
// colour and the blur / inaccuracy tools; the group "Распечатка" places the
// seal on a sheet and prints it. The work is done by retouch::SealEditor,
// retouch::SealView and form::Form; this page only forwards the user's input
// and shows their state.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <functional>

#include "app/bitmap_image.h"
#include "app/pages/page.h"
#include "app/pages/page_kit.h"
#include "app/pages/seal_page_widgets.h"
#include "core/base/color.h"
#include "core/base/number_text.h"
#include "core/base/numbers.h"
#include "core/geometry/outline.h"

namespace orvex::app {

namespace {

using form::FlagId;
using form::NumberId;
using form::TextId;

// Each widget here forwards input to state_.seal, state_.view or state_.form, and refresh() reads
// their state back. It sets visibility, scroll ranges, the ink colour of the swatch and crosses,
// and the geometry of the sheet miniature.
class SealPage : public Page {
public:
    SealPage(AppState& state, Bindings& bindings);
    void refresh() override;

private:
    void buildCreation(QGroupBox* box);
    void buildEditing(QGroupBox* box);
    void buildSheet(QGroupBox* box);

    // Creates a label with a fixed geometry; the height defaults to 20 and the text sits left and
    // vertically centred.
    QLabel* label(QWidget* parent, const char* text, int x, int y, int w, int h = 20,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    // Creates a named tool button with a fixed geometry. NoFocus keeps keyboard focus where it was
    // when the button is clicked.
    QToolButton* button(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h = 22);

    // A seal command: runs through the bindings (errors become message boxes,
    // the pages are refreshed), then the view shows the bitmap again.
    void command(const std::function<void()>& run);
    // Reads the click mode from the combo's current index on every call, so a press, move and
    // release each use the mode chosen at that moment. Before the user picks an item, the index is
    // -1.
    retouch::ClickMode clickMode() const;
    // Does nothing when no status callback has been set.
    void showInkStatus();

    // Hidden until refresh() finds a created seal.
    SealViewWidget* view_ = nullptr;
    // Both scroll bars, like centre_, are shown only while the seal is created and the zoom toggle
    // is down.
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    // Shown once a seal exists.
    QToolButton* zoom_ = nullptr;
    QToolButton* centre_ = nullptr;
    // Shown only while the seal editor reports that it can undo.
    QToolButton* undo_ = nullptr;
    QLabel* staleMark_ = nullptr;  // the seal no longer matches the design
    QComboBox* clickMode_ = nullptr;
    // These three shapes take the ink colour in refresh().
    Shape* swatch_ = nullptr;
    QGroupBox* sheetBox_ = nullptr;
    // Placed and sized in refresh() from the form's sheet miniature.
    SheetPanel* sheet_ = nullptr;
    Shape* crossV_ = nullptr;
    Shape* crossH_ = nullptr;
    QCheckBox* exMethod_ = nullptr;
};

// Geometry of the page: three groups side by side filling about 500 x 335.
constexpr int kTop = 2, kGroupHeight = 331;
// Worked layout: 1 + 227 = 228, then a 3-pixel gap to 231; 231 + 144 = 375, then 3 pixels to 378;
// 378 + 121 = 499, the right edge of the page.
constexpr int kCreationX = 1, kCreationWidth = 227;
constexpr int kEditingX = 231, kEditingWidth = 144;
constexpr int kSheetX = 378, kSheetWidth = 121;  // the miniature is centred in 121 pixels
// The view's offset inside the creation group; the sunken frame and the scroll bars are placed
// relative to it.
constexpr int kViewX = 7, kViewY = 20;

// Each group is built by its own method after its geometry is set, and widgets are placed in group
// coordinates.
SealPage::SealPage(AppState& state, Bindings& bindings) : Page(state, bindings) {
    auto* creation = new QGroupBox("Создание", this);
    creation->setObjectName("GroupBoxCreation");
    creation->setGeometry(kCreationX, kTop, kCreationWidth, kGroupHeight);
    buildCreation(creation);

    auto* editing = new QGroupBox("Редактирование печати", this);
    editing->setObjectName("GroupBoxEditing");
    editing->setGeometry(kEditingX, kTop, kEditingWidth, kGroupHeight);
    buildEditing(editing);

    sheetBox_ = new QGroupBox("Распечатка", this);
    sheetBox_->setObjectName("GroupBoxPrint");
    sheetBox_->setGeometry(kSheetX, kTop, kSheetWidth, kGroupHeight);
    buildSheet(sheetBox_);
}

QLabel* SealPage::label(QWidget* parent, const char* text, int x, int y, int w, int h, Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    l->setAlignment(align);
    return l;
}

QToolButton* SealPage::button(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setGeometry(x, y, w, h);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// run is captured by reference, which is valid because bindings_.run executes it before command
// returns. showim follows run() inside the same call, so the view's bitmap is rebuilt from the
// changed seal, and update() then repaints the widget.
void SealPage::command(const std::function<void()>& run) {
    bindings_.run([&] {
        run();
        state_.seal.showim();
    });
    view_->update();
}

retouch::ClickMode SealPage::clickMode() const { return retouch::clickModeFromIndex(clickMode_->currentIndex()); }

void SealPage::showInkStatus() {
    if (state_.setStatus) state_.setStatus(state_.form.statusText());
}

void SealPage::buildCreation(QGroupBox* box) {
    // The view with its scroll bars; a sunken frame marks its place before
    // the first creation.
    auto* frame = new QFrame(box);
    frame->setObjectName("Image5Frame");
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The frame starts one pixel up and left of the view and is two pixels larger, leaving a
    // one-pixel border around the view.
    frame->setGeometry(kViewX - 1, kViewY - 1, retouch::kViewControlSize + 2, retouch::kViewControlSize + 2);
    view_ = new SealViewWidget(state_.view, box);
    view_->move(kViewX, kViewY);
    view_->hide();

    vScroll_ = new QScrollBar(Qt::Vertical, box);
    vScroll_->setObjectName("ScrollBar2");
    // The vertical bar sits just right of the frame and spans its height; the horizontal bar below
    // sits just under the frame and spans its width.
    vScroll_->setGeometry(kViewX + retouch::kViewControlSize + 2, kViewY - 1, 14, retouch::kViewControlSize + 2);
    hScroll_ = new QScrollBar(Qt::Horizontal, box);
    hScroll_->setObjectName("ScrollBar1");
    hScroll_->setGeometry(kViewX - 1, kViewY + retouch::kViewControlSize + 2, retouch::kViewControlSize + 2, 14);
    // Either bar's valueChanged handler reads both bars, so moving one passes the full scroll
    // position. The view is then re-rendered and repainted.
    for (QScrollBar* s : {hScroll_, vScroll_}) {
        s->setSingleStep(5);
        s->setPageStep(20);
        s->hide();
        connect(s, &QScrollBar::valueChanged, this, [this] {
            state_.view.setScroll(hScroll_->value(), vScroll_->value());
            state_.seal.showim();
            view_->update();
        });
    }

    // Mouse tools of "На клик". A press and the moves of a stroke only mark
    // the view; the release runs the tool.
    view_->onPress = [this](QMouseEvent* e) {
        // position() is fractional, so it is rounded to whole view pixels; shiftFlags folds the
        // held buttons and the modifier keys into one value.
        const QPoint p = e->position().toPoint();
        state_.seal.mouseDown(p.x(), p.y(), shiftFlags(e->buttons(), e->modifiers()), clickMode());
        view_->update();
    };
    view_->onMove = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        state_.seal.mouseMove(p.x(), p.y(), shiftFlags(e->buttons(), e->modifiers()), clickMode());
        view_->update();
    };
    view_->onRelease = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        const retouch::ClickMode mode = clickMode();
        // With mode None a release does nothing, although the press and the moves were still
        // passed to the seal. A release in a real mode goes through command, so the pages refresh
        // and the bitmap is shown again.
        if (mode == retouch::ClickMode::None) return;
        command([&] { state_.seal.mouseUp(p.x(), p.y(), mode); });
    };

    // The three control rows under the view, at y 245, 271 and 299.
    constexpr int row1 = 245, row2 = 271, row3 = 299;
    label(box, "Разрешение в пикселях", 6, row1, 126);
    boundField(box, form::edit(13), 134, row1, 48);
    boundArrows(box, form::upDown(22), 183, row1);

    auto* create = button(box, "SpeedButton3", "Создать", 6, row2, 72);
    connect(create, &QToolButton::clicked, this, [this] {
        // The resolution is written back into its field once the outline has
        // passed the creation's test, as the creation itself does.
        const bool ready = geometry::outlineDrawable(state_.doc.design.outline);
        if (ready) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        command([this, ready] {
            // The field is set to the up-down's number as text, so the field shows the resolution
            // the creation used.
            if (ready)
                state_.form.setText(form::edit(13), std::to_string(state_.doc.controls.number(form::upDown(22))));
            state_.seal.create(state_.renderer);
        });
        // Restored only when it was set, because Qt keeps override cursors on a stack and each set
        // needs exactly one restore.
        if (ready) QGuiApplication::restoreOverrideCursor();
    });

    // The toggle only records the down state in the form. refresh() then sees the flag differ from
    // the view, switches the zoom and re-renders.
    zoom_ = bindings_.toggle(form::speedButton(17), button(box, "SpeedButton17", "+", 84, row2, 24));
    zoom_->setToolTip("Увеличение");
    zoom_->hide();
    connect(zoom_, &QToolButton::clicked, this, [this](bool down) {
        command([&] { state_.form.setDown(form::speedButton(17), down); });
    });
    centre_ = button(box, "SpeedButton15", "C", 110, row2, 24);
    centre_->setToolTip("По центру");
    centre_->hide();
    connect(centre_, &QToolButton::clicked, this, [this] { command([this] { state_.view.centre(); }); });

    // Across the top of the view while the design has changed since "Создать".
    staleMark_ = new QLabel("Параметры изменились", view_);
    staleMark_->setObjectName("StaleMark");
    staleMark_->setToolTip("Рисунок создан до последних изменений параметров; «Создать» обновит его");
    staleMark_->setAlignment(Qt::AlignCenter);
    staleMark_->setStyleSheet("background: #fff3bf; color: black; border: 1px solid #c9a227;");
    staleMark_->setGeometry(0, 0, retouch::kViewControlSize, 18);
    staleMark_->hide();

    undo_ = button(box, "SpeedButton32", "Undo", 166, row2, 58);
    undo_->hide();
    connect(undo_, &QToolButton::clicked, this, [this] { command([this] { state_.seal.undo(); }); });

    label(box, "На клик", 6, row3, 48);
    clickMode_ = new QComboBox(box);
    clickMode_->setObjectName("ComboBox2");
    clickMode_->addItems({"Нет", "Заливка", "Коррекция"});
    // Index -1 with a placeholder shows "Нет" without an item being selected.
    clickMode_->setPlaceholderText("Нет");  // no item chosen yet: acts as "Нет"
    QPalette plain = clickMode_->palette();  // and reads like a chosen item, not greyed
    // The placeholder text is given the button-text colour so it is not drawn greyed.
    plain.setColor(QPalette::PlaceholderText, plain.color(QPalette::ButtonText));
    clickMode_->setPalette(plain);
    clickMode_->setCurrentIndex(-1);
    clickMode_->setGeometry(56, row3, 118, 20);
}

void SealPage::buildEditing(QGroupBox* box) {
    // Rotation, negative, mirror.
    label(box, "Угол поворота", 6, 20, 120, 14);
    boundField(box, form::edit(14), 6, 36, 40);
    boundArrows(box, form::upDown(39), 47, 36);
    auto* rotate = button(box, "SpeedButton30", "Повернуть", 66, 35, 72);
    connect(rotate, &QToolButton::clicked, this, [this] {
        command([this] {
            // The angle in use is the up-down's, shown again in its field.
            state_.form.setText(form::edit(14), std::to_string(state_.doc.controls.number(form::upDown(39))));
            state_.seal.rotate();
        });
    });
    connect(button(box, "SpeedButton34", "Негатив", 6, 62, 65), &QToolButton::clicked, this,
            [this] { command([this] { state_.seal.negative(); }); });
    connect(button(box, "SpeedButton40", "Зеркало", 73, 62, 65), &QToolButton::clicked, this,
            [this] { command([this] { state_.seal.mirror(); }); });

    // Ink colour: three sliders, the swatch and the colour dialog.
    constexpr int colourTop = 90;
    const char* captions[3] = {"R:", "G:", "B:"};
    for (int i = 0; i < 3; ++i) {
        const int x = 6 + 22 * i;
        label(box, captions[i], x, colourTop, 20, 14, Qt::AlignHCenter | Qt::AlignVCenter);
        // The R, G and B sliders bind to TrackBar2 and the two NumberIds after it, so this relies
        // on those three ids being consecutive in that order.
        auto* s = bindings_.slider(static_cast<NumberId>(static_cast<int>(NumberId::TrackBar2) + i),
                                   new QSlider(Qt::Vertical, box));
        s->setPageStep(16);
        s->setGeometry(x, colourTop + 15, 20, 70);
        // Any slider move updates the status line with the form's status text.
        connect(s, &QSlider::valueChanged, this, [this] { showInkStatus(); });
    }
    label(box, "Цвет", 78, colourTop, 60, 14);
    swatch_ = new Shape("Shape3", true, box);
    swatch_->setGeometry(78, colourTop + 17, 17, 17);
    auto* choose = button(box, "SpeedButton33", "Выбрать", 78, colourTop + 40, 60);
    connect(choose, &QToolButton::clicked, this, [this] {
        // The dialog opens on the design's current ink colour, and a chosen colour goes to the
        // form; the status line is updated afterwards either way.
        askColour(state_.doc.design.inkColor, [this](TColor c) { state_.form.chooseInkColor(c); });
        showInkStatus();
    });

    // Direction buttons: SpeedButton27 top-left ... SpeedButton19 bottom-right.
    constexpr int gridTop = 198, cell = 19;
    label(box, "Направление", 6, gridTop - 16, 80, 14);
    const QColor arrowInk = palette().color(QPalette::WindowText);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Names count down in reading order: row 0, column 0 gives 27; the centre (1, 1) gives
            // 23; row 2, column 2 gives 19.
            const int k = 27 - (3 * row + column);
            const QByteArray name = "SpeedButton" + QByteArray::number(k);
            // Cells are 19 pixels on a 20-pixel pitch, so columns start at x 6, 26 and 46 and rows
            // at y 198, 218 and 238.
            auto* b = button(box, name.constData(), "", 6 + (cell + 1) * column, gridTop + (cell + 1) * row, cell, cell);
            // Tooltips in the same row-major order as 3 * row + column.
            static const char* const kDirections[9] = {"Влево вверх", "Вверх", "Вправо вверх", "Влево", "К центру",
                                                       "Вправо", "Влево вниз", "Вниз", "Вправо вниз"};
            b->setToolTip(kDirections[3 * row + column]);
            b->setIcon(directionIcon(column, row, arrowInk));
            b->setIconSize(QSize(14, 14));
            connect(b, &QToolButton::clicked, this,
                    [this, column, row] { command([&] { state_.seal.directionRun(column, row); }); });
        }
    }
    connect(button(box, "SpeedButton31", "Авто. кор.", 68, gridTop, 70, cell), &QToolButton::clicked, this,
            [this] { command([this] { state_.seal.autoCorrection(); }); });
    auto* blur = bindings_.toggle(form::speedButton(28), button(box, "SpeedButton28", "Размытие", 68, gridTop + cell + 1, 70, cell));
    auto* gaps =
        bindings_.toggle(form::speedButton(29), button(box, "SpeedButton29", "Неточность", 68, gridTop + 2 * (cell + 1), 70, cell));
    // Both toggles ignore their own pressed state. The mode is set by chooseRetouchMode (true for
    // blur, false for inaccuracy), and the toggles take their down state from the bindings.
    connect(blur, &QToolButton::clicked, this, [this] { bindings_.run([this] { state_.form.chooseRetouchMode(true); }); });
    connect(gaps, &QToolButton::clicked, this, [this] { bindings_.run([this] { state_.form.chooseRetouchMode(false); }); });

    // Line count and tolerance of the runs.
    constexpr int countTop = 268;
    label(box, "Кол-во линий", 6, countTop, 70);
    boundField(box, form::edit(17), 78, countTop, 44);
    boundArrows(box, form::upDown(40), 123, countTop);
    label(box, "Допуск", 6, countTop + 26, 70);
    boundField(box, form::edit(18), 78, countTop + 26, 44);
    boundArrows(box, form::upDown(41), 123, countTop + 26);
}

void SealPage::buildSheet(QGroupBox* box) {
    sheet_ = new SheetPanel(box);
    // The crosses are children of the miniature, so their geometry set in refresh() is in
    // miniature coordinates.
    crossV_ = new Shape("Shape1", false, sheet_);
    crossH_ = new Shape("Shape2", false, sheet_);
    // A release on the miniature moves the placement point there.
    sheet_->onRelease = [this](int x, int y) { bindings_.run([&] { state_.form.sheetClick(x, y); }); };

    const char* captions[4] = {"Ширина листа в см", "Высота листа в см", "Размещение по X", "Размещение по Y"};
    for (int i = 0; i < 4; ++i) {
        // The four rows start at y 122, 159, 196 and 233. Each edit sits 15 pixels under its
        // caption and is paired with labeledEdit(18 + i) and upDown(35 + i).
        const int y = 122 + 37 * i;
        label(box, captions[i], 6, y, 110, 15);
        boundField(box, form::labeledEdit(18 + i), 6, y + 15, 90);
        boundArrows(box, form::upDown(35 + i), 97, y + 15);
    }
    auto* print = button(box, "SpeedButton18", "Распечатать", 6, 277, 106);
    print->setToolTip("Распечатать");
    connect(print, &QToolButton::clicked, this, [this] {
        // Printing happens only when a print callback has been installed.
        if (state_.print) state_.print();
    });
    exMethod_ = new QCheckBox("EX-метод", box);
    exMethod_->setObjectName("CheckBox16");
    exMethod_->setGeometry(6, 305, 106, 18);
    // The flag is written straight into the state, not through bindings_.run, so no page refresh
    // follows.
    connect(exMethod_, &QCheckBox::toggled, this, [this](bool on) { state_.exMethod = on; });
}

void SealPage::refresh() {
    AppState& s = state_;
    const bool created = s.seal.sealCreated();
    // The view's zoom follows the speed-button flag, and the bitmap is re-rendered only when the
    // zoom actually changes.
    const bool zoomed = s.doc.controls.flag(form::speedButton(17)) != 0;
    if (s.view.zoomed() != zoomed) {
        s.view.setZoomed(zoomed);
        s.seal.showim();
    }
    view_->setVisible(created);
    zoom_->setVisible(created);
    // The explicit initializer_list type is needed because the braced list mixes scroll-bar and
    // tool-button pointers.
    for (QWidget* w : std::initializer_list<QWidget*>{hScroll_, vScroll_, centre_}) w->setVisible(created && zoomed);
    for (QScrollBar* bar : {hScroll_, vScroll_}) {
        // Blocking signals keeps setRange and setValue from firing the valueChanged handler, which
        // would set the scroll and render again. std::max keeps the range from going negative.
        const QSignalBlocker block(bar);
        bar->setRange(0, std::max(0, s.view.scrollMax()));
        bar->setValue(bar == hScroll_ ? s.view.scrollX() : s.view.scrollY());
    }
    undo_->setVisible(s.seal.canUndo());
    staleMark_->setVisible(s.seal.stale());
    staleMark_->raise();
    view_->update();

    const QColor ink = qcolor(s.doc.design.inkColor);
    swatch_->setColor(ink);
    crossV_->setColor(ink);
    crossH_->setColor(ink);
    const form::SheetMiniature& m = s.form.sheetMiniature();
    // The miniature's top is fixed at 20 in the group; its left, width and height come from the
    // form.
    sheet_->setGeometry(m.left, 20, m.width, m.height);
    // Each cross arm is 17 pixels long, centred on the placement point. For crossX 50 and crossY
    // 40, the vertical arm spans y 32 to 48 and the horizontal arm spans x 42 to 58.
    crossV_->setGeometry(m.crossX, m.crossY - 8, 1, 17);
    crossH_->setGeometry(m.crossX - 8, m.crossY, 17, 1);

    // The blocker keeps setChecked from firing toggled, which would write the same value straight
    // back.
    const QSignalBlocker block(exMethod_);
    exMethod_->setChecked(s.exMethod);
}

}  // namespace

// The page class stays in the anonymous namespace, so this factory is the only way to construct it
// from outside the file.
Page* makeSealPage(AppState& state, Bindings& bindings) { return new SealPage(state, bindings); }

}  // namespace orvex::app
