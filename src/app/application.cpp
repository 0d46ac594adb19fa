#include "app/application.h"
#include "core/base/version.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace orvex::app {

bool installRussianTranslations(QApplication& app) {
    // qtbase_ru also carries the dialogs of the print support module.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}

NumberLocale desktopNumberLocale() {
    const QLocale locale = QLocale::system();
    NumberLocale numbers;
    const QString decimal = locale.decimalPoint();
    // A separator outside ASCII (Arabic, Persian) is left for the point.
    if (decimal.size() == 1 && decimal.at(0).unicode() < 0x80) numbers.decimal = decimal.at(0).toLatin1();
    numbers.thousands = locale.groupSeparator().toUtf8().toStdString();
    return numbers;
}

void setProgramFont() {
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    QApplication::setFont(font);
}

void setUpApplication(QApplication& app) {
    // Only the name: a display name would be appended to every window's
    // caption (" — Orvex 0.82"), and the captions are the program's own.
    QApplication::setApplicationName(kProgramTitle);
    // The installed desktop entry and icon share this name.
    QGuiApplication::setDesktopFileName("example.orvex.Orvex");
    QApplication::setWindowIcon(QIcon::fromTheme("example.orvex.Orvex"));
    setProgramFont();
    installRussianTranslations(app);
}

}  // namespace orvex::app
