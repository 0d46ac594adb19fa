// Work on the seal bitmap is never lost or passed off unasked: an aged seal
// is unsaved work with its own question on close, new and open, and a seal
// older than the design is offered to be created again before it is saved
// as a picture or printed.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "app/main_window.h"
#include "app/save_picture_dialog.h"
#include "core/base/files.h"
#include "core/io/parameters.h"

using orvex::app::MainWindow;
using orvex::app::SaveAnswer;
using orvex::app::StaleAnswer;

Q_DECLARE_METATYPE(SaveAnswer)

namespace {

// A window with an aged seal whose questions the test answers.
struct Window {
    MainWindow w{{'.', ","}};
    SaveAnswer designAnswer = SaveAnswer::No, sealAnswer = SaveAnswer::Cancel;
    StaleAnswer staleAnswer = StaleAnswer::Cancel;
    int designAsked = 0, sealAsked = 0, staleAsked = 0;
    Window() {
        w.setSaveQuestion([this] {
            ++designAsked;
            return designAnswer;
        });
        w.setSealSaveQuestion([this] {
            ++sealAsked;
            return sealAnswer;
        });
        w.setStaleQuestion([this] {
            ++staleAsked;
            return staleAnswer;
        });
        w.state().showMessage = [](const std::string& text) { qFatal("unexpected message: %s", text.c_str()); };
        w.state().showWarning = w.state().showMessage;
        w.show();
    }
    void createAndAge() {
        w.state().doc.design.retouch.resolution = 300;
        QVERIFY(w.state().seal.create(w.state().renderer));
        w.state().seal.directionRun(0, 0);  // a blur run from the top left
        w.state().syncPages();
        QCoreApplication::processEvents();
    }
    void editDesign() {
        auto* edit = w.findChild<QLineEdit*>("Edit1");
        edit->setText("0.9");
        emit edit->textEdited("0.9");
        QCoreApplication::processEvents();
    }
};

// Runs `answer` on the first top-level window of type T once it is open.
template <typename T>
void whenOpen(std::function<void(T*)> answer) {
    QTimer::singleShot(0, [answer] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(top); d && d->isVisible()) return answer(d);
    });
}

}  // namespace

class WorkProtectionTest : public QObject {
    Q_OBJECT
private slots:
    // A whole copy an interrupted save left beside a design is named when it
    // is opened, whether the design itself opens or not.
    void anInterruptedSavesCopyIsNamedOnOpen() {
        QTemporaryDir dir;
        const std::string file = dir.filePath("seal.rvx").toStdString();
        orvex::io::saveParameters(file, orvex::io::startupDocument({'.', ","}));
        orvex::writeFileAtomically(orvex::keptCopyName(file), std::vector<uint8_t>{'x'});
        Window t;
        std::string said;
        t.w.state().showWarning = [&](const std::string& text) { said = text; };
        QVERIFY(t.w.openParameters(QString::fromStdString(file)));
        QVERIFY2(said.find("«seal.rvx.orvex-new» — целая копия прерванного сохранения") != std::string::npos,
                 said.c_str());

        std::filesystem::resize_file(file, 10);  // no design at all now
        said.clear();
        t.w.state().showMessage = [&](const std::string& text) { said = text; };
        QVERIFY(!t.w.openParameters(QString::fromStdString(file)));
        QVERIFY2(said.find("не открыт") != std::string::npos && said.find("seal.rvx.orvex-new") != std::string::npos,
                 said.c_str());
    }

    // Creating and ageing a seal is work: "*" in the caption, though the design is as saved.
    void agedSealIsUnsavedWork() {
        Window t;
        QVERIFY(!t.w.hasUnsavedSeal());
        t.createAndAge();
        QVERIFY(!t.w.isModified());
        QVERIFY(t.w.hasUnsavedSeal());
        QCOMPARE(t.w.windowTitle(), QString("*Orvex 0.82"));
    }

    void closeAsksForTheSeal_data() {
        QTest::addColumn<SaveAnswer>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Нет") << SaveAnswer::No << true;
        QTest::newRow("Отмена") << SaveAnswer::Cancel << false;
    }
    void closeAsksForTheSeal() {
        QFETCH(SaveAnswer, answer);
        QFETCH(bool, closes);
        Window t;
        t.createAndAge();
        t.sealAnswer = answer;
        QCOMPARE(t.w.close(), closes);
        QCOMPARE(t.sealAsked, 1);
        QCOMPARE(t.designAsked, 0);  // the design is as it was
    }

    // "Да" opens the picture dialog; a seal saved there is no longer unsaved, and
    // a cancelled dialog keeps the window.
    void yesSavesThePicture() {
        Window t;
        t.createAndAge();
        t.sealAnswer = SaveAnswer::Yes;
        whenOpen<orvex::app::SavePictureDialog>([](orvex::app::SavePictureDialog* d) { d->reject(); });
        QVERIFY(!t.w.close());
        QVERIFY(t.w.hasUnsavedSeal());

        QTemporaryDir dir;
        const QString file = dir.filePath("aged.png");
        whenOpen<orvex::app::SavePictureDialog>([file](orvex::app::SavePictureDialog* d) {
            d->selectFile(file);
            static_cast<QDialog*>(d)->accept();
        });
        QVERIFY(t.w.close());
        QVERIFY(QFile::exists(file));
        QVERIFY(!t.w.hasUnsavedSeal());
    }

