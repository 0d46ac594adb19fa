// "Сохранить рисунок печати": the dialog lists the picture table's formats,
// adds the chosen format's extension, and its maker panel changes the file
// only, never the seal bitmap.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QMessageBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <tiffio.h>

#include "app/main_window.h"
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
        QVERIFY(filters.contains("TIFF 1 bit (*.tif)"));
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
};

QTEST_MAIN(SavePictureTest)
#include "save_picture_test.moc"
