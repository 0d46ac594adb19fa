// orvex: the designer window.
#include <QApplication>
#include <QLocale>

#include "app/application.h"
#include "app/main_window.h"
#include "app/window_slot.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    orvex::app::setUpApplication(app);

    // Numbers in the fields follow the user's locale.
    const QLocale locale = QLocale::system();
    orvex::form::NumberLocale numbers;
    numbers.decimal = locale.decimalPoint().isEmpty() ? '.' : locale.decimalPoint().at(0).toLatin1();
    if (numbers.decimal == 0) numbers.decimal = '.';
    numbers.thousands = locale.groupSeparator().toUtf8().toStdString();

    orvex::app::MainWindow window(numbers);
    // A second window opens a step aside from the first, not on top of it.
    const orvex::app::WindowSlot slot;
    window.move(window.pos() + slot.offset());
    window.show();
    window.openArguments(QApplication::arguments().mid(1));
    return QApplication::exec();
}
