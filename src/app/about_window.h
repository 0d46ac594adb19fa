// "О программе": the program's name and version and how to reach its makers.
// It goes away as soon as the main window is back in use: activated, or
// clicked anywhere (its menu too, which takes no activation of its own).
#pragma once

#include <QWidget>

namespace orvex::app {

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* mainWindow);

protected:
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* main_;
};

}  // namespace orvex::app
