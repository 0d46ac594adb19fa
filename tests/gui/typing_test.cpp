// Numbers typed key by key into the window's fields: a field never rewrites
// the text under the user's keys, a text that reads as a number is stored at
// once (clamped as its handler clamps), a part of a number stores nothing and
// raises nothing, and the field shows the stored value when it is left; a text
// that cannot become a number is reported once, when the field is left.
#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTextCursor>
#include <QToolButton>

#include "app/bindings.h"
#include "app/main_window.h"
#include "core/form/fields.h"

using orvex::app::MainWindow;
namespace form = orvex::form;

namespace {

struct Window {
    MainWindow w;
    std::vector<std::string> messages;
    explicit Window(char decimal)
        : w(form::NumberLocale{decimal, decimal == ',' ? std::string("\xC2\xA0") : std::string(",")}) {
        w.state().showMessage = [this](const std::string& text) { messages.push_back(text); };
        w.state().showWarning = w.state().showMessage;
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w)) qFatal("the window does not become active");
    }
    template <typename T = QLineEdit>
    T* field(const char* name) {
        T* f = w.findChild<T*>(name);
        if (!f) qFatal("no field %s", name);
        // The field's page comes to the front, as the user would open it.
        for (int i = 0; i < w.notebook()->count(); ++i)
            if (w.notebook()->widget(i)->isAncestorOf(f)) w.notebook()->setCurrentIndex(i);
        f->setFocus();
        return f;
    }
    double stored(const char* key) {
        const form::FieldAt at = form::findField(key);
        const form::FieldRef ref = at.field->at(w.state().doc.design, at.index);
        if (auto p = std::get_if<double*>(&ref)) return **p;
        if (auto p = std::get_if<int32_t*>(&ref)) return **p;
        return *std::get<uint8_t*>(ref);
    }
};

struct Case {
    const char* label;
    char decimal;         // the locale's decimal separator
    const char* control;  // the field's name
    const char* key;      // the design field it edits
    const char* typed;
    double storedAfterTyping;
    const char* shownWhenLeft;
    const char* message;  // reported when the field is left, or nullptr
    bool leaveByEnter;
    const char* tickFirst = nullptr;  // a check box that shows the field
};

