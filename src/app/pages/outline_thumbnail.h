// The pictures of the "Форма" page: the 150 x 150 outline thumbnail the user
// places the outline on, and the small sample of the line border.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "core/model/design.h"
#include "core/raster/bitmap.h"

namespace orvex::app {

// The thumbnail as the editor shows it: white, the red centre cross, the
// outline in black (from its millimetres when it is fixed, from the mouse
// mirrors while it is being placed), the cross again on top. With `blank` only
// the white field and the cross are drawn (a kind was just chosen and the
// mouse has not moved yet).
raster::Bitmap outlineThumbnail(const model::TOutline& outline, bool blank = false);

// The 81 x 31 sample of the line border: line 1 as a band along the top, line
// 2 along the bottom, their widths and the gap in proportion.
raster::Bitmap borderSample(const model::TBorder& border);

// The thumbnail control "sform": exactly 150 x 150 pixels, mouse tracked.
class OutlineThumbnail : public QWidget {
    Q_OBJECT
public:
    explicit OutlineThumbnail(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    std::function<void(int x, int y)> onMove;
    std::function<void(bool rightButton, int x, int y)> onRelease;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QImage picture_;
};

}  // namespace orvex::app
