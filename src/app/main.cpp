// orvex: the designer window.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/application.h"
#include "app/main_window.h"
#include "app/window_slot.h"
#include "core/base/version.h"

namespace {

constexpr const char* kUsage =
    "Использование: orvex [ФАЙЛ.rvx]\n"
    "Открывает конструктор печатей Orvex; с именем файла параметров — сразу с этим файлом.\n"
    "\n"
    "  --help     эта справка\n"
    "  --version  версия программы\n"
    "\n"
    "Печать без окна: orvex-cli --help\n";

// The answers that need no window. Returns the exit status, or -1 to go on.
int answerWithoutWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        const bool help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
        const bool version = std::strcmp(argv[i], "--version") == 0;
        if (!help && !version) continue;
        const int written = help ? std::fputs(kUsage, stdout) : std::printf("%s\n", orvex::kProgramTitle);
        return written < 0 || std::fflush(stdout) != 0 || std::ferror(stdout) ? 1 : 0;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = answerWithoutWindow(argc, argv); status >= 0) return status;
    QApplication app(argc, argv);
    orvex::app::setUpApplication(app);

    orvex::app::MainWindow window(orvex::app::desktopNumberLocale());
    // A second window opens a step aside from the first, not on top of it.
    const orvex::app::WindowSlot slot;
    window.move(window.pos() + slot.offset());
    window.show();
    QStringList arguments = QApplication::arguments().mid(1);
    arguments.removeAll("--");
    window.openArguments(arguments);
    return QApplication::exec();
}
