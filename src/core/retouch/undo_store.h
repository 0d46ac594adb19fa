// Undo steps of the seal bitmap. Every retouching command stores the bitmap
// before it changes it; "Undo" brings back the latest stored one, level after
// level. Snapshots stay in memory, run-length coded: a seal is mostly long runs
// of white paper and solid ink, so a 2800 x 2800 seal (15 MB raw) shrinks to a
// megabyte or two and takes a few milliseconds each way. Memory is bounded by
// a byte budget; when a new step would exceed it the oldest steps go first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/raster/bitmap.h"

namespace orvex::retouch {

class UndoStore {
public:
    static constexpr size_t kDefaultBudgetBytes = size_t(256) << 20;

    explicit UndoStore(size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}

    // Stores a step. The newest step is always kept, even on its own over the
    // budget, so the last command can always be undone.
    void push(const raster::Bitmap& bitmap);
    bool canUndo() const { return !steps_.empty(); }
    // Puts the latest step into bitmap (size and format included) and drops
    // it. Returns false, leaving bitmap alone, when there is none.
    // The bitmap as it was before the undo is kept to be redone.
    bool undo(raster::Bitmap& bitmap);
    // Takes back the latest undo (the bitmap as it is becomes undoable
    // again); a new push forgets what could be redone.
    bool redo(raster::Bitmap& bitmap);
    bool canRedo() const { return !redo_.empty(); }
    // Creation and exit: every step goes.
    void clear();

    size_t levels() const { return steps_.size(); }
    size_t bytes() const { return bytes_; }
    size_t budget() const { return budget_; }

private:
    struct Step {
        int width = 0, height = 0;
        raster::PixelFormat format = raster::PixelFormat::Rgb555;
        std::vector<uint16_t> runs;  // Rgb555: the coded pixel words
        raster::Bitmap plain;        // other depths, which seals never use: a plain copy
        size_t bytes() const { return runs.size() * sizeof(uint16_t) + (plain.empty() ? 0 : plainBytes()); }
        size_t plainBytes() const {
            return size_t(plain.width()) * plain.height() * raster::Bitmap::bytesPerPixel(plain.format());
        }
    };

    Step encode(const raster::Bitmap& bitmap);
    static void restore(Step& step, raster::Bitmap& bitmap);
    void keepWithinBudget();
    bool swapStep(std::deque<Step>& from, std::deque<Step>& to, raster::Bitmap& bitmap);

    size_t budget_;
    size_t bytes_ = 0;
    std::deque<Step> steps_, redo_;
    // Worst-case sized coding buffer, kept between pushes so that a push does
    // not touch fresh pages for the whole picture every time.
    std::unique_ptr<uint16_t[]> work_;
    size_t workSize_ = 0;
};

namespace detail {
// The coding: a header word h, then either (h & 0x8000) one word repeated
// (h & 0x7FFF) + 1 times, or h + 1 literal words. Exposed for the tests.
size_t encodeRuns(const uint16_t* words, size_t count, uint16_t* out);
// Worst case of encodeRuns's output for count words.
constexpr size_t maxEncodedRuns(size_t count) { return count + count / 32768 + 1; }
// Decodes exactly count words; false when the code is short or too long.
bool decodeRuns(const uint16_t* code, size_t codeSize, uint16_t* words, size_t count);
}  // namespace detail

}  // namespace orvex::retouch
