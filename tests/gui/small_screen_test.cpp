// Every dialog fits the smallest screen the program is made for (1366 × 768
// at 2×, 683 × 380 logical pixels once a panel is taken): its body scrolls
// where it must, its buttons stay reachable, and it opens wholly on the
// screen, as the preview window does. The suite runs this again at 2×.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>

#include "app/about_window.h"
#include "app/dialog_fit.h"
#include "app/main_window.h"
#include "app/picture_brightness_dialog.h"
#include "app/plate_dialog.h"
#include "app/preview_window.h"
#include "app/proof_dialog.h"
#include "app/save_picture_dialog.h"
#include "app/template_dialog.h"

using namespace orvex::app;

class SmallScreenTest : public QObject {
    Q_OBJECT
private slots:
    void dialogsFitASmallScreen_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"templates", "picture save", "plate", "brightness", "proof"}) QTest::newRow(name) << name;
    }
    void dialogsFitASmallScreen() {
        QFETCH(QString, name);
        const std::map<QString, std::function<std::unique_ptr<QWidget>()>> make{
            {"templates", [] { return std::make_unique<TemplateDialog>(nullptr, orvex::NumberLocale{',', " "}); }},
            {"picture save", [] { return std::make_unique<SavePictureDialog>(nullptr, PictureSaveOptions{}, 2400); }},
            {"plate", [] { return std::make_unique<PlateDialog>(nullptr); }},
            {"brightness",
             [] {
                 return std::make_unique<PictureBrightnessDialog>(
                     orvex::raster::Bitmap(600, 400, orvex::raster::PixelFormat::Rgb32), 127, nullptr);
             }},
            {"proof", [] { return std::make_unique<ProofDialog>(nullptr); }},
        };
        const std::unique_ptr<QWidget> d = make.at(name)();
        const QSize least = d->minimumSizeHint().expandedTo(d->minimumSize());
        QVERIFY2(least.width() <= kSmallScreenWidth && least.height() <= kSmallScreenHeight,
                 qPrintable(QString("%1 × %2").arg(least.width()).arg(least.height())));

        // Shown, it takes no more than the screen has, wholly on it.
        d->move(5000, 5000);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        const QRect room = d->screen()->availableGeometry();
        if (least.width() <= room.width() && least.height() <= room.height())
            QVERIFY2(room.contains(d->frameGeometry()),
                     qPrintable(QString("%1 × %2 at %3, %4").arg(d->width()).arg(d->height()).arg(d->x()).arg(d->y())));
        // The buttons are inside the window, not below its edge.
        auto* buttons = d->findChild<QDialogButtonBox*>();
        if (!buttons) buttons = d->findChildren<QDialogButtonBox*>(Qt::FindChildrenRecursively).value(0);
        QVERIFY(buttons);
        for (QAbstractButton* b : buttons->buttons()) {
            const QRect inWindow(b->mapTo(d.get(), QPoint(0, 0)), b->size());
            QVERIFY2(d->rect().contains(inWindow), qPrintable(b->text()));
        }
    }

    // The preview window opens on the screen wherever it was last.
    void previewOpensOnTheScreen() {
        MainWindow w({'.', ","});
        w.show();
        PreviewWindow* p = w.previewWindow();
        p->move(-3000, 4000);
        w.togglePreview(true);
        QVERIFY(QTest::qWaitForWindowExposed(p));
        QVERIFY2(p->screen()->availableGeometry().contains(p->frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4 in %5x%6").arg(p->frameGeometry().x()).arg(p->frameGeometry().y()).arg(p->frameGeometry().width()).arg(p->frameGeometry().height()).arg(p->screen()->availableGeometry().width()).arg(p->screen()->availableGeometry().height())));
    }
};

QTEST_MAIN(SmallScreenTest)
#include "small_screen_test.moc"