// One row per kind of numeric field and per kind of text.
const Case kCases[] = {
    {"thickness_decimal", '.', "LabeledEdit13", "outlineLineThickness", "0.35", 0.35, "0.35", nullptr, false},
    {"thickness_comma_locale", ',', "LabeledEdit13", "outlineLineThickness", "0,35", 0.35, "0,35", nullptr, false},
    {"thickness_point_on_a_comma_desktop", ',', "LabeledEdit13", "outlineLineThickness", "0.35", 0.35, "0,35",
     nullptr, false},
    {"thickness_comma_on_a_point_desktop", '.', "LabeledEdit13", "outlineLineThickness", "0,35", 0.35, "0.35",
     nullptr, false},
    {"thickness_two_separators", ',', "LabeledEdit13", "outlineLineThickness", "0,3,5", 0.3, "0,3",
     "«0,3,5» — не число. В поле «Толщина обвода» оставлено 0,3 ('0,3,5' is not a valid floating point value)",
     false},
    {"thickness_negative_held_at_0", '.', "LabeledEdit13", "outlineLineThickness", "-0.5", 0, "0", nullptr, false},
    {"thickness_emptied", '.', "LabeledEdit13", "outlineLineThickness", "", 0.3, "0.3", nullptr, false},
    {"thickness_letters", '.', "LabeledEdit13", "outlineLineThickness", "abc", 0.3, "0.3",
     "«abc» — не число. В поле «Толщина обвода» оставлено 0.3 ('abc' is not a valid floating point value)", false},
    {"thickness_exponent_left_open", '.', "LabeledEdit13", "outlineLineThickness", "1e", 1, "1", nullptr, true},
    {"spacing", '.', "LabeledEdit16", "center.centerCharSpacing", "0.25", 0.25, "0.25", nullptr, true},
    {"mm_per_pt", '.', "Edit11", "ringMmPerPt", "0.25", 0.25, "0.25", nullptr, false},
    {"mm_per_pt_zero_is_a_tenth", ',', "Edit11", "ringMmPerPt", "0", 0.1, "0,1", nullptr, false},
    {"offset_negative", '.', "LabeledEdit15", "centerPictures.1.offsetX", "-1.5", -1.5, "-1.5", nullptr, false},
    {"offset_negative_comma", ',', "LabeledEdit14", "centerPictures.1.offsetY", "-0,75", -0.75, "-0,75", nullptr,
     true},
    {"top_offset_trailing_zeros", '.', "LabeledEdit1", "ringLines.1.topOffset", "0.50", 0.5, "0.5", nullptr, false},
    {"placement_x", '.', "LabeledEdit20", "sheet.placementXCm", "10.25", 10.25, "10.25", nullptr, false},
    {"placement_negative", '.', "LabeledEdit21", "sheet.placementYCm", "-3", 0, "0", nullptr, false},
    {"sheet_height", '.', "LabeledEdit19", "sheet.sheetHeightCm", "29.5", 29.5, "29.5", nullptr, false},
    {"sheet_width_below_1", ',', "LabeledEdit18", "sheet.sheetWidthCm", "0,5", 1, "1", nullptr, false},
    {"border_width", '.', "Edit1", "border.borderLine1Thickness", "0.75", 0.75, "0.75", nullptr, false},
    {"radius", '.', "Edit6", "outline.outlineRadius", "12.5", 12.5, "12.5", nullptr, false},
    {"percent_at_least_1", '.', "LabeledEdit4", "ringLines.1.charWidthPercent", "0", 1, "1", nullptr, false},
    {"percent_integer_letters", '.', "LabeledEdit6", "ringLines.1.charHeightPercent", "8x", 8, "8",
     "«8x» — не целое число. В поле «Высота сиволов в %» оставлено 8 ('8x' is not a valid integer value)", false},
    {"percent_decimal_is_not_whole", '.', "LabeledEdit9", "center.centerCharWidthPercent", "1.5", 1, "1",
     "«1.5» — не целое число. В поле «Ширина симв. (центр)» оставлено 1 ('1.5' is not a valid integer value)",
     false},
    {"shift_negative", '.', "LabeledEdit3", "ringLines.1.shiftPercent", "-20", -20, "-20", nullptr, false},
    {"picture_count_negative_is_1", '.', "LabeledEdit7", "ringLines.1.underlinePictureCount", "-3", 1, "1",
     nullptr, false, "CheckBox6"},
    {"resolution_above_range", '.', "Edit13", "retouch.resolution", "5000", 2800, "2800", nullptr, false},
    {"resolution_below_range", '.', "Edit13", "retouch.resolution", "100", 250, "250", nullptr, true},
    {"line_count_thousands", '.', "Edit17", "retouch.lineCount", "2,500", 2500, "2,500", nullptr, false},
    {"line_count_blank_thousands", ',', "Edit17", "retouch.lineCount", "2 500", 2500, "2\u00A0500", nullptr, false},
    {"line_count_above_range", '.', "Edit17", "retouch.lineCount", "20000", 10000, "10,000", nullptr, false},
    {"rotation_negative", '.', "Edit14", "retouch.rotationAngle", "-45", -45, "-45", nullptr, false},
};

void leave(QLineEdit* f, bool byEnter) {
    QTest::keyClick(f, byEnter ? Qt::Key_Return : Qt::Key_Tab);
}

}  // namespace

Q_DECLARE_METATYPE(Case)

class TypingTest : public QObject {
    Q_OBJECT
private slots:
    void keyByKey_data() {
        QTest::addColumn<Case>("c");
        for (const Case& c : kCases) QTest::newRow(c.label) << c;
    }

