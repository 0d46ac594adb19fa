// How long renders and retouching runs tell the user how far they are: a
// caption such as "Наложение рамки: " and a whole percentage, shown as
// caption + percent + "%". Producers report only when the percentage changes;
// the consumer decides how often to repaint.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void progress(std::string_view caption, int percent) = 0;
    // The operation ended: clear the status text.
    virtual void clear() = 0;
};

// The status-bar text for a report.
inline std::string progressText(std::string_view caption, int percent) {
    return std::string(caption) + std::to_string(percent) + "%";
}

// A counter of done / total steps that tells the sink each time
// done * 100 div total changes. Cheap enough to tick once per picture cell.
class ProgressCounter {
public:
    void start(ProgressSink* sink, std::string_view caption, int64_t total) {
        sink_ = sink;
        caption_ = caption;
        total_ = total;
        done_ = 0;
        lastPercent_ = -1;
        nextReport_ = sink_ && total_ > 0 ? 1 : INT64_MAX;
    }
    // One more step done.
    void tick() {
        if (++done_ >= nextReport_) report();
    }
    void add(int64_t steps) {
        done_ += steps;
        if (done_ >= nextReport_) report();
    }
    int64_t done() const { return done_; }
    int64_t total() const { return total_; }

private:
    void report() {
        const int percent = static_cast<int>(done_ * 100 / total_);
        if (percent != lastPercent_) {
            lastPercent_ = percent;
            sink_->progress(caption_, percent);
        }
        // The first count at which the percentage moves on.
        const int64_t next = ((percent + 1) * total_ + 99) / 100;
        nextReport_ = next > done_ ? next : done_ + 1;
    }

    ProgressSink* sink_ = nullptr;
    std::string caption_;
    int64_t total_ = 0;
    int64_t done_ = 0;
    int lastPercent_ = -1;
    int64_t nextReport_ = INT64_MAX;
};

}  // namespace orvex
