// What the program sets up on the application before any window exists: its
// name, icon and font, and the Russian texts of Qt's standard dialogs and
// buttons, so every text the user sees reads in Russian.
#pragma once

#include "core/base/number_text.h"

class QApplication;

namespace orvex::app {

// Loads Qt's own Russian translations (file, colour, font and print dialogs,
// message box buttons). Returns false when they are not installed; the
// dialogs then stay in Qt's English.
bool installRussianTranslations(QApplication& app);

void setUpApplication(QApplication& app);

// The font of every window (the layout of the pages is measured in it).
void setProgramFont();

// The desktop's number notation (Qt's system locale, which follows LANG and
// LC_ALL): a decimal comma and a no-break space between thousands on a
// Russian desktop.
NumberLocale desktopNumberLocale();

}  // namespace orvex::app
