/*
 * Keeps the recent-files list in the user settings and builds the submenu from it. Every call
 * reads the stored list afresh. add and remove turn paths into clean absolute paths before
 * comparing them, and store writes the whole list back.
 */
#include "app/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace orvex::app {

namespace {

constexpr const char* kKey = "recentFiles";

// Not the application's display name, which carries the version: the list
// outlives an upgrade.
QSettings settings() { return QSettings("Orvex", "orvex"); }

QString absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

// The list is capped on read as well, in case the settings hold more than kMaxFiles entries.
QStringList RecentFiles::files() const { return settings().value(kKey).toStringList().mid(0, kMaxFiles); }

void RecentFiles::add(const QString& path) {
    QStringList list = files();
    const QString file = absolute(path);
    // removeAll followed by prepend keeps each path once: adding c to [a, b, c] gives [c, a, b].
    list.removeAll(file);
    list.prepend(file);
    store(list.mid(0, kMaxFiles));
}

void RecentFiles::remove(const QString& path) {
    QStringList list = files();
    // The list is written back only when something was removed.
    if (list.removeAll(absolute(path)) > 0) store(list);
}

void RecentFiles::store(const QStringList& list) {
    QSettings s = settings();
    s.setValue(kKey, list);
}

void RecentFiles::fillMenu(QMenu* menu, const std::function<void(const QString&)>& open) const {
    menu->clear();
    int n = 0;
    for (const QString& file : files()) {
        // Missing files are skipped in the menu but stay in the stored list.
        if (!QFileInfo::exists(file)) continue;  // an unplugged drive may bring it back
        ++n;
        const QString shown = menu->fontMetrics().elidedText(QDir::toNativeSeparators(file), Qt::ElideMiddle, 420);
        // Ampersands in the path are doubled so they show as text and do not mark a shortcut. n
        // counts only the files shown, so the numbers have no gaps.
        QAction* a = menu->addAction(QString("&%1 %2").arg(n).arg(QString(shown).replace("&", "&&")));
        a->setStatusTip(file);
        a->setData(file);
        QObject::connect(a, &QAction::triggered, menu, [open, file] { open(file); });
    }
    // The submenu is disabled when no listed file exists.
    menu->menuAction()->setEnabled(n > 0);
}

}  // namespace orvex::app
