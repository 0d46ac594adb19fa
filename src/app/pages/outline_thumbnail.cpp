/*
 * Shows a fixed-size picture drawn unscaled at the top-left, and passes mouse moves and button
 * releases, in widget pixel coordinates, to two optional callbacks; setPicture stores the image
 * and schedules a repaint.
 */
#include "app/pages/outline_thumbnail.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/geometry/units.h"

namespace orvex::app {

namespace {

constexpr int kSize = geometry::kThumbnailSize;  // 150

}  // namespace

OutlineThumbnail::OutlineThumbnail(QWidget* parent) : QWidget(parent) {
    setObjectName("sform");
    setFixedSize(kSize, kSize);
    setMouseTracking(true);
}

void OutlineThumbnail::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void OutlineThumbnail::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void OutlineThumbnail::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Either callback may be left empty; the event is then ignored.
    if (onMove) onMove(at.x(), at.y());
}

void OutlineThumbnail::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Only the right button is told apart; a release of any other button reports false.
    if (onRelease) onRelease(event->button() == Qt::RightButton, at.x(), at.y());
}

}  // namespace orvex::app
