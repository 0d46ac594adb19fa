#include "app/preview_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "app/bitmap_image.h"

namespace orvex::app {

PreviewWindow::PreviewWindow(AppState& state, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      state_(state),
      main_(mainWindow),
      bitmap_(140, 140, raster::PixelFormat::Rgb555) {
    setObjectName("Form2");
    setWindowTitle("Просмотр");
    setFixedSize(140, 140);
}

void PreviewWindow::renderPreview() {
    if (bitmap_.width() != width() || bitmap_.height() != height())
        bitmap_ = raster::Bitmap(std::max(width(), 1), std::max(height(), 1), raster::PixelFormat::Rgb555);
    state_.renderer.preview(bitmap_, 0, isVisible());
    update();
}

void PreviewWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(rect(), toImage(bitmap_));
}

void PreviewWindow::resizeEvent(QResizeEvent*) { renderPreview(); }

void PreviewWindow::showEvent(QShowEvent*) {
    if (fullScreen_) return;
    // Just right of the main window, centred on it vertically.
    const QRect m = main_->frameGeometry();
    move(m.left() + m.width(), m.top() + m.height() / 2 - frameGeometry().height() / 2);
}

void PreviewWindow::mouseReleaseEvent(QMouseEvent*) { toggleFullScreen(); }

void PreviewWindow::closeEvent(QCloseEvent*) { emit closed(); }

void PreviewWindow::toggleFullScreen() {
    fullScreen_ = !fullScreen_;
    if (fullScreen_) {
        saved_ = geometry();
        hide();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        setFixedSize(screen.size());
        move(0, 0);
        show();
    } else {
        hide();
        setFixedSize(saved_.size());
        setGeometry(saved_);
        show();
    }
    renderPreview();
}

}  // namespace orvex::app
