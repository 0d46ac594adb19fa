// The pages "Строки" and "Параметры строк": their controls reach the design
// through the handler rules and show what the design holds.
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "app/bindings.h"
#include "app/main_window.h"
#include "app/preview_window.h"
#include "core/raster/bmp_codec.h"
#include "core/text/symbol_fonts.h"

using orvex::app::MainWindow;
namespace model = orvex::model;

namespace {

// Searches all descendants of the page by object name and stops the whole test program through
// qFatal when none matches, so several calls below are there only to require that a widget exists.
template <typename T>
T* child(QWidget* page, const char* name) {
    T* w = page->findChild<T*>(name);
    if (!w) qFatal("no widget %s", name);
    return w;
}

// Gathers the text of every label under the page at any depth; callers only test membership, so
// order and repeats do not matter.
QStringList captions(QWidget* page) {
    QStringList out;
    for (QLabel* l : page->findChildren<QLabel*>()) out << l->text();
    return out;
}

// The user types a whole new text into a field and leaves it.
void typeInto(QLineEdit* field, const QString& text) {
    // setText alone does not emit textEdited, which fires only for user edits, so both signals are
    // raised by hand in the order typing would give them: the edit first, then leaving the field.
    field->setText(text);
    emit field->textEdited(text);
    emit field->editingFinished();
}

// One arrow of an up-down pressed.
void press(QWidget* page, const char* name, bool up, int times = 1) {
    // The two tool buttons inside the up-down are taken in child order, the first as the up arrow
    // and the second as down; any other count fails the comparison.
    auto* arrows = child<orvex::app::UpDownButtons>(page, name);
    const QList<QToolButton*> buttons = arrows->findChildren<QToolButton*>();
    QCOMPARE(buttons.size(), 2);
    for (int i = 0; i < times; ++i) buttons[up ? 0 : 1]->click();
}

// Setting the anchor first and then moving with KeepAnchor gives a selection from anchor to
// position, or a bare caret when both are equal; for example (0, 5) selects all of "hello".
void setCaret(QTextEdit* editor, int anchor, int position) {
    QTextCursor c = editor->textCursor();
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
}

// Runs `answer` on the first modal dialog of type D once it is open.
template <typename D, typename F>
void whenOpen(F answer) {
    // The zero-delay timer runs inside the modal loop that the caller's next click starts, so this
    // must be called before that click; only the first visible top-level widget of type D is
    // answered, and only once.
    QTimer::singleShot(0, [answer] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<D*>(top); d && d->isVisible()) {
                answer(d);
                return;
            }
    });
}

}  // namespace

class RingPagesTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAndCaptions() {
        MainWindow w({'.', ","});
        QWidget* text = w.notebook()->widget(0);
        QWidget* params = w.notebook()->widget(1);

