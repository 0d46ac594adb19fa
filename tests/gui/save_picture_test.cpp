// "Сохранить рисунок печати": the dialog lists the picture table's formats,
// adds the chosen format's extension, and its maker panel changes the file
// only, never the seal bitmap.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QMessageBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <tiffio.h>

#include "app/main_window.h"
#include "app/plate_dialog.h"
#include "app/save_picture_dialog.h"
#include "core/base/files.h"
#include "core/io/picture_formats.h"
#include "core/raster/bmp_codec.h"
#include "core/retouch/transforms.h"

using orvex::app::MainWindow;
using orvex::app::SavePictureDialog;

namespace {

// Runs `answer` on the save dialog once it is open.
void whenDialogOpen(std::function<void(SavePictureDialog*)> answer) {
    QTimer::singleShot(0, [answer] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<SavePictureDialog*>(top); d && d->isVisible()) {
                answer(d);
                return;
            }
    });
}

void createSeal(MainWindow& w) {
    w.state().doc.design.retouch.resolution = 400;
    QVERIFY(w.state().seal.create(w.state().renderer));
}

}  // namespace

// Closes the next message box that opens, keeping its text.
void whenMessageBox(QString& text) {
    QTimer::singleShot(0, [&text] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                text = box->text();
                box->accept();
                return;
            }
    });
}

// Lines of a DXF that name the layer CUT (group code 8).
int cutEntities(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    int n = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) n += lines[i].trimmed() == "CUT" && lines[i - 1].trimmed() == "8";
    return n;
}

class SavePictureTest : public QObject {
    Q_OBJECT
private slots:
    void dialogOffersEveryFormatAndThePanel() {
        MainWindow w({'.', ","});
        createSeal(w);
        QTemporaryDir dir;
        const QString base = dir.filePath("seal");
        QStringList filters;
        QString insideEnabledBefore;
        whenDialogOpen([&](SavePictureDialog* d) {
            filters = d->nameFilters();
            auto* negative = d->findChild<QCheckBox*>("CheckBoxNegative");
            auto* inside = d->findChild<QCheckBox*>("CheckBoxInsideOnly");
            QVERIFY(d->findChild<QGroupBox*>("GroupBoxMaker"));
            QCOMPARE(d->findChild<QCheckBox*>("CheckBoxMirror")->text(), QString("Зеркально"));
            QCOMPARE(negative->text(), QString("Негатив"));
            QVERIFY(!inside->isEnabled());  // only with the negative
            negative->setChecked(true);
            QVERIFY(inside->isEnabled());
            inside->setChecked(true);
            d->findChild<QCheckBox*>("CheckBoxMirror")->setChecked(true);
            d->selectNameFilter("SVG (*.svg)");
            d->selectFile(base);
            static_cast<QDialog*>(d)->accept();
        });
        w.findChild<QAction*>("N2")->trigger();
        QCOMPARE(filters.size(), static_cast<qsizetype>(orvex::io::pictureFormats().size()));
        QCOMPARE(filters.front(), QString("Bitmap 16 bit (*.bmp)"));
        QVERIFY(filters.contains("PDF (*.pdf)"));
        QVERIFY(filters.contains("TIFF, 1 бит (*.tif)"));
        // No extension typed: the chosen format's is added.
        QVERIFY(QFile::exists(base + ".svg"));
        const auto bytes = orvex::readFile(orvex::app::ustr(base + ".svg"), 1 << 24);
        QVERIFY(std::string(bytes.begin(), bytes.end()).find("width=\"40mm\"") != std::string::npos);
        QVERIFY(!w.hasUnsavedSeal());

        // The maker's options served that save only: the next one starts unticked.
        bool mirror = true, negative = true, inside = true;
        int dpi = -1;
        whenDialogOpen([&](SavePictureDialog* d) {
            mirror = d->findChild<QCheckBox*>("CheckBoxMirror")->isChecked();
            negative = d->findChild<QCheckBox*>("CheckBoxNegative")->isChecked();
            inside = d->findChild<QCheckBox*>("CheckBoxInsideOnly")->isChecked();
            dpi = d->options().dpi;
            d->reject();
        });
        w.findChild<QAction*>("N2")->trigger();
        QVERIFY(!mirror && !negative && !inside);
        QCOMPARE(dpi, 0);
    }

