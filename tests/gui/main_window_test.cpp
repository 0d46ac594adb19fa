#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/about_window.h"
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
        for (int i = 0; i < 5; ++i) QCOMPARE(w.notebook()->tabText(i), captions[i]);
        for (const char* name : {"N5", "N1", "N3", "N2", "N6", "N4"}) QVERIFY(w.findChild<QAction*>(name));
        for (const char* name : {"SpeedButton41", "SpeedButton36", "SpeedButton39", "SpeedButton37", "SpeedButton38",
                                 "SpeedButton35"})
            QVERIFY(w.findChild<QToolButton*>(name));
        QCOMPARE(w.findChild<QToolButton*>("SpeedButton35")->toolTip(), QString("Предварительный просмотр"));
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
        QCOMPARE(w.previewWindow()->picture().width(), 140);
        // The seal is drawn: the border at 19 mm in 140 px.
        QVERIFY(w.previewWindow()->picture().pixel(4, 70) != orvex::clWhite);
        w.previewWindow()->close();
        QVERIFY(!w.findChild<QToolButton*>("SpeedButton35")->isChecked());
    }

    void outlineNotReadyRefusesThePreview() {
        MainWindow w({'.', ","});
        w.state().doc.design.outline.outlineSet = 0;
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
