// The tab "Создание и редактирование": creation and the view, the transforms
// with undo, the ink colour, the retouch mode, the mouse tools and the sheet
// miniature of "Распечатка".
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/application.h"
#include "app/bindings.h"
#include "app/main_window.h"

using orvex::app::MainWindow;
namespace form = orvex::form;

namespace {

// This is the notebook index of the seal tab. page() and the tab-caption check both depend on it,
// so any change to the tab order must update this value.
constexpr int kSealTab = 4;

// Accepts every message box that comes up while it lives and keeps its text.
class BoxCatcher {
public:
    // With an interval of zero, the timer fires on every pass of any event loop, including a modal
    // box's own. Each visible box is therefore recorded and accepted almost as soon as it appears.
    // Boxes are only caught while this object lives.
    BoxCatcher() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                    texts << box->text();
                    box->accept();
                }
        });
        timer_.start();
    }
    // The texts are kept in the order the boxes appeared. Tests compare the whole list, so one box
    // too many or too few fails them.
    QStringList texts;

private:
    QTimer timer_;
};

// One change of a field's text, as a paste makes it, and the field left.
void typeInto(QLineEdit* edit, const QString& text) {
    // setText() does not emit textEdited, so that signal is emitted by hand, followed by
    // editingFinished. Handlers that react to a change and handlers that react to leaving the
    // field both run, in the order a user's paste and tab would trigger them.
    edit->setText(text);
    emit edit->textEdited(text);
    emit edit->editingFinished();
}

}  // namespace

class SealPageTest : public QObject {
    Q_OBJECT

