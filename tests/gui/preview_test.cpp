// The preview window sized as the user likes and drawn at its own pixels
// (sharp at 2x: the suite runs this program again with QT_SCALE_FACTOR=2),
// full screen without a frame, never taking the keys from the main window, in
// step with its button after a design is opened; and the main window on a
// screen too small for it, its pages scrolling.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include "app/main_window.h"
#include "app/preview_window.h"

using orvex::app::MainWindow;
using orvex::app::PreviewWindow;

namespace {

qreal expectedRatio() { return qEnvironmentVariable("QT_SCALE_FACTOR") == "2" ? 2.0 : 1.0; }

// Ink somewhere on the picture's middle row: the seal is drawn.
bool hasInk(const orvex::raster::Bitmap& b) {
    for (int x = 0; x < b.width(); ++x)
        if (b.pixel(x, b.height() / 2) != orvex::clWhite) return true;
    return false;
}

}  // namespace

class PreviewTest : public QObject {
    Q_OBJECT
private slots:
    void drawnAtItsOwnSize() {
        MainWindow w({'.', ","});
        w.show();
        w.togglePreview(true);
        PreviewWindow* p = w.previewWindow();
        QCOMPARE(p->devicePixelRatioF(), expectedRatio());
        QCOMPARE(p->size(), QSize(140, 140));
        QCOMPARE(p->picture().width(), qRound(140 * expectedRatio()));
        for (const QSize size : {QSize(300, 200), QSize(180, 420)}) {
            p->resize(size);
            QCoreApplication::processEvents();
            QCOMPARE(p->picture().width(), qRound(size.width() * expectedRatio()));
            QCOMPARE(p->picture().height(), qRound(size.height() * expectedRatio()));
            QVERIFY(hasInk(p->picture()));
        }
    }

    // A ring text typed too long for its ring is named on the status line
    // after the change, whether the preview is shown or not (it is not at
    // start-up), and stays named on every page; a text that fits clears it.
    void statusLineSaysWhenARingTextDoesNotFit_data() {
        QTest::addColumn<bool>("preview");
        QTest::newRow("preview shown") << true;
        QTest::newRow("no preview") << false;
    }
    void statusLineSaysWhenARingTextDoesNotFit() {
        QFETCH(bool, preview);
        MainWindow w({'.', ","});
        w.show();
        if (preview) w.togglePreview(true);
        auto* editor = w.findChild<QTextEdit*>("Editor1");
        QVERIFY(editor);
        editor->setFocus();
        QTest::keyClicks(editor, "LIMITED LIABILITY COMPANY OF A VERY LONG NAME THAT NEVER ENDS");  // keyClicks types ASCII only
        const QString said = "Верхняя строка 1 не помещается: нужно ";
        QTRY_VERIFY_WITH_TIMEOUT(w.statusBar()->currentMessage().startsWith(said), 5000);
        w.notebook()->setCurrentIndex(w.notebook()->count() - 1);  // the page "Создать" is on
        QVERIFY(w.statusBar()->currentMessage().startsWith(said));
        w.notebook()->setCurrentIndex(1);
        editor->selectAll();
        QTest::keyClicks(editor, "ROMASHKA");
        QTRY_VERIFY_WITH_TIMEOUT(w.statusBar()->currentMessage().isEmpty(), 5000);
    }

    // A click fills the screen with the seal alone; a second brings the window back.
    void fullScreenAndBack() {
        MainWindow w({'.', ","});
        w.show();
        w.togglePreview(true);
        PreviewWindow* p = w.previewWindow();
        p->resize(200, 200);
        const QRect before = p->geometry();
        QTest::mouseClick(p, Qt::LeftButton);
        QVERIFY(p->isFullScreen());
        const QSize screen = p->screen()->geometry().size();
        QTRY_COMPARE(p->size(), screen);
        QCOMPARE(p->picture().width(), qRound(screen.width() * expectedRatio()));
        QTest::mouseClick(p, Qt::LeftButton);
        QVERIFY(!p->isFullScreen());
        QTRY_COMPARE(p->geometry(), before);
    }

    // Shown without taking the focus; the commands' keys work from any window.
    void keepsTheKeysWithTheMainWindow() {
        MainWindow w({'.', ","});
        w.show();
        w.togglePreview(true);
        PreviewWindow* p = w.previewWindow();
        QVERIFY(p->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(p->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        for (const char* name : {"N1", "N3", "N5", "EditUndo", "PrintKey"})
            QCOMPARE(w.findChild<QAction*>(name)->shortcutContext(), Qt::ApplicationShortcut);
    }

    // A design saved with the preview on opens in a window whose preview is
    // off: the button shows the window's state, not the file's.
    void buttonInStepAfterOpen() {
        QTemporaryDir dir;
        const QString path = dir.filePath("with-preview.rvx");
        {
            MainWindow w({'.', ","});
            w.show();
            w.togglePreview(true);
            w.state().syncPages();
            QVERIFY(w.findChild<QToolButton*>("SpeedButton35")->isChecked());
            QVERIFY(w.saveParameters(path));
        }
        MainWindow w({'.', ","});
        w.show();
        QVERIFY(w.openParameters(path));
        QVERIFY(!w.previewWindow()->isVisible());
        QVERIFY(!w.findChild<QToolButton*>("SpeedButton35")->isChecked());
        QVERIFY(!w.isModified());
    }

    // On 1366 x 768 at 2x (683 x 384 free, less a panel) the window fits the
    // screen and its pages scroll to every control.
    void smallScreenScrolls() {
        const QRect small(0, 0, 683, 360);
        MainWindow w({'.', ","});
        const QSize natural = w.size();
        QCOMPARE(MainWindow::sizeOnScreen(natural, QRect(0, 0, 1920, 1080)), natural);
        w.fitToScreen(small);
        w.show();
        QVERIFY(w.height() <= small.height() - 40);
        auto* scroll = w.findChild<QScrollArea*>("clientScroll");
        QVERIFY(scroll);
        w.notebook()->setCurrentIndex(4);
        QCoreApplication::processEvents();
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        for (const char* name : {"SpeedButton3", "SpeedButton18", "Edit18", "ComboBox2"}) {
            auto* control = w.findChild<QWidget*>(name);
            QVERIFY2(control, name);
            scroll->ensureWidgetVisible(control);
            const QRect at(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
            QVERIFY2(scroll->viewport()->rect().contains(at), name);
        }
    }
};

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
