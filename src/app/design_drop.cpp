#include "app/design_drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace orvex::app {

DesignDrop::DesignDrop(QWidget* window, std::function<void(const QString&)> open)
    : QObject(window), window_(window), open_(std::move(open)) {
    // Drops reach only widgets that take them; the window stands in for all
    // of its children that do not.
    window_->setAcceptDrops(true);
    qApp->installEventFilter(this);
}

QString DesignDrop::designFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(".rvx", Qt::CaseInsensitive)) return url.toLocalFile();
    return {};
}

bool DesignDrop::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    auto* drop = static_cast<QDropEvent*>(event);  // QDragEnterEvent and QDragMoveEvent are drop events too
    const QString file = designFile(drop->mimeData());
    if (file.isEmpty()) return false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop) QTimer::singleShot(0, window_, [this, file] { open_(file); });
    return true;
}

}  // namespace orvex::app