    QWidget* page(MainWindow& w) { return w.notebook()->widget(kSealTab); }
    // Looks up a control by object name, searching only the seal page. A missing name aborts the
    // run with a message instead of dereferencing a null pointer later.
    template <class T>
    T* child(MainWindow& w, const char* name) {
        T* c = page(w)->findChild<T*>(name);
        if (!c) qFatal("no control %s", name);
        return c;
    }
    // Shows the window on the seal tab.
    void open(MainWindow& w) {
        // Showing the window is needed for the isVisible() checks and for grab() to reflect the
        // real layout, because a hidden window reports every child as invisible.
        w.show();
        w.notebook()->setCurrentIndex(kSealTab);
    }
    // Creates a small seal (250 pixels) for the tests that need one.
    void create(MainWindow& w) {
        // Replaces the default resolution of 1000 with 250 before pressing "Создать", so the seal
        // is small and quick to build.
        typeInto(child<QLineEdit>(w, "Edit13"), "250");
        child<QToolButton>(w, "SpeedButton3")->click();
        QVERIFY(w.state().seal.sealCreated());
        QCOMPARE(w.state().seal.bitmap().width(), 250);
    }
    // grab() paints the widget into a pixmap, so this checks what is actually drawn on screen
    // rather than the seal bitmap.
    static QColor colorAt(QWidget* w, int x, int y) { return w->grab().toImage().pixelColor(x, y); }

private slots:
    void captionsAndStartState() {
        MainWindow w({'.', ","});
        open(w);
        QCOMPARE(w.notebook()->tabText(kSealTab).remove('&'), QString("Создание и редактирование"));
        const std::pair<const char*, const char*> buttons[] = {
            {"SpeedButton3", "Создать"},     {"SpeedButton17", "+"},         {"SpeedButton15", "C"},
            {"SpeedButton32", "Undo"},       {"SpeedButton33", "Выбрать"},   {"SpeedButton30", "Повернуть"},
            {"SpeedButton34", "Негатив"},    {"SpeedButton40", "Зеркало"},   {"SpeedButton28", "Размытие"},
            {"SpeedButton29", "Неточность"}, {"SpeedButton31", "Авто. кор."}, {"SpeedButton18", "Распечатать"},
        };
        // QCOMPARE returns from the test at the first mismatch, so only the first wrong caption is
        // reported.
        for (const auto& [name, caption] : buttons) QCOMPARE(child<QToolButton>(w, name)->text(), QString(caption));
        // Builds the names SpeedButton19 through SpeedButton27; each of these nine buttons must
        // carry an icon and no text.
        for (int k = 19; k <= 27; ++k) {
            auto* b = child<QToolButton>(w, QByteArray("SpeedButton" + QByteArray::number(k)).constData());
            QVERIFY(b->text().isEmpty());
            QVERIFY(!b->icon().isNull());
        }
        QStringList labels;
        for (QLabel* l : page(w)->findChildren<QLabel*>()) labels << l->text();
        for (const char* caption : {"Разрешение в пикселях", "Угол поворота", "Кол-во линий", "Допуск", "На клик", "R:",
                                    "G:", "B:", "Цвет", "Направление", "Ширина листа в см", "Высота листа в см",
                                    "Размещение по X", "Размещение по Y"})
            QVERIFY2(labels.contains(caption), caption);
        QStringList groups;
        for (QGroupBox* g : page(w)->findChildren<QGroupBox*>()) groups << g->title();
        // The comparison depends on findChildren order, so the three group boxes must be created
        // in this order.
        QCOMPARE(groups, QStringList({"Создание", "Редактирование печати", "Распечатка"}));

        // Fields start as a fresh window has them.
        QCOMPARE(child<QLineEdit>(w, "Edit13")->text(), QString("1000"));
        QCOMPARE(child<QLineEdit>(w, "Edit14")->text(), QString("0"));
        QCOMPARE(child<QLineEdit>(w, "Edit17")->text(), QString("1,000"));
        QCOMPARE(child<QLineEdit>(w, "Edit18")->text(), QString("3"));
        QCOMPARE(child<QLineEdit>(w, "LabeledEdit18")->text(), QString("21"));
        QCOMPARE(child<QLineEdit>(w, "LabeledEdit19")->text(), QString("29.7"));
        QCOMPARE(child<QLineEdit>(w, "LabeledEdit20")->text(), QString("10.5"));
        QCOMPARE(child<QLineEdit>(w, "LabeledEdit21")->text(), QString("10"));
        for (const char* name : {"UpDown22", "UpDown39", "UpDown40", "UpDown41", "UpDown35", "UpDown36", "UpDown37",
                                 "UpDown38"})
            QVERIFY2(page(w)->findChild<orvex::app::UpDownButtons*>(name), name);
        auto* mode = child<QComboBox>(w, "ComboBox2");
        QCOMPARE(mode->count(), 3);
        QCOMPARE(mode->itemText(0), QString("Нет"));
        QCOMPARE(mode->itemText(1), QString("Заливка"));
        QCOMPARE(mode->itemText(2), QString("Коррекция"));
        // An index of -1 means no mode is chosen, and the placeholder then reads "Нет".
        // clickModesOnTheView depends on a click in this state changing nothing.
        QCOMPARE(mode->currentIndex(), -1);
        QCOMPARE(mode->placeholderText(), QString("Нет"));
        for (const char* name : {"TrackBar2", "TrackBar3", "TrackBar4"}) {
            auto* s = child<QSlider>(w, name);
            QCOMPARE(s->minimum(), 0);
            QCOMPARE(s->maximum(), 255);
            QCOMPARE(s->value(), 0);
            QCOMPARE(s->orientation(), Qt::Vertical);
        }
        QCOMPARE(child<QWidget>(w, "Panel7")->toolTip(), QString("Размещение печати на листе"));
        QCOMPARE(child<QCheckBox>(w, "CheckBox16")->text(), QString("EX-метод"));
        QVERIFY(!child<QCheckBox>(w, "CheckBox16")->isChecked());
        // Blur starts down and the other mode button up; retouchModeButtonsAreExclusive starts
        // from this state.
        QVERIFY(child<QToolButton>(w, "SpeedButton28")->isChecked());
        QVERIFY(!child<QToolButton>(w, "SpeedButton29")->isChecked());

        // Before the first creation the view and its tools are hidden.
        for (const char* name : {"Image5", "SpeedButton17", "SpeedButton15", "ScrollBar1", "ScrollBar2", "SpeedButton32"})
            QVERIFY2(!child<QWidget>(w, name)->isVisible(), name);
    }

