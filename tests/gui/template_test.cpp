// "Создать по шаблону…": the gallery shows every template with a preview and
// a field per placeholder, remembers what was typed, and the filled design
// opens as a new, unsaved one whose seal has the very pixels orvex-cli fill
// and render give (the golden pictures of the template cases).
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/main_window.h"
#include "app/proof_dialog.h"
#include "app/template_dialog.h"
#include "core/io/templates.h"
#include "golden/golden_image.h"

using orvex::app::MainWindow;
using orvex::app::TemplateDialog;
namespace fs = std::filesystem;

class TemplateTest : public QObject {
    Q_OBJECT
private slots:
    // Settings of this process alone: the test runs beside its ru_RU twin.
    void initTestCase() {
        QVERIFY(settingsDir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    }
    void init() { QSettings("Orvex", "orvex").remove("templates"); }

    void galleryShowsEveryTemplateWithItsFields() {
        TemplateDialog d(nullptr, {'.', ","});
        auto* gallery = d.findChild<QListWidget*>("TemplateGallery");
        QVERIFY(gallery);
        QCOMPARE(gallery->count(), 8);
        for (int i = 0; i < gallery->count(); ++i) QVERIFY(!gallery->item(i)->icon().isNull());
        QVERIFY(d.choose("Копия верна"));
        QVERIFY(d.findChild<QLineEdit*>("Field:Должность"));
        QVERIFY(d.setValue("ФИО", "И. И. Иванов"));
        QVERIFY(!d.setValue("Название", "нет такого поля"));
        QVERIFY(d.chosenPath().endsWith("Копия верна.rvx"));
        QCOMPARE(d.values().at("ФИО"), std::string("И. И. Иванов"));
        d.accept();
        // Typed once, offered again.
        TemplateDialog again(nullptr, {'.', ","});
        QVERIFY(again.choose("Копия верна"));
        QCOMPARE(again.findChild<QLineEdit*>("Field:ФИО")->text(), QString("И. И. Иванов"));
    }

    // The size is chosen among the mounts of the template's shape (its own
    // first, in the desktop's notation) or typed; one that does not suit the
    // shape keeps the dialog open and says why; the one taken is remembered.
    void sizeIsChosenAmongTheMountsOfTheShape() {
        TemplateDialog d(nullptr, {',', " "});
        auto* size = d.findChild<QComboBox*>("TemplateSize");
        QVERIFY(size);
        auto* gallery = d.findChild<QListWidget*>("TemplateGallery");
        QVERIFY(d.choose("Печать организации"));
        QVERIFY(gallery->currentItem()->text().endsWith("\nØ 40 мм"));
        QStringList offered;
        for (int i = 0; i < size->count(); ++i) offered << size->itemText(i);
        QCOMPARE(offered, QStringList({"40", "30", "42", "45"}));
        QCOMPARE(size->currentText(), QString("40"));
        QVERIFY(d.choose("Копия верна"));
        QVERIFY(gallery->currentItem()->text().endsWith("\n58 × 22 мм"));
        QCOMPARE(size->itemText(0), QString("58×22"));
        QCOMPARE(size->count(), 5);  // 58×22 is one of the mounts

        d.setSizeText("42");
        QSignalSpy done(&d, &QDialog::accepted);
        d.accept();
        QCOMPARE(done.count(), 0);
        QVERIFY(d.findChildren<QLabel*>().size() > 0);
        bool said = false;
        for (QLabel* l : d.findChildren<QLabel*>()) said |= l->text().contains("две стороны");
        QVERIFY(said);
        d.setSizeText("47х18");  // the Cyrillic х of a Russian keyboard
        d.setValue("Должность", "Директор");
        d.setValue("ФИО", "И. И. Иванов");
        d.accept();
        QCOMPARE(done.count(), 1);
        QCOMPARE(d.size(), (orvex::geometry::SealSize{47, 18}));

        MainWindow w({'.', ","});
        QVERIFY(w.newFromTemplate(d.chosenPath(), d.values(), d.size()));
        const auto& outline = w.state().doc.design.outline;
        QCOMPARE(outline.outlineRadiusX, 23.5);
        QCOMPARE(outline.outlineRadiusY, 9.0);
        QCOMPARE(outline.formSizeMm, 49);

        TemplateDialog again(nullptr, {',', " "});
        QVERIFY(again.choose("Копия верна"));
        QCOMPARE(again.findChild<QComboBox*>("TemplateSize")->currentText(), QString("47х18"));
    }

    // The arrows walk the gallery one template after another; typing starts
    // in the first field only when the dialog opens.
    void arrowKeysWalkTheGallery() {
        TemplateDialog d(nullptr, {'.', ","});
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* gallery = d.findChild<QListWidget*>("TemplateGallery");
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        // Tab walks the fields and then the size.
        QVERIFY(d.choose("Копия верна"));
        QCoreApplication::processEvents();  // the new fields shown
        QTRY_VERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Field:Должность"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Field:ФИО"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(d.findChild<QComboBox*>("TemplateSize")->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget()->objectName() == "TemplateSize");
        gallery->setFocus();
        gallery->setCurrentRow(0);
        for (int step = 1; step <= 3; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QCoreApplication::processEvents();
            QCOMPARE(gallery->currentRow(), step);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(gallery));
        }
    }

