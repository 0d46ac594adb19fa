#include "app/design_history.h"

#include "app/unsaved_guard.h"
#include "core/base/error.h"

namespace orvex::app {

namespace {

// A burst of typing in one field is one step when its keys come this close.
constexpr auto kBurst = std::chrono::milliseconds(1500);

std::vector<uint8_t> bytesOf(const io::Document& d) {
    try {
        return io::writeParameters(d.design, d.controls);
    } catch (const Error&) {
        return {};  // more segments than a file holds: compared as nothing
    }
}

}  // namespace

DesignHistory::DesignHistory(io::Document& document) : document_(document) { settle(); }

void DesignHistory::settle() {
    committed_ = document_;
    committedBytes_ = bytesOf(committed_);
}

bool DesignHistory::changed() const {
    if (document_ == committed_) return false;
    try {
        return UnsavedGuard::bytesSeenAs(document_, committed_) != committedBytes_;
    } catch (const Error&) {
        return true;
    }
}

bool DesignHistory::commit(const QString& name, bool whole) {
    if (!changed()) {
        // A change of view only: later steps start from what is shown now.
        committed_ = document_;
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    steps_.resize(at_);  // what was undone cannot be redone after a new edit
    if (!whole && !steps_.empty() && !steps_.back().whole && steps_.back().name == name &&
        now - steps_.back().at < kBurst) {
        steps_.back().after = document_;
        steps_.back().at = now;
    } else {
        steps_.push_back({committed_, document_, name, whole, now, std::nullopt, std::nullopt});
        if (steps_.size() > kMaxSteps) steps_.erase(steps_.begin());
    }
    at_ = steps_.size();
    settle();
    return true;
}

void DesignHistory::clear() {
    steps_.clear();
    at_ = 0;
    settle();
}

void DesignHistory::fileChanged(const FileState& before, const FileState& after) {
    if (steps_.empty() || at_ != steps_.size()) return;
    steps_.back().fileBefore = before;
    steps_.back().fileAfter = after;
}

bool DesignHistory::undo() {
    if (!canUndo()) return false;
    movedFile_ = steps_[at_ - 1].fileBefore;
    document_ = steps_[--at_].before;
    settle();
    return true;
}

bool DesignHistory::redo() {
    if (!canRedo()) return false;
    movedFile_ = steps_[at_].fileAfter;
    document_ = steps_[at_++].after;
    settle();
    return true;
}

}  // namespace orvex::app