        for (const char* name : {"Editor1", "Editor2"}) {
            auto* e = child<QTextEdit>(text, name);
            QCOMPARE(e->lineWrapMode(), QTextEdit::NoWrap);
            QCOMPARE(e->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QCOMPARE(e->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QVERIFY(e->toPlainText().isEmpty());
            // The editors start empty with a typing size of 15 pt, the size that later checks
            // treat as unchanged characters.
            QCOMPARE(e->currentCharFormat().fontPointSize(), 15.0);
        }
        for (const char* name : {"SpeedButton9", "SpeedButton10"})
            QCOMPARE(child<QToolButton>(text, name)->text(), QString("Очистить"));
        QCOMPARE(child<QComboBox>(text, "FontName")->currentText(), QString("Arial"));
        QCOMPARE(child<QComboBox>(text, "FontName")->toolTip(), QString("Font Name"));
        QCOMPARE(child<QLineEdit>(text, "FontSize")->text(), QString("15"));
        QCOMPARE(child<QLineEdit>(text, "FontSize")->toolTip(), QString("Font Size"));
        // Edit12 holds the font size in millimetres, the size times the factor in Edit11: 15 × 0.2
        // = 3.
        QCOMPARE(child<QLineEdit>(text, "Edit11")->text(), QString("0.2"));
        QCOMPARE(child<QLineEdit>(text, "Edit12")->text(), QString("3"));
        QVERIFY(child<QLineEdit>(text, "Edit12")->isReadOnly());
        QCOMPARE(child<QToolButton>(text, "BoldButton")->toolTip(), QString("Жирный шрифт"));
        QCOMPARE(child<QToolButton>(text, "ItalicButton")->toolTip(), QString("Курсив"));
        QCOMPARE(child<QToolButton>(text, "SpeedButton1")->toolTip(), QString("Расширенный выбор шрифта"));
        // Called only for the qFatal check that both up-downs exist.
        for (const char* name : {"UpDown14", "UpDown16"}) child<orvex::app::UpDownButtons>(text, name);
        for (const char* c : {"Верхние строки", "Нижние строки", "Шрифт", "Размер", "мм на пт", "Размер в мм"})
            QVERIFY2(captions(text).contains(c), c);

        QCOMPARE(child<QGroupBox>(params, "GroupBox3")->title(), QString("Строка 1"));
        QCOMPARE(child<QGroupBox>(params, "GroupBox4")->title(), QString(" Линия подчёркивания "));
        QCOMPARE(child<orvex::app::UpDownButtons>(params, "UpDown21")->toolTip(), QString("Переключение строк"));
        const std::pair<const char*, const char*> fields[] = {
            {"LabeledEdit1", "0.2"}, {"LabeledEdit2", "0.1"}, {"LabeledEdit3", "0"}, {"LabeledEdit4", "100"},
            {"LabeledEdit5", "0"},   {"LabeledEdit6", "100"}, {"LabeledEdit7", "40"}, {"Edit10", "0.2"}};
        for (const auto& [name, value] : fields) QCOMPARE(child<QLineEdit>(params, name)->text(), QString(value));
        // The temporary behind qPrintable lives through the whole call, so the pointer stays valid
        // while child searches.
        for (int k : {10, 11, 12, 13, 15, 17, 18, 19, 20})
            child<orvex::app::UpDownButtons>(params, qPrintable(QString("UpDown%1").arg(k)));
        auto* placement = child<QComboBox>(params, "ComboBox1");
        QCOMPARE(placement->count(), 3);
        QCOMPARE(placement->itemText(0), QString("Снизу"));
        QCOMPARE(placement->itemText(1), QString("Сверху"));
        QCOMPARE(placement->itemText(2), QString("Посередине"));
        QCOMPARE(placement->currentText(), QString("Снизу"));
        const std::pair<const char*, const char*> boxes[] = {
            {"CheckBox8", "На каждую сторону"}, {"CheckBox9", "Равномерность"},
            {"CheckBox10", "Разбиение по сторонам"}, {"CheckBox14", "Угловые кавычки"},
            {"CheckBox3", "Минимальный отступ"},    {"CheckBox4", "Автораспределение"}};
        for (const auto& [name, caption] : boxes) QCOMPARE(child<QCheckBox>(params, name)->text(), QString(caption));
        // Automatic distribution starts on, while CheckBox5, which the switching test ties to line
        // inversion, starts off.
        QVERIFY(child<QCheckBox>(params, "CheckBox4")->isChecked());
        QVERIFY(!child<QCheckBox>(params, "CheckBox5")->isChecked());
        QCOMPARE(child<QPushButton>(params, "Panel4")->text(), QString("Выбрать"));
        QCOMPARE(child<QToolButton>(params, "SpeedButton14")->text(), QString("Открыть"));
        QVERIFY(!child<QLabel>(params, "Image1")->pixmap().isNull());  // the built-in triangle
        for (const char* c : {"Отступ сверху", "Отступ снизу", "Смещение в %", "Инверсия", "Расположение строки",
                                "Ширина симв.", "Высота сиволов в %", "Вид \"Звёзды\"", "Толщина", "Из рисунков",
                                "Кол-во рисунков", "Цвет", "Вид линии", "Интервал между символами"})
            QVERIFY2(captions(params).contains(c), c);
    }

    // The arrows beside the group walk through the 50 records; a value typed
    // beyond an up-down's range comes back as its bound.
    void ringLineSwitching() {
        MainWindow w({'.', ","});
        QWidget* params = w.notebook()->widget(1);
        model::TSealDesign& d = w.state().doc.design;
        auto* group = child<QGroupBox>(params, "GroupBox3");
        // Lines are addressed from 1 to 50; these records are changed behind the page, so
        // switching must reload the controls from the design.
        d.ringLines[50].topOffset = 1.5;
        d.ringLines[2].linePlacement = model::kPlaceMiddle;

        // The down arrow moves to the next higher line number.
        press(params, "UpDown21", false);
        QCOMPARE(group->title(), QString("Строка 2"));
        QCOMPARE(child<QLineEdit>(params, "LabeledEdit1")->text(), QString("0"));
        QCOMPARE(child<QComboBox>(params, "ComboBox1")->currentText(), QString("Посередине"));
        press(params, "UpDown21", false, 48);
        QCOMPARE(group->title(), QString("Строка 50"));
        QCOMPARE(child<QLineEdit>(params, "LabeledEdit1")->text(), QString("1.5"));
        press(params, "UpDown21", false);
        QCOMPARE(group->title(), QString("Строка 50"));
        press(params, "UpDown21", true, 49);
        QCOMPARE(group->title(), QString("Строка 1"));

        auto* width = child<QLineEdit>(params, "LabeledEdit4");
        // A typed 1500 reaches the design as typed; only when the line is shown again after
        // switching away and back does the field's bound apply, turning both the text and the
        // record into 999.
        typeInto(width, "1500");
        QCOMPARE(d.ringLines[1].charWidthPercent, 1500);
        press(params, "UpDown21", false);
        press(params, "UpDown21", true);
        QCOMPARE(width->text(), QString("999"));
        QCOMPARE(d.ringLines[1].charWidthPercent, 999);

        // Never below 0 from the arrows; a typed negative number is kept.
        auto* top = child<QLineEdit>(params, "LabeledEdit1");
        // Starting from 0.05, one step down ends at 0 rather than going negative, while a negative
        // number typed into the same field is stored as it is.
        typeInto(top, "0.05");
        press(params, "UpDown11", false);
        QCOMPARE(top->text(), QString("0"));
        QCOMPARE(d.ringLines[1].topOffset, 0.0);
        typeInto(top, "-1");
        QCOMPARE(d.ringLines[1].topOffset, -1.0);
        // The underline thickness field does not keep a typed negative: -0.5 is stored as 0.
        typeInto(child<QLineEdit>(params, "LabeledEdit5"), "-0.5");
        QCOMPARE(d.ringLines[1].underlineThickness, 0.0);

        auto* placement = child<QComboBox>(params, "ComboBox1");
        // setCurrentIndex does not emit activated, so the signal a user's choice would send is
        // raised by hand; index 1 is "Сверху", stored as kPlaceAbove.
        placement->setCurrentIndex(1);
        emit placement->activated(1);
        QCOMPARE(d.ringLines[1].linePlacement, int(model::kPlaceAbove));
        // Clicking the box toggles it and stores 1 in the current line's record.
        child<QCheckBox>(params, "CheckBox5")->click();
        QCOMPARE(d.ringLines[1].inverted, 1);
    }

    void millimetresPerPoint() {
        MainWindow w({'.', ","});
        QWidget* text = w.notebook()->widget(0);
        auto* factor = child<QLineEdit>(text, "Edit11");
        // Zero is not accepted as a factor: the design and the field get 0.1, and the size in
        // millimetres becomes 15 × 0.1 = 1.5.
        typeInto(factor, "0");
        QCOMPARE(w.state().doc.design.ringMmPerPt, 0.1);
        QCOMPARE(factor->text(), QString("0.1"));
        QCOMPARE(child<QLineEdit>(text, "Edit12")->text(), QString("1.5"));
        // One step up restores 0.2, so the size reads 15 × 0.2 = 3 again.
        press(text, "UpDown16", true);
        QCOMPARE(factor->text(), QString("0.2"));
        QCOMPARE(child<QLineEdit>(text, "Edit12")->text(), QString("3"));
        // Raising the font size to 16 recomputes the millimetres with the current factor: 16 × 0.2
        // = 3.2.
        press(text, "UpDown14", true);
        QCOMPARE(child<QLineEdit>(text, "FontSize")->text(), QString("16"));
        QCOMPARE(child<QLineEdit>(text, "Edit12")->text(), QString("3.2"));
    }

    void editorsAndAngleQuotes() {
        MainWindow w({'.', ","});
        QWidget* text = w.notebook()->widget(0);
        QWidget* params = w.notebook()->widget(1);
        model::TSealDesign& d = w.state().doc.design;
        auto* upper = child<QTextEdit>(text, "Editor1");
        auto* lower = child<QTextEdit>(text, "Editor2");

        // keyClicks sends the keys straight to the editor, so no focus or shown window is needed.
        QTest::keyClicks(upper, "ab");
        QCOMPARE(upper->textCursor().charFormat().fontPointSize(), 15.0);  // typed in the typing style
        QTest::keyClick(upper, Qt::Key_Return);
        QTest::keyClicks(upper, "\"c");
        // The design keeps the text as UTF-32 with a line feed between paragraphs, and a style for
        // each character.
        QCOMPARE(d.upperText.text(), std::u32string(U"ab\n\"c"));
        QCOMPARE(d.upperText.paragraphCount(), 2);
        QCOMPARE(d.upperText.styles()[0].fontName, std::string("Arial"));
        QCOMPARE(d.upperText.styles()[0].sizePt, 15.0);

        // Turning the option on converts the texts at once; then every quote typed.
        child<QCheckBox>(params, "CheckBox14")->click();
        QCOMPARE(d.angleQuotes, 1);
        // The existing quote before c becomes an opening angle quote, since it stands before a
        // word.
        QCOMPARE(upper->toPlainText(), QString("ab\n«c"));
        QTest::keyClicks(lower, "\"x\" \"y");
        // Quotes typed before a word open and quotes typed after a word close, giving «x» «y.
        QCOMPARE(lower->toPlainText(), QString("«x» «y"));
        QCOMPARE(d.lowerText.text(), std::u32string(U"«x» «y"));
        QCOMPARE(lower->textCursor().position(), 6);  // the caret stays where typing left it
        QTest::keyClicks(upper, "\"");
        // A quote typed straight after c at the end of the upper text closes it.
        QCOMPARE(upper->toPlainText(), QString("ab\n«c»"));

        // A text the design gets from elsewhere (a parameter file) is shown.
        orvex::text::CharStyle serif;
        serif.fontName = "Liberation Serif";
        // Replaces the whole lower text with one style for all its characters; syncPages is what
        // pushes the design back into the editors, font family included.
        d.lowerText.setPlain(U"из файла", serif);
        w.state().syncPages();
        QCOMPARE(lower->toPlainText(), QString("из файла"));
        QCOMPARE(lower->document()->begin().begin().fragment().charFormat().fontFamilies().toStringList(),
                 QStringList{"Liberation Serif"});

        // Clearing the lower text leaves the upper one untouched.
        child<QToolButton>(text, "SpeedButton10")->click();
        QVERIFY(lower->toPlainText().isEmpty());
        QVERIFY(d.lowerText.empty());
        QCOMPARE(upper->toPlainText(), QString("ab\n«c»"));
    }

    // Font controls act on the selection of the editor that last had the
    // focus, or on the character after its caret, and follow the caret.
    void fontControlsFollowTheSelection() {
        MainWindow w({'.', ","});
        QWidget* text = w.notebook()->widget(0);
        model::TSealDesign& d = w.state().doc.design;
        auto* upper = child<QTextEdit>(text, "Editor1");
        auto* lower = child<QTextEdit>(text, "Editor2");
        auto* size = child<QLineEdit>(text, "FontSize");
        auto* bold = child<QToolButton>(text, "BoldButton");
        QTest::keyClicks(upper, "hello");
        // A bare caret before the third character; the form records its start as 2.
        setCaret(upper, 2, 2);
        QCOMPARE(w.state().form.selection(orvex::form::Editor::Upper).start, 2);

        // With no selection the new size goes to the character after the caret, index 2, alone;
        // its millimetre size is 20 × 0.2 = 4.
        typeInto(size, "20");
        QCOMPARE(d.upperText.styles()[2].sizePt, 20.0);
        QCOMPARE(d.upperText.styles()[1].sizePt, 15.0);
        QCOMPARE(d.upperText.styles()[3].sizePt, 15.0);
        QCOMPARE(child<QLineEdit>(text, "Edit12")->text(), QString("4"));
        QCOMPARE(upper->toPlainText(), QString("hello"));
        QCOMPARE(upper->textCursor().selectedText(), QString("l"));  // the character the size went to
        QCOMPARE(upper->textCursor().charFormat().fontPointSize(), 20.0);

        // Bold goes to the same character, index 2, and the button shows it as on.
        bold->click();
        QVERIFY(d.upperText.styles()[2].bold);
        QVERIFY(!d.upperText.styles()[3].bold);
        QVERIFY(bold->isChecked());
        // The controls show the character before the caret: at 1 that is index 0, plain and 15 pt;
        // at 3 it is index 2, bold and 20 pt, even though index 3 is neither.
        setCaret(upper, 1, 1);
        QVERIFY(!bold->isChecked());
        QCOMPARE(size->text(), QString("15"));
        setCaret(upper, 3, 3);  // after the changed character
        QVERIFY(bold->isChecked());
        QCOMPARE(size->text(), QString("20"));

        auto* family = child<QComboBox>(text, "FontName");
        QVERIFY(family->findText("Liberation Serif") >= 0);
        // Selecting all five characters makes the family apply to each of them.
        setCaret(upper, 0, 5);
        emit family->textActivated("Liberation Serif");
        for (const orvex::text::CharStyle& s : d.upperText.styles())
            QCOMPARE(s.fontName, std::string("Liberation Serif"));
        // An unknown face name is ignored: the styles keep their family and the box goes back to
        // it.
        family->setCurrentText("No Such Face");
        emit family->textActivated("No Such Face");
        QCOMPARE(d.upperText.styles()[0].fontName, std::string("Liberation Serif"));
        QCOMPARE(family->currentText(), QString("Liberation Serif"));

        // At the end of the text the size goes to the characters typed next.
        setCaret(upper, 5, 5);
        // With the caret after the last character there is no character to change, so the size
        // waits for the next one typed: "!" at index 5 is 30 pt while index 4 stays 15.
        typeInto(size, "30");
        QTest::keyClicks(upper, "!");
        QCOMPARE(d.upperText.text(), std::u32string(U"hello!"));
        QCOMPARE(d.upperText.styles()[5].sizePt, 30.0);
        QCOMPARE(d.upperText.styles()[4].sizePt, 15.0);

        // The lower editor takes the controls once it has the focus.
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        // The focus event is sent directly, so it needs no shown or active window; it makes the
        // lower editor the target, stored as 2.
        QApplication::sendEvent(lower, &focus);
        QCOMPARE(d.activeRingEditor, 2);
        QTest::keyClicks(lower, "xy");
        setCaret(lower, 0, 0);
        // Italic applies to index 0 of the lower text only; the upper text is not touched.
        child<QToolButton>(text, "ItalicButton")->click();
        QVERIFY(d.lowerText.styles()[0].italic);
        QVERIFY(!d.lowerText.styles()[1].italic);
        QVERIFY(!d.upperText.styles()[0].italic);
    }

    void fontDialog() {
        MainWindow w({'.', ","});
        QWidget* text = w.notebook()->widget(0);
        model::TSealDesign& d = w.state().doc.design;
        auto* upper = child<QTextEdit>(text, "Editor1");
        QTest::keyClicks(upper, "abc");
        // The caret stands before index 1, so the dialog's font goes to "b" alone.
        setCaret(upper, 1, 1);
        whenOpen<QFontDialog>([](QFontDialog* dialog) {
            QFont f("Liberation Serif");
            f.setPointSize(24);
            f.setBold(true);
            dialog->setCurrentFont(f);
            dialog->accept();
        });
        // The dialog is answered with a bold 24 pt font; the controls then show it, and the size
        // in millimetres is 24 × 0.2 = 4.8.
        child<QToolButton>(text, "SpeedButton1")->click();
        const orvex::text::CharStyle& s = d.upperText.styles()[1];
        QCOMPARE(s.fontName, std::string("Liberation Serif"));
        QCOMPARE(s.sizePt, 24.0);
        QVERIFY(s.bold);
        QCOMPARE(d.upperText.styles()[0].sizePt, 15.0);
        QCOMPARE(child<QComboBox>(text, "FontName")->currentText(), QString("Liberation Serif"));
        QCOMPARE(child<QLineEdit>(text, "FontSize")->text(), QString("24"));
        QCOMPARE(child<QLineEdit>(text, "Edit12")->text(), QString("4.8"));
        QVERIFY(child<QToolButton>(text, "BoldButton")->isChecked());

        // A cancelled dialog changes nothing.
        const orvex::text::StyledText before = d.upperText;
        whenOpen<QFontDialog>([](QFontDialog* dialog) { dialog->reject(); });
        child<QToolButton>(text, "SpeedButton1")->click();
        QVERIFY(d.upperText == before);
    }

    void underlineControlsShowAndHide() {
        MainWindow w({'.', ","});
        QWidget* params = w.notebook()->widget(1);
        // isVisibleTo answers relative to the page, so the visibility rules can be checked with
        // the window never shown.
        auto shown = [&](const char* name) { return child<QWidget>(params, name)->isVisibleTo(params); };
        for (const char* name : {"LabeledEdit7", "UpDown17", "Image1", "SpeedButton14", "CheckBox8", "CheckBox9"})
            QVERIFY2(!shown(name), name);
        child<QCheckBox>(params, "CheckBox6")->click();
        QCOMPARE(w.state().doc.design.ringLines[1].underlineFromPictures, 1);
        for (const char* name : {"LabeledEdit7", "UpDown17", "Image1", "SpeedButton14"}) QVERIFY2(shown(name), name);
        QVERIFY(!shown("CheckBox8"));  // a circle has no sides
        QVERIFY(!shown("CheckBox9"));
        // After a change of kind the pages are refreshed only by syncPages, which then shows the
        // per-side options for the rectangle.
        w.state().form.chooseKind(model::kOutlineRectangle);
        w.state().syncPages();
        QVERIFY(shown("CheckBox8"));
        QVERIFY(shown("CheckBox9"));
        // Turning pictures off hides the side options again, along with the picture itself.
        child<QCheckBox>(params, "CheckBox6")->click();
        QVERIFY(!shown("CheckBox8"));
        QVERIFY(!shown("Image1"));

        QVERIFY(!shown("Edit10"));
        QVERIFY(!shown("UpDown10"));
        // The interval field and its arrows show only while automatic distribution is off;
        // unchecking stores 0 and reveals them.
        child<QCheckBox>(params, "CheckBox4")->click();
        QCOMPARE(w.state().doc.design.autoDistribution, 0);
        QVERIFY(shown("Edit10"));
        QVERIFY(shown("UpDown10"));
        typeInto(child<QLineEdit>(params, "Edit10"), "0.5");
        QCOMPARE(w.state().doc.design.charInterval, 0.5);
    }

    void starSample() {
        MainWindow w({'.', ","});
        QWidget* params = w.notebook()->widget(1);
        auto* sample = child<QLineEdit>(params, "LabeledEdit8");
        QVERIFY(sample->isReadOnly());
        QCOMPARE(sample->property("starFont").toString(), QString("Symbol"));
        // Five presses up leave kind 6, whose sample is drawn with the Webdings code 110.
        press(params, "UpDown20", true, 5);
        QCOMPARE(w.state().doc.design.ringLines[1].starKind, 6);
        QCOMPARE(sample->property("starFont").toString(), QString("Webdings"));
        QCOMPARE(sample->property("starCode").toInt(), 110);
        // The sample text is that symbol's Unicode character, so the mapping must give a non-zero
        // code point.
        const char32_t picture = orvex::text::symbolToUnicode(orvex::text::SymbolFont::Webdings, 110);
        QVERIFY(picture != 0);
        QCOMPARE(sample->text(), QString::fromUcs4(&picture, 1));
        // Each line keeps its own star.
        press(params, "UpDown21", false);
        QCOMPARE(sample->property("starFont").toString(), QString("Symbol"));
    }

    void underlineColour() {
        MainWindow w({'.', ","});
        QWidget* params = w.notebook()->widget(1);
        // Running the first timer's handler by hand clears the refresh left pending at start-up,
        // so the later isActive check can only come from the colour change.
        w.timer1Timer();  // the start-up refresh has settled
        whenOpen<QColorDialog>([](QColorDialog* dialog) {
            dialog->setCurrentColor(QColor(255, 0, 0));
            dialog->accept();
        });
        auto* panel = child<QPushButton>(params, "Panel4");
        // The answer picks pure red; the line record and the controls' stored panel colour both
        // take it, the panel's text colour becomes (0, 255, 255), and both appear in the panel's
        // style sheet.
        panel->click();
        const auto& c = w.state().doc.controls;
        QCOMPARE(w.state().doc.design.ringLines[1].underlineColor, orvex::makeColor(255, 0, 0));
        QCOMPARE(c.number(orvex::form::panelColor(4)), orvex::makeColor(255, 0, 0));
        QCOMPARE(c.number(orvex::form::panelFontColor(4)), orvex::makeColor(0, 255, 255));
        QVERIFY(panel->styleSheet().contains("#ff0000"));
        QVERIFY(panel->styleSheet().contains("#00ffff"));
        QVERIFY(w.timer1().isActive());  // the preview is due again
        // Only the first timer is started by the change; the second stays idle.
        QVERIFY(!w.timer2().isActive());

        // A rejected dialog leaves the red colour in place.
        whenOpen<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
        panel->click();
        QCOMPARE(w.state().doc.design.ringLines[1].underlineColor, orvex::makeColor(255, 0, 0));
    }

    void underlinePicture() {
        MainWindow w({'.', ","});
        QWidget* params = w.notebook()->widget(1);
        model::TSealDesign& d = w.state().doc.design;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // An 8 × 4 picture with one dark and one light pixel, saved as a 24-bit BMP for the open
        // dialog to pick.
        orvex::raster::Bitmap picture(8, 4, orvex::raster::PixelFormat::Rgb32);
        picture.setPixel(1, 1, orvex::makeColor(40, 40, 40));
        picture.setPixel(2, 1, orvex::makeColor(200, 200, 200));
        const QString good = dir.filePath("line.bmp");
        orvex::raster::saveBmpFile(orvex::app::ustr(good), picture, 24);

        whenOpen<QFileDialog>([good](QFileDialog* dialog) {
            // The filters are checked while the dialog is open, before the file is chosen.
            QCOMPARE(dialog->nameFilters(), (QStringList{"Рисунки (*.bmp *.png *.jpg *.jpeg *.svg)", "Bitmaps not packed (*.bmp)"}));
            dialog->selectFile(good);
            static_cast<QDialog*>(dialog)->accept();
        });
        child<QToolButton>(params, "SpeedButton14")->click();
        // The loaded picture becomes a one-bit mask of the same size: the dark pixel turns black
        // and the light one white.
        const orvex::raster::Bitmap& mask = d.underlinePictures[1];
        QCOMPARE(mask.width(), 8);
        QCOMPARE(mask.height(), 4);
        QCOMPARE(mask.format(), orvex::raster::PixelFormat::Mono1);
        QCOMPARE(mask.pixel(1, 1), orvex::clBlack);
        QCOMPARE(mask.pixel(2, 1), orvex::clWhite);
        QCOMPARE(d.underlinePictures[2].width(), 50);  // other lines keep the triangle

        // A file that is no bitmap: the message is shown and the mask stays.
        const QString bad = dir.filePath("bad.bmp");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        QString shownMessage;
        // The message box answer is queued only when the file dialog is answered, so its timer
        // fires in the loop of the box that the failed load opens; shownMessage is captured by
        // reference, which holds because both answers run before the click returns.
        whenOpen<QFileDialog>([bad, &shownMessage](QFileDialog* dialog) {
            whenOpen<QMessageBox>([&shownMessage](QMessageBox* box) {
                shownMessage = box->text();
                box->accept();
            });
            dialog->selectFile(bad);
            static_cast<QDialog*>(dialog)->accept();
        });
        child<QToolButton>(params, "SpeedButton14")->click();
        QVERIFY(!shownMessage.isEmpty());
        // The mask loaded before keeps its width of 8.
        QCOMPARE(d.underlinePictures[1].width(), 8);
    }
    // A font change on selected ring text schedules the preview like any
    // other edit, and the refreshed preview shows it.
    void fontControlsRefreshThePreview_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("size") << "FontSize";
        QTest::newRow("bold") << "BoldButton";
        QTest::newRow("italic") << "ItalicButton";
    }

