// The window in the locale of the desktop it runs on. The suite runs this
// program under C.UTF-8 and under ru_RU.UTF-8 (Qt sets the C library's locale
// from the environment, as a real start does): every field shows numbers in
// the desktop's notation, takes them typed with a comma or a point, and a
// design travels between the two desktops unchanged.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <clocale>
#include <cstdlib>

#include "app/application.h"
#include "app/main_window.h"
#include "core/base/number_text.h"
#include "core/form/fields.h"
#include "core/io/parameters.h"

using orvex::app::MainWindow;
namespace form = orvex::form;
namespace io = orvex::io;

namespace {

const orvex::NumberLocale kComma{',', "\xC2\xA0"};
const orvex::NumberLocale kPoint{'.', ","};

bool russianDesktop() {
    const char* lang = std::getenv("LC_ALL");
    return lang && std::string(lang).rfind("ru_RU", 0) == 0;
}

struct Window {
    MainWindow w;
    std::vector<std::string> messages;
    explicit Window(const orvex::NumberLocale& desktop = orvex::app::desktopNumberLocale()) : w(desktop) {
        w.state().showMessage = [this](const std::string& text) { messages.push_back(text); };
        w.state().showWarning = w.state().showMessage;
    }
    QLineEdit* field(const char* name) {
        auto* f = w.findChild<QLineEdit*>(name);
        if (!f) qFatal("no field %s", name);
        for (int i = 0; i < w.notebook()->count(); ++i)
            if (w.notebook()->widget(i)->isAncestorOf(f)) w.notebook()->setCurrentIndex(i);
        return f;
    }
    // Typed key by key over the field's text, then left with Tab.
    void type(const char* name, const QString& text) {
        if (!w.isActiveWindow()) {
            w.show();
            QApplication::setActiveWindow(&w);
            if (!QTest::qWaitForWindowActive(&w)) qFatal("the window does not become active");
        }
        QLineEdit* f = field(name);
        f->setFocus();
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Delete);
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    QString shown(const char* name) { return field(name)->text(); }
};

QString inDesktop(const char* pointText) {
    const orvex::NumberLocale desktop = orvex::app::desktopNumberLocale();
    return QString::fromUtf8(orvex::renotate(pointText, desktop, true, false).c_str());
}

}  // namespace

class DesktopLocaleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        orvex::app::setProgramFont();
    }

    // Under ru_RU the run is really Russian: the C library's locale has the
    // comma (a run without the locale installed must not pass as one).
    void theDesktopIsWhatItSays() {
        const orvex::NumberLocale desktop = orvex::app::desktopNumberLocale();
        if (russianDesktop()) {
            QCOMPARE(std::string(std::localeconv()->decimal_point), std::string(","));
            QCOMPARE(desktop.decimal, ',');
        } else {
            QCOMPARE(desktop.decimal, '.');
        }
    }

    // Every typed field of a fresh window shows its start-up value in the
    // desktop's notation: no "0,2," or "3,,".
    void startupFieldsShowTheDefaults() {
        Window t;
        const orvex::NumberLocale desktop = orvex::app::desktopNumberLocale();
        auto& d = t.w.state().doc.design;
        int checked = 0;
        for (const form::Field& f : form::fields()) {
            if (!f.typed()) continue;
            const int index = f.scope == form::Scope::RingLine        ? d.currentRingLine
                              : f.scope == form::Scope::CenterPicture ? d.currentCenterPicture
                                                                      : 0;
            const double value = form::numberIn(f.at(d, index));
            auto* edit = t.w.findChild<QLineEdit*>(form::name(f.control.text()));
            QVERIFY2(edit, f.key);
            QCOMPARE(edit->text(), QString::fromStdString(f.notation.format(value, desktop)));
            double read = 0;
            QVERIFY2(f.notation.parse(orvex::app::ustr(edit->text()), desktop, read), f.key);
            QCOMPARE(read, value);
            ++checked;
        }
        QVERIFY(checked > 20);
        QCOMPARE(t.shown("Edit11"), inDesktop("0.2"));
        QCOMPARE(t.shown("Edit12"), QString("3"));
        QCOMPARE(t.shown("LabeledEdit19"), inDesktop("29.7"));
        QCOMPARE(t.shown("LabeledEdit13"), inDesktop("0.3"));
        QVERIFY(t.messages.empty());
    }

    void eitherSeparatorTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("comma") << "0,35";
        QTest::newRow("point") << "0.35";
    }
    // "0,35" and "0.35" both store 0.35, and the field then shows it as the desktop writes it.
    void eitherSeparatorTyped() {
        QFETCH(QString, typed);
        Window t;
        t.w.show();
        t.type("LabeledEdit13", typed);
        QCOMPARE(t.w.state().doc.design.outlineLineThickness, 0.35);
        QCOMPARE(t.shown("LabeledEdit13"), inDesktop("0.35"));
        QVERIFY(t.messages.empty());
    }

    // The arrow beside "Отступ сверху" steps 0,2 to 0,3 with no conversion message.
    void arrowStepsByATenth() {
        Window t;
        t.w.show();
        QCOMPARE(t.shown("LabeledEdit1"), inDesktop("0.2"));
        auto* arrows = t.w.findChild<QWidget*>("UpDown11");
        QVERIFY(arrows);
        QTest::mouseClick(arrows->findChildren<QToolButton*>().at(0), Qt::LeftButton);
        QCOMPARE(t.shown("LabeledEdit1"), inDesktop("0.3"));
        QCOMPARE(t.w.state().doc.design.ringLines[1].topOffset, 0.3);
        QVERIFY(t.messages.empty());
    }

    void travelsBetweenDesktops_data() {
        QTest::addColumn<bool>("fromComma");
        QTest::newRow("comma to point") << true;
        QTest::newRow("point to comma") << false;
    }
    // A design with ring text saved on one desktop opens on the other with no
    // message, holds the same design and controls, and saves the same bytes.
    void travelsBetweenDesktops() {
        QFETCH(bool, fromComma);
        QTemporaryDir dir;
        const QString path = dir.filePath("travel.rvx");
        Window from(fromComma ? kComma : kPoint);
        from.w.show();
        from.type("LabeledEdit13", fromComma ? "0,45" : "0.45");
        from.type("Edit17", fromComma ? "2 500" : "2,500");
        from.type("Edit11", fromComma ? "0,25" : "0.25");
        from.w.state().form.typeEditorText(form::Editor::Upper, "ООО «РОМАШКА» * МОСКВА *");
        QVERIFY(from.w.saveParameters(path));
        QVERIFY(from.messages.empty());

        Window to(fromComma ? kPoint : kComma);
        QVERIFY(to.w.openParameters(path));
        QVERIFY2(to.messages.empty(), to.messages.empty() ? "" : to.messages.front().c_str());
        QVERIFY(to.w.state().doc == from.w.state().doc);
        QCOMPARE(to.w.state().doc.design.retouch.lineCount, 2500);
        QCOMPARE(to.shown("LabeledEdit13"), QString(fromComma ? "0.45" : "0,45"));
        QCOMPARE(to.shown("Edit17"), QString(fromComma ? "2,500" : "2\u00A0500"));
        QVERIFY(!to.w.isModified());
        const auto bytes = io::writeParameters(to.w.state().doc.design, to.w.state().doc.controls);
        QVERIFY(bytes == io::writeParameters(from.w.state().doc.design, from.w.state().doc.controls));
    }

    // A damaged file with many unreadable numbers: one box naming the file and
    // every field, and a window whose fields all read again.
    void manyBadTextsGiveOneBox() {
        QTemporaryDir dir;
        const QString path = dir.filePath("damaged.rvx");
        io::Document doc = io::startupDocument({});
        const char* bad[] = {"Edit1", "Edit2", "Edit3", "Edit10", "Edit11", "LabeledEdit1", "LabeledEdit2",
                             "LabeledEdit13", "LabeledEdit16", "LabeledEdit17", "LabeledEdit18", "Edit17"};
        for (const char* name : bad) doc.controls.text(*form::textIdByName(name)) = "0,2,x";
        io::saveParameters(orvex::app::ustr(path), doc);

        Window t;
        QVERIFY(t.w.openParameters(path));
        QCOMPARE(t.messages.size(), size_t(1));
        const QString box = QString::fromStdString(t.messages.front());
        QVERIFY2(box.contains("«damaged.rvx»"), qPrintable(box));
        for (const char* caption : {"Толщина линии 1", "Интервал между символами", "мм на пт (строки)",
                                    "Толщина обвода", "Ширина листа в см", "Кол-во линий"})
            QVERIFY2(box.contains(QString::fromUtf8(caption) + ": «0,2,x» → "), qPrintable(box));
        QCOMPARE(t.shown("LabeledEdit13"), inDesktop("0.3"));
        QCOMPARE(t.shown("Edit1"), inDesktop("0.4"));
        // Every field reads again: saving and reopening reports nothing.
        const QString again = dir.filePath("again.rvx");
        QVERIFY(t.w.saveParameters(again));
        Window u;
        QVERIFY(u.w.openParameters(again));
        QVERIFY(u.messages.empty());
    }

    // A file that cannot be opened is one message naming it; nothing changes.
    void failedOpenNamesTheFile() {
        QTemporaryDir dir;
        Window t;
        const io::Document before = t.w.state().doc;
        QVERIFY(!t.w.openParameters(dir.filePath("missing.rvx")));
        QCOMPARE(t.messages.size(), size_t(1));
        QVERIFY2(QString::fromStdString(t.messages.front()).startsWith("Файл «missing.rvx» не найден"),
                 t.messages.front().c_str());
        QVERIFY(t.w.state().doc == before);
    }
};

QTEST_MAIN(DesktopLocaleTest)
#include "desktop_locale_test.moc"
