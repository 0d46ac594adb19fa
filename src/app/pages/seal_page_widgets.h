// The widgets of the seal tab: the seal view, the sheet miniature, the ink
// swatch and the cross, and the pictures of the direction buttons.
#pragma once

#include <QColor>
#include <QIcon>
#include <QMouseEvent>
#include <QWidget>
#include <functional>

#include "core/retouch/seal_view.h"

namespace orvex::app {

// The mouse buttons and modifier keys of an event as the seal editor counts them.
unsigned shiftFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// The view "Image5": paints the view's own picture and reports the mouse.
class SealViewWidget : public QWidget {
public:
    using MouseFn = std::function<void(QMouseEvent*)>;

    SealViewWidget(const retouch::SealView& view, QWidget* parent) : QWidget(parent), view_(view) {
        setObjectName("Image5");
        setFixedSize(retouch::kViewControlSize, retouch::kViewControlSize);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::CrossCursor);
    }
    MouseFn onPress, onMove, onRelease;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override {
        if (onPress) onPress(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (onMove) onMove(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (onRelease) onRelease(e);
    }

private:
    const retouch::SealView& view_;
};

// The miniature sheet "Лист" (Panel7): a white panel with its caption in the
// middle; a mouse release reports its position.
class SheetPanel : public QWidget {
public:
    explicit SheetPanel(QWidget* parent) : QWidget(parent) {
        setObjectName("Panel7");
        setToolTip("Размещение печати на листе");
        setCursor(Qt::CrossCursor);
    }
    std::function<void(int x, int y)> onRelease;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (onRelease) onRelease(e->position().toPoint().x(), e->position().toPoint().y());
    }
};

// A filled shape: the ink swatch (with a frame) and the two lines of the cross.
class Shape : public QWidget {
public:
    Shape(const char* name, bool framed, QWidget* parent) : QWidget(parent), framed_(framed) {
        setObjectName(name);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setColor(const QColor& c) {
        if (c == color_) return;
        color_ = c;
        update();
    }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool framed_;
    QColor color_ = Qt::black;
};

// The picture of a direction button: an arrow from the middle toward its
// corner or edge, a dot for the centre.
QIcon directionIcon(int column, int row, const QColor& ink);

}  // namespace orvex::app
