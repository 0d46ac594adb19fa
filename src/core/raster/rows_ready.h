// Which rows of a bitmap being drawn are final: the drawing marks its bands
// as it finishes them, a writer on another thread waits for the rows it is
// about to write. So a BMP, whose file begins with the bottom rows, is
// written while the top of the seal is still being drawn, and a JPEG, which
// begins with the top rows, while the bottom is.
#pragma once

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace orvex::raster {

class RowsReady {
public:
    // The writer starts from the bottom row (a BMP) or from the top one.
    explicit RowsReady(bool bottomFirst = true) : bottomFirst_(bottomFirst) {}
    bool bottomFirst() const { return bottomFirst_; }

    // Rows [top, bottom) will not change any more.
    void markDone(int top, int bottom);
    // The drawing failed: every wait, now or later, throws orvex::Error.
    void fail();
    // Blocks until row y is final; until every row of [top, bottom) is.
    void waitFor(int y) const;
    void waitForRows(int top, int bottom) const {
        for (int y = top; y < bottom; ++y) waitFor(y);
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::pair<int, int>> done_;
    bool failed_ = false;
    bool bottomFirst_;
};

}  // namespace orvex::raster
