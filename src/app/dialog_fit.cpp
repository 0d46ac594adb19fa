#include "app/dialog_fit.h"

#include <QEvent>
#include <algorithm>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace orvex::app {

namespace {

class OnScreen : public QObject {
public:
    explicit OnScreen(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) fitOnScreen(window_);
        return false;
    }

private:
    QWidget* window_;
};

// Asks for the whole body and room for a vertical scroll bar beside it, so a
// window short of height scrolls up and down only, not sideways too.
class BodyArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        if (!widget()) return QScrollArea::sizeHint();
        const QSize body = widget()->sizeHint();
        const int frame = 2 * frameWidth();
        return {body.width() + verticalScrollBar()->sizeHint().width() + frame, body.height() + frame};
    }
};

}  // namespace

QScrollArea* scrolling(QLayout* layout, QWidget* parent) {
    auto* body = new QWidget;
    body->setLayout(layout);
    auto* area = new BodyArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(body);
    // Asks for the whole body when there is room; scrolls when there is not.
    area->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    return area;
}

void fitOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // The frame the window manager adds is not in the widget's size.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QSize most = (room.size() - frame).expandedTo(window->minimumSize());
    const QSize size = window->size().expandedTo(window->sizeHint()).boundedTo(most);
    if (size != window->size()) window->resize(size);
    QRect placed = window->frameGeometry();
    placed.moveLeft(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - placed.width() + 1)));
    placed.moveTop(std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - placed.height() + 1)));
    if (placed.topLeft() != window->frameGeometry().topLeft()) window->move(placed.topLeft());
}

void keepOnScreen(QWidget* window) { window->installEventFilter(new OnScreen(window)); }

}  // namespace orvex::app
