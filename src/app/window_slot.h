// Which running Orvex window this is: each window holds the lowest free slot
// (a lock file in the user's runtime folder) for as long as it runs, and a
// window in slot N opens N steps down and to the right of the first, so that
// windows started one after another never hide each other. A crashed
// window's lock is stale and its slot is taken again.
#pragma once

#include <QLockFile>
#include <QPoint>
#include <QString>
#include <memory>

namespace orvex::app {

class WindowSlot {
public:
    static constexpr int kSlots = 8;  // the ninth window shares the first one's place
    static constexpr int kStep = 28;  // pixels, about a caption's height

    // folder: where the lock files live; empty for the user's runtime folder.
    explicit WindowSlot(const QString& folder = QString());
    int index() const { return index_; }
    QPoint offset() const { return QPoint(index_ * kStep, index_ * kStep); }

private:
    std::unique_ptr<QLockFile> lock_;
    int index_ = 0;
};

}  // namespace orvex::app
