// A parameter file dropped anywhere on the main window opens there. The
// window's text fields would otherwise take the dropped file as text, so the
// drop is caught before any widget sees it.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

namespace orvex::app {

class DesignDrop : public QObject {
    Q_OBJECT
public:
    // open runs once the drop is over, so that it may ask questions.
    DesignDrop(QWidget* window, std::function<void(const QString&)> open);
    // The first local file ending in ".rvx" (any case), or empty.
    static QString designFile(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void(const QString&)> open_;
};

}  // namespace orvex::app
