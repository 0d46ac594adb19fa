#include "app/window_slot.h"

#include <QDir>
#include <QStandardPaths>

namespace orvex::app {

WindowSlot::WindowSlot(const QString& folder) {
    QString dir = folder;
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (dir.isEmpty()) dir = QDir::tempPath();
        dir += "/orvex";
    }
    if (!QDir().mkpath(dir)) return;  // no place to agree on: every window is the first
    for (int i = 0; i < kSlots; ++i) {
        auto lock = std::make_unique<QLockFile>(QString("%1/window-%2.lock").arg(dir).arg(i));
        lock->setStaleLockTime(0);  // only a dead owner makes a lock stale, never its age
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            index_ = i;
            return;
        }
    }
}

}  // namespace orvex::app
