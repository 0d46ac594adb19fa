// Every text the user sees reads in Russian: Qt's standard dialogs and
// buttons take the Russian translations the program installs.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/application.h"
#include "app/main_window.h"

namespace {

// Collects the window title plus the text of every label and push button anywhere below the
// widget, including nested children, so the caption check can look for each expected string in one
// list.
QStringList textsOf(QWidget* w) {
    QStringList out{w->windowTitle()};
    for (QLabel* l : w->findChildren<QLabel*>()) out << l->text();
    for (QPushButton* b : w->findChildren<QPushButton*>()) out << b->text();
    return out;
}

}  // namespace

class RussianTest : public QObject {
    Q_OBJECT
private slots:
    // If the translations fail to install, the run stops here, because every later caption check
    // depends on them.
    void initTestCase() { QVERIFY(orvex::app::installRussianTranslations(*qApp)); }

    void openDialogReadsRussian() {
        orvex::app::MainWindow w({'.', ","});
        QStringList texts;
        // The dialog is modal and runs inside trigger(), so this zero-delay timer is queued first
        // and fires from the dialog's own event loop. It copies the captions and rejects the
        // dialog, which lets trigger() return.
        QTimer::singleShot(0, [&texts] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible()) {
                    texts = textsOf(d);
                    d->reject();
                }
        });
        w.findChild<QAction*>("N3")->trigger();
        // The expected strings keep the '&' mnemonic because label and button text returns it
        // unstripped. On failure, the message lists every collected text, joined by bars.
        for (const char* expected : {"&Имя файла:", "Типы файлов:", "&Открыть", "Отмена"})
            QVERIFY2(texts.contains(expected), qPrintable(texts.join(" | ")));
    }
    // The program's own messages are Russian too, in a box titled as the program.
    void damagedFileMessageReadsRussian() {
        QTemporaryDir dir;
        const QString path = dir.filePath("damaged.rvx");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xE5\x03\x00\x00", 4) + QByteArray(200, '\0'));  // 997 outline segments
        f.close();
        orvex::app::MainWindow w({'.', ","});
        QString title, text;
        // This uses the same zero-timer pattern as the open test: the message box is modal inside
        // openParameters(), so the lambda reads its title and text and accepts it while it is
        // showing.
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                    title = box->windowTitle();
                    text = box->text();
                    box->accept();
                }
        });
        // Opening the damaged file must fail, and the box it raises must carry the program's title
        // and the whole Russian sentence, including the «» quotes and the segment bound.
        QVERIFY(!w.openParameters(path));
        QCOMPARE(title, QString("Orvex 0.82"));
        QCOMPARE(text, QString("Файл «damaged.rvx» не открыт: это не файл параметров Orvex: он начинается с числа отрезков контура 997 (не больше 996)"));
    }
};

QTEST_MAIN(RussianTest)
#include "russian_test.moc"