    void fontControlsRefreshThePreview() {
        QFETCH(QString, control);
        MainWindow w({'.', ","});
        w.show();
        w.togglePreview(true);
        QWidget* text = w.notebook()->widget(0);
        auto* upper = child<QTextEdit>(text, "Editor1");
        QTest::keyClicks(upper, "WWWWWWWWWW");
        // Both timer handlers are run by hand to settle the preview before the reference picture
        // is taken; no refresh may be pending afterwards.
        w.timer1Timer();
        w.timer2Timer();
        const orvex::raster::Bitmap before = w.previewWindow()->picture();
        QVERIFY(!w.timer1().isActive());

        // All ten characters are selected, so the control applies to the whole text.
        setCaret(upper, 0, 10);
        if (control == "FontSize") {
            auto* size = child<QLineEdit>(text, "FontSize");
            // keyClicks sends real key events, so the field's own edit handling runs without
            // typeInto.
            size->selectAll();
            QTest::keyClicks(size, "40");
        } else {
            child<QToolButton>(text, qPrintable(control))->click();
        }
        // The change must start the first timer; running both handlers then redraws the preview,
        // which must differ from the picture taken before.
        QVERIFY(w.timer1().isActive());
        w.timer1Timer();
        w.timer2Timer();
        QVERIFY(!(w.previewWindow()->picture() == before));
    }
};

// QTEST_MAIN builds the application and runs each private slot in turn, feeding every _data row to
// its test.
QTEST_MAIN(RingPagesTest)
#include "ring_pages_test.moc"
