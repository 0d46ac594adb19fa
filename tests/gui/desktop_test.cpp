// The window as a desktop program: unsaved work is never dropped unasked,
// designs open from the command line, from a drop and from the recent list,
// the commands have keys, windows started together stand apart, and the about
// window leaves when the main window is used again.
#include <QApplication>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

#include "app/application.h"
#include "app/about_window.h"
#include "app/design_drop.h"
#include "app/main_window.h"
#include "app/window_slot.h"
#include "core/io/parameters.h"

using orvex::app::MainWindow;
using orvex::app::SaveAnswer;
namespace io = orvex::io;

Q_DECLARE_METATYPE(SaveAnswer)

namespace {

// A window whose question "Сохранить изменения?" is answered by the test.
struct Window {
    MainWindow w{{'.', ","}};
    SaveAnswer answer = SaveAnswer::Cancel;
    int asked = 0;
    std::vector<std::string> messages;
    Window() {
        w.setSaveQuestion([this] {
            ++asked;
            return answer;
        });
        w.state().showMessage = [this](const std::string& text) { messages.push_back(text); };
        w.state().showWarning = w.state().showMessage;
    }
    // Border line 1 width typed on the "Форма" page, as the user edits it.
    void typeBorderWidth(const QString& text) {
        auto* edit = w.findChild<QLineEdit*>("Edit1");
        edit->setText(text);
        emit edit->textEdited(text);
        QCoreApplication::processEvents();  // the caption follows a burst of edits
    }
    double borderWidth() { return w.state().doc.design.border.borderLine1Thickness; }
};

// A parameter file holding a design whose border line 1 is `width` mm wide,
// typed as in the window.
QString writeDesign(const QTemporaryDir& dir, const QString& name, const char* width) {
    const orvex::form::NumberLocale locale{'.', ","};
    io::Document doc = io::startupDocument(locale);
    orvex::form::Form(doc.design, doc.controls, locale).setText(orvex::form::edit(1), width);
    const QString path = dir.filePath(name);
    io::saveParameters(path.toStdString(), doc);
    return path;
}

void sendDrop(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsDir_;

private slots:
    void initTestCase() {
        // The recent list goes to a throw-away settings folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
        orvex::app::setProgramFont();
    }
    void init() { QSettings("Orvex", "orvex").clear(); }

    void freshWindowClosesUnasked() {
        Window t;
        t.w.show();
        QVERIFY(!t.w.isModified());
        QCOMPARE(t.w.windowTitle(), QString("Orvex 0.82"));
        QVERIFY(t.w.close());
        QCOMPARE(t.asked, 0);
    }

    // An edit puts "*" before the caption; taking it back removes it again.
    void captionShowsUnsavedEdits() {
        Window t;
        t.typeBorderWidth("0.5");
        QVERIFY(t.w.isModified());
        QCOMPARE(t.w.windowTitle(), QString("*Orvex 0.82"));
        t.typeBorderWidth("0.4");
        QVERIFY(!t.w.isModified());
        QCOMPARE(t.w.windowTitle(), QString("Orvex 0.82"));
    }

    // Picking another ring line changes what the file would hold but is no edit.
    void movingBetweenRingLinesIsNoEdit() {
        Window t;
        auto* upDown = t.w.findChild<QWidget*>("UpDown21");
        QVERIFY(upDown);
        QTest::mouseClick(upDown->findChildren<QToolButton*>().at(1), Qt::LeftButton);
        QCOMPARE(int(t.w.state().doc.design.currentRingLine), 2);
        QVERIFY(!t.w.isModified());
    }

    void closeWithEdits_data() {
        QTest::addColumn<SaveAnswer>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saves");
        QTest::newRow("Да") << SaveAnswer::Yes << true << true;
        QTest::newRow("Нет") << SaveAnswer::No << true << false;
        QTest::newRow("Отмена") << SaveAnswer::Cancel << false << false;
    }
    // Closing edited work asks once; "Да" saves to the file it came from,
    // "Отмена" keeps the window and the edits.
    void closeWithEdits() {
        QFETCH(SaveAnswer, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saves);
        QTemporaryDir dir;
        const QString path = writeDesign(dir, "seal.rvx", "0.7");
        Window t;
        QVERIFY(t.w.openParameters(path));
        t.w.show();
        t.typeBorderWidth("0.9");
        t.answer = answer;
        QCOMPARE(t.w.close(), closes);
        QCOMPARE(t.asked, 1);
        QCOMPARE(t.w.isVisible(), !closes);
        QCOMPARE(t.borderWidth(), 0.9);
        io::Document onDisk;
        io::loadParameters(path.toStdString(), onDisk, {'.', ","});
        QCOMPARE(onDisk.design.border.borderLine1Thickness, saves ? 0.9 : 0.7);
        QCOMPARE(t.w.isModified(), !saves);
    }

    // "Создать новую печать" and opening another file ask as closing does.
    void newAndOpenAskFirst() {
        QTemporaryDir dir;
        const QString other = writeDesign(dir, "other.rvx", "0.7");
        Window t;
        t.typeBorderWidth("0.9");
        t.answer = SaveAnswer::Cancel;
        t.w.findChild<QAction*>("N5")->trigger();
        t.w.openDesign(other);
        QCOMPARE(t.asked, 2);
        QCOMPARE(t.borderWidth(), 0.9);
        t.answer = SaveAnswer::No;
        t.w.openDesign(other);
        QCOMPARE(t.asked, 3);
        QCOMPARE(t.borderWidth(), 0.7);
        QVERIFY(!t.w.isModified());
        t.w.findChild<QAction*>("N5")->trigger();  // nothing changed since the file: no question
        QCOMPARE(t.asked, 3);
        QCOMPARE(t.borderWidth(), 0.4);
        QVERIFY(t.w.currentFile().isEmpty());
    }

    // `orvex FILE.rvx` opens the file under its own name, whatever its case.
    void openViaArguments() {
        QTemporaryDir dir;
        const QString path = writeDesign(dir, "argv.RVX", "0.8");
        Window t;
        t.w.openArguments({path, "ignored.rvx"});
        QCOMPARE(t.borderWidth(), 0.8);
        QCOMPARE(t.w.currentFile(), path);
        QVERIFY(!t.w.isModified());
        QCOMPARE(t.w.windowTitle(), QString("argv.RVX — Orvex 0.82"));  // the caption names the file
        QVERIFY(t.messages.empty());
        Window missing;
        missing.w.openArguments({dir.filePath("none.rvx")});
        QCOMPARE(missing.messages.size(), size_t(1));
        QVERIFY(missing.w.currentFile().isEmpty());
    }

    // A file dropped on a text field opens the design instead of landing in the text.
    void dropAFile() {
        QTemporaryDir dir;
        const QString path = writeDesign(dir, "dropped.RVX", "0.6");
        Window t;
        t.w.show();
        auto* editor = t.w.findChild<QTextEdit*>("Editor1");
        QVERIFY(editor);
        const QString textBefore = editor->toPlainText();
        sendDrop(editor, {QUrl::fromLocalFile(path)});
        QTRY_COMPARE(t.borderWidth(), 0.6);
        QCOMPARE(editor->toPlainText(), textBefore);
        QCOMPARE(t.w.currentFile(), path);
    }

    void designFileOfADrop_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("file");
        QTest::newRow("rvx") << QList<QUrl>{QUrl::fromLocalFile("/d/a.rvx")} << "/d/a.rvx";
        QTest::newRow("upper case") << QList<QUrl>{QUrl::fromLocalFile("/d/A.RVX")} << "/d/A.RVX";
        QTest::newRow("picture") << QList<QUrl>{QUrl::fromLocalFile("/d/a.bmp")} << "";
        QTest::newRow("web address") << QList<QUrl>{QUrl("https://orvex.example/a.rvx")} << "";
        QTest::newRow("first design of several")
            << QList<QUrl>{QUrl::fromLocalFile("/d/a.bmp"), QUrl::fromLocalFile("/d/b.rvx"),
                           QUrl::fromLocalFile("/d/c.rvx")}
            << "/d/b.rvx";
    }
    void designFileOfADrop() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, file);
        QMimeData data;
        data.setUrls(urls);
        QCOMPARE(orvex::app::DesignDrop::designFile(&data), file);
    }

    // Opened and saved files, newest first, each once, at most eight; the
    // menu lists those still there and opens them.
    void recentList() {
        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < 10; ++i) paths << writeDesign(dir, QString("s%1.rvx").arg(i), i == 3 ? "0.3" : "0.5");
        Window t;
        for (const QString& p : paths) QVERIFY(t.w.openParameters(p));
        QVERIFY(t.w.saveParameters(dir.filePath("saved")));
        QVERIFY(t.w.openParameters(paths[9]));
        const QStringList expected = {paths[9], dir.filePath("saved.rvx"), paths[8], paths[7],
                                      paths[6], paths[5],                  paths[4], paths[3]};
        QCOMPARE(t.w.recentFiles().files(), expected);

        QVERIFY(QFile::remove(paths[8]));
        auto* file = t.w.findChild<QMenu*>("File1");
        auto* recent = t.w.findChild<QMenu*>("RecentFiles");
        emit file->aboutToShow();
        const QList<QAction*> items = recent->actions();
        QCOMPARE(items.size(), 7);
        QCOMPARE(items[0]->text(), "&1 " + paths[9]);
        QCOMPARE(items[2]->statusTip(), paths[7]);
        items.last()->trigger();
        QCOMPARE(t.borderWidth(), 0.3);
        QCOMPARE(t.w.recentFiles().files().first(), paths[3]);

        // Another window sees the same list.
        Window second;
        QCOMPARE(second.w.recentFiles().files().first(), paths[3]);
        QSettings("Orvex", "orvex").clear();
        emit second.w.findChild<QMenu*>("File1")->aboutToShow();
        QVERIFY(!second.w.findChild<QMenu*>("RecentFiles")->menuAction()->isEnabled());
    }

    void keysInMenuAndHints() {
        Window t;
        const std::pair<const char*, const char*> keys[] = {{"N5", "Ctrl+N"}, {"N3", "Ctrl+O"},
                                                            {"N1", "Ctrl+S"}, {"SaveAs", "Ctrl+Shift+S"},
                                                            {"N2", "Ctrl+E"}, {"N6", "Ctrl+Q"}, {"N4", "F1"},
                                                            {"PrintKey", "Ctrl+P"}, {"EditUndo", "Ctrl+Z"},
                                                            {"EditRedo", "Ctrl+Shift+Z"}};
        for (const auto& [name, key] : keys)
            QCOMPARE(t.w.findChild<QAction*>(name)->shortcut(), QKeySequence(key));
        QCOMPARE(t.w.findChild<QToolButton*>("SpeedButton41")->toolTip(), QString("Создать новую печать (Ctrl+N)"));
        QCOMPARE(t.w.findChild<QToolButton*>("SpeedButton37")->toolTip(),
                 QString("Сохранить рисунок печати (Ctrl+E)"));
        QCOMPARE(t.w.findChild<QToolButton*>("SpeedButton35")->toolTip(), QString("Предварительный просмотр"));
        // Each item of the File menu has its own mnemonic.
        QSet<QChar> mnemonics;
        for (QAction* a : t.w.findChild<QMenu*>("File1")->actions()) {
            if (a->isSeparator()) continue;
            const int amp = a->text().indexOf('&');
            QVERIFY2(amp >= 0, qPrintable(a->text()));
            QVERIFY2(!mnemonics.contains(a->text().at(amp + 1).toLower()), qPrintable(a->text()));
            mnemonics.insert(a->text().at(amp + 1).toLower());
        }
        QCOMPARE(t.w.findChild<QAction*>("EditRedo")->shortcuts().value(1), QKeySequence("Ctrl+Y"));
        // Nothing to undo in a fresh window.
        QVERIFY(!t.w.findChild<QAction*>("EditUndo")->isEnabled());
    }

    // A key reaches its command: Ctrl+N on edited work asks first.
    void keyRunsTheCommand() {
        Window t;
        t.w.show();
        t.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t.w));
        t.typeBorderWidth("0.9");
        t.w.notebook()->setFocus();
        QTest::keyClick(&t.w, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(t.asked, 1);
        QCOMPARE(t.borderWidth(), 0.9);
    }

    // Ctrl+Z on the creation page takes back the last retouch, as "Undo" does.
    void ctrlZUndoesOnTheCreationPage() {
        Window t;
        t.w.show();
        t.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&t.w));
        t.w.notebook()->setCurrentIndex(4);
        auto* resolution = t.w.findChild<QLineEdit*>("Edit13");
        resolution->setText("250");
        emit resolution->textEdited("250");
        t.w.findChild<QToolButton*>("SpeedButton3")->click();  // "Создать"
        t.w.findChild<QToolButton*>("SpeedButton34")->click();  // negative: the paper turns black
        QCOMPARE(t.w.state().seal.bitmap().pixel(0, 0), orvex::TColor(0));
        QTest::keyClick(&t.w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(t.w.state().seal.bitmap().pixel(0, 0), orvex::clWhite);
        QTest::keyClick(&t.w, Qt::Key_Z, Qt::ControlModifier);  // nothing left to take back
        QCOMPARE(t.w.state().seal.bitmap().pixel(0, 0), orvex::clWhite);
    }

    void aboutLeavesWhenTheMainWindowIsUsed() {
        Window t;
        t.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.w));
        t.w.aboutWindow()->show();
        QTest::mouseClick(t.w.menuBar(), Qt::LeftButton, {}, QPoint(t.w.menuBar()->width() - 2, 4));
        QVERIFY(!t.w.aboutWindow()->isVisible());

        t.w.aboutWindow()->show();
        t.w.aboutWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(t.w.aboutWindow()));
        t.w.activateWindow();
        QTRY_VERIFY(!t.w.aboutWindow()->isVisible());

        // Escape closes it, from itself or from the main window.
        for (QWidget* target : {static_cast<QWidget*>(t.w.aboutWindow()), static_cast<QWidget*>(&t.w)}) {
            t.w.aboutWindow()->show();
            QTest::keyClick(target, Qt::Key_Escape);
            QVERIFY(!t.w.aboutWindow()->isVisible());
        }
    }

    // Windows started one after another take the free slots in turn; a slot
    // whose window died is free again.
    void windowSlots() {
        QTemporaryDir dir;
        auto first = std::make_unique<orvex::app::WindowSlot>(dir.path());
        orvex::app::WindowSlot second(dir.path());
        QCOMPARE(first->index(), 0);
        QCOMPARE(second.index(), 1);
        QCOMPARE(second.offset(), QPoint(orvex::app::WindowSlot::kStep, orvex::app::WindowSlot::kStep));
        first.reset();
        orvex::app::WindowSlot third(dir.path());
        QCOMPARE(third.index(), 0);
        // A lock left by a process that no longer runs.
        QFile dead(dir.filePath("window-2.lock"));
        QVERIFY(dead.open(QIODevice::WriteOnly));
        dead.write("2147483646\norvex\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        dead.close();
        orvex::app::WindowSlot fourth(dir.path());
        QCOMPARE(fourth.index(), 2);
    }
};

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