    // A new design and an open ask too; "Отмена" keeps seal and design.
    void newAndOpenAskForTheSeal() {
        QTemporaryDir dir;
        const QString other = dir.filePath("other.rvx");
        orvex::io::saveParameters(other.toStdString(), orvex::io::startupDocument({}));
        Window t;
        t.createAndAge();
        t.editDesign();
        t.designAnswer = SaveAnswer::No;
        t.w.findChild<QAction*>("N5")->trigger();
        t.w.openDesign(other);
        QCOMPARE(t.sealAsked, 2);
        QCOMPARE(t.w.state().doc.design.border.borderLine1Thickness, 0.9);
        QVERIFY(t.w.hasUnsavedSeal());
        t.sealAnswer = SaveAnswer::No;
        t.w.openDesign(other);
        QCOMPARE(t.sealAsked, 3);
        QCOMPARE(t.w.state().doc.design.border.borderLine1Thickness, 0.4);
        // "Нет" holds for that bitmap: not asked again until it changes.
        QVERIFY(!t.w.hasUnsavedSeal());
        t.w.findChild<QAction*>("N5")->trigger();
        t.w.openDesign(other);
        QCOMPARE(t.sealAsked, 3);
        t.w.state().seal.directionRun(0, 0);
        t.w.state().syncPages();
        t.w.openDesign(other);
        QCOMPARE(t.sealAsked, 4);
    }

    // After a design edit the creation page marks the seal, and saving it as a
    // picture asks first: "Отмена" stops, "Создать заново" renders the design.
    void staleSealBeforeSavingAPicture() {
        Window t;
        t.createAndAge();
        auto* mark = t.w.findChild<QLabel*>("StaleMark");
        QVERIFY(mark);
        QVERIFY(!t.w.state().seal.stale());
        t.editDesign();
        QVERIFY(t.w.state().seal.stale());
        QVERIFY(mark->isVisibleTo(t.w.findChild<QWidget*>("Image5")));

        bool dialogOpened = false;
        whenOpen<orvex::app::SavePictureDialog>([&](orvex::app::SavePictureDialog* d) {
            dialogOpened = true;
            d->reject();
        });
        t.staleAnswer = StaleAnswer::Cancel;
        QVERIFY(!t.w.askSaveSealPicture());
        QCOMPARE(t.staleAsked, 1);
        QVERIFY(!dialogOpened);
        QCoreApplication::processEvents();  // the pending answer finds no dialog

        t.staleAnswer = StaleAnswer::Recreate;
        whenOpen<orvex::app::SavePictureDialog>([&](orvex::app::SavePictureDialog* d) {
            dialogOpened = true;
            d->reject();
        });
        QVERIFY(!t.w.askSaveSealPicture());
        QVERIFY(dialogOpened);
        QVERIFY(!t.w.state().seal.stale());
        QVERIFY(t.w.state().seal.plainRender());  // the design's seal, the ageing gone
        QVERIFY(!mark->isVisibleTo(t.w.findChild<QWidget*>("Image5")));
    }

    // "Оставить как есть" keeps the aged seal as it is and goes on.
    void staleSealKeptAsItIs() {
        Window t;
        t.createAndAge();
        const orvex::raster::Bitmap aged = t.w.state().seal.bitmap();
        t.editDesign();
        t.staleAnswer = StaleAnswer::Keep;
        bool dialogOpened = false;
        whenOpen<orvex::app::SavePictureDialog>([&](orvex::app::SavePictureDialog* d) {
            dialogOpened = true;
            d->reject();
        });
        t.w.askSaveSealPicture();
        QVERIFY(dialogOpened);
        QVERIFY(t.w.state().seal.bitmap() == aged);
        QVERIFY(t.w.state().seal.stale());
    }

    // Printing asks the same question before the printer is chosen.
    void staleSealBeforePrinting() {
        Window t;
        t.createAndAge();
        t.editDesign();
        bool printDialog = false;
        whenOpen<QPrintDialog>([&](QPrintDialog* d) {
            printDialog = true;
            d->reject();
        });
        t.staleAnswer = StaleAnswer::Cancel;
        t.w.printSeal();
        QCOMPARE(t.staleAsked, 1);
        QVERIFY(!printDialog);
        QCoreApplication::processEvents();
    }

    // Seal-page settings (line count, rotation angle, the sheet) are no design change.
    void sealPageSettingsKeepTheSealCurrent() {
        Window t;
        t.createAndAge();
        t.w.state().form.setText(orvex::form::edit(17), "500");
        t.w.state().form.setText(orvex::form::labeledEdit(20), "5");
        QVERIFY(!t.w.state().seal.stale());
    }
};

QTEST_MAIN(WorkProtectionTest)
#include "work_protection_test.moc"