    void mirroredFileLeavesTheSealAsItWas() {
        MainWindow w({'.', ","});
        createSeal(w);
        const orvex::raster::Bitmap before = w.state().seal.bitmap();
        orvex::app::PictureSaveOptions mirrored;
        mirrored.maker.mirror = true;
        QTemporaryDir dir;
        const QString file = dir.filePath("m.bmp");
        QVERIFY(w.saveSealPicture(file, mirrored));
        QCOMPARE(w.state().seal.bitmap(), before);
        orvex::raster::Bitmap flipped = before;
        orvex::retouch::mirror(flipped);
        const auto saved = orvex::raster::loadBmpFile(orvex::app::ustr(file));
        QVERIFY(saved.converted(orvex::raster::PixelFormat::Rgb555) == flipped);

        // A chosen dpi redraws the seal at that resolution of its true size.
        orvex::app::PictureSaveOptions at508;
        at508.dpi = 508;
        const QString big = dir.filePath("big.tif");
        QVERIFY(w.saveSealPicture(big, at508));
        TIFF* tif = TIFFOpen(orvex::app::ustr(big).c_str(), "r");
        QVERIFY(tif);
        uint32_t width = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFClose(tif);
        QCOMPARE(width, 800u);  // 40 mm at 508 dpi

        // 1200 dpi of 40 mm is 1890 whole pixels; the file says 1200 all the same.
        orvex::app::PictureSaveOptions at1200;
        at1200.dpi = 1200;
        const QString fine = dir.filePath("fine.tif");
        QVERIFY(w.saveSealPicture(fine, at1200));
        tif = TIFFOpen(orvex::app::ustr(fine).c_str(), "r");
        QVERIFY(tif);
        float xres = 0;
        TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFClose(tif);
        QCOMPARE(width, 1890u);
        QCOMPARE(xres, 1200.0f);
        QVERIFY(w.state().seal.plainRender());  // the seal was rendered again, not changed
    }

    void cutLineGoesIntoVectorFiles() {
        MainWindow w({'.', ","});
        createSeal(w);
        QTemporaryDir dir;
        whenDialogOpen([&](SavePictureDialog* d) {
            auto* cut = d->findChild<QCheckBox*>("CheckBoxCutLine");
            QVERIFY(cut);
            QVERIFY(!cut->isChecked());  // unticked every time, as the other options
            cut->setChecked(true);
            d->selectNameFilter("SVG (*.svg)");
            d->selectFile(dir.filePath("cut"));
            static_cast<QDialog*>(d)->accept();
        });
        QVERIFY(w.askSaveSealPicture());
        QFile svg(dir.filePath("cut.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("inkscape:label=\"CUT\""));
    }

    void plateDialogGathersTheRequest() {
        orvex::app::PlateDialog d(nullptr);
        d.findChild<QDoubleSpinBox*>("PlateWidth")->setValue(120);
        d.findChild<QDoubleSpinBox*>("PlateHeight")->setValue(80);
        d.findChild<QSpinBox*>("PlateOwnCopies")->setValue(2);
        d.findChild<QCheckBox*>("PlateMirror")->setChecked(true);
        d.findChild<QCheckBox*>("PlateMarks")->setChecked(false);
        d.addFile("/tmp/a.rvx");
        d.addFile("/tmp/b.bmp");
        d.findChild<QSpinBox*>("PlateFileCopies")->setValue(3);  // the file just added
        const orvex::app::PlateRequest r = d.request();
        QCOMPARE(r.plate.widthMm, 120.0);
        QCOMPARE(r.plate.heightMm, 80.0);
        QVERIFY(!r.plate.marks);
        QVERIFY(r.style.maker.mirror);
        QVERIFY(r.style.cutLine);
        QCOMPARE(r.ownCopies, 2);
        QCOMPARE(int(r.files.size()), 2);
        QCOMPARE(r.files[0].copies, 1);
        QCOMPARE(r.files[1].path, QString("/tmp/b.bmp"));
        QCOMPARE(r.files[1].copies, 3);

        // Shown again, it is as it was left.
        orvex::app::PlateDialog again(nullptr);
        again.setRequest(r);
        const orvex::app::PlateRequest back = again.request();
        QCOMPARE(back.plate.widthMm, 120.0);
        QVERIFY(!back.plate.marks);
        QVERIFY(back.style.maker.mirror);
        QCOMPARE(back.ownCopies, 2);
        QCOMPARE(int(back.files.size()), 2);
        QCOMPARE(back.files[0].copies, 1);
        QCOMPARE(back.files[1].copies, 3);
    }