    void filledTemplateIsANewUnsavedDesignWithTheCommandLinesPixels() {
        for (const auto& entry : fs::directory_iterator(ORVEX_GOLDEN_CASES)) {
            const std::string caseName = entry.path().filename().string();
            if (!caseName.starts_with("template-")) continue;
            std::ifstream in(entry.path() / "design.txt");
            std::string line, templateName;
            std::map<std::string, std::string> values;
            while (std::getline(in, line)) {
                if (line.empty() || line[0] == '#') continue;
                const size_t eq = line.find('=');
                if (line.starts_with("template=")) templateName = line.substr(9);
                else values[line.substr(0, eq)] = line.substr(eq + 1);
            }
            MainWindow w({'.', ","});
            QVERIFY(w.newFromTemplate(QString::fromStdString(orvex::io::templatePath(templateName)), values));
            QVERIFY2(w.isModified(), caseName.c_str());
            QVERIFY(w.currentFile().isEmpty());
            QVERIFY(w.windowTitle().startsWith("*"));
            w.state().doc.design.retouch.resolution = 480;
            QVERIFY(w.state().seal.create(w.state().renderer));
            const orvex::raster::Bitmap expected = orvex::golden::readPng(entry.path() / "expected.png");
            const orvex::raster::Bitmap& seal = w.state().seal.bitmap();
            QCOMPARE(seal.width(), expected.width());
            int differ = 0;
            for (int y = 0; y < seal.height(); ++y)
                for (int x = 0; x < seal.width(); ++x) differ += seal.pixel(x, y) != expected.pixel(x, y);
            QVERIFY2(differ == 0, (caseName + ": " + std::to_string(differ) + " pixels differ").c_str());
        }
    }

    // "Макет для согласования" of a design made from a template carries the
    // template's values while its texts are still the filled ones; the
    // dialog remembers the shop.
    void proofOfATemplatesDesignNamesItsValues() {
        MainWindow w({'.', ","});
        w.state().showWarning = [](const std::string& text) { qFatal("unexpected warning: %s", text.c_str()); };
        QVERIFY(w.newFromTemplate(QString::fromStdString(orvex::io::templatePath("Печать организации")),
                                  {{"Название", "РОМАШКА"}, {"ОГРН", "1026900000000"}, {"ИНН", "6901234567"},
                                   {"Город", "Тверь"}}));
        QTemporaryDir dir;
        orvex::io::ProofFields fields;
        fields.order = "117";
        fields.client = "ООО Ромашка";
        QVERIFY(w.makeProof(dir.filePath("proof"), fields));  // .pdf added
        auto text = [&](const QString& pdf) {
            const std::string out = dir.filePath("proof.txt").toStdString();
            const std::string command = "pdftotext -layout '" + pdf.toStdString() + "' '" + out + "'";
            if (std::system(command.c_str()) != 0) return std::string("pdftotext failed");
            std::ifstream in(out);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        const std::string filled = text(dir.filePath("proof.pdf"));
        for (const char* expected : {"Макет для согласования", "117", "ООО Ромашка", "Печать организации", "6901234567",
                                     "Макет согласован"})
            QVERIFY2(filled.find(expected) != std::string::npos, (std::string(expected) + " in:\n" + filled).c_str());

        // Edited since: the values no longer say what the seal holds.
        orvex::text::StyledText& center = w.state().doc.design.center.centerText;
        center.append(U"!", center.styles().back());
        QVERIFY(w.makeProof(dir.filePath("edited.pdf"), fields));
        QVERIFY(text(dir.filePath("edited.pdf")).find("6901234567") == std::string::npos);

        orvex::app::ProofDialog dialog(nullptr);
        dialog.findChild<QLineEdit*>("ProofShop")->setText("Мастерская «Штамп»");
        QCOMPARE(dialog.fields().shop, std::string("Мастерская «Штамп»"));
        orvex::app::ProofDialog again(nullptr);
        QCOMPARE(again.findChild<QLineEdit*>("ProofShop")->text(), QString("Мастерская «Штамп»"));
    }

private:
    QTemporaryDir settingsDir_;
};

QTEST_MAIN(TemplateTest)
#include "template_test.moc"
