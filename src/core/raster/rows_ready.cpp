/*
 * Bands and the failure flag are shared under one mutex. Both setters wake every waiter, and each
 * waiter rechecks its row against all recorded bands.
 */
#include "core/raster/rows_ready.h"

#include <algorithm>

#include "core/base/error.h"

namespace orvex::raster {

void RowsReady::markDone(int top, int bottom) {
    {
        std::lock_guard lock(mutex_);
        // Empty or inverted bands are not recorded.
        if (top < bottom) done_.emplace_back(top, bottom);
    }
    changed_.notify_all();
}

void RowsReady::fail() {
    {
        std::lock_guard lock(mutex_);
        failed_ = true;
    }
    changed_.notify_all();
}

void RowsReady::waitFor(int y) const {
    std::unique_lock lock(mutex_);
    auto ready = [&] {
        return failed_ || std::any_of(done_.begin(), done_.end(), [y](const auto& b) { return y >= b.first && y < b.second; });
    };
    changed_.wait(lock, ready);
    // Failure is checked after waking, so it throws even when the row was also done.
    if (failed_) throw Error("Рисунок печати не создан");
}

}  // namespace orvex::raster
