/*
 * Runs the designer's main window. It builds the menu, the tool bar and the tabbed pages inside a
 * scroll area, and routes AppState's message, status, sync and print callbacks back to this
 * window. Every edit reaches showr. showr restarts the settle timer, which then starts the render
 * timer, and it queues a caption update and a history commit for the next turn of the event loop.
 * New, open, template, save, plate, proof and print each pass through confirmDiscard or
 * confirmStaleSeal first. Most of them end in matchesFile, which records the saved state and the
 * caption. Undo and redo act on the design history, or on the seal bitmap's own steps while the
 * last tab is current.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QDateTime>
#include <set>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/about_window.h"
#include "app/bitmap_image.h"
#include "app/design_drop.h"
#include "app/keyboard.h"
#include "app/pages/page.h"
#include "app/preview_window.h"
#include "app/save_picture_dialog.h"
#include "app/proof_dialog.h"
#include "app/template_dialog.h"
#include "core/base/error.h"
#include "core/base/files.h"
#include "core/base/version.h"
#include "core/geometry/outline.h"
#include "core/geometry/units.h"
#include "core/io/file_messages.h"
#include "core/io/plate.h"
#include "core/io/seal_picture.h"
#include "core/form/field_captions.h"
#include "core/io/seal_save.h"
#include "core/model/placeholders.h"
#include "core/text/font_engine.h"

namespace orvex::app {

namespace {

constexpr const char* kTitle = kProgramTitle;
// The one filter that both the open and the save dialogs for parameter files use.
const QString kParameterFilter = QString("Параметры %1 (*.rvx)").arg(kProgramTitle);
// The client area's design size. The window's natural height adds the menu bar to kClientHeight,
// and the client itself gets kClientHeight minus the status bar.
constexpr int kClientWidth = 504, kClientHeight = 408;

// Status-bar progress, repainted at once but never more than ~30 times a second.
class StatusProgress : public ProgressSink {
public:
    explicit StatusProgress(QStatusBar* bar) : bar_(bar) {}
    // Drops a report that comes within 33 ms of the last one shown, unless it is 100%, so the
    // final step always appears. Example: calls at 1000, 1010 and 1040 ms show the first, skip the
    // second and show the third.
    void progress(std::string_view caption, int percent) override {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now - last_ < 33 && percent != 100) return;
        last_ = now;
        bar_->showMessage(qstr(progressText(caption, percent)));
        // repaint() paints now rather than on the next event-loop turn, so the text appears even
        // while the caller keeps the loop busy with its work.
        bar_->repaint();
    }
    void clear() override {
        bar_->clearMessage();
        bar_->repaint();
    }

private:
    QStatusBar* bar_;
    // Zero makes the first report always pass the 33 ms check.
    qint64 last_ = 0;
};

// A file as messages name it: its name without the folder.
std::string fileLabel(const std::string& path) { return ustr(QFileInfo(qstr(path)).fileName()); }

}  // namespace

// The order matters. The callbacks are wired first, then the widgets, the pages, the timers and
// the size, and last comes the start-up design, which becomes the saved state and the point where
// undo stops.
MainWindow::MainWindow(const form::NumberLocale& locale)
    : state_(std::make_unique<AppState>(locale)), bindings_(std::make_unique<Bindings>(*state_)) {
    setObjectName("Form1");
    setWindowTitle(kTitle);
    AppState& s = *state_;
    s.showMessage = [this](const std::string& text) { errorMessage(qstr(text)); };
    s.showWarning = [this](const std::string& text) { warningMessage(qstr(text)); };
    // The form writes numbers with a point; the status line shows the desktop's notation.
    s.setStatus = [this](const std::string& text) {
        // The form's point-notation numbers are rewritten with the locale's decimal character
        // before they are shown.
        statusBar()->showMessage(qstr(withDecimalSeparator(text, state_->locale.decimal)));
    };
    s.syncPages = [this] { syncPages(); };
    s.form.onShowr = [this] { showr(); };
    // A font name is applied only when it is one of the list's (case aside).
    auto families = std::make_shared<std::set<QString>>();
    // Families are stored lower-cased, so the check below ignores case. The shared set lives as
    // long as any copy of the lambda.
    for (const std::string& f : text::FontEngine::instance().families()) families->insert(qstr(f).toLower());
    s.form.fontExists = [families](const std::string& name) { return families->count(qstr(name).toLower()) > 0; };
    s.seal.setMessageSink([this](std::string_view text) { message(qstr(std::string(text))); });
    s.print = [this] { printSeal(); };

    buildMenu();
    auto* client = new QWidget(this);
    client->setObjectName("client");
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QWidget(client);
    toolbar->setObjectName("Panel6");
    buildToolBar(toolbar);
    layout->addWidget(toolbar);
    tabs_ = new QTabWidget(client);
    tabs_->setObjectName("TabbedNotebook1");
    layout->addWidget(tabs_, 1);
    // The pages have a fixed layout; on a screen too small for it (1366 x 768
    // at 2x) they scroll, so every control stays within reach.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("clientScroll");
    scroll_->setFocusPolicy(Qt::NoFocus);  // a stop in the Tab chain that shows nothing
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(client);
    setCentralWidget(scroll_);
    statusBar()->setObjectName("StatusBar1");
    statusBar()->setSizeGripEnabled(false);

    progress_ = std::make_unique<StatusProgress>(statusBar());
    // The renderer and the seal report to one status-bar sink, owned here by progress_.
    s.renderer.setProgressSink(progress_.get());
    s.seal.setProgressSink(progress_.get());

    // The pages in the order and with the captions of form::pages().
    Page* (*const makers[])(AppState&, Bindings&) = {makeRingTextPage, makeRingParamsPage, makeCenterPage,
                                                     makeOutlinePage, makeSealPage};
    // makers must have exactly one entry per Page value below None. Each entry is picked by
    // info.page, not by loop position, so the array order must follow the enum.
    static_assert(std::size(makers) == static_cast<size_t>(form::Page::None));
    for (const form::PageInfo& info : form::pages()) {
        Page* page = makers[static_cast<size_t>(info.page)](s, *bindings_);
        pages_.push_back(page);
        // The caption comes from form::pages(), so the tab text and the page order both follow
        // that table.
        tabs_->addTab(page, qstr(info.caption));
    }
    // A page's own messages go with it; what does not fit stays said.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        // After a page switch, the status line shows again the last "does not fit" text, or
        // nothing, so a message from the previous page does not linger.
        if (misfitText_.isEmpty()) statusBar()->clearMessage();
        else statusBar()->showMessage(misfitText_);
    });
    // Both keyboard set-ups need the pages to exist, so they come after the loop that adds them.
    makeKeyboardReachable(this, s, *bindings_);
    takePageKeys(tabs_);

    preview_ = new PreviewWindow(s, this);
    connect(preview_, &PreviewWindow::closed, this, [this] {
        // The button pops up; the refresh then draws nothing into the hidden window.
        if (previewButton_) previewButton_->setChecked(false);
        // The flag is cleared as well as the button, because syncPages and the render both read
        // the flag.
        state_->doc.controls.flag(form::FlagId::SpeedButton35) = 0;
    });
    about_ = new AboutWindow(this);

    // Timer1 settles a burst of edits, Timer2 renders; enabling a running
    // timer does not restart it.
    timer1_.setInterval(600);
    timer2_.setInterval(250);
    // timer1Timer only hands over to timer2, so a render comes at the earliest 850 ms after the
    // first edit of a burst.
    connect(&timer1_, &QTimer::timeout, this, &MainWindow::timer1Timer);
    connect(&timer2_, &QTimer::timeout, this, &MainWindow::timer2Timer);

    captionTimer_.setSingleShot(true);
    // Zero-interval single-shot timers fire once control returns to the event loop. Several
    // start() calls in one turn give a single call.
    captionTimer_.setInterval(0);
    connect(&captionTimer_, &QTimer::timeout, this, &MainWindow::updateCaption);
    // A dropped file goes through openDesign, so unsaved work is asked about before it is
    // replaced.
    new DesignDrop(this, [this](const QString& name) { openDesign(name); });
    historyTimer_.setSingleShot(true);
    historyTimer_.setInterval(0);
    // commitHistory runs after all the handlers of one event-loop turn, so their edits form one
    // undo step.
    connect(&historyTimer_, &QTimer::timeout, this, &MainWindow::commitHistory);
    // The Edit actions change between design history and seal steps with the page, so they are
    // refreshed on each tab change.
    connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::updateEditActions);

    const int menuHeight = menuBar()->sizeHint().height();
    // Example: a 22 px menu bar gives a natural window of 504 x 430. With a 20 px status bar the
    // client is fixed at 504 x 388.
    const QSize natural(kClientWidth, kClientHeight + menuHeight);
    client->setFixedSize(kClientWidth, kClientHeight - statusBar()->sizeHint().height());
    naturalSize_ = natural;
    // Only the primary screen's free area is considered, both here and when centring below.
    fitToScreen(QGuiApplication::primaryScreen()->availableGeometry());
    syncPages();
    showr();
    statusBar()->clearMessage();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centres the window on the primary screen's free area. main() then shifts it by the window
    // slot's offset.
    move(screen.width() / 2 - width() / 2, screen.height() / 2 - height() / 2);
    // Stores the start-up design as the template that newDesign loads later. This does nothing
    // without state_->temp.
    writeTemplate();
    // Marks the start-up design as saved under no file, so closing at once asks nothing.
    matchesFile(QString());
    // The showr above queued a history commit. Stopping it and clearing the history makes the
    // start-up design the first state with nothing to undo.
    historyTimer_.stop();
    history_.clear();  // the start-up design is where undo stops
    updateEditActions();
}

MainWindow::~MainWindow() = default;

namespace {

// The keys of the commands, shown in the menu and after the tool bar's hints.
const QKeySequence kNewKey(Qt::CTRL | Qt::Key_N), kOpenKey(Qt::CTRL | Qt::Key_O), kSaveKey(Qt::CTRL | Qt::Key_S),
    kSaveAsKey(Qt::CTRL | Qt::SHIFT | Qt::Key_S), kPictureKey(Qt::CTRL | Qt::Key_E), kPrintKey(Qt::CTRL | Qt::Key_P),
    kUndoKey(Qt::CTRL | Qt::Key_Z), kRedoKey(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), kRedoKey2(Qt::CTRL | Qt::Key_Y),
    kAboutKey(Qt::Key_F1), kQuitKey(Qt::CTRL | Qt::Key_Q), kPlateKey(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
    kTemplateKey(Qt::CTRL | Qt::SHIFT | Qt::Key_N), kProofKey(Qt::CTRL | Qt::SHIFT | Qt::Key_M);

QString withKey(const char* hint, const QKeySequence& key) {
    // Adds the key in the platform's own notation to a hint, e.g. "Создать новую печать (Ctrl+N)".
    return QString("%1 (%2)").arg(hint, key.toString(QKeySequence::NativeText));
}

}  // namespace

void MainWindow::buildMenu() {
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("File1");
    // owner may be a menu, the menu bar or the window itself. Putting the action on the window
    // gives it a key without a menu item.
    auto add = [&](QWidget* owner, const char* name, const char* caption, const QKeySequence& key, auto slot) {
        auto* a = new QAction(caption, owner);
        a->setObjectName(name);
        a->setShortcut(key);
        // The keys work while the preview or the about window is in front too.
        a->setShortcutContext(Qt::ApplicationShortcut);
        owner->addAction(a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(file, "N5", "&Создать новую печать", kNewKey, [this] {
        if (confirmDiscard()) newDesign();
    });
    add(file, "NewFromTemplate", "Создать по &шаблону…", kTemplateKey, [this] { askNewFromTemplate(); });
    add(file, "N1", "Сохранить &параметры", kSaveKey, [this] { save(); });
    add(file, "SaveAs", "Сохранить параметры &как…", kSaveAsKey, [this] { askSaveParameters(); });
    add(file, "N3", "&Открыть параметры", kOpenKey, [this] { askOpenParameters(); });
    QMenu* recent = file->addMenu("Последние &файлы");
    recent->setObjectName("RecentFiles");
    // The recent-files submenu is rebuilt each time File opens, so it lists files opened or saved
    // since the last time.
    connect(file, &QMenu::aboutToShow, this,
            [this, recent] { recent_.fillMenu(recent, [this](const QString& name) { openDesign(name); }); });
    // It is also filled once now, so the submenu has its items before File is first opened.
    recent_.fillMenu(recent, [this](const QString& name) { openDesign(name); });
    add(file, "N2", "Сохранить &рисунок печати", kPictureKey, [this] { askSaveSealPicture(); });
    add(file, "PlateAction", "Пластина для &гравировки…", kPlateKey, [this] { askMakePlate(); });
    add(file, "ProofAction", "&Макет для согласования…", kProofKey, [this] { askMakeProof(); });
    file->addSeparator();
    add(file, "N6", "&Выход", kQuitKey, [this] { close(); });
    // Undo and redo: of the design's edits, or on the creation page of the
    // seal bitmap's steps, as its Undo button does.
    QMenu* edit = menuBar()->addMenu("&Правка");
    edit->setObjectName("EditMenu");
    undoAction_ = add(edit, "EditUndo", "&Отменить", kUndoKey, [this] { undo(); });
    redoAction_ = add(edit, "EditRedo", "&Повторить", kRedoKey, [this] { redo(); });
    // Replaces the single shortcut set by add with two keys, so both Ctrl+Shift+Z and Ctrl+Y redo.
    redoAction_->setShortcuts({kRedoKey, kRedoKey2});
    // Added directly to the menu bar, so About is a top-level item there and not inside a menu.
    add(menuBar(), "N4", "&О программе", kAboutKey, [this] { about_->show(); });
    // Commands of the tool bar, with keys but no menu item.
    add(this, "PrintKey", "Распечатать", kPrintKey, [this] { printSeal(); });

    // A menu closed with Escape gives the keys back to the control that had
    // them, instead of leaving them on a menu bar that shows nothing chosen.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Remembers the last control in this window that had the focus, other than the menu bar,
        // as the place to return to after a menu.
        if (now && now != menuBar() && now->window() == this) typingIn_ = now;
    });
    for (QMenu* menu : {file, edit})
        connect(menu, &QMenu::aboutToHide, this, [this] {
            // Deferred to the next turn of the event loop, because the focus has not yet moved
            // back when aboutToHide fires.
            QTimer::singleShot(0, this, [this] {
                QWidget* focus = QApplication::focusWidget();
                // The focus is restored only when it ended nowhere or on the menu bar. A menu item
                // that opened a dialog or moved the focus elsewhere is left alone.
                if ((!focus || focus == menuBar()) && typingIn_ && typingIn_->isVisible()) typingIn_->setFocus();
            });
        });
}

// Each button runs the same handler as its menu command. The preview button is the only toggle,
// and it is bound to the SpeedButton35 flag.
void MainWindow::buildToolBar(QWidget* bar) {
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    auto button = [&](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        b->setFixedSize(24, 24);
        row->addWidget(b);
        return b;
    };
    connect(button("SpeedButton41", withKey("Создать новую печать", kNewKey), QStyle::SP_FileIcon),
            &QToolButton::clicked, this, [this] {
                if (confirmDiscard()) newDesign();
            });
    connect(button("SpeedButton36", withKey("Сохранить параметры печати", kSaveKey), QStyle::SP_DialogSaveButton),
            &QToolButton::clicked, this, [this] { save(); });
    connect(button("SpeedButton39", withKey("Открыть параметры печати", kOpenKey), QStyle::SP_DialogOpenButton),
            &QToolButton::clicked, this, [this] { askOpenParameters(); });
    connect(button("SpeedButton37", withKey("Сохранить рисунок печати", kPictureKey), QStyle::SP_DriveFDIcon),
            &QToolButton::clicked, this, [this] { askSaveSealPicture(); });
    connect(button("SpeedButton38", withKey("Распечатать", kPrintKey), QStyle::SP_FileDialogDetailedView),
            &QToolButton::clicked, this, [this] { printSeal(); });
    previewButton_ = button("SpeedButton35", "Предварительный просмотр", QStyle::SP_DesktopIcon);
    // Binding the button to the flag lets syncPages set its checked state from the document.
    bindings_->toggle(form::FlagId::SpeedButton35, previewButton_);
    // clicked passes the button's new checked state, so pressing it down shows the preview and
    // releasing it hides it.
    connect(previewButton_, &QToolButton::clicked, this, [this](bool down) { togglePreview(down); });
    row->addStretch(1);
}

void MainWindow::askOpenParameters() {
    // Asked before the dialog, so cancelling leaves the current design and file untouched.
    if (!confirmDiscard()) return;
    // A name typed without ".rvx" finds the design, as a save adds it.
    QFileDialog dialog(this, QString(), QFileInfo(currentFile_).path(), kParameterFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The default suffix lets a name typed without ".rvx" match the existing file in the dialog.
    dialog.setDefaultSuffix("rvx");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        openParameters(dialog.selectedFiles().first());
}

// With no file yet, saving becomes Save As. The result is false when the dialog is cancelled or
// the write fails.
bool MainWindow::save() { return currentFile_.isEmpty() ? askSaveParameters() : saveParameters(currentFile_); }

bool MainWindow::askSaveParameters() {
    const QString name = QFileDialog::getSaveFileName(this, QString(), currentFile_, kParameterFilter);
    // An empty name means the dialog was cancelled.
    return !name.isEmpty() && saveParameters(name);
}

bool MainWindow::askSaveSealPicture() {
    AppState& s = *state_;
    // The picture is saved only if s.seal.checkm() passes and a seal that is out of date has been
    // recreated or knowingly kept.
    if (!s.seal.checkm() || !confirmStaleSeal()) return false;
    const double sizeMm = s.doc.design.outline.formSizeMm;
    // The maker's options start unticked each time: a mirrored negative for
    // the engraver must never become the next e-mail picture unasked.
    SavePictureDialog dialog(this, PictureSaveOptions{}, io::maxDpiFor(sizeMm));
    if (dialog.exec() != QDialog::Accepted) return false;
    const QString name = dialog.chosenFile();
    return !name.isEmpty() && saveSealPicture(name, dialog.options());
}

bool MainWindow::hasUnsavedSeal() const { return state_->seal.unsavedSeal(); }

// Returns true when the seal is current or the user keeps it as it is. It returns false on cancel,
// or when a recreate still leaves it stale. When askStale_ is set it answers in place of the box.
bool MainWindow::confirmStaleSeal() {
    AppState& s = *state_;
    if (!s.seal.stale()) return true;
    StaleAnswer answer = StaleAnswer::Cancel;
    if (askStale_) {
        answer = askStale_();
    } else {
        const StaleAnswer answers[] = {StaleAnswer::Recreate, StaleAnswer::Keep, StaleAnswer::Cancel};
        // The box's answer index picks from answers in button order: 0 is recreate, 1 is keep, 2
        // is cancel.
        answer = answers[askTwoWaysOrCancel(
            this, kTitle,
            "Рисунок печати создан до последних изменений параметров и не показывает их.\n"
            "Создать рисунок заново? Состаренный вручную рисунок можно оставить как есть.",
            "&Создать заново", "&Оставить как есть")];
    }
    if (answer == StaleAnswer::Cancel) return false;
    if (answer == StaleAnswer::Recreate) {
        // The creation page's own "Создать", so the resolution field follows too.
        auto* create = findChild<QToolButton*>("SpeedButton3");
        if (create) create->click();
        return !s.seal.stale();
    }
    return true;
}

// Clamps each side of the natural size to the free screen minus the frame, but never below 200.
// Example: natural 504 x 430 on a 683 x 344 area gives min(504, 667) = 504 by min(430, 304) = 304.
QSize MainWindow::sizeOnScreen(const QSize& natural, const QRect& available) {
    // Room for the title bar and the frame the desktop draws around us.
    constexpr int kFrameWidth = 16, kFrameHeight = 40;
    return {std::min(natural.width(), std::max(200, available.width() - kFrameWidth)),
            std::min(natural.height(), std::max(200, available.height() - kFrameHeight))};
}

void MainWindow::fitToScreen(const QRect& available) {
    QSize size = sizeOnScreen(naturalSize_, available);
    // The pages scroll whenever either side had to shrink.
    const bool scrolls = size != naturalSize_;
    // A page scrolling up and down keeps its full width beside the scroll bar
    // when the screen has room for both.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (size.height() < naturalSize_.height() && size.width() == naturalSize_.width())
        size.setWidth(sizeOnScreen(naturalSize_ + QSize(bar, 0), available).width());
    scroll_->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The window keeps this size and the user cannot resize it. A smaller screen is handled by
    // scrolling.
    setFixedSize(size);
}

// Relies on the seal page being the last tab, as makeSealPage is the last maker.
bool MainWindow::onSealPage() const { return tabs_->currentIndex() == tabs_->count() - 1; }

// Records the edits since the last commit as one step and returns whether a step was added. The
// step's name is pendingName_ when a command set one, otherwise it is derived from the changed
// fields. The pending name and the whole flag are reset after every call.
bool MainWindow::commitHistory() {
    historyTimer_.stop();
    bool stepped = false;
    if (history_.changed()) {
        const QString name = pendingName_.isEmpty() ? nameOfChange(history_.committed(), state_->doc) : pendingName_;
        stepped = history_.commit(name, pendingWhole_);
    } else {
        history_.commit(QString());
    }
    pendingName_.clear();
    pendingWhole_ = false;
    updateEditActions();
    return stepped;
}

void MainWindow::undo() {
    // Committing first turns edits still waiting on historyTimer_ into a step, so undo takes that
    // step back first.
    commitHistory();
    if (onSealPage()) {
        // The seal bitmap's steps, as the page's Undo button takes them.
        auto* button = tabs_->currentWidget()->findChild<QToolButton*>("SpeedButton32");
        // The page's own Undo button is used only while it is shown and enabled, so Ctrl+Z on the
        // seal page does exactly what that button would do.
        if (button && !button->isHidden() && button->isEnabled()) button->click();
    } else if (history_.undo()) {
        afterHistoryMove();
    }
    updateEditActions();
}

void MainWindow::redo() {
    commitHistory();
    if (onSealPage()) {
        AppState& s = *state_;
        bindings_->run([&] { s.seal.redo(); });
    } else if (history_.redo()) {
        afterHistoryMove();
    }
    updateEditActions();
}

void MainWindow::afterHistoryMove() {
    // A step that opened a file or started a new design takes the window's
    // file with it: a save in place writes where that document belongs.
    if (const std::optional<FileState>& file = history_.movedFile()) {
        currentFile_ = file->file;
        unsaved_ = file->unsaved;
    }
    syncPages();
    showr();
    historyTimer_.stop();  // the document is the step's: nothing to commit
    updateCaption();
}

void MainWindow::updateEditActions() {
    // Does nothing until buildMenu has made the actions.
    if (!undoAction_) return;
    const AppState& s = *state_;
    const bool seal = onSealPage();
    const bool canUndo = seal ? s.seal.canUndo() : history_.canUndo();
    const bool canRedo = seal ? s.seal.canRedo() : history_.canRedo();
    const QString what = seal ? QString("рисунок печати") : QString();
    undoAction_->setEnabled(canUndo);
    redoAction_->setEnabled(canRedo);
    // The parentheses make ": " + step a QString before the char pointer is added. Example:
    // "&Отменить: Верхние строки". An empty step leaves the bare verb.
    auto named = [](const char* verb, const QString& step) { return step.isEmpty() ? QString(verb) : verb + (": " + step); };
    undoAction_->setText(named("&Отменить", canUndo ? (seal ? what : history_.undoName()) : QString()));
    redoAction_->setText(named("&Повторить", canRedo ? (seal ? what : history_.redoName()) : QString()));
}

// Names an undo step after the first field that differs between the two designs. Picture fields
// are checked before the others, and a generic name is used when nothing differs.
QString MainWindow::nameOfChange(const io::Document& before, const io::Document& after) const {
    // f.at takes a mutable design. Only reads are done through these references.
    auto& a = const_cast<model::TSealDesign&>(before.design);
    auto& b = const_cast<model::TSealDesign&>(after.design);
    auto differs = [&](const form::Field& f) {
        // An indexed field compares its elements 1 to count(). A plain field compares only index
        // 0.
        for (int k = f.indexed() ? 1 : 0; k <= (f.indexed() ? f.count() : 0); ++k) {
            const form::FieldRef ra = f.at(a, k), rb = f.at(b, k);
            bool d;
            // Both references are taken to hold the same kind as ra. Text, bitmaps and outlines
            // compare by value, and everything else by its number.
            if (auto p = std::get_if<text::StyledText*>(&ra)) d = !(**p == *std::get<text::StyledText*>(rb));
            else if (auto q = std::get_if<raster::Bitmap*>(&ra)) d = !(**q == *std::get<raster::Bitmap*>(rb));
            else if (auto o = std::get_if<model::TOutline*>(&ra)) d = !(**o == *std::get<model::TOutline*>(rb));
            else d = form::numberIn(ra) != form::numberIn(rb);
            if (d) return true;
        }
        return false;
    };
    // A picture opened sets the percentages of its box too: the step is the picture.
    for (const form::Field& f : form::fields())
        if (f.hook == form::Hook::Picture && differs(f)) return "Рисунок";
    for (const form::Field& f : form::fields()) {
        // Fields that only say which line, picture or editor is current are skipped, and so are
        // fields that are not editable: a change of selection is not a design change.
        if (!f.editable() || f.hook == form::Hook::CurrentRingLine || f.hook == form::Hook::CurrentPicture ||
            f.hook == form::Hook::ActiveEditor)
            continue;
        if (!differs(f)) continue;
        switch (f.hook) {
            case form::Hook::UpperText: return "Верхние строки";
            case form::Hook::LowerText: return "Нижние строки";
            case form::Hook::CenterText: return "Строки в центре печати";
            case form::Hook::Picture: return "Рисунок";
            case form::Hook::OutlineField:
            case form::Hook::OutlineKind: return "Форма";
            default: break;
        }
        if (f.control.type == form::Control::Text) return QString::fromUtf8(form::caption(f.control.text()));
        const char* control = f.control.type == form::Control::Flag ? form::name(f.control.flag())
                                                                     : form::name(f.control.number());
        if (auto* w = findChild<QWidget*>(control)) {
            QString text;
            if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
            if (text.isEmpty()) text = w->accessibleName();
            if (text.isEmpty()) text = w->toolTip();
            // Removes mnemonic ampersands, so a caption "&Жирный" names the step "Жирный".
            text.remove('&');
            if (!text.isEmpty()) return text;
        }
        // When no widget text, accessible name or tooltip exists, the field's key names the step.
        return QString::fromUtf8(f.key);
    }
    return "Изменение параметров";
}

void MainWindow::timer1Timer() {
    // Hands over from the settle delay to the render delay, which showr stops again if another
    // edit comes.
    timer1_.stop();
    timer2_.start();
}

void MainWindow::timer2Timer() {
    timer2_.stop();
    // What does not fit (a ring text squeezed into a ring too short for it, a
    // center line or picture across the innermost ring) is said on the
    // status line after every change, with the preview shown or not.
    QStringList overflows;
    if (previewWindowOn_) {
        // With the preview shown, the render's own overflows are reported. Without it, misfits are
        // worked out from the design alone.
        preview_->renderPreview();
        for (const render::Renderer::Overflow& o : state_->renderer.overflows())
            overflows << qstr(render::describeOverflow(o));
    } else {
        for (const std::string& misfit : render::misfits(state_->doc.design)) overflows << qstr(misfit);
    }
    const QString said = overflows.join("; ");
    // The status line is cleared only when the last message was a misfit, so an unrelated status
    // text survives a change that fits.
    if (!said.isEmpty()) statusBar()->showMessage(said);
    else if (!misfitText_.isEmpty()) statusBar()->clearMessage();
    misfitText_ = said;
}

// Every design edit ends here. Example: an edit while timer1 is idle renders 600 + 250 ms later.
// Further edits during those 600 ms do not restart it. An edit during the 250 ms wait stops
// timer2, and timer1 begins a new 850 ms wait.
void MainWindow::showr() {
    if (!timer1_.isActive()) timer1_.start();
    timer2_.stop();
    // unsaved_.edited() is called on every edit. isModified itself compares the document with the
    // saved state.
    unsaved_.edited();
    captionTimer_.start();
    historyTimer_.start();  // one step for the handlers of this turn of the event loop
}

bool MainWindow::isModified() const { return unsaved_.differs(state_->doc); }

void MainWindow::updateCaption() {
    // "имя.rvx — Orvex 0.82": the file a save in place would write.
    QString title = currentFile_.isEmpty() ? QString(kTitle) : QFileInfo(currentFile_).fileName() + " — " + kTitle;
    // The asterisk shows when either the design differs from the last save or the seal bitmap has
    // not been saved.
    setWindowTitle(isModified() || hasUnsavedSeal() ? "*" + title : title);
}

void MainWindow::matchesFile(const QString& fileName) {
    // The caption is updated directly below, so a pending queued update is dropped.
    captionTimer_.stop();
    // The current document and locale become the saved state against which isModified compares.
    unsaved_.markSaved(state_->doc, state_->form.locale());
    currentFile_ = fileName;
    // Only a real file joins the recent list. An empty name stands for a design with no file.
    if (!fileName.isEmpty()) recent_.add(fileName);
    updateCaption();
}

// Asks about the design and then about the seal bitmap. It returns false on any cancel or failed
// save, and the caller then stops. askSave_ and askSealSave_ answer in place of the boxes when
// set.
bool MainWindow::confirmDiscard() {
    if (isModified()) {
        switch (askSave_ ? askSave_() : askSaveChanges(this, kTitle)) {
            case SaveAnswer::No: break;
            case SaveAnswer::Cancel: return false;
            case SaveAnswer::Yes:
                // A save that is cancelled or fails keeps the current work and stops the caller.
                if (!save()) return false;
                break;
        }
    }
    // The seal bitmap is work of its own: an aged seal exists in no file.
    if (!hasUnsavedSeal()) return true;
    switch (askSealSave_ ? askSealSave_() : askSaveChanges(this, kTitle, "Рисунок печати не сохранён. Сохранить?")) {
        case SaveAnswer::No:
            // Given up knowingly: not asked again until the bitmap changes.
            state_->seal.sealSaved();
            updateCaption();
            return true;
        case SaveAnswer::Cancel: return false;
        case SaveAnswer::Yes: return askSaveSealPicture();
    }
    return false;
}

void MainWindow::openDesign(const QString& fileName) {
    // Both the recent-files menu and a dropped file come here, so the same question is asked
    // before a file replaces the design.
    if (confirmDiscard()) openFile(ustr(fileName));
}

void MainWindow::openArguments(const QStringList& arguments) {
    // Only the first command-line argument is opened. Any others are ignored.
    if (!arguments.isEmpty()) openDesign(arguments.first());
}

void MainWindow::syncPages() {
    // The preview button shows whether the preview is shown, whatever a file said.
    state_->doc.controls.flag(form::FlagId::SpeedButton35) = previewWindowOn_ && preview_ && preview_->isVisible();
    bindings_->sync();
    for (Page* p : pages_) p->refresh();
    // A zero-delay caption update, since seal commands can change whether there is unsaved work
    // without changing the design.
    captionTimer_.start();  // a seal command changes no design but may be work to keep
    updateEditActions();
}

void MainWindow::message(const QString& text) {
    // message, errorMessage and warningMessage differ only in the icon. Each box is modal over
    // this window and titled with the program name.
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::errorMessage(const QString& text) {
    QMessageBox box(QMessageBox::Critical, kTitle, text, QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::warningMessage(const QString& text) {
    QMessageBox box(QMessageBox::Warning, kTitle, text, QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::togglePreview(bool down) {
    AppState& s = *state_;
    // With an outline that cannot be drawn yet, a message is shown, and previewWindowOn_ and the
    // flag stay as they were.
    if (!geometry::outlineDrawable(s.doc.design.outline)) {
        message(geometry::kOutlineNotReadyMessage);
        return;
    }
    previewWindowOn_ = down;
    s.doc.controls.flag(form::FlagId::SpeedButton35) = down;
    if (down) {
        preview_->show();
        // Rendered right away, so the window does not wait for the timers to show the current
        // design.
        preview_->renderPreview();
    } else {
        preview_->hide();
    }
}

void MainWindow::writeTemplate() {
    // Without state_->temp there is no place for the template, and nothing is written.
    if (!state_->temp) return;
    try {
        io::saveParameters(state_->temp->newDesignTemplate(), state_->doc);
    } catch (const Error& e) {
        errorMessage(qstr(e.what()));
    }
}

void MainWindow::newDesign() {
    AppState& s = *state_;
    commitHistory();
    // The file state before the change goes into the history step, so undo restores the window's
    // file as well as the design.
    const FileState before = fileState();
    pendingName_ = "Новая печать";
    // pendingWhole_ is passed to history_.commit for steps that replace the whole document: new,
    // open and template.
    pendingWhole_ = true;
    templateOrigin_.reset();
    try {
        if (s.temp) {
            io::loadParameters(s.temp->newDesignTemplate(), s.doc, s.form.locale());
        } else {
            // Without a template file, a fresh start-up document is used.
            s.doc = io::startupDocument(s.form.locale(), ".");
        }
    } catch (const Error& e) {
        // A failed load is reported, but the rest still runs, so the pages, history and file state
        // follow whatever s.doc now holds.
        s.showMessage(e.what());
    }
    syncPages();
    showr();
    // This commit records the new design as one named step. If nothing changed, no step is added
    // and no file change is recorded.
    const bool stepped = commitHistory();
    // A new design has no file, so a later save asks for a name.
    matchesFile(QString());
    if (stepped) history_.fileChanged(before, fileState());
}

bool MainWindow::askNewFromTemplate() {
    if (!confirmDiscard()) return false;
    TemplateDialog dialog(this, state_->form.locale());
    // A cancelled dialog or an empty template path leaves the current design untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenPath().isEmpty()) return false;
    return newFromTemplate(dialog.chosenPath(), dialog.values(), dialog.size());
}

bool MainWindow::newFromTemplate(const QString& templatePath, const std::map<std::string, std::string>& values,
                                 std::optional<geometry::SealSize> size) {
    AppState& s = *state_;
    const std::string path = ustr(templatePath);
    // The template is read into a separate document, so a failed read leaves the window's design
    // as it was.
    io::Document doc = io::startupDocument(s.form.locale(), ".");
    try {
        io::loadParameters(path, doc, s.form.locale());
    } catch (const Error& e) {
        s.showMessage(io::openFailureMessage(path, e.what()));
        return false;
    }
    if (size) form::Form(doc.design, doc.controls).resizeSeal(*size);
    TemplateOrigin origin{QFileInfo(templatePath).completeBaseName().toStdString(), {}, {}, {}, {}};
    for (const std::string& field : model::placeholderNames(doc.design)) {
        const auto v = values.find(field);
        // Each placeholder in the template is recorded with the typed value, or an empty string
        // when none was typed, for the proof's list.
        origin.values.emplace_back(field, v == values.end() ? std::string() : v->second);
    }
    model::fillPlaceholders(doc.design, values);
    // The texts right after filling are kept, so makeProof can tell later whether they were edited
    // since.
    origin.upper = doc.design.upperText;
    origin.lower = doc.design.lowerText;
    origin.center = doc.design.center.centerText;
    // A new design with no file yet, edited from the start-up one: closing asks.
    newDesign();
    templateOrigin_ = std::move(origin);
    commitHistory();
    pendingName_ = "Создание по шаблону";
    pendingWhole_ = true;
    // Two steps result: "Новая печать" from newDesign, then this one, and matchesFile is not
    // called again. The filled-in template shows as unsaved under no file.
    s.doc = std::move(doc);
    syncPages();
    showr();
    commitHistory();
    updateCaption();
    return true;
}

// A name given without ".rvx" gets the extension before it is opened.
bool MainWindow::openParameters(const QString& fileName) { return openFile(io::withRvxExtension(ustr(fileName))); }

bool MainWindow::openFile(const std::string& name) {
    AppState& s = *state_;
    bool opened = false;
    // A whole copy an interrupted save left beside the file is named with
    // whatever else the open has to say, in the same box.
    const std::string kept = io::keptCopiesNote(name);
    // Joins the note with the other message. Example: problems "A" and note "B" become "A", a
    // blank line, then "B". Either one alone is shown by itself.
    auto withKept = [&](std::string text) { return kept.empty() ? text : text.empty() ? kept : text + "\n\n" + kept; };
    commitHistory();
    const FileState before = fileState();
    try {
        const io::ReadReport report = io::loadParameters(name, s.doc, s.form.locale());
        opened = true;
        templateOrigin_.reset();
        pendingName_ = "Открытие «" + qstr(fileLabel(name)) + "»";
        pendingWhole_ = true;
        // One box for the whole file, over the window that shows it.
        syncPages();
        const std::string problems = report.problems.empty() ? "" : io::describeProblems(report, fileLabel(name), s.locale);
        if (!problems.empty() || !kept.empty()) s.showWarning(withKept(problems));
    } catch (const Error& e) {
        s.showMessage(withKept(io::openFailureMessage(name, e.what())));
    }
    syncPages();
    showr();
    const bool stepped = commitHistory();
    // Only a file that opened becomes the window's file and enters the recent list. On failure the
    // file name stays as it was.
    if (opened) matchesFile(qstr(name));
    if (stepped) history_.fileChanged(before, fileState());
    return opened;
}

bool MainWindow::saveParameters(const QString& fileName) {
    // The saved name, with ".rvx" added when missing, becomes the window's file.
    const std::string name = io::withRvxExtension(ustr(fileName));
    try {
        io::saveParameters(name, state_->doc);
    } catch (const Error& e) {
        state_->showMessage(io::saveFailureMessage(name, e.what()));
        return false;
    }
    matchesFile(qstr(name));
    return true;
}

bool MainWindow::saveSealPicture(const QString& fileName, const PictureSaveOptions& options) {
    AppState& s = *state_;
    // A name without an extension gets the 16-colour bitmap one. The kind is then read from the
    // final name, so an extension the user typed decides the format.
    const std::string name = io::withPictureExtension(ustr(fileName), io::PictureKind::Bmp16);
    const io::PictureKind kind = io::pictureKindOf(name);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const io::SealSave save(s.seal.bitmap(), s.seal.plainRender(), s.doc.design, kind, options);
        io::saveSealPicture(name, save.picture());
        // The wait cursor is restored on both the success and the failure path, before any message
        // box.
        QApplication::restoreOverrideCursor();
    } catch (const Error& e) {
        QApplication::restoreOverrideCursor();
        errorMessage(qstr(io::saveFailureMessage(name, e.what())));
        return false;
    }
    // Only after a successful write is the bitmap marked saved, which clears its part of the
    // asterisk.
    s.seal.sealSaved();
    updateCaption();
    return true;
}

bool MainWindow::askMakePlate() {
    AppState& s = *state_;
    // Without a seal bitmap the window's seal is its design, drawn afresh.
    if (s.seal.sealCreated() && !confirmStaleSeal()) return false;
    PlateDialog dialog(this);
    if (lastPlate_) dialog.setRequest(*lastPlate_);
    const int answer = dialog.exec();
    // The request is remembered even when the dialog is cancelled, so the next plate dialog starts
    // with what was entered.
    lastPlate_ = dialog.request();  // kept for the next plate while the window is open
    if (answer != QDialog::Accepted) return false;
    QStringList filters;
    // Only the vector formats are offered, matching the check in makePlate.
    for (const io::PictureFormat& f : io::pictureFormats())
        if (f.vector) filters << qstr(f.filterCaption);
    QString filter;
    const QString name = QFileDialog::getSaveFileName(this, "Пластина для гравировки", QString(), filters.join(";;"),
                                                      &filter, QFileDialog::DontUseNativeDialog);
    if (name.isEmpty()) return false;
    const io::PictureFormat* chosen = io::pictureFormatByFilter(ustr(filter));
    // An unknown filter falls back to PDF for a name without an extension.
    return makePlate(qstr(io::withPictureExtension(ustr(name), chosen ? chosen->kind : io::PictureKind::Pdf)),
                     dialog.request());
}

bool MainWindow::makePlate(const QString& fileName, const PlateRequest& request) {
    AppState& s = *state_;
    const std::string name = ustr(fileName);
    const io::PictureKind kind = io::pictureKindOf(name);
    if (!io::isVectorPicture(kind)) {
        errorMessage("Пластина записывается в PDF, SVG, EPS или DXF");
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // current names the file a failure concerns. Empty means the error is about packing or plate
    // limits and is shown as it is. name means writing the plate failed. Any other path means
    // reading that input failed.
    std::string current = name;  // the file a failure is about
    try {
        std::vector<io::PlateSeal> seals;
        // The window's seal: its design when the bitmap is still its render.
        if (request.ownCopies > 0) {
            const double sizeMm = s.doc.design.outline.formSizeMm;
            // The design is traced when no bitmap exists, or when the bitmap is still its plain
            // render. A bitmap aged by hand is traced as pixels.
            const bool design = !s.seal.sealCreated() || s.seal.plainRender();
            seals.push_back({design ? io::traceDesignSeal(s.doc.design, request.style)
                                    : io::traceBitmapSeal(s.seal.bitmap(), sizeMm, request.style),
                             request.ownCopies});
        }
        for (const PlateRequest::File& f : request.files) {
            current = ustr(f.path);
            if (io::pictureKindOf(current) == io::PictureKind::Bmp16) {
                int32_t ppm = 0;
                const raster::Bitmap bitmap = raster::loadBmpFile(current, &ppm);
                // A bitmap that records its pixels per metre gets its own size. Otherwise the
                // current design's size is assumed.
                const double sizeMm = ppm > 0 ? io::recordedSizeMm(bitmap, ppm) : s.doc.design.outline.formSizeMm;
                seals.push_back({io::traceBitmapSeal(bitmap, sizeMm, request.style), f.copies});
            } else {
                // A parameters file is loaded into its own document, so the window's design is not
                // touched.
                io::Document doc = io::startupDocument(s.form.locale(), ".");
                io::loadParameters(current, doc, s.form.locale());
                seals.push_back({io::traceDesignSeal(doc.design, request.style), f.copies});
            }
        }
        current.clear();  // packing and the plate's limits: their messages say what to change
        const io::PlateFile plate = io::writePlate(seals, request.plate, io::vectorKindOf(kind));
        current = name;
        // The plate is written only after every seal has been traced and packed, so an error
        // leaves any existing file as it was.
        writeFileAtomically(name, plate.bytes);
        QApplication::restoreOverrideCursor();
    } catch (const Error& e) {
        QApplication::restoreOverrideCursor();
        errorMessage(qstr(current.empty()   ? std::string(e.what())
                          : current == name ? io::saveFailureMessage(name, e.what())
                                            : io::openFailureMessage(current, e.what())));
        return false;
    }
    return true;
}

bool MainWindow::askMakeProof() {
    ProofDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) return false;
    const io::ProofFields fields = dialog.fields();
    const QString name = QFileDialog::getSaveFileName(this, io::kProofTitle, QString(), "PDF (*.pdf)", nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    // An empty name means the save dialog was cancelled.
    return !name.isEmpty() && makeProof(name, fields);
}

bool MainWindow::makeProof(const QString& fileName, const io::ProofFields& typed) {
    AppState& s = *state_;
    std::string name = ustr(fileName);
    // Any name not already recognised as PDF gets ".pdf" added.
    if (io::pictureKindOf(name) != io::PictureKind::Pdf) name += ".pdf";
    io::ProofFields fields = typed;
    const model::TSealDesign& d = s.doc.design;
    // The template's name and values are put on the proof only while all three texts still equal
    // what the template produced.
    if (templateOrigin_ && templateOrigin_->upper == d.upperText && templateOrigin_->lower == d.lowerText &&
        templateOrigin_->center == d.center.centerText) {
        fields.templateName = templateOrigin_->name;
        fields.values = templateOrigin_->values;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    io::DesignProof proof;
    try {
        proof = io::proofOfDesign(d, fields);
    } catch (const Error& e) {
        QApplication::restoreOverrideCursor();
        errorMessage(e.what());
        return false;
    }
    try {
        writeFileAtomically(name, proof.pdf);
    } catch (const Error& e) {
        QApplication::restoreOverrideCursor();
        errorMessage(qstr(io::saveFailureMessage(name, e.what())));
        return false;
    }
    // Overflows are reported after the file is written, so a squeezed ring text does not stop the
    // proof.
    QApplication::restoreOverrideCursor();
    // The client is about to sign the seal: a ring text squeezed into its ring is said.
    if (!proof.overflows.empty()) {
        std::string said;
        for (const std::string& o : proof.overflows) said += (said.empty() ? "" : "\n") + o;
        s.showWarning(said);
    }
    return true;
}

void MainWindow::printSeal() {
    AppState& s = *state_;
    // The same checks as saving the picture: checkm must pass and a stale seal must be recreated
    // or kept.
    if (!s.seal.checkm() || !confirmStaleSeal()) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The seal's centre goes to the placement point and its N pixels span
    // formSizeMm millimetres. The point is measured from the paper's edge, or
    // with "EX-метод" from the edge of the printable area.
    const model::TSealDesign& d = s.doc.design;
    QPainter painter(&printer);
    // Device pixels per millimetre, from the printer's dots per inch divided by millimetres per
    // inch.
    const double dpmm = printer.resolution() / geometry::kMmPerInch;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    // The painter's origin is the printable area's corner. Adding paper.left - page.left, which is
    // minus the margin, measures from the paper's edge. Example: a 100 px margin and a centre 708
    // px from the edge draws at 608 px in painter terms.
    const double offsetX = s.exMethod ? 0 : paper.left() - page.left();
    const double offsetY = s.exMethod ? 0 : paper.top() - page.top();
    const io::SheetPlacement at = io::sheetPlacementOf(d);
    const double side = at.sealSideMm * dpmm;
    const double cx = offsetX + at.centreXMm * dpmm, cy = offsetY + at.centreYMm * dpmm;
    // The bitmap is scaled into a square sealSideMm wide, centred on the placement point, whatever
    // its pixel count.
    painter.drawImage(QRectF(cx - side / 2, cy - side / 2, side, side), toImage(s.seal.bitmap()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when the user cancels or a save fails.
    if (!confirmDiscard()) {
        event->ignore();
        return;
    }
    // removeFiles(0) on state_->temp is called only once the close has been confirmed.
    if (state_->temp) state_->temp->removeFiles(0);
    // The preview and about windows close with the main window, so none stays behind.
    QApplication::closeAllWindows();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
    // The about window is hidden when the main window becomes active again, so it does not stay
    // open behind it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && about_) about_->hide();
    QMainWindow::changeEvent(event);
}

}  // namespace orvex::app
