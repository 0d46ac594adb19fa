// "Просмотр": the live preview of the seal. The render pipeline draws into a
// 16-bit bitmap the size of the client area; a click toggles full screen.
#pragma once

#include <QRect>
#include <QWidget>

#include "app/app_state.h"
#include "core/raster/bitmap.h"

namespace orvex::app {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    PreviewWindow(AppState& state, QWidget* mainWindow);
    // Draws the design again (the deferred refresh and the preview button).
    void renderPreview();
    const raster::Bitmap& picture() const { return bitmap_; }
    // The size the seal is drawn at: the window's in device pixels.
    QSize pixelSize() const;

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    void toggleFullScreen();

    AppState& state_;
    QWidget* main_;
    raster::Bitmap bitmap_;
    bool fullScreen_ = false;
    QRect saved_;
};

}  // namespace orvex::app
