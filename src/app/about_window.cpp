/*
 * Builds a small tool window of centred labels in fixed fonts and colours. Two link labels open a
 * mail client and a web page through the desktop, and the title and team labels hide the window
 * when clicked. The window filters every event of the application, so Escape anywhere, or any
 * mouse press inside the main window, hides it; it also hides when the main window takes focus. On
 * show it moves to the main window's top-left corner and is then fitted onto the screen.
 */
#include "app/about_window.h"
#include "app/dialog_fit.h"
#include "core/base/version.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace orvex::app {

namespace {

constexpr const char* kMail = "seals@orvex.example";
constexpr const char* kPage = "https://orvex.example";

// A label that runs an action when clicked.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
        : QLabel(text, parent), onClick_(std::move(onClick)) {}

protected:
    // Acts on release, not press, and does nothing when no action was given.
    void mouseReleaseEvent(QMouseEvent*) override {
        if (onClick_) onClick_();
    }

private:
    std::function<void()> onClick_;
};

// Sets the object name, a font with a pixel size, the text colour through the WindowText role, and
// centred alignment. It returns the same label, so the call can go straight into addWidget.
QLabel* styled(QLabel* l, const char* name, const char* family, int px, const QColor& color, bool bold, bool italic) {
    l->setObjectName(name);
    QFont f(family);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool), main_(mainWindow) {
    setObjectName("Form3");
    setWindowTitle("О программе");
    setFixedSize(248, 188);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    // One hide action is shared by the title and team labels.
    auto hide = [this] { this->hide(); };
    layout->addWidget(styled(new ClickLabel(kProgramTitle, hide, this), "Label1", "Times New Roman", 40, Qt::red,
                             true, true));
    layout->addWidget(styled(new ClickLabel("Команда Orvex", hide, this), "Label3", "Courier", 21, Qt::blue, true, true));
    layout->addWidget(styled(new QLabel("Тел.: +7 (000) 000-00-00", this), "Label2", "Liberation Sans", 16,
                             Qt::black, false, false));
    layout->addWidget(styled(new QLabel("с 10:00 до 18:00", this), "Label6", "Liberation Sans", 16, Qt::black,
                             false, false));
    layout->addWidget(styled(new QLabel("по рабочим дням", this), "Label7", "Liberation Sans", 16, Qt::black,
                             false, false));
    auto* mail = new ClickLabel(QString("E-mail: ") + kMail,
                                [] { QDesktopServices::openUrl(QUrl(QString("mailto:") + kMail)); }, this);
    auto* page = new ClickLabel(QString("Page: ") + kPage, [] { QDesktopServices::openUrl(QUrl(kPage)); }, this);
    // Both are cast to QLabel so the list has one element type. The object names are chosen by
    // comparing pointers.
    for (QLabel* l : {static_cast<QLabel*>(mail), static_cast<QLabel*>(page)}) {
        styled(l, l == mail ? "Label4" : "Label5", "Liberation Sans", 16, QColor(0, 0, 128), false, false);
        l->setCursor(Qt::PointingHandCursor);
        layout->addWidget(l);
    }
    // Installed on qApp, the filter sees the events of every object, including keys that the main
    // window holds.
    qApp->installEventFilter(this);
    // Only focus moving to the main window's own handle hides it; focus going to other windows
    // leaves it shown.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (focus && focus == main_->windowHandle()) this->hide();
    });
}

// Escape is consumed, so the main window does not also act on it. A mouse press is not consumed,
// so the click still reaches the main window after hiding. Both checks require the window to be
// visible.
bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    // Escape closes it wherever the keys go (the main window keeps them).
    if (event->type() == QEvent::KeyPress && isVisible() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && isVisible()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Comparing window() with main_ matches a press on any child of the main window, its menu
        // included.
        if (widget && widget->window() == main_) hide();
    }
    return false;
}

void AboutWindow::showEvent(QShowEvent*) {
    // It is moved first, so fitOnScreen works from the main window's corner.
    move(main_->frameGeometry().topLeft());
    fitOnScreen(this);
}

}  // namespace orvex::app
