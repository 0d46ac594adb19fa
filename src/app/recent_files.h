// "Последние файлы": the parameter files opened or saved last, newest first,
// at most eight, kept in the user's settings so every window and every later
// run shares them.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QMenu;

namespace orvex::app {

class RecentFiles {
public:
    static constexpr int kMaxFiles = 8;

    // Newest first, as absolute paths.
    QStringList files() const;
    // Puts the file first (once), dropping the oldest beyond the eighth.
    void add(const QString& path);
    void remove(const QString& path);

    // Fills the submenu with the files that still exist ("&1 path", ...);
    // choosing one calls open with its path. Empty and disabled without files.
    void fillMenu(QMenu* menu, const std::function<void(const QString&)>& open) const;

private:
    void store(const QStringList& files);
};

}  // namespace orvex::app
