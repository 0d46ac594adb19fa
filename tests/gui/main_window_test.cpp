/*
 * Checks the main window as built: its title, its five page captions, and the named actions and
 * tool buttons it holds. It then checks that every form field with a control is bound to that
 * control within the field's range, that the two refresh timers hand the wait from one to the
 * other, and that the preview window follows its button and refuses to open while the outline is
 * not set. Each test builds its own MainWindow from '.' and ",", so nothing carries over from one
 * test to the next.
 */
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>
#include <string>

#include "app/about_window.h"
#include "core/form/fields.h"
#include "app/main_window.h"
#include "app/preview_window.h"

using orvex::app::MainWindow;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void titleMenuAndPages() {
        MainWindow w({'.', ","});
        QCOMPARE(w.windowTitle(), QString("Orvex 0.82"));
        QCOMPARE(w.notebook()->count(), 5);
        const QStringList captions = {"Строки", "Параметры строк", "Центр", "Форма", "Создание и редактирование"};
        // Captions are compared with '&' removed, because the tab texts carry keyboard mnemonics
        // such as "Параметры стро&к".
        for (int i = 0; i < 5; ++i) QCOMPARE(w.notebook()->tabText(i).remove('&'), captions[i]);
        for (const char* name : {"N5", "N1", "N3", "N2", "N6", "N4"}) QVERIFY(w.findChild<QAction*>(name));
        for (const char* name : {"SpeedButton41", "SpeedButton36", "SpeedButton39", "SpeedButton37", "SpeedButton38",
                                 "SpeedButton35"})
            QVERIFY(w.findChild<QToolButton*>(name));
        QCOMPARE(w.findChild<QToolButton*>("SpeedButton35")->toolTip(), QString("Предварительный просмотр"));
    }

    // Every field of the table that lives in a control has that control in
    // the window, spin edits and track bars hold the field's range, and a
    // number typed into a field's edit reaches the design through its row.
    void everyFieldIsBoundToItsControl() {
        MainWindow w({'.', ","});
        auto& state = w.state();
        // Walks the whole field table. A row whose control type is None has no widget, so it is
        // skipped before any name is looked up.
        for (const orvex::form::Field& f : orvex::form::fields()) {
            using orvex::form::Control;
            if (f.control.type == Control::None) continue;
            std::string name;
            switch (f.control.type) {
                case Control::Text: name = orvex::form::name(f.control.text()); break;
                case Control::Flag: name = orvex::form::name(f.control.flag()); break;
                case Control::Number: name = orvex::form::name(f.control.number()); break;
                case Control::None: break;
            }
            name = name.substr(0, name.find('.'));  // "Panel3.Color" is the panel Panel3
            QWidget* widget = w.findChild<QWidget*>(QString::fromStdString(name));
            QVERIFY2(widget, (std::string(f.key) + " has no control " + name).c_str());
            // Ranges are compared only for integer fields. spinedit2 is held to the field's
            // minimum alone, because the page resets its maximum with the outline kind (100
            // corners for a polygon, the segment count for a polyline).
            if (f.kind == orvex::form::FieldKind::Integer) {
                if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
                    QCOMPARE(spin->minimum(), int(f.notation.lo));
                    if (name != "spinedit2") QCOMPARE(spin->maximum(), int(f.notation.hi));
                }
                if (auto* slider = qobject_cast<QSlider*>(widget)) {
                    QCOMPARE(slider->minimum(), int(f.notation.lo));
                    QCOMPARE(slider->maximum(), int(f.notation.hi));
                }
            }
            // Only typed fields go on to the edit check. Each must be a QLineEdit, and selectAll
            // before the key makes "7" replace the text instead of being added to it.
            if (!f.typed()) continue;
            auto* edit = qobject_cast<QLineEdit*>(widget);
            QVERIFY2(edit, f.key);
            edit->selectAll();
            QTest::keyClicks(edit, "7");
            // An indexed field is read at the design's current ring line or current center
            // picture, chosen by the field's scope. Any other field is read at index 0.
            const int index = f.indexed() ? (f.scope == orvex::form::Scope::RingLine
                                                 ? state.doc.design.currentRingLine
                                                 : state.doc.design.currentCenterPicture)
                                          : 0;
            // Without a hook the stored value is 7 clamped into the field's notation range; for a
            // range of 10..50 that gives 10. A hooked field must hold the typed 7 as it is.
            const double expected = f.hook == orvex::form::Hook::None ? std::clamp(7.0, f.notation.lo, f.notation.hi)
                                                                     : 7.0;
            QVERIFY2(orvex::form::numberIn(f.at(state.doc.design, index)) == expected, f.key);
        }
    }

    // A burst of edits arms Timer1 once; an edit while Timer2 waits sends the
    // wait back to Timer1.
    void refreshTimers() {
        MainWindow w({'.', ","});
        QVERIFY(w.timer1().isActive());  // start-up calls showr
        QVERIFY(!w.timer2().isActive());
        QCOMPARE(w.timer1().interval(), 600);
        QCOMPARE(w.timer2().interval(), 250);
        const int remaining = w.timer1().remainingTime();
        w.showr();
        QVERIFY(w.timer1().remainingTime() <= remaining);  // not restarted
        // Calling timer1Timer by hand plays Timer1's timeout: Timer1 stops and Timer2 starts. The
        // showr after it must stop Timer2 and arm Timer1 again.
        w.timer1Timer();
        QVERIFY(!w.timer1().isActive());
        QVERIFY(w.timer2().isActive());
        w.showr();
        QVERIFY(w.timer1().isActive());
        QVERIFY(!w.timer2().isActive());
    }

    void previewWindowFollowsTheButton() {
        MainWindow w({'.', ","});
        w.show();
        w.togglePreview(true);
        QVERIFY(w.previewWindow()->isVisible());
        QCOMPARE(w.previewWindow()->windowTitle(), QString("Просмотр"));
        // The preview picture is 140 px wide; the pixel below is read at half that height, on the
        // left edge.
        QCOMPARE(w.previewWindow()->picture().width(), 140);
        // The seal is drawn: the border at 19 mm in 140 px.
        QVERIFY(w.previewWindow()->picture().pixel(4, 70) != orvex::clWhite);
        // Closing the preview from its own side must uncheck SpeedButton35, so the button and the
        // window stay in step.
        w.previewWindow()->close();
        QVERIFY(!w.findChild<QToolButton*>("SpeedButton35")->isChecked());
    }

    void outlineNotReadyRefusesThePreview() {
        MainWindow w({'.', ","});
        // With outlineSet cleared the outline counts as not placed, which is the case the preview
        // must refuse.
        w.state().doc.design.outline.outlineSet = 0;
        // The message box runs its own modal loop inside togglePreview. The check is therefore
        // queued with a zero-time single shot, so it runs inside that loop, reads the text and
        // accepts the box; without it the call would not return.
        QTimer::singleShot(0, [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(top)) {
                    QCOMPARE(box->text(), QString("Установите форму!"));
                    box->accept();
                }
        });
        w.togglePreview(true);
        QVERIFY(!w.previewWindow()->isVisible());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
