/*
 * Exercises the 16-bit word run coder and the UndoStore built on it. The coder tests pack words
 * with encodeRuns into a buffer sized by maxEncodedRuns, then expect decodeRuns to return the same
 * words or to refuse lengths that do not match. The store tests push bitmaps made by level, walk
 * back with undo and forward with redo, and compare each restored bitmap with a freshly built
 * copy. That comparison only works because level(i) gives the same picture every time it is called
 * with the same i. Further cases cover size and pixel format, the byte budget that drops the
 * oldest levels, clear, and a new push forgetting redo.
 */
#include "core/retouch/undo_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/retouch/random.h"
#include "retouch_fixtures.h"

namespace orvex::retouch {
namespace {

using namespace testing;

// The code buffer is sized by maxEncodedRuns so encodeRuns has room even for the worst case. The
// output is prefilled with 0xABCD so that any word the decoder fails to write shows up as a
// mismatch. codedSize, when given, reports the number of code words used.
std::vector<uint16_t> roundTrip(const std::vector<uint16_t>& words, size_t* codedSize = nullptr) {
    std::vector<uint16_t> code(detail::maxEncodedRuns(words.size()));
    const size_t n = detail::encodeRuns(words.data(), words.size(), code.data());
    if (codedSize) *codedSize = n;
    std::vector<uint16_t> back(words.size(), 0xABCD);
    EXPECT_TRUE(detail::decodeRuns(code.data(), n, back.data(), back.size()));
    return back;
}

TEST(UndoRuns, CodeAndDecodeAnyWords) {
    // A fixed seed makes noise and mixed identical on every run, so a failing case can be
    // reproduced.
    Random random(1);
    std::vector<uint16_t> noise(70000), mixed;
    for (auto& w : noise) w = static_cast<uint16_t>(random.random(0x8000));
    // Each pass appends a short run of one small value, so short runs and changing values
    // alternate through the buffer.
    for (int i = 0; i < 5000; ++i) mixed.insert(mixed.end(), random.random(5), static_cast<uint16_t>(random.random(3)));
    const std::vector<std::vector<uint16_t>> cases = {
        {},
        {0x7FFF},
        {1, 1},
        {1, 1, 1},
        {5, 6, 6, 6, 7, 7},
        std::vector<uint16_t>(100000, 0x7FFF),  // a run longer than one code can hold
        noise,                                  // literals longer than one code can hold
        mixed,
    };
    // Streaming the size into the message tells which case failed.
    for (const auto& words : cases) EXPECT_EQ(roundTrip(words), words) << words.size();
    size_t coded = 0;
    roundTrip(std::vector<uint16_t>(100000, 0x7FFF), &coded);
    // One hundred thousand equal words must fit in at most eight code words, so a long run is
    // split over several run codes rather than falling back to literals.
    EXPECT_LE(coded, 8u);
    roundTrip(noise, &coded);
    // Even noise that does not compress must stay within the worst-case size the buffer was
    // allocated for.
    EXPECT_LE(coded, detail::maxEncodedRuns(noise.size()));
}

TEST(UndoRuns, RefusesDamagedCode) {
    // Ten equal words give a single run, so dropping the last code word cuts into that run's code.
    const std::vector<uint16_t> words(10, 3);
    std::vector<uint16_t> code(detail::maxEncodedRuns(words.size()));
    const size_t n = detail::encodeRuns(words.data(), words.size(), code.data());
    std::vector<uint16_t> out(words.size());
    // A code stream missing its last word must be refused rather than decoded in part.
    EXPECT_FALSE(detail::decodeRuns(code.data(), n - 1, out.data(), out.size()));
    // An output one word short or one word long is also refused, so decodeRuns requires the code
    // to fill the output exactly.
    EXPECT_FALSE(detail::decodeRuns(code.data(), n, out.data(), out.size() - 1));
    EXPECT_FALSE(detail::decodeRuns(code.data(), n, out.data(), out.size() + 1));
}

// A different picture for each level: ink blobs and noise, so that runs and
// literals both occur.
Bitmap level(int i) {
    // Seeding with i makes level(i) reproducible, and the first colour component of i * 20 makes
    // each level's dots differ.
    Bitmap b = bandedDisk(120);
    Random random(static_cast<uint32_t>(i));
    for (int k = 0; k < 300; ++k)
        b.setPixel(int(random.random(120)), int(random.random(120)), makeColor(i * 20, k % 256, 7));
    return b;
}

TEST(UndoStore, RestoresEachLevelExactly) {
    UndoStore store;
    Bitmap current = level(0);
    for (int i = 1; i <= 6; ++i) {
        // The state before each change is pushed, the way an editor records a step before applying
        // it.
        store.push(current);
        current = level(i);
    }
    EXPECT_EQ(store.levels(), 6u);
    for (int i = 5; i >= 0; --i) {
        ASSERT_TRUE(store.canUndo());
        // Each undo hands back level(i) from 5 down to 0, and the bitmap it replaced is kept for
        // redo.
        ASSERT_TRUE(store.undo(current));
        EXPECT_TRUE(current == level(i)) << i;
    }
    EXPECT_FALSE(store.canUndo());
    // With nothing left to undo, undo returns false and current keeps level(0), as the next line
    // checks.
    EXPECT_FALSE(store.undo(current));
    EXPECT_TRUE(current == level(0));
    EXPECT_TRUE(store.canRedo());  // what was undone is kept to be redone
    store.clear();
    // clear drops the redo side too, since the byte count falls to zero.
    EXPECT_EQ(store.bytes(), 0u);
}

TEST(UndoStore, RestoresSizeAndDepth) {
    UndoStore store;
    const Bitmap small = level(1);
    // rgb differs from small in both size (30×20) and pixel format (Rgb32), and the target is a
    // 500×500 paper.
    Bitmap rgb(30, 20, PixelFormat::Rgb32);
    rgb.setPixel(3, 4, kRed);
    store.push(small);
    store.push(rgb);
    Bitmap b = paper(500, 500);
    // undo must replace the target's dimensions and format, not just copy pixels into it.
    ASSERT_TRUE(store.undo(b));
    EXPECT_TRUE(b == rgb);
    ASSERT_TRUE(store.undo(b));
    EXPECT_TRUE(b == small);
}

TEST(UndoStore, StaysWithinItsBudgetDroppingTheOldest) {
    UndoStore probe;
    probe.push(level(1));
    // one is the stored size of a single level. The budget of 3.5 such levels therefore holds
    // three, assuming the levels compress to similar sizes.
    const size_t one = probe.bytes();
    UndoStore store(one * 3 + one / 2);
    for (int i = 0; i < 12; ++i) {
        store.push(level(i));
        // The budget must hold after every push, not only at the end.
        EXPECT_LE(store.bytes(), store.budget()) << i;
    }
    EXPECT_EQ(store.levels(), 3u);
    Bitmap b;
    // The three kept levels are the newest ones, 11, 10 and 9, so eviction removes the oldest
    // first.
    for (int i = 11; i >= 9; --i) {
        ASSERT_TRUE(store.undo(b));
        EXPECT_TRUE(b == level(i)) << i;
    }
    EXPECT_FALSE(store.canUndo());

    // With a budget of one byte every push overflows, and the older step is the one that goes.
    UndoStore tiny(1);  // the newest step stays even alone over the budget
    tiny.push(level(2));
    tiny.push(level(3));
    EXPECT_EQ(tiny.levels(), 1u);
    ASSERT_TRUE(tiny.undo(b));
    EXPECT_TRUE(b == level(3));
}

TEST(UndoStore, ClearDropsEverything) {
    UndoStore store;
    store.push(level(1));
    store.push(level(2));
    store.clear();
    EXPECT_FALSE(store.canUndo());
    EXPECT_EQ(store.bytes(), 0u);
}

TEST(UndoStore, SealsCompressWell) {
    UndoStore store;
    store.push(solidDisk(1000, 400));  // paper and solid ink: a few runs a row
    // Raw, the 1000×1000 bitmap would be 1000 · 1000 · 2 = 2,000,000 bytes. The store must hold it
    // in under 20,000 bytes, one percent of that.
    EXPECT_LT(store.bytes(), size_t(1000) * 1000 * 2 / 100);
}

// Undo keeps what it replaced so that redo brings it back, level after
// level; a new step forgets what could be redone.
TEST(UndoStore, RedoTakesBackEachUndo) {
    auto state = [](int k) {
        raster::Bitmap b(40, 30, raster::PixelFormat::Rgb555);
        // For k = 1, 2 and 3 the shift is 0, 8 and 16 bits, giving 0xFF, 0xFF00 and 0xFF0000.
        b.fill(TColor(0xFF) << (8 * (k - 1)));  // red, green, blue
        // A single odd word in row 7 puts a literal among the runs of each state.
        b.row16(7)[9] = 0x1234;
        return b;
    };
    UndoStore store;
    raster::Bitmap bitmap = state(1);
    store.push(bitmap);
    bitmap = state(2);
    store.push(bitmap);
    bitmap = state(3);
    EXPECT_FALSE(store.canRedo());
    ASSERT_TRUE(store.undo(bitmap));
    EXPECT_EQ(bitmap, state(2));
    ASSERT_TRUE(store.undo(bitmap));
    EXPECT_EQ(bitmap, state(1));
    EXPECT_FALSE(store.undo(bitmap));
    ASSERT_TRUE(store.redo(bitmap));
    EXPECT_EQ(bitmap, state(2));
    ASSERT_TRUE(store.redo(bitmap));
    EXPECT_EQ(bitmap, state(3));
    EXPECT_FALSE(store.redo(bitmap));
    ASSERT_TRUE(store.undo(bitmap));
    // After the undo, the undo side holds state(1) and bitmap is state(2). The push adds a second
    // level and discards state(3) from redo.
    store.push(bitmap);  // a new command after the undo
    EXPECT_FALSE(store.canRedo());
    EXPECT_EQ(store.levels(), 2u);
}

}  // namespace
}  // namespace orvex::retouch
