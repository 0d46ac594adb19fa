// The window by keyboard alone: Tab reaches every control of every page, the
// arrow keys step number fields, the editors take Ctrl+B/I/U and give Tab
// back, and a whole seal is made without the mouse.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QMessageBox>
#include <QTimer>

#include "app/application.h"
#include "app/bindings.h"
#include "app/main_window.h"

using orvex::app::MainWindow;

namespace {

struct Window {
    MainWindow w{{'.', ","}};
    Window() {
        w.state().showMessage = [](const std::string& text) { qFatal("unexpected message: %s", text.c_str()); };
        w.state().showWarning = w.state().showMessage;
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w)) qFatal("the window does not become active");
    }
    QWidget* focus() { return QApplication::focusWidget(); }
    // Text typed key by key, Cyrillic included.
    void type(const QString& text) {
        for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, focus(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focus() ? focus() : &w, Qt::Key(k), m); }
    // Tab until the named control has the focus; false when it never comes.
    bool tabTo(const QString& name) {
        for (int i = 0; i < 300; ++i) {
            if (focus() && focus()->objectName() == name) return true;
            key(Qt::Key_Tab);
        }
        return false;
    }
};

// What a user operates on a page: buttons, fields, lists, sliders, editors,
// and the arrows that have no field of their own.
bool isControl(QWidget* w) {
    if (!w->isVisibleTo(w->window()) || !w->isEnabled()) return false;
    if (qobject_cast<orvex::app::UpDownButtons*>(w->parentWidget())) return false;  // stepped from their field
    if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QComboBox*>(w->parentWidget()) ||
                                       qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
        return false;  // part of a list or spin box
    if (auto* u = qobject_cast<orvex::app::UpDownButtons*>(w)) return u->focusPolicy() != Qt::NoFocus;
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QSlider*>(w) || qobject_cast<QTextEdit*>(w);
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        orvex::app::setProgramFont();
    }

    void tabReachesEveryControl_data() {
        QTest::addColumn<int>("page");
        for (int i = 0; i < 5; ++i) QTest::newRow(QByteArray::number(i)) << i;
    }
    void tabReachesEveryControl() {
        QFETCH(int, page);
        Window t;
        t.w.notebook()->setCurrentIndex(page);
        if (page == 4) {  // the seal's tools show once there is a seal
            t.w.state().doc.design.retouch.resolution = 300;
            QVERIFY(t.w.state().seal.create(t.w.state().renderer));
            t.w.state().syncPages();
        }
        QWidget* pageWidget = t.w.notebook()->currentWidget();
        for (QWidget* w : pageWidget->findChildren<QWidget*>())
            if (isControl(w) && w->focusPolicy() & Qt::TabFocus) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        QSet<QWidget*> reached;
        for (int i = 0; i < 400; ++i) {
            if (t.focus()) reached.insert(t.focus());
            t.key(Qt::Key_Tab);
        }
        QStringList missing;
        for (QWidget* w : pageWidget->findChildren<QWidget*>())
            if (isControl(w) && !reached.contains(w))
                missing << (w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName());
        QVERIFY2(missing.isEmpty(), qPrintable("not reached by Tab: " + missing.join(", ")));
        // Every control says what it is.
        QStringList unnamed;
        for (QWidget* w : pageWidget->findChildren<QWidget*>())
            if (isControl(w) && w->accessibleName().isEmpty() && !qobject_cast<QTextEdit*>(w) &&
                !qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractSpinBox*>(w) && !qobject_cast<QSlider*>(w))
                unnamed << w->objectName();
        QVERIFY2(unnamed.isEmpty(), qPrintable("no accessible name: " + unnamed.join(", ")));
    }

    // Up and Down step a number field by its arrows; PageUp by ten steps.
    void arrowKeysStepFields() {
        Window t;
        t.w.notebook()->setCurrentIndex(3);
        QVERIFY(t.tabTo("Edit1"));
        t.key(Qt::Key_Up);
        QCOMPARE(t.w.state().doc.design.border.borderLine1Thickness, 0.5);
        t.key(Qt::Key_PageDown);
        QCOMPARE(t.w.state().doc.design.border.borderLine1Thickness, 0.0);  // a width stops at 0
        t.w.notebook()->setCurrentIndex(2);
        QVERIFY(t.tabTo("LabeledEdit9"));  // an attached up-down: whole steps
        t.key(Qt::Key_Up);
        QCOMPARE(t.w.state().doc.design.center.centerCharWidthPercent, 101);
    }

    // Tab leaves the center editor, Ctrl+Tab types a tab; Ctrl+B, Ctrl+I and
    // Ctrl+U style what is typed next.
    void editorsKeys() {
        Window t;
        t.w.notebook()->setCurrentIndex(2);
        QVERIFY(t.tabTo("editorc"));
        t.type("ДЛЯ");
        t.key(Qt::Key_Tab, Qt::ControlModifier);
        t.key(Qt::Key_B, Qt::ControlModifier);
        t.key(Qt::Key_U, Qt::ControlModifier);
        t.type("Д");
        const auto& text = t.w.state().doc.design.center.centerText;
        QCOMPARE(text.text(), std::u32string(U"ДЛЯ\tД"));
        QVERIFY(text.styles().back().bold);
        QVERIFY(text.styles().back().underline);
        QVERIFY(!text.styles().front().bold);
        t.key(Qt::Key_Tab);
        QVERIFY(t.focus()->objectName() != "editorc");
        QCOMPARE(text.text(), std::u32string(U"ДЛЯ\tД"));
    }

    // Outline, ring text, Создать, blur and the picture, all by keys.
    // "Ломаная" pressed, then the polygon chosen by keys: placed with the
    // size the fields show, never 0; "Создать" of a polyline with no segment
    // says "Установите форму!" instead of making a white seal.
    void polygonAfterThePolylineByKeys() {
        Window t;
        QStringList said;  // the boxes that came, each closed with Enter
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                    said << box->text();
                    QTest::keyClick(box, Qt::Key_Return);
                }
        });
        poll.start(20);
        auto& o = t.w.state().doc.design.outline;
        t.w.notebook()->setCurrentIndex(3);
        QVERIFY(t.tabTo("SpeedButton4"));
        t.key(Qt::Key_Space);
        QCOMPARE(int(o.outlineKind), int(orvex::model::kOutlinePolyline));
        t.w.notebook()->setCurrentIndex(4);
        QVERIFY(t.tabTo("SpeedButton3"));
        t.key(Qt::Key_Return);
        QCOMPARE(said, QStringList{"Установите форму!"});
        QVERIFY(!t.w.state().seal.sealCreated());
        QApplication::setActiveWindow(&t.w);  // as the window manager does when the box goes
        QVERIFY(QTest::qWaitForWindowActive(&t.w));
        t.w.notebook()->setCurrentIndex(3);
        QVERIFY(t.tabTo("SpeedButton4"));  // the kinds are one group: the arrows move in it
        t.key(Qt::Key_Right);
        QCOMPARE(t.focus()->objectName(), QString("SpeedButton5"));
        t.key(Qt::Key_Space);
        QCOMPARE(int(o.outlineKind), int(orvex::model::kOutlinePolygon));
        QCOMPARE(o.outlineRadius, 19.0);
        QCOMPARE(o.polygonCornerCount, 3);
        QCOMPARE(o.segmentCount, 3);
        QCOMPARE(t.w.findChild<QLineEdit*>("Edit6")->text(), QString("19"));
    }

    // A menu opened with Alt and closed with Escape gives the keys back to
    // the field that had them: what is typed next lands there.
    void escapeFromAMenuReturnsTheKeys() {
        Window t;
        t.w.notebook()->setCurrentIndex(3);
        QVERIFY(t.tabTo("Edit6"));
        QWidget* field = t.focus();
        t.key(Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // The window's focus is the field again (the menu bar would keep it).
        QTRY_COMPARE(t.w.focusWidget(), field);
        QTest::keyClick(field, Qt::Key_End);
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString("5"), Qt::NoModifier);
        QCOMPARE(static_cast<QLineEdit*>(field)->text(), QString("195"));
    }

    // Alt and a page's letter opens it whichever layout is active: the key
    // is what counts (X key 27 carries R and к, 43 H and р), so "Параметры
    // строк" and "Создание и редактирование" open from the English layout
    // too; keys of no page are left to the menus.
    void pageLettersWorkInBothLayouts() {
        Window t;
        struct Press {
            int key;
            quint32 scanCode;
            QString text;
            int page;
        } presses[] = {
            {0x043a, 27, "к", 1}, {Qt::Key_R, 27, "r", 1}, {0x0440, 43, "р", 4},
            {Qt::Key_H, 43, "h", 4},  {Qt::Key_C, 54, "c", 0},  {Qt::Key_A, 38, "a", 3},
        };
        for (const Press& p : presses) {
            t.w.notebook()->setCurrentIndex(2);
            QKeyEvent press(QEvent::KeyPress, p.key, Qt::AltModifier, p.scanCode, 0, 0, p.text);
            QApplication::sendEvent(t.focus() ? t.focus() : &t.w, &press);
            QCOMPARE(t.w.notebook()->currentIndex(), p.page);
        }
        QCOMPARE(t.w.notebook()->tabText(1), QString("Параметры стро&к"));
    }

    // The switches that are only arrows ("Переключение строк") and the
    // colour panels (black at first) show the focus: framed in the
    // highlight colour while they have it, not after.
    void focusIsShown_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::newRow("line switch") << 1 << "UpDown21";
        QTest::newRow("underline colour") << 1 << "Panel4";
        QTest::newRow("border colour") << 3 << "Panel3";
    }
    void focusIsShown() {
        QFETCH(int, page);
        QFETCH(QString, name);
        Window t;
        t.w.notebook()->setCurrentIndex(page);
        QVERIFY(t.tabTo(name));
        QWidget* control = t.focus();
        const QColor highlight = control->palette().color(QPalette::Highlight);
        auto framed = [&] {
            const QImage image = control->grab().toImage();
            int lit = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) lit += image.pixelColor(x, y) == highlight;
            return lit;
        };
        QVERIFY2(framed() > 20, qPrintable(QString::number(framed())));
        t.key(Qt::Key_Tab);
        QVERIFY(t.focus() != control);
        QCOMPARE(framed(), 0);
    }

    // Tab stops only where something shows the focus: never on a scroll
    // area holding a page (it was the stop right after the tab bar).
    void noInvisibleStops() {
        Window t;
        for (int page = 0; page < t.w.notebook()->count(); ++page) {
            t.w.notebook()->setCurrentIndex(page);
            for (int i = 0; i < 150; ++i) {
                QWidget* f = t.focus();
                QVERIFY(f);
                const bool scrollArea = qobject_cast<QAbstractScrollArea*>(f) && !qobject_cast<QTextEdit*>(f) &&
                                        !qobject_cast<QAbstractItemView*>(f);
                QVERIFY2(!scrollArea, qPrintable(QString("page %1: %2").arg(page).arg(f->objectName())));
                t.key(Qt::Key_Tab);
            }
        }
    }

    void wholeSealByKeys() {
        QTemporaryDir dir;
        Window t;
        auto& d = t.w.state().doc.design;
        // "Форма": the rectangle chosen with Space is placed at once.
        t.key(Qt::Key_PageDown, Qt::ControlModifier);  // a page on ...
        t.w.notebook()->setCurrentIndex(3);
        QVERIFY(t.tabTo("SpeedButton8"));
        t.key(Qt::Key_Space);
        QCOMPARE(int(d.outline.outlineKind), int(orvex::model::kOutlineRectangle));
        QVERIFY(d.outline.outlineSet);
        QVERIFY(t.tabTo("Edit6"));
        t.key(Qt::Key_Up);
        QCOMPARE(d.outline.outlineRadiusX, 19.1);
        // "Строки": the upper text typed.
        t.w.notebook()->setCurrentIndex(0);
        QVERIFY(t.tabTo("Editor1"));
        t.type("ООО РОМАШКА");
        QCOMPARE(d.upperText.text(), std::u32string(U"ООО РОМАШКА"));
        // "Создание и редактирование": Создать with Enter, then a blur run.
        t.w.notebook()->setCurrentIndex(4);
        QVERIFY(t.tabTo("SpeedButton3"));
        t.key(Qt::Key_Return);
        QVERIFY(t.w.state().seal.sealCreated());
        const orvex::raster::Bitmap created = t.w.state().seal.bitmap();
        QVERIFY(t.tabTo("SpeedButton27"));
        t.key(Qt::Key_Space);
        QVERIFY(!(t.w.state().seal.bitmap() == created));
        // Ctrl+E: the picture saved from the dialog, by keys too.
        const QString file = dir.filePath("seal.png");
        QStringList seen;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->isModal()) modal = top;
            if (!modal) return;
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            if (!name) {  // any other box is a failure, closed so the test ends
                seen << modal->metaObject()->className() + QString(": ") + modal->windowTitle();
                modal->close();
                return;
            }
            poll.stop();
            // The name set at once: typed, Qt's completer would take the Return.
            name->setFocus();
            name->setText(file);
            QTest::keyClick(name, Qt::Key_Return);
        });
        poll.start();
        t.key(Qt::Key_E, Qt::ControlModifier);
        QVERIFY2(QFile::exists(file), qPrintable("boxes that came: " + seen.join("; ")));
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join("; ")));
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
