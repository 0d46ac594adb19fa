#include "app/main_window.h"

#include <QApplication>
#include <QDateTime>
#include <set>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/about_window.h"
#include "app/bitmap_image.h"
#include "app/pages/page.h"
#include "app/preview_window.h"
#include "core/base/error.h"
#include "core/geometry/outline.h"
#include "core/io/picture_export.h"
#include "core/text/font_engine.h"

namespace orvex::app {

namespace {

constexpr const char* kTitle = "Orvex 0.82";
constexpr const char* kParameterFilter = "Параметры Orvex 0.8 (*.rvx)";
constexpr int kClientWidth = 504, kClientHeight = 408;

// Status-bar progress, repainted at once but never more than ~30 times a second.
class StatusProgress : public render::ProgressSink {
public:
    explicit StatusProgress(QStatusBar* bar) : bar_(bar) {}
    void progress(std::string_view caption, int percent) override {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now - last_ < 33 && percent != 100) return;
        last_ = now;
        bar_->showMessage(qstr(render::progressText(caption, percent)));
        bar_->repaint();
    }
    void clear() override {
        bar_->clearMessage();
        bar_->repaint();
    }

private:
    QStatusBar* bar_;
    qint64 last_ = 0;
};

}  // namespace

MainWindow::MainWindow(const form::NumberLocale& locale)
    : state_(std::make_unique<AppState>(locale)), bindings_(std::make_unique<Bindings>(*state_)) {
    setObjectName("Form1");
    setWindowTitle(kTitle);
    AppState& s = *state_;
    s.showMessage = [this](const std::string& text) { errorMessage(qstr(text)); };
    s.setStatus = [this](const std::string& text) { statusBar()->showMessage(qstr(text)); };
    s.syncPages = [this] { syncPages(); };
    s.form.onShowr = [this] { showr(); };
    // A font name is applied only when it is one of the list's (case aside).
    auto families = std::make_shared<std::set<QString>>();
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
    setCentralWidget(client);
    statusBar()->setObjectName("StatusBar1");
    statusBar()->setSizeGripEnabled(false);

    auto* progress = new StatusProgress(statusBar());
    s.renderer.setProgressSink(progress);
    s.seal.setProgressSink(progress);

    const std::pair<const char*, Page* (*)(AppState&, Bindings&)> pages[] = {
        {"Строки", makeRingTextPage},
        {"Параметры строк", makeRingParamsPage},
        {"Центр", makeCenterPage},
        {"Форма", makeOutlinePage},
        {"Создание и редактирование", makeSealPage},
    };
    for (const auto& [caption, make] : pages) {
        Page* page = make(s, *bindings_);
        pages_.push_back(page);
        tabs_->addTab(page, caption);
    }
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { statusBar()->clearMessage(); });

    preview_ = new PreviewWindow(s, this);
    connect(preview_, &PreviewWindow::closed, this, [this] {
        // The button pops up; the refresh then draws nothing into the hidden window.
        if (previewButton_) previewButton_->setChecked(false);
        state_->doc.controls.flag(form::FlagId::SpeedButton35) = 0;
    });
    about_ = new AboutWindow(this);

    // Timer1 settles a burst of edits, Timer2 renders; enabling a running
    // timer does not restart it.
    timer1_.setInterval(600);
    timer2_.setInterval(250);
    connect(&timer1_, &QTimer::timeout, this, &MainWindow::timer1Timer);
    connect(&timer2_, &QTimer::timeout, this, &MainWindow::timer2Timer);

    const int menuHeight = menuBar()->sizeHint().height();
    setFixedSize(kClientWidth, kClientHeight + menuHeight);
    syncPages();
    showr();
    statusBar()->clearMessage();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    move(screen.width() / 2 - width() / 2, screen.height() / 2 - height() / 2);
    writeTemplate();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenu() {
    QMenu* file = menuBar()->addMenu("File");
    file->setObjectName("File1");
    auto add = [&](QMenu* menu, const char* name, const char* caption, auto slot) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(file, "N5", "Создать новую печать", [this] { newDesign(); });
    add(file, "N1", "Сохранить параметры", [this] {
        const QString name = QFileDialog::getSaveFileName(this, QString(), QString(), kParameterFilter);
        if (!name.isEmpty()) saveParameters(name);
    });
    add(file, "N3", "Открыть параметры", [this] {
        const QString name = QFileDialog::getOpenFileName(this, QString(), QString(), kParameterFilter);
        if (!name.isEmpty()) openParameters(name);
    });
    add(file, "N2", "Сохранить рисунок печати", [this] {
        if (!state_->seal.checkm()) return;
        const QString name = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                          "Bitmap 16 bit (*.bmp);;JPEG (*.jpg);;PNG (*.png)");
        if (!name.isEmpty()) saveSealPicture(name);
    });
    add(file, "N6", "Выход", [this] { close(); });
    QAction* aboutAction = menuBar()->addAction("О программе");
    aboutAction->setObjectName("N4");
    connect(aboutAction, &QAction::triggered, this, [this] { about_->show(); });
}