    // The window keeps the plate dialog's list, copies and size while it is
    // open (a PDF and a DXF of one plate are two saves, not two fillings),
    // and a plate needs no seal bitmap: the design is drawn for it.
    void plateDialogRemembersAndNeedsNoSeal() {
        MainWindow w({'.', ","});
        w.state().showMessage = [](const std::string& text) { qFatal("unexpected message: %s", text.c_str()); };
        QTemporaryDir dir;
        QVERIFY(w.saveParameters(dir.filePath("other.rvx")));
        int shown = 0;
        orvex::app::PlateRequest second;  // what the dialog shows the second time
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<orvex::app::PlateDialog*>(top);
                if (!d || !d->isVisible()) continue;
                if (++shown == 1) {
                    d->findChild<QDoubleSpinBox*>("PlateWidth")->setValue(150);
                    d->addFile(dir.filePath("other.rvx"));
                    d->findChild<QSpinBox*>("PlateFileCopies")->setValue(2);
                } else {
                    second = d->request();
                }
                d->reject();
            }
        });
        poll.start(20);
        QVERIFY(!w.state().seal.sealCreated());
        QVERIFY(!w.askMakePlate());  // no "Нет рисунка печати!": the dialog comes
        QVERIFY(!w.askMakePlate());
        QCOMPARE(shown, 2);
        QCOMPARE(second.plate.widthMm, 150.0);
        QCOMPARE(int(second.files.size()), 1);
        QCOMPARE(second.files[0].copies, 2);
        orvex::app::PlateRequest r;
        r.ownCopies = 2;
        QVERIFY(w.makePlate(dir.filePath("plate.dxf"), r));
        QCOMPARE(cutEntities(dir.filePath("plate.dxf")), 2);
    }

    void plateHoldsTheWindowsSealAndFiles() {
        MainWindow w({'.', ","});
        createSeal(w);
        QTemporaryDir dir;
        // A second design, and the window's seal as a bitmap file.
        QVERIFY(w.saveParameters(dir.filePath("other.rvx")));
        orvex::raster::saveBmpFile(orvex::app::ustr(dir.filePath("seal.bmp")), w.state().seal.bitmap(), 16);
        orvex::app::PlateRequest r;
        r.ownCopies = 2;
        r.files = {{dir.filePath("other.rvx"), 3}, {dir.filePath("seal.bmp"), 1}};
        QVERIFY(w.makePlate(dir.filePath("plate.dxf"), r));
        QCOMPARE(cutEntities(dir.filePath("plate.dxf")), 6);

        // Too many for the plate: the message says how many fit, nothing is written.
        r.plate.widthMm = r.plate.heightMm = 60;
        QString message;
        whenMessageBox(message);
        QVERIFY(!w.makePlate(dir.filePath("small.pdf"), r));
        QVERIFY(message.contains("помещается 1 из 6"));
        QVERIFY(!QFile::exists(dir.filePath("small.pdf")));
    }
};

QTEST_MAIN(SavePictureTest)
#include "save_picture_test.moc"
