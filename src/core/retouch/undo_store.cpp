#include "core/retouch/undo_store.h"

#include <algorithm>
#include <cstring>

#include "core/base/error.h"

namespace orvex::retouch {

namespace detail {

namespace {
constexpr size_t kMaxRun = 32768;
constexpr uint16_t kRepeat = 0x8000;
// Two equal words coded as a repeat cost as much as two literals and would
// split the literal stretch around them; three pay off.
constexpr size_t kMinRepeat = 3;
}  // namespace

size_t encodeRuns(const uint16_t* words, size_t count, uint16_t* out) {
    uint16_t* o = out;
    size_t literalStart = 0;
    auto flushLiterals = [&](size_t end) {
        while (literalStart < end) {
            const size_t n = std::min(end - literalStart, kMaxRun);
            *o++ = static_cast<uint16_t>(n - 1);
            std::memcpy(o, words + literalStart, n * sizeof(uint16_t));
            o += n;
            literalStart += n;
        }
    };
    size_t i = 0;
    while (i < count) {
        const uint16_t v = words[i];
        size_t j = i + 1;
        const size_t limit = std::min(count, i + kMaxRun);
        while (j < limit && words[j] == v) ++j;
        if (j - i >= kMinRepeat) {
            flushLiterals(i);
            *o++ = static_cast<uint16_t>(kRepeat | (j - i - 1));
            *o++ = v;
            literalStart = j;
        }
        i = j;
    }
    flushLiterals(count);
    return static_cast<size_t>(o - out);
}

bool decodeRuns(const uint16_t* code, size_t codeSize, uint16_t* words, size_t count) {
    size_t c = 0, w = 0;
    while (c < codeSize) {
        const uint16_t h = code[c++];
        const size_t n = (h & 0x7FFFu) + 1u;
        if (n > count - w) return false;
        if (h & kRepeat) {
            if (c >= codeSize) return false;
            std::fill_n(words + w, n, code[c++]);
        } else {
            if (n > codeSize - c) return false;
            std::memcpy(words + w, code + c, n * sizeof(uint16_t));
            c += n;
        }
        w += n;
    }
    return w == count;
}

}  // namespace detail

UndoStore::Step UndoStore::encode(const raster::Bitmap& bitmap) {
    Step step;
    step.width = bitmap.width();
    step.height = bitmap.height();
    step.format = bitmap.format();
    if (bitmap.format() == raster::PixelFormat::Rgb555) {
        const size_t count = size_t(step.width) * step.height;
        const size_t need = detail::maxEncodedRuns(count);
        if (workSize_ < need) {
            work_.reset(new uint16_t[need]);  // left uninitialised: the coder writes before it reads
            workSize_ = need;
        }
        // The rows of a bitmap lie one after another, so the picture is coded
        // as one stream and runs of paper carry on across row ends.
        const size_t n = count ? detail::encodeRuns(bitmap.row16(0), count, work_.get()) : 0;
        step.runs.assign(work_.get(), work_.get() + n);
    } else {
        step.plain = bitmap;
    }
    return step;
}

void UndoStore::restore(Step& step, raster::Bitmap& bitmap) {
    if (step.format == raster::PixelFormat::Rgb555) {
        if (bitmap.format() != step.format || bitmap.width() != step.width || bitmap.height() != step.height)
            bitmap = raster::Bitmap(step.width, step.height, step.format);
        const size_t count = size_t(step.width) * step.height;
        if (count && !detail::decodeRuns(step.runs.data(), step.runs.size(), bitmap.row16(0), count))
            throw Error("Шаг отмены повреждён");
    } else {
        bitmap = std::move(step.plain);
    }
}

void UndoStore::keepWithinBudget() {
    // Steps to redo go first, then the oldest steps to undo; the newest step
    // to undo always stays.
    while (!redo_.empty() && bytes_ > budget_) {
        bytes_ -= redo_.front().bytes();
        redo_.pop_front();
    }
    while (steps_.size() > 1 && bytes_ > budget_) {
        bytes_ -= steps_.front().bytes();
        steps_.pop_front();
    }
}

void UndoStore::push(const raster::Bitmap& bitmap) {
    // A new command: what was undone cannot be redone after it.
    for (const Step& s : redo_) bytes_ -= s.bytes();
    redo_.clear();
    Step step = encode(bitmap);
    bytes_ += step.bytes();
    steps_.push_back(std::move(step));
    keepWithinBudget();
}

// The latest step of `from` goes into the bitmap; the bitmap as it was goes
// onto `to`, so the move can be taken back.
bool UndoStore::swapStep(std::deque<Step>& from, std::deque<Step>& to, raster::Bitmap& bitmap) {
    if (from.empty()) return false;
    Step current = encode(bitmap);
    Step& step = from.back();
    bytes_ -= step.bytes();
    restore(step, bitmap);
    from.pop_back();
    bytes_ += current.bytes();
    to.push_back(std::move(current));
    keepWithinBudget();
    return true;
}

bool UndoStore::undo(raster::Bitmap& bitmap) { return swapStep(steps_, redo_, bitmap); }

bool UndoStore::redo(raster::Bitmap& bitmap) { return swapStep(redo_, steps_, bitmap); }

void UndoStore::clear() {
    steps_.clear();
    redo_.clear();
    bytes_ = 0;
    work_.reset();
    workSize_ = 0;
}

}  // namespace orvex::retouch
