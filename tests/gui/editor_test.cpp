// The window as an editor: design edits undone and redone step by step, each
// step named; saves in place once a design has a file, "как…" asking always;
// the caption naming the file; the open dialog finding a name typed without
// ".rvx".
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "core/io/parameters.h"

using orvex::app::MainWindow;
namespace io = orvex::io;
namespace form = orvex::form;

namespace {

struct Window {
    MainWindow w{{'.', ","}};
    std::vector<std::string> messages;
    Window() {
        w.state().showMessage = [this](const std::string& text) { messages.push_back(text); };
        w.state().showWarning = w.state().showMessage;
        w.setSaveQuestion([] { return orvex::app::SaveAnswer::No; });
    }
    // A field typed as the user types it, then the turn of the event loop ends.
    void type(const char* name, const QString& text) {
        auto* edit = w.findChild<QLineEdit*>(name);
        edit->setText(text);
        emit edit->textEdited(text);
        QCoreApplication::processEvents();
    }
    std::vector<uint8_t> bytes() { return io::writeParameters(w.state().doc.design, w.state().doc.controls); }
    QAction* action(const char* name) { return w.findChild<QAction*>(name); }
};

// Fails the test when a file dialog opens where none should.
void noDialogExpected(bool& opened) {
    QTimer::singleShot(0, [&opened] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible()) {
                opened = true;
                d->reject();
            }
    });
}

// Ctrl+S's command; false when a file dialog came for a name.
bool savedInPlace(Window& t) {
    bool dialog = false;
    noDialogExpected(dialog);
    t.action("N1")->trigger();
    QCoreApplication::processEvents();
    return !dialog;
}

// "Толщина линии 1" of the design a file holds.
double borderOnDisk(const QString& path) {
    io::Document onDisk;
    io::loadParameters(path.toStdString(), onDisk, {});
    return onDisk.design.border.borderLine1Thickness;
}

void answerFileDialog(const QString& file) {
    QTimer::singleShot(0, [file] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible()) {
                d->selectFile(file);
                static_cast<QDialog*>(d)->accept();
            }
    });
}

QString writeDesign(const QTemporaryDir& dir, const QString& name, const char* borderWidth) {
    io::Document doc = io::startupDocument({});
    form::Form(doc.design, doc.controls, {}).setText(form::edit(1), borderWidth);
    const QString path = dir.filePath(name);
    io::saveParameters(path.toStdString(), doc);
    return path;
}

}  // namespace

class EditorTest : public QObject {
    Q_OBJECT
private slots:
    // Each edit is a step named after its field; undo and redo restore the
    // exact design, and a new edit drops what could be redone.
    void fieldEditsUndoAndRedo() {
        Window t;
        const auto start = t.bytes();
        QVERIFY(!t.action("EditUndo")->isEnabled());
        t.type("Edit1", "0.9");
        const auto afterFirst = t.bytes();
        t.type("LabeledEdit13", "0.5");
        const auto afterSecond = t.bytes();
        QCOMPARE(t.action("EditUndo")->text(), QString("&Отменить: Толщина обвода"));
        t.action("EditUndo")->trigger();
        QVERIFY(t.bytes() == afterFirst);
        QCOMPARE(t.action("EditRedo")->text(), QString("&Повторить: Толщина обвода"));
        QCOMPARE(t.action("EditUndo")->text(), QString("&Отменить: Толщина линии 1"));
        t.action("EditUndo")->trigger();
        QVERIFY(t.bytes() == start);
        QCOMPARE(t.w.findChild<QLineEdit*>("Edit1")->text(), QString("0.4"));
        QVERIFY(!t.action("EditUndo")->isEnabled());
        t.action("EditRedo")->trigger();
        t.action("EditRedo")->trigger();
        QVERIFY(t.bytes() == afterSecond);
        t.action("EditUndo")->trigger();
        t.type("Edit2", "0.3");  // a new edit: nothing left to redo
        QVERIFY(!t.action("EditRedo")->isEnabled());
        QVERIFY(t.messages.empty());
    }