    void keyByKey() {
        QFETCH(Case, c);
        Window win(c.decimal);
        if (c.tickFirst) QTest::mouseClick(win.field<QWidget>(c.tickFirst), Qt::LeftButton, {}, QPoint(5, 5));
        QLineEdit* f = win.field(c.control);
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Delete);
        QString typed;
        for (const QChar ch : QString(c.typed)) {
            QTest::keyClicks(f, QString(ch));
            typed += ch;
            QCOMPARE(f->text(), typed);  // never rewritten under the keys
            QVERIFY(win.messages.empty());
        }
        QCOMPARE(win.stored(c.key), c.storedAfterTyping);
        leave(f, c.leaveByEnter);
        QCOMPARE(f->text(), QString(c.shownWhenLeft));
        QCOMPARE(win.stored(c.key), c.storedAfterTyping);
        // The document keeps the file notation whatever the desktop shows.
        const form::TextId id = *form::textIdByName(c.control);
        QCOMPARE(win.w.state().doc.controls.text(id), form::Form::inNotation(id, c.shownWhenLeft, {}));
        if (c.message) {
            QCOMPARE(win.messages, std::vector<std::string>{c.message});
        } else {
            QVERIFY(win.messages.empty());
        }
        // Leaving again reports nothing more.
        f->setFocus();
        leave(f, false);
        QCOMPARE(win.messages.size(), size_t(c.message ? 1 : 0));
    }

    // Retyping the sheet's width passes through "1": the placement keeps its
    // place; a sheet narrower than the placement pulls it in when left.
    void sheetRetypeKeepsThePlacement() {
        Window win('.');
        const auto& sheet = win.w.state().doc.design.sheet;
        QLineEdit* width = win.field("LabeledEdit18");
        width->selectAll();
        QTest::keyClicks(width, "1");
        QCOMPARE(sheet.sheetWidthCm, 1.0);
        QCOMPARE(sheet.placementXCm, 10.5);
        QTest::keyClicks(width, "5");
        leave(width, false);
        QCOMPARE(sheet.sheetWidthCm, 15.0);
        QCOMPARE(sheet.placementXCm, 10.5);
        QCOMPARE(win.w.findChild<QLineEdit*>("LabeledEdit20")->text(), QString("10.5"));

        width->setFocus();
        width->selectAll();
        QTest::keyClicks(width, "8");
        QCOMPARE(sheet.placementXCm, 10.5);
        leave(width, true);
        QCOMPARE(sheet.placementXCm, 8.0);
        QCOMPARE(win.w.findChild<QLineEdit*>("LabeledEdit20")->text(), QString("8"));
    }

    // "Размер формы в мм" takes 999 and holds it at 200.
    void frameSizeHeldAtItsBound() {
        Window win('.');
        auto* size = win.field<QSpinBox>("SpinEdit1");
        size->selectAll();
        QTest::keyClicks(size, "999");
        QCOMPARE(win.w.state().doc.design.outline.formSizeMm, 200);
        QTest::keyClick(size, Qt::Key_Tab);
        QCOMPARE(size->value(), 200);
        QCOMPARE(size->text(), QString("200"));
        QVERIFY(win.messages.empty());
    }

    // A long number shows its sign and integer part, typed or set by an arrow.
    // A ring editor emptied with Ctrl+A and Backspace goes on typing in the
    // font the text had, as shown and as stored (not the widget's own small
    // font while the font box and the file say Arial 15).
    void emptiedEditorKeepsItsFont() {
        Window t('.');
        auto* editor = t.w.findChild<QTextEdit*>("Editor1");
        QVERIFY(editor);
        t.w.notebook()->setCurrentIndex(0);
        editor->setFocus();
        QTest::keyClicks(editor, "ROMASHKA");
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, "AB");
        QTextCursor c(editor->document());
        c.setPosition(1);
        const QTextCharFormat shown = c.charFormat();
        QCOMPARE(shown.fontPointSize(), 15.0);
        QCOMPARE(shown.fontFamilies().toStringList().value(0), QString("Arial"));
        const auto& stored = t.w.state().doc.design.upperText;
        QCOMPARE(stored.text(), std::u32string(U"AB"));
        QCOMPARE(stored.styles().at(0).sizePt, 15.0);
        QCOMPARE(stored.styles().at(0).fontName, std::string("Arial"));
    }

    void longNumbersShownFromTheirStart() {
        Window win('.');
        QLineEdit* offset = win.field("LabeledEdit15");
        offset->setFixedWidth(40);
        offset->selectAll();
        QTest::keyClicks(offset, "-14.6666666666667");
        leave(offset, false);
        QCOMPARE(offset->cursorPosition(), 0);
        offset->setCursorPosition(offset->text().size());
        auto* arrows = win.w.findChild<orvex::app::UpDownButtons*>("UpDown31");
        arrows->findChildren<QToolButton*>().front()->click();
        QCOMPARE(offset->text(), QString("-14.5666666666667"));
        QCOMPARE(offset->cursorPosition(), 0);
    }
};

QTEST_MAIN(TypingTest)
#include "typing_test.moc"
