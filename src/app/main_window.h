// "Orvex 0.82": the main window. It owns the shared state, the menu and the
// tool bar, the notebook of pages, the status bar, the two refresh timers and
// the companion windows; every change to the design ends in showr, and a
// burst of edits renders the preview once.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/bindings.h"
#include "app/design_history.h"
#include "app/recent_files.h"
#include "app/plate_dialog.h"
#include "app/save_picture_dialog.h"
#include "app/unsaved_guard.h"
#include "core/io/proof_sheet.h"
#include "core/text/styled_text.h"

class QAction;
class QScrollArea;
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
    // Commands of the menu and the tool bar. These act at once; the user's
    // commands below ask first when the design has unsaved changes. The
    // names are those a file dialog returned (".rvx" added as it says).
    void newDesign();
    bool openParameters(const QString& fileName);
    bool saveParameters(const QString& fileName);
    // Writes the seal bitmap by the name's extension (.bmp when it has none
    // of the table's) with the save dialog's maker options, which serve
    // this save only. False when it could not be written (the user was told).
    bool saveSealPicture(const QString& fileName, const PictureSaveOptions& options = {});
    // The design differs from the last file opened or saved (the caption
    // then starts with "*").
    bool isModified() const;
    QString currentFile() const { return currentFile_; }
    // "Сохранить изменения?" when there are unsaved changes, then "Рисунок
    // печати не сохранён. Сохранить?" for an unsaved seal bitmap: true when
    // the work may go on (saved, or "Нет"), false for "Отмена" or a failed save.
    bool confirmDiscard();
    // The seal bitmap holds work no file has (created, retouched).
    bool hasUnsavedSeal() const;
    // Before the seal bitmap is saved as a picture or printed: when the design
    // has changed since "Создать", offers to create it again. False to stop.
    bool confirmStaleSeal();
    // Replace the question boxes, for tests.
    void setSaveQuestion(std::function<SaveAnswer()> ask) { askSave_ = std::move(ask); }
    void setSealSaveQuestion(std::function<SaveAnswer()> ask) { askSealSave_ = std::move(ask); }
    void setStaleQuestion(std::function<StaleAnswer()> ask) { askStale_ = std::move(ask); }
    // Shows the picture save dialog; true when the seal was saved.
    bool askSaveSealPicture();
    // "Создать по шаблону…": the gallery, then after the question a new,
    // unsaved design: the template filled with the values typed.
    bool askNewFromTemplate();
    // The template filled with the values; made `size` across when given.
    bool newFromTemplate(const QString& templatePath, const std::map<std::string, std::string>& values,
                         std::optional<geometry::SealSize> size = std::nullopt);
    // "Пластина для гравировки": the plate dialog, then where to write it.
    bool askMakePlate();
    // Writes a plate with the window's seal and the request's files by the
    // name's extension (.pdf, .svg, .eps, .dxf). False when it could not be
    // made (the user was told).
    bool makePlate(const QString& fileName, const PlateRequest& request);
    // "Макет для согласования": the proof dialog, then where to write it.
    bool askMakeProof();
    // Writes the proof of the window's design (a .pdf is added to a name
    // without it). A design created from a template and not edited since
    // carries the template's name and the values filled in. False when it
    // could not be made (the user was told).
    bool makeProof(const QString& fileName, const io::ProofFields& fields);
    // A file opened by the user under its exact name (recent files, a drop,
    // the command line), after the question.
    void openDesign(const QString& fileName);
    // "Сохранить параметры" (Ctrl+S): in place when the design has a file,
    // else under a name asked for; "Сохранить параметры как…" always asks.
    bool save();
    bool askSaveParameters();
    // The program's arguments without the program name: the first opens.
    void openArguments(const QStringList& arguments);
    RecentFiles& recentFiles() { return recent_; }
    void printSeal();
    // "Отменить" / "Повторить" (Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y): the design's
    // edits, or the seal bitmap's steps while the creation page is shown.
    void undo();
    void redo();
    DesignHistory& history() { return history_; }
    // The window's size on a screen with this free area: its own, or smaller
    // with the pages scrolling when the screen cannot hold it.
    static QSize sizeOnScreen(const QSize& natural, const QRect& available);
    void fitToScreen(const QRect& available);
    void togglePreview(bool down);
    // Messages: the program's own in a plain box, errors with a stop icon.
    void message(const QString& text);
    void errorMessage(const QString& text);
    void warningMessage(const QString& text);

protected:
    void closeEvent(QCloseEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void buildMenu();
    void buildToolBar(QWidget* parent);
    void syncPages();
    void writeTemplate();
    bool openFile(const std::string& name);
    void askOpenParameters();
    bool onSealPage() const;
    bool commitHistory();
    // The window's file now, as a step that changes it records.
    FileState fileState() const { return {currentFile_, unsaved_}; }
    void afterHistoryMove();
    void updateEditActions();
    // What a step changed, in the words of the window ("Толщина обвода").
    QString nameOfChange(const io::Document& before, const io::Document& after) const;
    // The document now matches a file (or the fresh design when empty).
    void matchesFile(const QString& fileName);
    void updateCaption();

    // The status bar's progress reporter; declared first, it outlives the
    // renderer and the seal editor that hold it.
    std::unique_ptr<ProgressSink> progress_;
    std::unique_ptr<AppState> state_;
    std::unique_ptr<Bindings> bindings_;
    QTabWidget* tabs_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QSize naturalSize_;
    std::vector<Page*> pages_;
    QToolButton* previewButton_ = nullptr;
    PreviewWindow* preview_ = nullptr;
    AboutWindow* about_ = nullptr;
    QTimer timer1_, timer2_;
    bool previewWindowOn_ = false;
    std::optional<PlateRequest> lastPlate_;
    QPointer<QWidget> typingIn_;  // the control that last had the keys  // the plate dialog as it was left
    QString misfitText_;  // what the status line says does not fit, or empty
    UnsavedGuard unsaved_;
    QString currentFile_;
    RecentFiles recent_;
    std::function<SaveAnswer()> askSave_, askSealSave_;
    std::function<StaleAnswer()> askStale_;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    DesignHistory history_{state_->doc};
    QTimer historyTimer_;  // commits the step of a burst of handlers
    QString pendingName_;  // the next step's name when the window knows it (open, new)
    bool pendingWhole_ = false;
    // The template and values the design was last created from, and its
    // texts then: a proof names them while the texts are still those.
    struct TemplateOrigin {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
        text::StyledText upper, lower, center;
    };
    std::optional<TemplateOrigin> templateOrigin_;
    QTimer captionTimer_;  // one comparison for a whole burst of edits
};

}  // namespace orvex::app