    // Ctrl+Z with the caret in a field undoes the design edit typed there,
    // not just the field's letters; Ctrl+Y brings it back.
    void undoKeysInAFieldUndoTheDesign() {
        Window t;
        t.w.show();
        QApplication::setActiveWindow(&t.w);
        QVERIFY(QTest::qWaitForWindowActive(&t.w));
        const auto start = t.bytes();
        t.w.notebook()->setCurrentIndex(3);
        auto* field = t.w.findChild<QLineEdit*>("Edit1");
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, "0.75");
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(t.w.state().doc.design.border.borderLine1Thickness, 0.75);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(t.bytes() == start);
        QCOMPARE(field->text(), QString("0.4"));
        QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(t.w.state().doc.design.border.borderLine1Thickness, 0.75);
    }

    // Keys typed into one field close together are one step.
    void typingBurstIsOneStep() {
        Window t;
        const auto start = t.bytes();
        for (const char* text : {"0", "0.", "0.7", "0.75"}) t.type("Edit1", text);
        QCOMPARE(t.w.state().doc.design.border.borderLine1Thickness, 0.75);
        t.action("EditUndo")->trigger();
        QVERIFY(t.bytes() == start);
        QVERIFY(!t.action("EditUndo")->isEnabled());
    }

    // Moving to another ring line changes what the panels show, not the design.
    void viewChangesAreNoSteps() {
        Window t;
        t.w.state().form.showRingLine(2);
        t.w.state().syncPages();
        t.w.showr();
        QCoreApplication::processEvents();
        QVERIFY(!t.action("EditUndo")->isEnabled());
    }

    // An outline placed, a picture loaded, a text edited: a step each.
    void outlinePictureAndTextAreSteps() {
        Window t;
        const auto start = t.bytes();
        auto& f = t.w.state().form;
        f.chooseKind(orvex::model::kOutlineEllipse);
        f.thumbnailMouseUp(false, 75, 75);
        QCoreApplication::processEvents();
        QCOMPARE(t.action("EditUndo")->text(), QString("&Отменить: Форма"));
        orvex::raster::Bitmap picture(20, 10, orvex::raster::PixelFormat::Mono1);
        picture.fill(orvex::clBlack);
        f.openCenterPicture(picture);
        QCoreApplication::processEvents();
        QCOMPARE(t.action("EditUndo")->text(), QString("&Отменить: Рисунок"));
        f.typeEditorText(form::Editor::Upper, "ООО «РОМАШКА»");
        QCoreApplication::processEvents();
        QCOMPARE(t.action("EditUndo")->text(), QString("&Отменить: Верхние строки"));
        for (int i = 0; i < 3; ++i) t.action("EditUndo")->trigger();
        QVERIFY(t.bytes() == start);
        for (int i = 0; i < 3; ++i) t.action("EditRedo")->trigger();
        QCOMPARE(t.w.state().doc.design.outline.outlineKind, orvex::model::kOutlineEllipse);
        QCOMPARE(t.w.state().doc.design.centerPictures[1].bitmap.width(), 20);
    }

    // A file read into the window is a step; undoing it brings the earlier
    // design back with the file it belonged to (none here): still unsaved
    // work, "*", never lost, and never the opened file's.
    void openIsAStepAndUndoKeepsTheMark() {
        QTemporaryDir dir;
        const QString path = writeDesign(dir, "other.rvx", "0.7");
        Window t;
        t.type("Edit1", "0.9");
        QVERIFY(t.w.openParameters(path));
        QCOMPARE(t.action("EditUndo")->text(), QString("&Отменить: Открытие «other.rvx»"));
        QVERIFY(!t.w.isModified());
        t.action("EditUndo")->trigger();
        QCOMPARE(t.w.state().doc.design.border.borderLine1Thickness, 0.9);
        QVERIFY(t.w.isModified());
        QCOMPARE(t.w.currentFile(), QString());
        QCOMPARE(t.w.windowTitle(), QString("*Orvex 0.82"));
        t.action("EditRedo")->trigger();
        QCOMPARE(t.w.state().doc.design.border.borderLine1Thickness, 0.7);
        QVERIFY(!t.w.isModified());
        QCOMPARE(t.w.windowTitle(), QString("other.rvx — Orvex 0.82"));
    }

    // Open A, open B, undo: the window holds A's design and A's file, so
    // Ctrl+S writes A and leaves B as it was; redo is B again, unmodified.
    // The same for a new design undone.
    void undoneOpenNeverSavesOverTheOtherFile() {
        QTemporaryDir dir;
        const QString a = writeDesign(dir, "base.rvx", "0.7"), b = writeDesign(dir, "redone.rvx", "0.5");
        auto bytesOf = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray bBefore = bytesOf(b);
        Window t;
        QVERIFY(t.w.openParameters(a));
        t.type("Edit1", "0.8");
        QVERIFY(t.w.openParameters(b));
        t.action("EditUndo")->trigger();
        QCOMPARE(t.w.state().doc.design.border.borderLine1Thickness, 0.8);
        QCOMPARE(t.w.currentFile(), a);
        QCOMPARE(t.w.windowTitle(), QString("*base.rvx — Orvex 0.82"));
        QVERIFY(savedInPlace(t));
        QCOMPARE(bytesOf(b), bBefore);
        QCOMPARE(borderOnDisk(a), 0.8);

        t.action("EditRedo")->trigger();
        QCOMPARE(t.w.currentFile(), b);
        QVERIFY(!t.w.isModified());
        t.w.newDesign();
        t.action("EditUndo")->trigger();
        QCOMPARE(t.w.currentFile(), b);
        QCOMPARE(t.w.windowTitle(), QString("redone.rvx — Orvex 0.82"));
    }

    // On the creation page the same keys take the seal bitmap's steps.
    void sealPageUndoesTheSeal() {
        Window t;
        t.w.notebook()->setCurrentIndex(4);
        t.w.state().doc.design.retouch.resolution = 300;
        QVERIFY(t.w.state().seal.create(t.w.state().renderer));
        const orvex::raster::Bitmap created = t.w.state().seal.bitmap();
        t.w.state().seal.mirror();
        t.w.state().syncPages();
        const orvex::raster::Bitmap mirrored = t.w.state().seal.bitmap();
        QVERIFY(t.action("EditUndo")->isEnabled());
        t.action("EditUndo")->trigger();
        QVERIFY(t.w.state().seal.bitmap() == created);
        QVERIFY(t.action("EditRedo")->isEnabled());
        t.action("EditRedo")->trigger();
        QVERIFY(t.w.state().seal.bitmap() == mirrored);
    }

    // Ctrl+S writes a design that has a file back into it at once; a new
    // design asks for a name; "как…" always asks.
    void saveInPlaceAndSaveAs() {
        QTemporaryDir dir;
        const QString path = writeDesign(dir, "seal.rvx", "0.7");
        Window t;
        QVERIFY(t.w.openParameters(path));
        QCOMPARE(t.w.windowTitle(), QString("seal.rvx — Orvex 0.82"));
        t.type("Edit1", "0.8");
        QCOMPARE(t.w.windowTitle(), QString("*seal.rvx — Orvex 0.82"));
        QVERIFY(savedInPlace(t));
        QCOMPARE(t.w.windowTitle(), QString("seal.rvx — Orvex 0.82"));
        QCOMPARE(borderOnDisk(path), 0.8);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left

        const QString copy = dir.filePath("copy");
        answerFileDialog(copy);
        t.action("SaveAs")->trigger();
        QVERIFY(QFile::exists(copy + ".rvx"));
        QCOMPARE(t.w.currentFile(), copy + ".rvx");
        QCOMPARE(t.w.windowTitle(), QString("copy.rvx — Orvex 0.82"));

        Window fresh;
        fresh.type("Edit1", "0.6");
        const QString named = dir.filePath("named.rvx");
        answerFileDialog(named);
        fresh.action("N1")->trigger();  // a new design has no file yet: the name is asked
        QVERIFY(QFile::exists(named));
    }

    // The open dialog finds "design.rvx" from "design" typed alone.
    void openDialogAddsTheExtension() {
        QTemporaryDir dir;
        writeDesign(dir, "design.rvx", "0.65");
        Window t;
        answerFileDialog(dir.filePath("design"));
        t.action("N3")->trigger();
        QCOMPARE(t.w.state().doc.design.border.borderLine1Thickness, 0.65);
        QCOMPARE(t.w.currentFile(), dir.filePath("design.rvx"));
    }
};

QTEST_MAIN(EditorTest)
#include "editor_test.moc"
