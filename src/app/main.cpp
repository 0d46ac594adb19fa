// orvex: the designer window.
#include <QApplication>
#include <QLocale>

#include "app/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvex 0.82");
    QApplication::setApplicationDisplayName("Orvex 0.82");
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    QApplication::setFont(font);

    // Numbers in the fields follow the user's locale.
    const QLocale locale = QLocale::system();
    orvex::form::NumberLocale numbers;
    numbers.decimal = locale.decimalPoint().isEmpty() ? '.' : locale.decimalPoint().at(0).toLatin1();
    if (numbers.decimal == 0) numbers.decimal = '.';
    numbers.thousands = locale.groupSeparator().toUtf8().toStdString();

    orvex::app::MainWindow window(numbers);
    window.show();
    return QApplication::exec();
}
