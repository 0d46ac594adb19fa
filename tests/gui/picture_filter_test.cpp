// "Сохранить рисунок печати": the filter chosen in the dialog decides the
// format written, and a name typed without an extension gets the filter's.
#include <QApplication>
#include <map>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "core/io/picture_formats.h"

using orvex::app::MainWindow;
namespace io = orvex::io;

namespace {

// Chooses a filter, types a name and confirms once the dialog is open.
void answerSaveDialog(const QString& filter, const QString& name) {
    // The zero-delay timer fires only once an event loop runs, which here is the modal loop of the
    // dialog opened by the caller's next step, so the answer must be queued before that step.
    QTimer::singleShot(0, [filter, name] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible()) {
                d->selectNameFilter(filter);
                d->selectFile(name);
                static_cast<QDialog*>(d)->accept();  // the file dialog's own, with its checks
                return;
            }
    });
}

// Reads at most the first 8 bytes; a file that cannot be opened gives an empty array, which fails
// a startsWith check against any non-empty signature.
QByteArray head(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(8) : QByteArray();
}

}  // namespace

class PictureFilterTest : public QObject {
    Q_OBJECT
private slots:
    void filterDecidesFormatAndExtension_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("magic");
        // What each format's files begin with.
        const std::map<io::PictureKind, QByteArray> magic = {
            {io::PictureKind::Bmp16, "BM"},   {io::PictureKind::Jpeg, "\xFF\xD8\xFF"},
            {io::PictureKind::Png, "\x89PNG"}, {io::PictureKind::Tiff, "II*"},
            {io::PictureKind::Svg, "<?xml"},  {io::PictureKind::Pdf, "%PDF"},
            {io::PictureKind::Eps, "%!PS"},   {io::PictureKind::Dxf, "999\n"},
        };
        // One row per entry of the format table, named by the extension without its first
        // character; magic.at throws for a kind missing from the map above, so every listed format
        // needs a signature here.
        for (const io::PictureFormat& f : io::pictureFormats())
            QTest::newRow(f.extension + 1) << int(f.kind) << magic.at(f.kind);
    }

    void filterDecidesFormatAndExtension() {
        QFETCH(int, kind);
        QFETCH(QByteArray, magic);
        const io::PictureFormat& format = io::pictureFormat(static_cast<io::PictureKind>(kind));
        MainWindow w({'.', ","});
        w.state().doc.design.retouch.resolution = 250;
        QVERIFY(w.state().seal.create(w.state().renderer));
        QTemporaryDir dir;
        // Queued before the trigger below, since the dialog blocks until answered; the name is
        // given without an extension.
        answerSaveDialog(format.filterCaption, dir.filePath("seal"));
        w.findChild<QAction*>("N2")->trigger();
        const QStringList written = QDir(dir.path()).entryList(QDir::Files);
        // Exactly one file must exist, named after the typed name plus the chosen filter's
        // extension.
        QCOMPARE(written, QStringList{QString("seal") + format.extension});
        // The leading bytes show that the filter chose the written format, not just the name.
        QVERIFY(head(dir.filePath(written.front())).startsWith(magic));
    }

    void dialogOffersTheTableInOrder() {
        MainWindow w({'.', ","});
        QVERIFY(w.state().seal.create(w.state().renderer));
        QStringList offered;
        QTimer::singleShot(0, [&offered] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible()) {
                    offered = d->nameFilters();
                    // Rejecting ends the dialog, so the trigger returns without writing anything.
                    d->reject();
                }
        });
        w.findChild<QAction*>("N2")->trigger();
        QStringList table;
        for (const io::PictureFormat& f : io::pictureFormats()) table << f.filterCaption;
        QCOMPARE(offered, table);
        // Besides following the table's order, the first three captions are pinned to these texts.
        QCOMPARE(offered.mid(0, 3), (QStringList{"Bitmap 16 bit (*.bmp)", "JPEG (*.jpg)", "PNG (*.png)"}));
    }
};

QTEST_MAIN(PictureFilterTest)
#include "picture_filter_test.moc"
