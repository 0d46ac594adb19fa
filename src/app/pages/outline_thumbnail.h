// The "Форма" page's outline thumbnail control, the 150 x 150 picture the
// user places the outline on (drawn by core/render/outline_thumbnail.h).
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "core/render/outline_thumbnail.h"

namespace orvex::app {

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
