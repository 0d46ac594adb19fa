// "Orvex 0.82": the main window. It owns the shared state, the menu and the
// tool bar, the notebook of pages, the status bar, the two refresh timers and
// the companion windows; every change to the design ends in showr, and a
// burst of edits renders the preview once.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <vector>

#include "app/app_state.h"
#include "app/bindings.h"

class QLabel;
class QTabWidget;
class QToolButton;

namespace orvex::app {

class AboutWindow;
class Page;
class PreviewWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const form::NumberLocale& locale);
    ~MainWindow() override;

    AppState& state() { return *state_; }
    PreviewWindow* previewWindow() { return preview_; }
    AboutWindow* aboutWindow() { return about_; }
    QTabWidget* notebook() { return tabs_; }
    QTimer& timer1() { return timer1_; }
    QTimer& timer2() { return timer2_; }

    // Schedules a preview refresh: 600 ms settle, then 250 ms.
    void showr();
    void timer1Timer();  // settled: hand over to Timer2
    void timer2Timer();  // render the preview window when it is on
    // Commands of the menu and the tool bar.
    void newDesign();
    void openParameters(const QString& fileName);
    void saveParameters(const QString& fileName);
    void saveSealPicture(const QString& fileName);
    void printSeal();
    void togglePreview(bool down);
    // Messages: the program's own in a plain box, errors with a stop icon.
    void message(const QString& text);
    void errorMessage(const QString& text);

protected:
    void closeEvent(QCloseEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void buildMenu();
    void buildToolBar(QWidget* parent);
    void syncPages();
    void writeTemplate();

    std::unique_ptr<AppState> state_;
    std::unique_ptr<Bindings> bindings_;
    QTabWidget* tabs_ = nullptr;
    std::vector<Page*> pages_;
    QToolButton* previewButton_ = nullptr;
    PreviewWindow* preview_ = nullptr;
    AboutWindow* about_ = nullptr;
    QTimer timer1_, timer2_;
    bool previewWindowOn_ = false;
};

}  // namespace orvex::app
