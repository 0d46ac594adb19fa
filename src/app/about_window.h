// "О программе": the program's name and version and how to reach its makers.
#pragma once

#include <QWidget>

namespace orvex::app {

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* mainWindow);

protected:
    void showEvent(QShowEvent*) override;

private:
    QWidget* main_;
};

}  // namespace orvex::app