    // Every caption is readable in full, nothing overlaps, and all stays inside the page.
    void layoutIsTidy() {
        MainWindow w({'.', ","});
        open(w);
        QWidget* p = page(w);
        // Only the page's direct group boxes are checked. Each must fit inside the page, and each
        // group's own direct children must fit inside that group.
        const auto groups = p->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
        for (QGroupBox* g : groups) {
            QVERIFY2(p->rect().contains(g->geometry()), qPrintable(g->title()));
            // The 16 extra pixels leave room for the frame around the group title, so a title that
            // merely fits its text width still fails.
            QVERIFY(g->fontMetrics().horizontalAdvance(g->title()) + 16 <= g->width());
            QList<QWidget*> kids = g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (QWidget* k : kids) {
                QVERIFY2(g->rect().contains(k->geometry()), qPrintable(k->objectName()));
                if (auto* l = qobject_cast<QLabel*>(k))
                    QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
                if (auto* b = qobject_cast<QToolButton*>(k); b && !b->text().isEmpty())
                    QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 8 <= b->width(), qPrintable(b->text()));
                if (auto* c = qobject_cast<QCheckBox*>(k)) QVERIFY(c->sizeHint().width() <= c->width());
            }
            // The view lies on its placeholder frame; everything else stands apart.
            kids.removeIf([](QWidget* k) { return k->objectName() == "Image5Frame"; });
            for (int i = 0; i < kids.size(); ++i)
                for (int j = i + 1; j < kids.size(); ++j)
                    QVERIFY2(!kids[i]->geometry().intersects(kids[j]->geometry()),
                             qPrintable(kids[i]->objectName() + " / " + kids[j]->objectName()));
        }
    }

    void creationShowsTheViewAndTheZoomWorks() {
        MainWindow w({'.', ","});
        open(w);
        create(w);
        auto* view = child<QWidget>(w, "Image5");
        QVERIFY(view->isVisible());
        QCOMPARE(view->size(), QSize(201, 201));
        QVERIFY(child<QWidget>(w, "SpeedButton17")->isVisible());
        QVERIFY(!child<QWidget>(w, "SpeedButton32")->isVisible());  // a fresh seal has no undo step
        QCOMPARE(child<QLineEdit>(w, "Edit13")->text(), QString("250"));
        // The reduced seal: the border's ink shows left of the middle row, the corner is paper.
        QCOMPARE(colorAt(view, 0, 0), QColor(Qt::white));
        const QImage shown = view->grab().toImage();
        int ink = 0;
        // Counts non-white pixels in the top-left 200 by 200 area. More than 4000 of those 40000
        // pixels shows that a reduced seal is drawn, not a blank view.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) ink += shown.pixelColor(x, y) != QColor(Qt::white);
        QVERIFY(ink > 4000);

        auto* zoom = child<QToolButton>(w, "SpeedButton17");
        auto* h = child<QScrollBar>(w, "ScrollBar1");
        auto* v = child<QScrollBar>(w, "ScrollBar2");
        // Once zoomed, the bars span 0 to 50 and start centred at 25, with a step of 5 and a page
        // of 20.
        zoom->click();
        QVERIFY(zoom->isChecked());
        QVERIFY(w.state().view.zoomed());
        // The press is recorded in the document's control flags as well as on the button.
        QCOMPARE(w.state().doc.controls.flag(form::speedButton(17)), 1);
        for (QWidget* c : std::initializer_list<QWidget*>{h, v, child<QWidget>(w, "SpeedButton15")}) QVERIFY(c->isVisible());
        QCOMPARE(h->maximum(), 50);
        QCOMPARE(h->value(), 25);
        QCOMPARE(v->value(), 25);
        QCOMPARE(h->singleStep(), 5);
        QCOMPARE(h->pageStep(), 20);
        h->setValue(0);
        v->setValue(50);
        QCOMPARE(w.state().view.scrollX(), 0);
        QCOMPARE(w.state().view.scrollY(), 50);
        child<QToolButton>(w, "SpeedButton15")->click();  // "C": (50 + 200) div 2 - 100
        // Traced: (50 + 200) div 2 - 100 = 125 - 100 = 25, so both scroll positions return to the
        // middle value.
        QCOMPARE(w.state().view.scrollX(), 25);
        QCOMPARE(h->value(), 25);
        QCOMPARE(v->value(), 25);
        zoom->click();
        QVERIFY(!w.state().view.zoomed());
        QVERIFY(!h->isVisible());
        QVERIFY(!child<QWidget>(w, "SpeedButton15")->isVisible());
    }

    void creationWithoutAnOutlineIsRefused() {
        MainWindow w({'.', ","});
        open(w);
        // An outline set of 0 means no form is chosen, so creation must refuse with a single box
        // and leave the view hidden.
        w.state().doc.design.outline.outlineSet = 0;
        typeInto(child<QLineEdit>(w, "Edit13"), "300");
        // The catcher is created before the click because the box is modal inside click() and must
        // be answered from within it.
        BoxCatcher boxes;
        child<QToolButton>(w, "SpeedButton3")->click();
        QCOMPARE(boxes.texts, QStringList("Установите форму!"));
        QVERIFY(!w.state().seal.sealCreated());
        QVERIFY(!child<QWidget>(w, "Image5")->isVisible());
    }

    void commandsBeforeCreationAskForASeal() {
        MainWindow w({'.', ","});
        open(w);
        // The angle arrows move the up-down; a bad text leaves it where it was
        // and the rotation writes it back before it asks for a seal.
        auto* arrows = child<orvex::app::UpDownButtons>(w, "UpDown39");
        // The first arrow button raises the angle, taking it from 0 to 1.
        arrows->findChildren<QToolButton*>().first()->click();
        QCOMPARE(child<QLineEdit>(w, "Edit14")->text(), QString("1"));
        BoxCatcher boxes;
        typeInto(child<QLineEdit>(w, "Edit14"), "abc");
        QCOMPARE(boxes.texts.size(), 1);  // the conversion error
        child<QToolButton>(w, "SpeedButton30")->click();
        QCOMPARE(child<QLineEdit>(w, "Edit14")->text(), QString("1"));
        // The document keeps the last good angle, 1, rather than anything read from "abc".
        QCOMPARE(w.state().doc.design.retouch.rotationAngle, 1);
        for (const char* name : {"SpeedButton34", "SpeedButton40", "SpeedButton31", "SpeedButton23"})
            child<QToolButton>(w, name)->click();
        QCOMPARE(boxes.texts.mid(1), QStringList(5, "Создайте печать!"));
    }

    void transformsKeepUndoSteps() {
        MainWindow w({'.', ","});
        open(w);
        create(w);
        auto* undo = child<QToolButton>(w, "SpeedButton32");
        const orvex::raster::Bitmap original = w.state().seal.bitmap();
        child<QToolButton>(w, "SpeedButton34")->click();  // negative: the paper turns black
        // Colour 0 is black, which is what a negative of white paper gives.
        QCOMPARE(w.state().seal.bitmap().pixel(0, 0), orvex::TColor(0));
        QCOMPARE(colorAt(child<QWidget>(w, "Image5"), 0, 0), QColor(Qt::black));
        QVERIFY(undo->isVisible());
        child<QToolButton>(w, "SpeedButton40")->click();
        // The two undos reverse the mirror first and then the negative. The bitmap then matches
        // the original, and the undo button hides because no step is left.
        undo->click();
        undo->click();
        QVERIFY(w.state().seal.bitmap() == original);
        QVERIFY(!undo->isVisible());
        QCOMPARE(colorAt(child<QWidget>(w, "Image5"), 0, 0), QColor(Qt::white));
        // Another creation drops the history.
        child<QToolButton>(w, "SpeedButton34")->click();
        QVERIFY(undo->isVisible());
        // Pressing "Создать" again rebuilds the seal and empties the history, even though a step
        // existed.
        child<QToolButton>(w, "SpeedButton3")->click();
        QVERIFY(!undo->isVisible());
    }

    void inkColourFromTheSliders() {
        MainWindow w({'.', ","});
        open(w);
        child<QSlider>(w, "TrackBar2")->setValue(255);
        child<QSlider>(w, "TrackBar3")->setValue(128);
        // The expected value is built as red + 256 × green with blue 0, so 255 + 32768 = 33023.
        QCOMPARE(w.state().doc.design.inkColor, orvex::TColor(255 + 256 * 128));
        QCOMPARE(w.statusBar()->currentMessage(), QString("R: 255, G: 128, B: 0"));
        // Besides the swatch, the two line shapes of the sheet miniature are painted in the ink
        // colour. Each is sampled along its length.
        QCOMPARE(colorAt(child<QWidget>(w, "Shape3"), 8, 8), QColor(255, 128, 0));
        QCOMPARE(colorAt(child<QWidget>(w, "Shape1"), 0, 8), QColor(255, 128, 0));
        QCOMPARE(colorAt(child<QWidget>(w, "Shape2"), 8, 0), QColor(255, 128, 0));
        // A file's colour reaches the sliders.
        w.state().form.chooseInkColor(orvex::makeColor(0, 0, 255));
        // Changing the form's colour does not move the sliders by itself; syncPages() copies the
        // document's values back into the page controls.
        w.state().syncPages();
        QCOMPARE(child<QSlider>(w, "TrackBar2")->value(), 0);
        QCOMPARE(child<QSlider>(w, "TrackBar4")->value(), 255);
        QCOMPARE(colorAt(child<QWidget>(w, "Shape3"), 8, 8), QColor(0, 0, 255));
    }

    void retouchModeButtonsAreExclusive() {
        MainWindow w({'.', ","});
        open(w);
        auto* blur = child<QToolButton>(w, "SpeedButton28");
        auto* gaps = child<QToolButton>(w, "SpeedButton29");
        // The mode values used here are 0 for the "Неточность" button and 1 for "Размытие".
        gaps->click();
        QCOMPARE(w.state().doc.design.retouchMode, 0);
        QVERIFY(gaps->isChecked());
        QVERIFY(!blur->isChecked());
        gaps->click();  // pressing the down button keeps it down
        QVERIFY(gaps->isChecked());
        QCOMPARE(w.state().doc.design.retouchMode, 0);
        blur->click();
        QCOMPARE(w.state().doc.design.retouchMode, 1);
        QVERIFY(blur->isChecked());
        QVERIFY(!gaps->isChecked());
    }

    void clickModesOnTheView() {
        MainWindow w({'.', ","});
        open(w);
        create(w);
        auto* view = child<QWidget>(w, "Image5");
        auto* mode = child<QComboBox>(w, "ComboBox2");
        auto* undo = child<QToolButton>(w, "SpeedButton32");
        // "Нет" (no item chosen): a click changes nothing.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(1, 1));
        QVERIFY(!undo->isVisible());
        // "Заливка": the paper around the seal takes the ink colour.
        mode->setCurrentIndex(1);
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(1, 1));  // pixel (1, 1)
        // The fill reaches both far corners of the 250-pixel bitmap. It uses colour 0 because all
        // three sliders are still at 0.
        QCOMPARE(w.state().seal.bitmap().pixel(0, 0), orvex::TColor(0));
        QCOMPARE(w.state().seal.bitmap().pixel(249, 249), orvex::TColor(0));
        QCOMPARE(colorAt(view, 199, 0), QColor(Qt::black));
        QVERIFY(undo->isVisible());
        undo->click();
        QCOMPARE(w.state().seal.bitmap().pixel(0, 0), orvex::clWhite);
        // "Коррекция": a right-button stroke records nothing and runs nothing.
        mode->setCurrentIndex(2);
        // With the right button, no undo step appears, so nothing is applied to the bitmap.
        QTest::mouseClick(view, Qt::RightButton, {}, QPoint(100, 100));
        QVERIFY(!undo->isVisible());
        // A left click records one point and runs the lines toward it.
        typeInto(child<QLineEdit>(w, "Edit17"), "50");
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(undo->isVisible());
        // After the left click runs, the recorded stroke is emptied again, leaving zero points.
        QCOMPARE(w.state().seal.stroke().count(), 0);
    }

    void sheetMiniature() {
        MainWindow w({'.', ","});
        open(w);
        auto* sheet = child<QWidget>(w, "Panel7");
        // The 21 by 29.7 cm portrait sheet is drawn at 69 by 97 pixels. The cross lines meet at
        // the placement point: the vertical line is at x 34, and the horizontal line runs from x
        // 26 to x 42.
        QCOMPARE(sheet->geometry().size(), QSize(69, 97));
        QCOMPARE(sheet->x(), 26);
        QCOMPARE(child<QWidget>(w, "Shape1")->geometry(), QRect(34, 25, 1, 17));
        QCOMPARE(child<QWidget>(w, "Shape2")->geometry(), QRect(26, 33, 17, 1));
        // A release at the last pixel column and row puts the point on the far edges.
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(68, 96));
        QCOMPARE(child<QLineEdit>(w, "LabeledEdit20")->text(), QString("21"));
        QCOMPARE(child<QLineEdit>(w, "LabeledEdit21")->text(), QString("29.7"));
        QCOMPARE(child<QWidget>(w, "Shape1")->x(), 69);
        // Traced: 34/68 × 21 = 10.5 and 48/96 × 29.7 = 14.85, which puts the point at the middle
        // of the sheet.
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(34, 48));
        QCOMPARE(child<QLineEdit>(w, "LabeledEdit20")->text(), QString("10.5"));
        QCOMPARE(child<QLineEdit>(w, "LabeledEdit21")->text(), QString("14.85"));
        // Landscape: 97 x 69 centred in the group; a narrower sheet pulls X in.
        typeInto(child<QLineEdit>(w, "LabeledEdit19"), "21");
        typeInto(child<QLineEdit>(w, "LabeledEdit18"), "29.7");
        // Both orientations are centred in the same width: 26 + 69 + 26 and 12 + 97 + 12 both
        // equal 121.
        QCOMPARE(sheet->geometry(), QRect(12, sheet->y(), 97, 69));
        // A sheet 10 cm wide cannot hold the earlier X of 10.5, so X is pulled in to 10 in both
        // the field and the document.
        typeInto(child<QLineEdit>(w, "LabeledEdit18"), "10");
        QCOMPARE(child<QLineEdit>(w, "LabeledEdit20")->text(), QString("10"));
        QCOMPARE(w.state().doc.design.sheet.placementXCm, 10.0);
        // The arrows step the fields by 0.1.
        auto* arrows = child<orvex::app::UpDownButtons>(w, "UpDown38");
        // The first arrow raises Y by 0.1, from 14.85 to 14.95.
        arrows->findChildren<QToolButton*>().first()->click();
        QCOMPARE(child<QLineEdit>(w, "LabeledEdit21")->text(), QString("14.95"));
        // "EX-метод" is the print command's option.
        child<QCheckBox>(w, "CheckBox16")->click();
        QVERIFY(w.state().exMethod);
    }
};

// The main function is written by hand instead of using QTEST_MAIN, so the font can be set after
// the QApplication exists and before any test runs.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The window's own font, so the layout is measured as the user sees it.
    orvex::app::setProgramFont();
    SealPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "seal_page_test.moc"
