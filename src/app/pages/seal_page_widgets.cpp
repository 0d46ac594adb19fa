/*
 * Paints the seal tab's widgets and draws the direction-button icons. shiftFlags turns Qt's button
 * and modifier state into the bit set the seal editor reads. The view widget draws the picture of
 * the SealView it refers to on each paint. The sheet panel draws a framed white field with a
 * centred caption, and Shape fills itself with its colour.
 */
#include "app/pages/seal_page_widgets.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

#include "app/bitmap_image.h"
#include "core/retouch/seal_editor.h"

namespace orvex::app {

// Each Qt modifier or button sets its own editor bit, so Shift with the left button gives
// kShiftKey | kLeftButton. Keys and buttons not listed here are dropped.
unsigned shiftFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    unsigned f = 0;
    if (modifiers & Qt::ShiftModifier) f |= retouch::kShiftKey;
    if (modifiers & Qt::AltModifier) f |= retouch::kAltKey;
    if (modifiers & Qt::ControlModifier) f |= retouch::kCtrlKey;
    if (buttons & Qt::LeftButton) f |= retouch::kLeftButton;
    if (buttons & Qt::RightButton) f |= retouch::kRightButton;
    if (buttons & Qt::MiddleButton) f |= retouch::kMiddleButton;
    return f;
}

void SealViewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The picture is converted on every paint and not cached, so after update() the widget shows
    // whatever the view holds at that moment.
    painter.drawImage(0, 0, toImage(view_.picture()));
}

void SheetPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(160, 160, 160));
    // The rectangle is shrunk by one pixel on the right and bottom so the one-pixel outline stays
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QColor(128, 128, 128));
    painter.drawText(rect(), Qt::AlignCenter, "Лист");
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    if (framed_) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

QIcon directionIcon(int column, int row, const QColor& ink) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink);
    const QPointF c(7, 7);
    if (column == 1 && row == 1) {
        p.drawEllipse(c, 2.5, 2.5);
        return QIcon(pixmap);
    }
    // With 1,1 as the centre, column 2 and row 0 give (1, -1), which normalises to about (0.707,
    // -0.707): up and to the right, since y grows downward. Every pair other than 1,1 gives a
    // nonzero length, so the division is defined.
    QPointF dir(column - 1, row - 1);
    dir /= std::hypot(dir.x(), dir.y());
    // The tip sits 5.5 px from the centre and the tail 5 px behind it. The head's base is 4 px
    // back from the tip, and the head is 3 px wide on each side of the line.
    const QPointF tip = c + dir * 5.5, tail = c - dir * 5.0;
    const QPointF side(-dir.y(), dir.x());
    const QPointF base = tip - dir * 4.0;
    p.drawLine(tail, base);
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(base + side * 3.0);
    head.lineTo(base - side * 3.0);
    head.closeSubpath();
    p.drawPath(head);
    return QIcon(pixmap);
}

}  // namespace orvex::app
