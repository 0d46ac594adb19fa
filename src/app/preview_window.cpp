#include "app/preview_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "app/bitmap_image.h"
#include "app/dialog_fit.h"

namespace orvex::app {

PreviewWindow::PreviewWindow(AppState& state, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      state_(state),
      main_(mainWindow),
      bitmap_(140, 140, raster::PixelFormat::Rgb555) {
    setObjectName("Form2");
    setWindowTitle("Просмотр");
    // 140 x 140 at first; the user may make it as large as the seal should be
    // seen. It never takes the keyboard from the main window, so the
    // commands' keys go on working while it is shown.
    resize(140, 140);
    setMinimumSize(40, 40);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
}

QSize PreviewWindow::pixelSize() const {
    // Drawn at the screen's own pixels: sharp at 2x scaling too.
    const qreal ratio = devicePixelRatioF();
    return {std::max(1, qRound(width() * ratio)), std::max(1, qRound(height() * ratio))};
}

void PreviewWindow::renderPreview() {
    const QSize pixels = pixelSize();
    if (bitmap_.width() != pixels.width() || bitmap_.height() != pixels.height())
        bitmap_ = raster::Bitmap(pixels.width(), pixels.height(), raster::PixelFormat::Rgb555);
    state_.renderer.preview(bitmap_, 0, isVisible());
    update();
}

void PreviewWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QImage image = toImage(bitmap_);
    image.setDevicePixelRatio(devicePixelRatioF());
    p.drawImage(QPointF(0, 0), image);
}

void PreviewWindow::resizeEvent(QResizeEvent*) { renderPreview(); }

void PreviewWindow::showEvent(QShowEvent*) {
    if (fullScreen_) return;
    // Just right of the main window, centred on it vertically.
    const QRect m = main_->frameGeometry();
    move(m.left() + m.width(), m.top() + m.height() / 2 - frameGeometry().height() / 2);
    fitOnScreen(this);  // a main window at the screen's edge leaves no room right of it
}

void PreviewWindow::mouseReleaseEvent(QMouseEvent*) { toggleFullScreen(); }

void PreviewWindow::closeEvent(QCloseEvent*) { emit closed(); }

void PreviewWindow::toggleFullScreen() {
    fullScreen_ = !fullScreen_;
    if (fullScreen_) {
        // The whole screen without title bar or frame, so the whole seal shows.
        saved_ = geometry();
        showFullScreen();
    } else {
        showNormal();
        setGeometry(saved_);
    }
    renderPreview();
}

}  // namespace orvex::app
