// The page "Форма": the outline editor and the border panel as the user works
// them, through the widgets of the main window.
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/application.h"
#include "app/main_window.h"
#include "app/pages/outline_thumbnail.h"
#include "app/picture_brightness_dialog.h"
#include "core/raster/bmp_codec.h"

using orvex::app::MainWindow;
using orvex::app::OutlineThumbnail;

namespace {

// Index of the "Форма" page in the notebook. The fixture switches to it before showing the window.
constexpr int kFormPage = 3;
// Pure red as a TColor, compared with the border colour chosen in the colour dialog.
constexpr orvex::TColor kRed = orvex::makeColor(255, 0, 0);

// Runs `act` on the modal dialog of type D once it is open (the dialogs are
// opened by a click and run their own event loop).
template <class D>
void whenDialogOpens(std::function<void(D*)> act) {
    // Checks once per turn of the event loop. The test's click returns only after the dialog's
    // modal loop ends, so this queued check runs inside that loop and finds the dialog as the
    // active modal widget. It queues itself again until then and never gives up.
    QTimer::singleShot(0, [act] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            act(dialog);
            return;
        }
        // Not open yet: queued again with the same action for the next turn.
        whenDialogOpens<D>(act);
    });
}

// A page shown in the window, with its widgets found by name.
struct Fixture {
    MainWindow w{{'.', ","}};
    QStringList messages;  // error boxes, recorded instead of shown
    Fixture() {
        // Messages and warnings both go into the list, so a test can count error boxes without a
        // modal box stopping it.
        w.state().showMessage = [this](const std::string& text) { messages << QString::fromStdString(text); };
        w.state().showWarning = w.state().showMessage;
        // The page is chosen before show, so the form page's widgets are on screen when the
        // isVisible checks run.
        w.notebook()->setCurrentIndex(kFormPage);
        w.show();
    }
    template <class T = QWidget>
    T* get(const char* name) {
        T* widget = w.findChild<T*>(name);
        // A missing name is logged and null is returned, so the log names the widget that a
        // failing test looked for.
        if (!widget) qWarning("no widget %s", name);
        return widget;
    }
    QLabel* label(const char* name) { return get<QLabel>(name); }
    QLineEdit* edit(const char* name) { return get<QLineEdit>(name); }
    OutlineThumbnail* sform() { return get<OutlineThumbnail>("sform"); }
    orvex::model::TSealDesign& design() { return w.state().doc.design; }
    // Selects everything first so the text replaces the field's content, then sends it key by key
    // so the field reacts as it does to typing.
    void type(const char* name, const QString& text) {
        QLineEdit* e = edit(name);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Reads one pixel of the outline thumbnail's current picture.
    QRgb thumb(int x, int y) { return sform()->picture().pixel(x, y); }
};

}  // namespace

class OutlinePageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Runs once before all tests, so every fixture's window uses the program font.
        orvex::app::setProgramFont();
    }

    void controlsAndCaptions() {
        Fixture f;
        QCOMPARE(f.w.notebook()->tabText(kFormPage).remove('&'), QString("Форма"));
        QCOMPARE(f.get<QGroupBox>("outlineGroup")->title(), QString("Макет формы"));
        QCOMPARE(f.get<QGroupBox>("borderGroup")->title(), QString("Параметры рамки"));
        QCOMPARE(f.sform()->size(), QSize(150, 150));
        const char* hints[] = {"Ломанная линия(для истинных извращенцев)", "Правильный многоугольник", "Эллипс",
                               "Окружность", "Прямоугольник"};
        // SpeedButton4..8 are the five outline kinds in the order of the hints. Only SpeedButton7,
        // the circle, starts checked.
        for (int k = 4; k <= 8; ++k) {
            auto* b = f.get<QToolButton>(qPrintable(QString("SpeedButton%1").arg(k)));
            QCOMPARE(b->toolTip(), QString(hints[k - 4]));
            QCOMPARE(b->isChecked(), k == 7);  // the start-up circle
        }
        for (int k = 1; k <= 9; ++k) {
            QVERIFY(f.edit(qPrintable(QString("Edit%1").arg(k))));
            QVERIFY(f.get(qPrintable(QString("UpDown%1").arg(k))));
        }
        // SpinEdit1 holds the form size in millimetres, 40 at start and at most 200; the thumbnail
        // tests scale by it.
        QCOMPARE(f.get<QSpinBox>("SpinEdit1")->value(), 40);
        QCOMPARE(f.get<QSpinBox>("SpinEdit1")->maximum(), 200);
        QCOMPARE(f.get<QCheckBox>("CheckBox1")->text(), QString("Рамка из рисунков"));
        QCOMPARE(f.get<QCheckBox>("CheckBox2")->text(), QString("Равномерность"));
        QCOMPARE(f.get<QCheckBox>("CheckBox7")->text(), QString("На каждую сторону"));
        QCOMPARE(f.get<QPushButton>("Panel3")->text(), QString("Выбрать"));
        QCOMPARE(f.get<QToolButton>("SpeedButton2")->text(), QString("Открыть"));
        QVERIFY(f.get<QLabel>("Image2") && f.get<QLabel>("Imageramka"));

        // The start-up circle: one radius, fixed, no options for sides.
        QCOMPARE(f.label("Label10")->text(), QString("Радиус"));
        // A circle shows only its radius: the second label, Edit7, Edit8 and the corner spin box
        // are hidden.
        QVERIFY(!f.label("Label11")->isVisible());
        QVERIFY(!f.edit("Edit7")->isVisible());
        QVERIFY(!f.edit("Edit8")->isVisible());
        QVERIFY(!f.get("spinedit2")->isVisible());
        QCOMPARE(f.edit("Edit6")->text(), QString("19"));
        QVERIFY(f.edit("Edit6")->isEnabled());
        // Panel2 shows while the border is drawn with lines. Panel1, the picture-border panel, is
        // hidden until CheckBox1 is ticked.
        QVERIFY(f.get("Panel2")->isVisible());
        QVERIFY(!f.get("Panel1")->isVisible());
        QVERIFY(!f.get("CheckBox2")->isVisible());
        QCOMPARE(f.sform()->cursor().shape(), Qt::ArrowCursor);
    }

    // The thumbnail of the start-up circle: 19 mm of 40 mm is 71 px.
    void thumbnailOfTheFixedCircle() {
        Fixture f;
        // The 150 px thumbnail spans 40 mm, so 19 mm is 19*150/40 = 71.25, about 71 px from the
        // centre at 75. The rim lies at x = 4 and x = 145 and at y = 4, with white one pixel to
        // either side of it.
        QCOMPARE(f.thumb(4, 75), qRgb(0, 0, 0));
        QCOMPARE(f.thumb(145, 75), qRgb(0, 0, 0));
        QCOMPARE(f.thumb(75, 4), qRgb(0, 0, 0));
        QCOMPARE(f.thumb(3, 75), qRgb(255, 255, 255));
        QCOMPARE(f.thumb(5, 75), qRgb(255, 255, 255));  // a rim, not a disc
        QCOMPARE(f.thumb(75, 72), qRgb(255, 0, 0));      // the centre cross, ends left out
        QCOMPARE(f.thumb(78, 75), qRgb(255, 0, 0));
        // The cross reaches 3 px from the centre (72..78). 79 is past its end, so it stays white.
        QCOMPARE(f.thumb(75, 79), qRgb(255, 255, 255));
        QCOMPARE(f.thumb(79, 75), qRgb(255, 255, 255));
    }

    void kindsRelabelTheFields() {
        Fixture f;
        // Choosing the polygon sets the kind at once but leaves the outline unplaced: the radius
        // edit is disabled and the thumbnail shows a cross cursor.
        QTest::mouseClick(f.get("SpeedButton5"), Qt::LeftButton);  // regular polygon
        QCOMPARE(f.design().outline.outlineKind, orvex::model::kOutlinePolygon);
        QVERIFY(f.get<QToolButton>("SpeedButton5")->isChecked());
        QVERIFY(!f.get<QToolButton>("SpeedButton7")->isChecked());
        QCOMPARE(f.label("Label10")->text(), QString("Радиус"));
        QCOMPARE(f.label("label3")->text(), QString("Кол-во углов"));
        auto* corners = f.get<QSpinBox>("spinedit2");
        QVERIFY(corners->isVisible());
        QCOMPARE(corners->minimum(), 3);
        QCOMPARE(corners->maximum(), 100);
        QCOMPARE(corners->value(), 3);
        QVERIFY(!f.edit("Edit6")->isEnabled());  // until the polygon is placed
        QVERIFY(f.get("CheckBox2")->isVisible());
        QCOMPARE(f.sform()->cursor().shape(), Qt::CrossCursor);
        // Chosen, not yet placed: only the centre cross until the mouse moves.
        QCOMPARE(f.thumb(75, 4), qRgb(255, 255, 255));

        // The polyline turns the fields into segment ends X1, Y1, X2 and Y2, and the spin box into
        // the line number. Edit9 starts at 0.
        QTest::mouseClick(f.get("SpeedButton4"), Qt::LeftButton);  // polyline
        QCOMPARE(f.label("Label10")->text(), QString("X1"));
        QCOMPARE(f.label("Label11")->text(), QString("Y1"));
        QVERIFY(f.label("Label12")->isVisible() && f.label("Label13")->isVisible());
        QCOMPARE(f.label("Label12")->text(), QString("X2"));
        QVERIFY(f.edit("Edit8")->isVisible() && f.edit("Edit9")->isVisible());
        QCOMPARE(f.label("label3")->text(), QString("Номер линии"));
        QVERIFY(f.edit("Edit6")->isEnabled());
        QCOMPARE(f.edit("Edit9")->text(), QString("0"));

        // The ellipse takes two radii, X and Y. The fourth coordinate, the corner count and
        // CheckBox2 are hidden again.
        QTest::mouseClick(f.get("SpeedButton6"), Qt::LeftButton);  // ellipse
        QCOMPARE(f.label("Label10")->text(), QString("Радиус X"));
        QCOMPARE(f.label("Label11")->text(), QString("Радиус Y"));
        QVERIFY(f.edit("Edit7")->isVisible());
        QVERIFY(!f.edit("Edit8")->isVisible());
        QVERIFY(!f.get("spinedit2")->isVisible());
        QVERIFY(!f.get("CheckBox2")->isVisible());

        // CheckBox2 shows for the rectangle as it does for the polygon. Ticking CheckBox1 then
        // also shows CheckBox7.
        QTest::mouseClick(f.get("SpeedButton8"), Qt::LeftButton);  // rectangle
        QVERIFY(f.get("CheckBox2")->isVisible());
        QTest::mouseClick(f.get("CheckBox1"), Qt::LeftButton);
        QVERIFY(f.get("CheckBox7")->isVisible());
    }

    // Placing a circle with the mouse: the status bar follows in millimetres,
    // the shape follows the mouse, the click fixes it.
    void circlePlacedWithTheMouse() {
        Fixture f;
        // Clicking the circle button leaves the outline unplaced (outlineSet 0), so the thumbnail
        // follows the mouse until a click.
        QTest::mouseClick(f.get("SpeedButton7"), Qt::LeftButton);
        QCOMPARE(f.design().outline.outlineSet, 0);
        // 150 px span 40 mm with 0 at pixel 75. y = 0 is 75 px above the centre: 75*40/150 = 20
        // mm, shown as -20 because up is negative.
        QTest::mouseMove(f.sform(), QPoint(75, 0));
        QCOMPARE(f.w.statusBar()->currentMessage(), QString("Координаты  X = 0 мм,     Y = -20 mm"));
        // x = 135 is 60 px right of the centre, and 60*40/150 = 16 mm, which the click below makes
        // the radius.
        QTest::mouseMove(f.sform(), QPoint(135, 75));
        QCOMPARE(f.w.statusBar()->currentMessage(), QString("Координаты  X = 16 мм,    Y = 0 mm"));
        QCOMPARE(f.thumb(134, 75), qRgb(0, 0, 0));  // the box 15..135, right end left out
        QCOMPARE(f.thumb(15, 75), qRgb(0, 0, 0));
        // The click at the same point fixes the radius at 16, writes it to Edit6 and brings back
        // the arrow cursor.
        QTest::mouseClick(f.sform(), Qt::LeftButton, {}, QPoint(135, 75));
        QCOMPARE(f.design().outline.outlineSet, 1);
        QCOMPARE(f.design().outline.outlineRadius, 16.0);
        QCOMPARE(f.edit("Edit6")->text(), QString("16"));
        QVERIFY(f.edit("Edit6")->isEnabled());
        QCOMPARE(f.sform()->cursor().shape(), Qt::ArrowCursor);

        // A typed radius moves the fixed outline; a later move leaves it.
        f.type("Edit6", "10");
        QCOMPARE(f.design().outline.outlineRadius, 10.0);
        // A mouse move after placing must not change the fixed outline: the rim stays at the typed
        // 10 mm, not at the mouse.
        QTest::mouseMove(f.sform(), QPoint(140, 75));
        QCOMPARE(f.thumb(37, 75), qRgb(0, 0, 0));  // 10 mm of 40 is 37.5, even: 38 px
        QCOMPARE(f.thumb(15, 75), qRgb(255, 255, 255));
        // The up arrow steps the field by 0.1.
        QTest::mouseClick(f.get("UpDown6")->findChildren<QToolButton*>().at(0), Qt::LeftButton);
        QCOMPARE(f.edit("Edit6")->text(), QString("10.1"));
        QCOMPARE(f.design().outline.outlineRadius, 10.1);
    }

    // Three clicks and a right click: two segments A->B, B->C.
    void polylineClickByClick() {
        Fixture f;
        QTest::mouseClick(f.get("SpeedButton4"), Qt::LeftButton);
        // Each click comes after a move to the same point, as a user's would.
        for (QPoint p : {QPoint(45, 75), QPoint(75, 45), QPoint(105, 75)}) {
            QTest::mouseMove(f.sform(), p);
            QTest::mouseClick(f.sform(), Qt::LeftButton, {}, p);
        }
        // The right click ends the line at the last point, which leaves the segments A->B and
        // B->C.
        QTest::mouseClick(f.sform(), Qt::RightButton, {}, QPoint(105, 75));
        QCOMPARE(f.design().outline.segmentCount, 2);
        auto* number = f.get<QSpinBox>("spinedit2");
        QCOMPARE(number->value(), 2);
        QCOMPARE(number->minimum(), 1);
        QCOMPARE(number->maximum(), 2);
        // Segment 2 is shown. B at (75,45) is 30 px above the centre, 30*40/150 = 8 mm, so X1 0
        // and Y1 -8; C at (105,75) gives X2 8 and Y2 0.
        QCOMPARE(f.edit("Edit6")->text(), QString("0"));
        QCOMPARE(f.edit("Edit7")->text(), QString("-8"));
        QCOMPARE(f.edit("Edit8")->text(), QString("8"));
        QCOMPARE(f.edit("Edit9")->text(), QString("0"));
        QCOMPARE(f.thumb(60, 60), qRgb(0, 0, 0));  // A->B on the thumbnail
        QCOMPARE(f.thumb(90, 60), qRgb(0, 0, 0));  // B->C

        // Segment 1 in the fields; its end is joined to segment 2's start.
        number->setValue(1);
        // Segment 1 now shows A: x = (45-75)*40/150 = -8 mm.
        QCOMPARE(f.edit("Edit6")->text(), QString("-8"));
        f.type("Edit8", "2");
        // Segments are indexed from 1 here: segment 1's x2 and segment 2's x1 both take the typed
        // 2.
        QCOMPARE(f.design().outline.outlineSegments[1].x2, 2.0);
        QCOMPARE(f.design().outline.outlineSegments[2].x1, 2.0);
    }

    void formSizeScalesTheThumbnail() {
        Fixture f;
        f.get<QSpinBox>("SpinEdit1")->setValue(80);
        QCOMPARE(f.design().outline.formSizeMm, 80);
        // 19 mm of 80 mm: 35.625 -> 36 px.
        QCOMPARE(f.thumb(39, 75), qRgb(0, 0, 0));
        // At 80 mm the old rim position x = 4 is white; the rim has moved in to 75-36 = 39.
        QCOMPARE(f.thumb(4, 75), qRgb(255, 255, 255));
    }

    void borderSampleInProportion() {
        orvex::model::TBorder border;  // 0.4, 0.2, 0.4
        orvex::raster::Bitmap b = orvex::render::borderSample(border);
        QCOMPARE(b.width(), 81);
        QCOMPARE(b.height(), 31);
        for (int y = 0; y < 31; ++y) {
            const bool ink = y <= 12 || y >= 25;
            QCOMPARE(b.pixel(40, y), ink ? orvex::clBlack : orvex::clWhite);
            QCOMPARE(b.pixel(80, y), ink ? orvex::clBlack : orvex::clWhite);
        }
        border.borderLine2Thickness = 0;
        b = orvex::render::borderSample(border);
        QCOMPARE(b.pixel(40, 30), orvex::clWhite);  // line 2 lies below the sample
        QCOMPARE(b.pixel(40, 15), orvex::clBlack);
        // With every width at zero nothing is drawn, and every row of column 40 is white.
        border.borderLine1Thickness = border.borderGap = 0;
        b = orvex::render::borderSample(border);
        for (int y = 0; y < 31; ++y) QCOMPARE(b.pixel(40, y), orvex::clWhite);
    }

    void borderFields() {
        Fixture f;
        auto* sample = f.get<QLabel>("Image2");
        // Copied as an image before the edit, so the redrawn sample can be compared with it.
        const QImage before = sample->pixmap().toImage();
        f.type("Edit2", "0");
        QCOMPARE(f.design().border.borderLine2Thickness, 0.0);
        QVERIFY(sample->pixmap().toImage() != before);
        f.type("Edit3", "-1");  // the sign alone raises nothing; a negative gap is held at 0
        QCOMPARE(f.messages.size(), 0);
        QCOMPARE(f.design().border.borderGap, 0.0);

        // Ticking CheckBox1 turns on the picture border, and Panel1 takes exactly Panel2's place.
        QTest::mouseClick(f.get("CheckBox1"), Qt::LeftButton);
        QCOMPARE(f.design().border.pictureBorder, 1);
        QVERIFY(f.get("Panel1")->isVisible());
        QVERIFY(!f.get("Panel2")->isVisible());
        QCOMPARE(f.get("Panel1")->geometry(), f.get("Panel2")->geometry());
        // A count typed as 0 is held at 1.
        f.type("Edit5", "0");
        QCOMPARE(f.design().border.pictureBorderCount, 1);
        f.type("Edit4", "2.5");
        QCOMPARE(f.design().border.pictureBorderThickness, 2.5);
        // Unticking swaps the two panels back.
        QTest::mouseClick(f.get("CheckBox1"), Qt::LeftButton);
        QVERIFY(!f.get("Panel1")->isVisible());
        QVERIFY(f.get("Panel2")->isVisible());
    }

    void borderColorFromTheDialog() {
        Fixture f;
        // Queued before the click, because the click returns only when the colour dialog has
        // closed.
        whenDialogOpens<QColorDialog>([](QColorDialog* d) {
            d->setCurrentColor(QColor(255, 0, 0));
            d->accept();
        });
        QTest::mouseClick(f.get("Panel3"), Qt::LeftButton);
        QCOMPARE(f.design().border.borderColor, kRed);
        const QString style = f.get("Panel3")->styleSheet();
        // The panel's style sheet must hold the new colour, #ff0000, and #00ffff as well.
        QVERIFY2(style.contains("#ff0000") && style.contains("#00ffff"), qPrintable(style));
        // The sample takes the new colour at the next width change.
        f.type("Edit1", "0.5");
        QCOMPARE(f.get<QLabel>("Image2")->pixmap().toImage().pixel(10, 2), qRgb(255, 0, 0));
    }

    void borderPictureFromAFile() {
        Fixture f;
        QTemporaryDir dir;
        // A 30 x 10 picture with two greys on either side of the middle: loaded as a border mask,
        // 128 must become black and 129 white.
        orvex::raster::Bitmap picture(30, 10, orvex::raster::PixelFormat::Rgb32);
        picture.setPixel(1, 1, orvex::makeColor(128, 128, 128));
        picture.setPixel(2, 1, orvex::makeColor(129, 129, 129));
        const QString path = dir.filePath("border.bmp");
        // Written as a 24-bit BMP, so the file goes through the program's own reader.
        orvex::raster::saveBmpFile(QFile::encodeName(path).toStdString(), picture, 24);

        QTest::mouseClick(f.get("CheckBox1"), Qt::LeftButton);
        auto pick = [&](const QString& file) {
            whenDialogOpens<QFileDialog>([file](QFileDialog* d) {
                // The filter list is checked inside the open dialog, before a file is chosen.
                QCOMPARE(d->nameFilters(), (QStringList{"Рисунки (*.bmp *.png *.jpg *.jpeg *.svg)", "Bitmaps not packed (*.bmp)"}));
                d->selectFile(file);
                static_cast<QDialog*>(d)->accept();
            });
            QTest::mouseClick(f.get("SpeedButton2"), Qt::LeftButton);
        };
        pick(path);
        const orvex::raster::Bitmap& mask = f.design().border.pictureBorderImage;
        QCOMPARE(mask.width(), 30);
        QCOMPARE(mask.pixel(1, 1), orvex::clBlack);
        QCOMPARE(mask.pixel(2, 1), orvex::clWhite);
        QCOMPARE(f.get<QLabel>("Imageramka")->pixmap().width(), 100);  // 30 x 10 kept in proportion
        QVERIFY(f.messages.isEmpty());

        // A file that is not a picture: the message is shown, the mask stays.
        QFile bad(dir.filePath("bad.bmp"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        // A failed load must leave exactly one message, and the mask keeps its width of 30.
        pick(bad.fileName());
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.design().border.pictureBorderImage.width(), 30);
    }
    void borderPictureFromAPngAsksItsBrightness() {
        // A logo with soft edges: greys 30, 60 and 200 on white.
        Fixture f;
        QTemporaryDir dir;
        // A PNG, unlike the BMP above, opens the brightness dialog before the mask is made.
        QImage png(40, 20, QImage::Format_RGB32);
        png.fill(Qt::white);
        png.setPixel(1, 1, qRgb(30, 30, 30));
        png.setPixel(2, 1, qRgb(60, 60, 60));
        png.setPixel(3, 1, qRgb(200, 200, 200));
        const QString path = dir.filePath("logo.png");
        QVERIFY(png.save(path));
        QTest::mouseClick(f.get("CheckBox1"), Qt::LeftButton);
        // The mask from before any PNG, kept to show at the end that the accepted PNG replaced it.
        const orvex::raster::Bitmap before = f.design().border.pictureBorderImage;

        // The dialog opens at the border's brightness (127, threshold 128) and
        // shows the mask; typed 200 (threshold 55), Return opens the picture.
        auto pick = [&](const std::function<void(orvex::app::PictureBrightnessDialog*)>& answer) {
            // Both checks are queued before the click. The file dialog is answered first, and the
            // brightness check keeps waiting until its dialog is the active modal widget.
            whenDialogOpens<QFileDialog>([path](QFileDialog* d) {
                d->selectFile(path);
                static_cast<QDialog*>(d)->accept();
            });
            whenDialogOpens<orvex::app::PictureBrightnessDialog>(answer);
            QTest::mouseClick(f.get("SpeedButton2"), Qt::LeftButton);
        };
        int shownAtStart = -1;
        QString focused, tabbedTo;
        QImage maskAt127, maskAt200;
        pick([&](orvex::app::PictureBrightnessDialog* d) {
            // Facts are gathered here and checked after the dialog has closed.
            shownAtStart = d->brightness();
            auto* maskLabel = d->findChild<QLabel*>("PictureMask");
            maskAt127 = maskLabel->pixmap().toImage();
            if (QWidget* w = d->focusWidget()) focused = w->objectName();
            d->focusWidget()->setFocus();
            QTest::keyClick(d->focusWidget(), Qt::Key_Tab);  // from the slider to its number
            if (QWidget* w = d->focusWidget()) tabbedTo = w->objectName();
            auto* spin = d->findChild<QSpinBox*>("BrightnessSpin");
            // selectAll makes "200" replace 127. The mask is grabbed after the typing, so it shows
            // whether the preview followed each key.
            spin->selectAll();
            QTest::keyClicks(spin, "200");
            maskAt200 = maskLabel->pixmap().toImage();
            QTest::keyClick(spin, Qt::Key_Return);
            // Rejects only if Return left the dialog open, so the pick does not stay on it.
            if (d->isVisible()) d->reject();
        });
        QCOMPARE(shownAtStart, 127);
        QCOMPARE(focused, QString("BrightnessSlider"));
        QCOMPARE(tabbedTo, QString("BrightnessSpin"));
        QVERIFY(!maskAt127.isNull());
        QVERIFY(maskAt127 != maskAt200);  // the preview follows the number as it is typed
        const orvex::raster::Bitmap& mask = f.design().border.pictureBorderImage;
        QCOMPARE(mask.width(), 40);
        // 30 is below threshold 55, so it is black.
        QCOMPARE(mask.pixel(1, 1), orvex::clBlack);
        QCOMPARE(mask.pixel(2, 1), orvex::clWhite);  // 60 is above threshold 55
        QCOMPARE(mask.pixel(3, 1), orvex::clWhite);
        QVERIFY(f.messages.isEmpty());

        // Escape leaves the border as it was.
        const orvex::raster::Bitmap opened = mask;
        // The same PNG is chosen again, but Escape closes the brightness dialog without applying
        // it.
        pick([](orvex::app::PictureBrightnessDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        QVERIFY(f.design().border.pictureBorderImage == opened);
        // The mask kept is the one accepted above, and it differs from the mask before any PNG.
        QVERIFY(!(opened == before));
    }
};

QTEST_MAIN(OutlinePageTest)
#include "outline_page_test.moc"