void MainWindow::buildToolBar(QWidget* bar) {
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    auto button = [&](const char* name, const char* hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        b->setFixedSize(24, 24);
        row->addWidget(b);
        return b;
    };
    connect(button("SpeedButton41", "Создать новую печать", QStyle::SP_FileIcon), &QToolButton::clicked, this,
            [this] { newDesign(); });
    connect(button("SpeedButton36", "Сохранить параметры печати", QStyle::SP_DialogSaveButton),
            &QToolButton::clicked, this, [this] {
                const QString name = QFileDialog::getSaveFileName(this, QString(), QString(), kParameterFilter);
                if (!name.isEmpty()) saveParameters(name);
            });
    connect(button("SpeedButton39", "Открыть параметры печати", QStyle::SP_DialogOpenButton), &QToolButton::clicked,
            this, [this] {
                const QString name = QFileDialog::getOpenFileName(this, QString(), QString(), kParameterFilter);
                if (!name.isEmpty()) openParameters(name);
            });
    connect(button("SpeedButton37", "Сохранить рисунок печати", QStyle::SP_DriveFDIcon), &QToolButton::clicked,
            this, [this] {
                if (!state_->seal.checkm()) return;
                const QString name = QFileDialog::getSaveFileName(
                    this, QString(), QString(), "Bitmap 16 bit (*.bmp);;JPEG (*.jpg);;PNG (*.png)");
                if (!name.isEmpty()) saveSealPicture(name);
            });
    connect(button("SpeedButton38", "Распечатать", QStyle::SP_FileDialogDetailedView), &QToolButton::clicked, this,
            [this] { printSeal(); });
    previewButton_ = button("SpeedButton35", "Предварительный просмотр", QStyle::SP_DesktopIcon);
    bindings_->toggle(form::FlagId::SpeedButton35, previewButton_);
    connect(previewButton_, &QToolButton::clicked, this, [this](bool down) { togglePreview(down); });
    row->addStretch(1);
}

void MainWindow::timer1Timer() {
    timer1_.stop();
    timer2_.start();
}

void MainWindow::timer2Timer() {
    timer2_.stop();
    if (previewWindowOn_) preview_->renderPreview();
}

void MainWindow::showr() {
    if (!timer1_.isActive()) timer1_.start();
    timer2_.stop();
}

void MainWindow::syncPages() {
    bindings_->sync();
    for (Page* p : pages_) p->refresh();
}

void MainWindow::message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::errorMessage(const QString& text) {
    QMessageBox box(QMessageBox::Critical, kTitle, text, QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::togglePreview(bool down) {
    AppState& s = *state_;
    if (!geometry::outlineReady(s.doc.design.outline)) {
        message(geometry::kOutlineNotReadyMessage);
        return;
    }
    previewWindowOn_ = down;
    s.doc.controls.flag(form::FlagId::SpeedButton35) = down;
    if (down) {
        preview_->show();
        preview_->renderPreview();
    } else {
        preview_->hide();
    }
}

void MainWindow::writeTemplate() {
    if (!state_->temp) return;
    try {
        io::saveParameters(state_->temp->newDesignTemplate(), state_->doc);
    } catch (const Error& e) {
        errorMessage(qstr(e.what()));
    }
}

void MainWindow::newDesign() {
    AppState& s = *state_;
    try {
        if (s.temp) {
            io::loadParameters(s.temp->newDesignTemplate(), s.doc, s.locale);
        } else {
            s.doc = io::startupDocument(s.locale, ".");
        }
    } catch (const Error& e) {
        errorMessage(qstr(e.what()));
    }
    syncPages();
    showr();
}

void MainWindow::openParameters(const QString& fileName) {
    AppState& s = *state_;
    try {
        const io::ReadReport report = io::loadParameters(io::withRvxExtension(ustr(fileName)), s.doc, s.locale);
        for (const auto& warning : report.conversionErrors) errorMessage(qstr(warning));
    } catch (const Error& e) {
        errorMessage(qstr(e.what()));
    }
    syncPages();
    showr();
}

void MainWindow::saveParameters(const QString& fileName) {
    try {
        io::saveParameters(io::withRvxExtension(ustr(fileName)), state_->doc);
    } catch (const Error& e) {
        errorMessage(qstr(e.what()));
    }
}

void MainWindow::saveSealPicture(const QString& fileName) {
    std::string name = ustr(fileName);
    if (io::pictureKindOf(name) == io::PictureKind::Unknown) name += ".bmp";
    try {
        io::savePicture(name, state_->seal.bitmap());
    } catch (const Error& e) {
        errorMessage(qstr(e.what()));
    }
}

void MainWindow::printSeal() {
    AppState& s = *state_;
    if (!s.seal.checkm()) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The seal's centre goes to the placement point and its N pixels span
    // formSizeMm millimetres. The point is measured from the paper's edge, or
    // with "EX-метод" from the edge of the printable area.
    const model::TSealDesign& d = s.doc.design;
    QPainter painter(&printer);
    const double dpmm = printer.resolution() / 25.4;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const double offsetX = s.exMethod ? 0 : paper.left() - page.left();
    const double offsetY = s.exMethod ? 0 : paper.top() - page.top();
    const double side = d.outline.formSizeMm * dpmm;
    const double cx = offsetX + d.sheet.placementXCm * 10 * dpmm, cy = offsetY + d.sheet.placementYCm * 10 * dpmm;
    painter.drawImage(QRectF(cx - side / 2, cy - side / 2, side, side), toImage(s.seal.bitmap()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (state_->temp) state_->temp->removeFiles(0);
    QApplication::closeAllWindows();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && about_) about_->hide();
    QMainWindow::changeEvent(event);
}

}  // namespace orvex::app
