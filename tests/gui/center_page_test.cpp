/*
 * Drives the "Центр" tab of the main window through its real widgets and checks that each edit
 * reaches the seal design and is shown back. Each test builds a fresh Window whose MainWindow
 * writes numbers with a decimal point, collects messages and warnings in one list, and finds
 * controls by object name on notebook page 2. type() stands in for typing, clickArrow() for the
 * up-down arrows, and the page's slots are called through QMetaObject::invokeMethod in place of
 * the colour, font and file dialogs.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "core/raster/bmp_codec.h"

using orvex::app::MainWindow;
namespace form = orvex::form;

namespace {

// A typed text, as the user's editing reports it, and the field left.
void type(QLineEdit* edit, const QString& text) {
    // setText alone does not emit textEdited in Qt, so both signals are sent by hand, edit before
    // leave, as a user's typing would.
    edit->setText(text);
    emit edit->textEdited(text);
    emit edit->editingFinished();
}

// The arrow of an up-down: the first button steps up, the second down.
void clickArrow(QWidget* upDown, bool up) {
    const QList<QToolButton*> buttons = upDown->findChildren<QToolButton*>();
    // QCOMPARE returns from this function on failure, so a wrong button count stops before
    // indexing.
    QCOMPARE(buttons.size(), 2);
    QTest::mouseClick(buttons[up ? 0 : 1], Qt::LeftButton);
}

}  // namespace

class CenterPageTest : public QObject {
    Q_OBJECT

    struct Window {
        // Point as decimal sign and comma as group separator, so the expected texts such as "0.5"
        // hold on any desktop.
        MainWindow w{{'.', ","}};
        std::vector<std::string> messages;
        QWidget* page = nullptr;
        Window() {
            w.state().showMessage = [this](const std::string& text) { messages.push_back(text); };
            // Warnings land in the same list, so a count of messages covers both kinds.
            w.state().showWarning = w.state().showMessage;
            page = w.notebook()->widget(2);
        }
        template <typename T>
        T* get(const char* name) {
            T* widget = page->findChild<T*>(name);
            // Names the missing control in the log before the calling check fails.
            if (!widget) qWarning("missing %s", name);
            return widget;
        }
        orvex::model::TSealDesign& design() { return w.state().doc.design; }
    };

private slots:
    void initTestCase() {
        // Runs once before any window is built, so every layout in the suite uses the program's
        // font.
        orvex::app::setProgramFont();
    }

    void controlsCaptionsAndStartValues() {
        Window t;
        // The tab text may carry an '&' mnemonic, removed before comparing.
        QCOMPARE(t.w.notebook()->tabText(2).remove('&'), QString("Центр"));
        for (const char* name : {"Edit15", "Edit16", "Fontsizec", "LabeledEdit9", "LabeledEdit10", "LabeledEdit11",
                                 "LabeledEdit12", "LabeledEdit13", "LabeledEdit14", "LabeledEdit15", "LabeledEdit16",
                                 "LabeledEdit17"})
            QVERIFY2(t.get<QLineEdit>(name), name);
        for (int k : {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34})
            QVERIFY(t.get<QWidget>(("UpDown" + std::to_string(k)).c_str()));
        for (const char* name : {"SpeedButton11", "SpeedButton12", "SpeedButton13"}) QVERIFY(t.get<QToolButton>(name));
        QVERIFY(t.get<QTextEdit>("editorc"));
        QCOMPARE(t.get<QTextEdit>("editorc")->lineWrapMode(), QTextEdit::NoWrap);
        QVERIFY(t.get<QComboBox>("fontnamec")->isEditable());
        QVERIFY(t.get<QComboBox>("fontnamec")->count() > 0);
        QCOMPARE(t.get<QComboBox>("fontnamec")->currentText(), QString("Arial"));
        QCOMPARE(t.get<QComboBox>("fontnamec")->toolTip(), QString("Font Name"));
        QCOMPARE(t.get<QLineEdit>("Fontsizec")->toolTip(), QString("Font Size"));
        QCOMPARE(t.get<QToolButton>("SpeedButton11")->toolTip(), QString("Жирный шрифт"));
        QCOMPARE(t.get<QToolButton>("SpeedButton12")->toolTip(), QString("Курсив"));
        QCOMPARE(t.get<QToolButton>("SpeedButton13")->toolTip(), QString("Расширенный выбор шрифта"));
        QCOMPARE(t.get<QWidget>("UpDown32")->toolTip(), QString("Переключение рисунков"));
        QCOMPARE(t.get<QPushButton>("SpeedButton16")->text(), QString("Открыть"));
        QCOMPARE(t.get<QPushButton>("Panel5")->text(), QString("Выбрать цвет"));
        QCOMPARE(t.get<QCheckBox>("CheckBox12")->text(), QString("Рисунок 1 в центре"));
        QVERIFY(t.get<QCheckBox>("CheckBox12")->isChecked());
        QCOMPARE(t.get<QCheckBox>("CheckBox13")->text(), QString("Авторазмер"));
        QVERIFY(t.get<QCheckBox>("CheckBox13")->isChecked());
        QSlider* track = t.get<QSlider>("TrackBar1");
        QCOMPARE(track->minimum(), 0);
        QCOMPARE(track->maximum(), 254);
        QCOMPARE(track->value(), 127);
        QVERIFY(t.get<QLineEdit>("Edit16")->isReadOnly());
        QCOMPARE(t.get<QLineEdit>("Fontsizec")->text(), QString("15"));
        QCOMPARE(t.get<QLineEdit>("Edit15")->text(), QString("0.5"));
        // Edit16 is derived: 0.5 mm per pt × 15 pt = 7.5 mm.
        QCOMPARE(t.get<QLineEdit>("Edit16")->text(), QString("7.5"));
        QCOMPARE(t.get<QLineEdit>("LabeledEdit13")->text(), QString("0.3"));
        QCOMPARE(t.get<QLineEdit>("LabeledEdit16")->text(), QString("0.1"));
        QCOMPARE(t.get<QLineEdit>("LabeledEdit17")->text(), QString("0.1"));
        QCOMPARE(t.get<QLineEdit>("LabeledEdit11")->text(), QString("90"));
        QCOMPARE(t.get<QLineEdit>("LabeledEdit9")->text(), QString("100"));

        QStringList captions;
        for (QLabel* l : t.page->findChildren<QLabel*>())
            if (!l->text().isEmpty()) captions << l->text();
        for (const char* c : {"Строки в центре печати", "Шрифт", "Размер", "мм на пт", "Размер в мм", "Ширина симв.",
                              "Высота сиволов в %", "Между символами", "Между строками", "Толщина обвода", "Яркость",
                              "Ширина в %", "Высота в %", "По X", "По Y"})
            QVERIFY2(captions.contains(c), c);
    }

    // Captions are not cut and nothing leaves the page area.
    void everythingFitsThePage() {
        Window t;
        // The window is shown and the tab made current so the page gets real geometry to measure.
        t.w.show();
        t.w.notebook()->setCurrentIndex(2);
        QVERIFY(t.page->width() >= 496 && t.page->height() >= 300);
        for (QLabel* l : t.page->findChildren<QLabel*>())
            if (!l->text().isEmpty()) QVERIFY2(l->sizeHint().width() <= l->width(), qPrintable(l->text()));
        for (QCheckBox* c : t.page->findChildren<QCheckBox*>())
            QVERIFY2(c->sizeHint().width() <= c->width(), qPrintable(c->text()));
        // Only direct children are checked, since their geometry is in the page's coordinates.
        for (QWidget* child : t.page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(t.page->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }

    void fieldsReachTheDesign() {
        Window t;
        auto& c = t.design().center;
        // "0" is raised to 0.1; Edit16 then shows 0.1 × 15 = 1.5, and one arrow step to 0.2 gives
        // 3.
        type(t.get<QLineEdit>("Edit15"), "0");
        QCOMPARE(c.centerMmPerPt, 0.1);
        QCOMPARE(t.get<QLineEdit>("Edit15")->text(), QString("0.1"));
        QCOMPARE(t.get<QLineEdit>("Edit16")->text(), QString("1.5"));
        clickArrow(t.get<QWidget>("UpDown24"), true);
        QCOMPARE(t.get<QLineEdit>("Edit15")->text(), QString("0.2"));
        QCOMPARE(t.get<QLineEdit>("Edit16")->text(), QString("3"));

        // A negative line spacing is stored and shown as 0, and the neighbouring character spacing
        // keeps its 0.1.
        type(t.get<QLineEdit>("LabeledEdit17"), "-1");
        QCOMPARE(c.centerLineSpacing, 0.0);
        QCOMPARE(c.centerCharSpacing, 0.1);
        QCOMPARE(t.get<QLineEdit>("LabeledEdit17")->text(), QString("0"));
        // One step up takes the outline thickness from 0.3 to 0.4; one step down takes the width
        // percent from 100 to 99.
        clickArrow(t.get<QWidget>("UpDown29"), true);
        QCOMPARE(t.design().outlineLineThickness, 0.4);
        QCOMPARE(t.get<QLineEdit>("LabeledEdit13")->text(), QString("0.4"));
        clickArrow(t.get<QWidget>("UpDown25"), false);
        QCOMPARE(c.centerCharWidthPercent, 99);
        QCOMPARE(t.get<QLineEdit>("LabeledEdit9")->text(), QString("99"));

        // An unreadable text gives exactly one message and leaves the height percent at 100.
        type(t.get<QLineEdit>("LabeledEdit10"), "x");
        QCOMPARE(t.messages.size(), size_t(1));
        QCOMPARE(c.centerCharHeightPercent, 100);

        // setValue emits valueChanged, which carries the slider's value into the design.
        t.get<QSlider>("TrackBar1")->setValue(200);
        QCOMPARE(t.design().pictureBrightness, 200);
    }

    void pictureSwitchCaptionAndVisibility() {
        Window t;
        QWidget* upDown = t.get<QWidget>("UpDown32");
        // Stepping down twice from picture 1 reaches picture 3, which starts disabled, so its
        // controls are hidden while the switch and checkbox stay visible.
        clickArrow(upDown, false);
        clickArrow(upDown, false);
        QCOMPARE(t.design().currentCenterPicture, 3);
        QCheckBox* on = t.get<QCheckBox>("CheckBox12");
        QCOMPARE(on->text(), QString("Рисунок 3 в центре"));
        QVERIFY(!on->isChecked());
        const char* pictureControls[] = {"Image4",        "SpeedButton16", "Panel5",        "TrackBar1",
                                         "CheckBox13",    "LabeledEdit11", "LabeledEdit12", "LabeledEdit14",
                                         "LabeledEdit15", "UpDown27",      "UpDown28",      "UpDown30",
                                         "UpDown31"};
        for (const char* name : pictureControls) QVERIFY2(t.get<QWidget>(name)->isHidden(), name);
        QVERIFY(!upDown->isHidden());
        QVERIFY(!on->isHidden());

        // Ticking the box enables picture 3 and shows its controls; the values typed after it go
        // to picture 3 only, and picture 1 keeps its width of 90.
        QTest::mouseClick(on, Qt::LeftButton);
        QCOMPARE(t.design().centerPictures[3].enabled, 1);
        for (const char* name : pictureControls) QVERIFY2(!t.get<QWidget>(name)->isHidden(), name);
        type(t.get<QLineEdit>("LabeledEdit11"), "50");
        type(t.get<QLineEdit>("LabeledEdit14"), "-2.5");
        QCOMPARE(t.design().centerPictures[3].widthPercent, 50);
        QCOMPARE(t.design().centerPictures[3].offsetY, -2.5);
        QCOMPARE(t.design().centerPictures[1].widthPercent, 90);

        // Switching back and forth reloads each picture's own values into the shared fields.
        clickArrow(upDown, true);
        clickArrow(upDown, true);
        QCOMPARE(on->text(), QString("Рисунок 1 в центре"));
        QVERIFY(on->isChecked());
        QCOMPARE(t.get<QLineEdit>("LabeledEdit11")->text(), QString("90"));
        QCOMPARE(t.get<QLineEdit>("LabeledEdit14")->text(), QString("0"));
        clickArrow(upDown, false);
        clickArrow(upDown, false);
        QCOMPARE(t.get<QLineEdit>("LabeledEdit11")->text(), QString("50"));
        QCOMPARE(t.get<QLineEdit>("LabeledEdit14")->text(), QString("-2.5"));
    }

    void editorTextAndAngleQuotes() {
        Window t;
        auto* editor = t.get<QTextEdit>("editorc");
        // Typed characters take the start style of the font controls: Arial, 15 pt.
        QTest::keyClicks(editor, "ab");
        QCOMPARE(t.design().center.centerText.text(), std::u32string(U"ab"));
        QCOMPARE(t.design().center.centerText.styles()[0].fontName, std::string("Arial"));
        QCOMPARE(t.design().center.centerText.styles()[0].sizePt, 15.0);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, "c");
        QCOMPARE(t.design().center.centerText.text(), std::u32string(U"ab\nc"));

        // Quotes are turned into angle quotes only while this box is checked; a quote after a
        // space opens «, a quote after a letter closes ».
        t.w.state().form.setChecked(form::checkBox(14), true);  // "Угловые кавычки"
        QTest::keyClicks(editor, " \"x\" \"y");
        QCOMPARE(t.design().center.centerText.text(), std::u32string(U"ab\nc «x» «y"));
        QCOMPARE(editor->toPlainText(), QString("ab\nc «x» «y"));
        // Replacing the quotes must not move the caret, or the next key would land mid-text.
        QVERIFY(editor->textCursor().atEnd());
        QTest::keyClicks(editor, "\"");
        QCOMPARE(editor->toPlainText(), QString("ab\nc «x» «y»"));
    }

    void fontControlsActOnTheSelection() {
        Window t;
        auto* editor = t.get<QTextEdit>("editorc");
        QTest::keyClicks(editor, "abc");
        const auto& styles = t.design().center.centerText.styles();

        // Bold on the first two characters.
        QTextCursor c = editor->textCursor();
        // The selection made in the editor is read back through the form's state as start 0,
        // length 2.
        c.setPosition(0);
        c.setPosition(2, QTextCursor::KeepAnchor);
        editor->setTextCursor(c);
        QCOMPARE(t.w.state().form.selection(form::Editor::Center).start, 0);
        QCOMPARE(t.w.state().form.selection(form::Editor::Center).length, 2);
        QToolButton* bold = t.get<QToolButton>("SpeedButton11");
        QVERIFY(!bold->isChecked());
        QTest::mouseClick(bold, Qt::LeftButton);
        QVERIFY(bold->isChecked());
        // Bold goes to "a" and "b" only; "c" stays regular.
        QVERIFY(styles[0].bold && styles[1].bold && !styles[2].bold);
        QTextCursor probe(editor->document());
        // charFormat reads the character before the cursor, so position 1 probes "a".
        probe.setPosition(1);
        QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(editor->textCursor().selectionStart(), 0);
        QCOMPARE(editor->textCursor().selectionEnd(), 2);

        // With the caret before "c" and no selection the size goes to "c" only.
        c.setPosition(2);
        editor->setTextCursor(c);
        QVERIFY(bold->isChecked());  // the buttons show the character before the caret
        // Size 20 goes to "c" only; Edit16 then shows 0.5 × 20 = 10.
        type(t.get<QLineEdit>("Fontsizec"), "20");
        QCOMPARE(styles[2].sizePt, 20.0);
        QCOMPARE(styles[1].sizePt, 15.0);
        QCOMPARE(t.get<QLineEdit>("Edit16")->text(), QString("10"));
        probe.setPosition(3);
        QCOMPARE(probe.charFormat().fontPointSize(), 20.0);

        // The font dialog's choice on the selected "a".
        c.setPosition(0);
        c.setPosition(1, QTextCursor::KeepAnchor);
        editor->setTextCursor(c);
        // The dialog's font replaces the whole style of the selected "a", so bold is cleared; "b"
        // keeps Arial, and the controls follow the selection.
        QFont chosen("Liberation Serif");
        chosen.setPointSize(30);
        chosen.setItalic(true);
        QVERIFY(QMetaObject::invokeMethod(t.page, "applyDialogFont", Q_ARG(QFont, chosen)));
        QCOMPARE(styles[0].fontName, std::string("Liberation Serif"));
        QCOMPARE(styles[0].sizePt, 30.0);
        QVERIFY(styles[0].italic && !styles[0].bold);
        QCOMPARE(styles[1].fontName, std::string("Arial"));
        QCOMPARE(t.get<QComboBox>("fontnamec")->currentText(), QString("Liberation Serif"));
        QCOMPARE(t.get<QLineEdit>("Fontsizec")->text(), QString("30"));
        QVERIFY(t.get<QToolButton>("SpeedButton12")->isChecked());
        QVERIFY(!bold->isChecked());
        QCOMPARE(editor->toPlainText(), QString("abc"));
    }

    void pictureColourAndOpen() {
        Window t;
        // The button shows the colour as its background with the opposite colour, here cyan, as
        // its text.
        QVERIFY(QMetaObject::invokeMethod(t.page, "applyPictureColor", Q_ARG(QColor, QColor(255, 0, 0))));
        QCOMPARE(t.design().centerPictures[1].color, orvex::makeColor(255, 0, 0));
        const QString sheet = t.get<QPushButton>("Panel5")->styleSheet();
        QVERIFY2(sheet.contains("background-color: #ff0000") && sheet.contains("color: #00ffff"), qPrintable(sheet));

        // A grey of 100 is ink at the start brightness (threshold 128), 200 is paper.
        QTemporaryDir dir;
        const std::string path = dir.filePath("logo.bmp").toStdString();
        // 12 × 8 grey 200 with one pixel of 100 at (3,4); after loading, that pixel is black ink
        // and the rest white paper.
        orvex::raster::Bitmap logo(12, 8);
        logo.fill(orvex::makeColor(200, 200, 200));
        logo.setPixel(3, 4, orvex::makeColor(100, 100, 100));
        orvex::raster::saveBmpFile(path, logo, 24);
        QVERIFY(QMetaObject::invokeMethod(t.page, "openPictureFile", Q_ARG(QString, QString::fromStdString(path))));
        QVERIFY(t.messages.empty());
        const auto& mask = t.design().centerPictures[1].bitmap;
        QCOMPARE(mask.width(), 12);
        QCOMPARE(mask.pixel(3, 4), orvex::clBlack);
        QCOMPARE(mask.pixel(0, 0), orvex::clWhite);
        // The picture remembers the colour current when it was loaded, here red.
        QCOMPARE(t.design().centerPictures[1].colorAtLoad, orvex::makeColor(255, 0, 0));
        QCOMPARE(t.get<QLabel>("Image4")->pixmap().size(), QSize(12, 8));

        // A missing file gives one message and keeps the loaded picture.
        QVERIFY(QMetaObject::invokeMethod(t.page, "openPictureFile", Q_ARG(QString, dir.filePath("none.bmp"))));
        QCOMPARE(t.messages.size(), size_t(1));
        QCOMPARE(t.design().centerPictures[1].bitmap.width(), 12);
    }

    // A parameter file or a new design changes the text behind the editor.
    void editorFollowsTheDesign() {
        Window t;
        auto* editor = t.get<QTextEdit>("editorc");
        orvex::text::CharStyle style;
        style.bold = true;
        // Writing the text straight into the design does not reach the editor; newDesign replaces
        // it with the template's empty text.
        t.w.state().doc.design.center.centerText.setPlain(U"ОАО", style);
        t.w.newDesign();  // the template: an empty text again
        QCOMPARE(editor->toPlainText(), QString());
        t.w.state().doc.design.center.centerText.setPlain(U"ОАО", style);
        // syncPages carries the design's text and its bold style into the editor.
        t.w.state().syncPages();
        QCOMPARE(editor->toPlainText(), QString("ОАО"));
        QTextCursor probe(editor->document());
        probe.setPosition(1);
        QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    }
};

// Builds the QApplication and runs each private slot in the order declared.
QTEST_MAIN(CenterPageTest)
#include "center_page_test.moc"
