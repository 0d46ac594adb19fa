/*
 * Exercises SealEditor, which applies retouching commands to a seal bitmap and reports through a
 * SealView, an UndoStore, a progress sink and a message callback, all wired up by Rig. Until a
 * seal exists, either rendered from the design or adopted from a picture, commands are refused
 * with a message. Each accepted command stores one undo step, and creation clears the history.
 * Many tests rebuild the expected bitmap by replaying a Retoucher on a Random seeded 42, the seed
 * Rig gives the editor. They therefore hold only while the editor draws from the shared generator
 * in exactly the replayed order.
 */
#include "core/retouch/seal_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/model/startup_design.h"
#include "core/raster/canvas.h"
#include "core/render/renderer.h"
#include "retouch_fixtures.h"

namespace orvex::retouch {
namespace {

using namespace testing;

// A seal-like picture: a black ring round a red dot on paper, and a black
// square left of the dot so that a mirror shows.
Bitmap ringSeal(int n) {
    Bitmap b = paper(n, n);
    // c is n / 2 in integer division; for n = 300 it gives centre 150, ring radii 90..108 and a
    // red dot of radius 10.
    const double c = n / 2, inner = n * 0.3, outer = n * 0.36;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double r2 = (x - c) * (x - c) + (y - c) * (y - c);
            if (r2 >= inner * inner && r2 <= outer * outer) b.setPixel(x, y, clBlack);
            else if (r2 <= 100) b.setPixel(x, y, kRed);
        }
    // The square sits left of centre, for 300 px at x 75 and y 150, so a mirror no longer maps the
    // picture onto itself.
    raster::fillRect(b, n / 4, n / 2, n / 4 + 4, n / 2 + 4, clBlack);
    return b;
}

// The window's side of the editor: a view, undo, a status bar, message boxes.
// The start-up design, with seals created at `side` pixels.
model::TSealDesign startupRenderingAt(int side) {
    model::TSealDesign design = model::makeStartupDesign();
    // The side length create renders at; the creation test expects a bitmap this wide.
    design.retouch.resolution = side;
    return design;
}

// Members are built in declaration order, so design and random exist before editor takes them.
// connect then sets lineCount to 60 even over a passed design, which is why the replays below run
// 60 lines.
struct Rig {
    Rig() { connect(); }
    explicit Rig(const model::TSealDesign& d) : design(d) { connect(); }
    void connect() {
        design.retouch.lineCount = 60;
        editor.setView(&view);
        editor.setUndoStore(&undo);
        editor.setProgressSink(&status);
        // Refusals and errors collect here, so tests can compare the exact list of messages shown.
        editor.setMessageSink([this](std::string_view m) { messages.emplace_back(m); });
    }
    model::TSealDesign design;
    Random random{42};
    SealView view;
    UndoStore undo;
    RecordingSink status;
    std::vector<std::string> messages;
    SealEditor editor{design, random};
};

// Each command gets a fresh Rig, so exactly one refusal is expected. Beyond the bitmap and undo,
// the generator must stay at 42: a refused command draws nothing.
TEST(SealEditor, CommandsBeforeTheFirstCreationAreRefused) {
    const std::vector<std::function<void(SealEditor&)>> commands = {
        [](SealEditor& e) { e.rotate(); },
        [](SealEditor& e) { e.negative(); },
        [](SealEditor& e) { e.mirror(); },
        [](SealEditor& e) { e.directionRun(0, 0); },
        [](SealEditor& e) { e.autoCorrection(); },
        [](SealEditor& e) { e.correction(5, 5, true, true); },
        [](SealEditor& e) { e.fillAt(0, 0); },
    };
    for (size_t i = 0; i < commands.size(); ++i) {
        Rig rig;
        const Bitmap before = rig.editor.bitmap();
        commands[i](rig.editor);
        EXPECT_EQ(rig.messages, std::vector<std::string>{"Создайте печать!"}) << i;
        EXPECT_TRUE(rig.editor.bitmap() == before) << i;
        EXPECT_FALSE(rig.undo.canUndo()) << i;
        EXPECT_EQ(rig.random.state(), 42u) << i;
    }
}

TEST(SealEditor, CreationRendersAndDropsTheHistory) {
    Rig rig(startupRenderingAt(250));
    render::Renderer renderer(rig.design);
    rig.editor.adopt(ringSeal(300));
    rig.editor.negative();
    ASSERT_TRUE(rig.undo.canUndo());

    ASSERT_TRUE(rig.editor.create(renderer));
    EXPECT_TRUE(rig.editor.sealCreated());
    EXPECT_EQ(rig.editor.bitmap().width(), 250);
    EXPECT_EQ(rig.editor.bitmap().format(), PixelFormat::Rgb555);
    // Over a thousand black pixels shows the design was really rendered onto the 250 px bitmap.
    EXPECT_GT(countColour(rig.editor.bitmap(), clBlack), 1000);
    EXPECT_FALSE(rig.undo.canUndo());
    // resetForSide(250) gives a scroll range of 50 and a centred start of 25.
    EXPECT_EQ(rig.view.scrollX(), 25);

    // Without a fixed outline the history still goes, the bitmap stays.
    rig.editor.negative();
    const Bitmap before = rig.editor.bitmap();
    rig.design.outline.outlineSet = 0;
    // With this outline setting create refuses with a message. It still drops the history but
    // keeps the last bitmap.
    rig.design.outline.outlineKind = 4;
    EXPECT_FALSE(rig.editor.create(renderer));
    EXPECT_EQ(rig.messages, std::vector<std::string>{"Установите форму!"});
    EXPECT_TRUE(rig.editor.bitmap() == before);
    EXPECT_FALSE(rig.undo.canUndo());
}

// Whether the seal may be rendered afresh for export: only while it is the
// design's render, untouched, and the design has not changed since.
TEST(SealEditor, PlainRenderLastsUntilTheSealOrTheDesignChanges) {
    Rig rig(startupRenderingAt(250));
    render::Renderer renderer(rig.design);
    rig.editor.adopt(ringSeal(300));
    EXPECT_FALSE(rig.editor.plainRender());  // a picture from a file
    ASSERT_TRUE(rig.editor.create(renderer));
    EXPECT_TRUE(rig.editor.plainRender());

    rig.editor.negative();
    EXPECT_FALSE(rig.editor.plainRender());
    ASSERT_TRUE(rig.editor.undo());
    EXPECT_TRUE(rig.editor.plainRender());  // undone back to the render

    // Writing through the returned reference bypasses the undo store, yet plainRender still turns
    // false.
    rig.editor.bitmap().setPixel(10, 10, clBlack);  // a single pixel, no undo step
    EXPECT_FALSE(rig.editor.plainRender());
    ASSERT_TRUE(rig.editor.create(renderer));
    // Changing the design after creation ends plainRender just as editing the bitmap does.
    rig.design.inkColor = kRed;  // edited after the creation
    EXPECT_FALSE(rig.editor.plainRender());
}

TEST(SealEditor, EveryCommandStoresOneUndoStepAndUndoWalksBack) {
    Rig rig;
    rig.editor.adopt(ringSeal(301));
    // A nonzero angle, so rotate changes the picture and the "bitmap differs" check holds for it
    // too.
    rig.design.retouch.rotationAngle = 30;
    const std::vector<std::function<void(SealEditor&)>> commands = {
        [](SealEditor& e) { e.negative(); },
        [](SealEditor& e) { e.mirror(); },
        [](SealEditor& e) { e.rotate(); },
        [](SealEditor& e) { e.directionRun(0, 2); },
        [](SealEditor& e) { e.autoCorrection(); },
        [](SealEditor& e) { e.fillAt(0, 0); },
    };
    std::vector<Bitmap> history;
    for (size_t i = 0; i < commands.size(); ++i) {
        history.push_back(rig.editor.bitmap());
        commands[i](rig.editor);
        EXPECT_EQ(rig.undo.levels(), i + 1) << i;
        EXPECT_FALSE(rig.editor.bitmap() == history.back()) << i;
    }
    // Walks history from the newest snapshot down to the first; the unsigned i-- > 0 form stops
    // after index 0. One more undo then has nothing left.
    for (size_t i = history.size(); i-- > 0;) {
        ASSERT_TRUE(rig.editor.undo());
        EXPECT_TRUE(rig.editor.bitmap() == history[i]) << i;
    }
    EXPECT_FALSE(rig.editor.undo());
}

TEST(SealEditor, FillsTheOuterPaperFromTheView) {
    Rig rig;
    rig.design.inkColor = kBlue;
    const Bitmap seal = ringSeal(400);
    rig.editor.adopt(seal);
    // With ringSeal(400) the ring's outer radius is 144, so the fill must cover exactly the pixels
    // with r² > 144² and stop at the closed ring.
    rig.editor.mouseUp(0, 0, ClickMode::Fill);  // whole bitmap shown: view (0, 0) is pixel (0, 0)
    const Bitmap& b = rig.editor.bitmap();
    int outer = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool outside = (x - 200) * (x - 200) + (y - 200) * (y - 200) > 144 * 144;
            outer += outside;
            ASSERT_EQ(b.pixel(x, y), outside ? kBlue : seal.pixel(x, y)) << x << "," << y;
        }
    EXPECT_EQ(countColour(b, kBlue), outer);
    // The fill also refreshes the view, whose picture shows the new ink at its top-left corner.
    EXPECT_EQ(rig.view.picture().pixel(0, 0), kBlue);

    const Bitmap filled = b;
    rig.editor.mouseUp(0, 0, ClickMode::Fill);     // already the ink colour
    // Reduced view of 400 px: -30 * 400 / 201 truncates to -59, outside the bitmap, so the click
    // is ignored.
    rig.editor.mouseUp(-30, -30, ClickMode::Fill);  // outside the bitmap
    EXPECT_TRUE(rig.editor.bitmap() == filled);
}

TEST(SealEditor, StrokeRecordsPlainLeftDragsOnly) {
    Rig rig;
    // For a 201-pixel side the reduced mapping x * 201 div 201 is the identity, so the view
    // coordinates here are bitmap pixels.
    rig.editor.adopt(ringSeal(201));  // 201 px: the reduced view maps one to one
    rig.editor.mouseDown(10, 20, kLeftButton, ClickMode::Correction);
    rig.editor.mouseMove(11, 21, kLeftButton, ClickMode::Correction);
    rig.editor.mouseMove(12, 22, kLeftButton | kShiftKey, ClickMode::Correction);
    rig.editor.mouseMove(13, 23, kLeftButton | kRightButton, ClickMode::Correction);
    rig.editor.mouseMove(14, 24, kLeftButton, ClickMode::Fill);
    const StrokeList& s = rig.editor.stroke();
    // Only the press and the first plain left move count. Shift, an extra button or another click
    // mode records nothing, and slots are numbered from 1.
    ASSERT_EQ(s.count(), 2);
    EXPECT_EQ(s.slot(1).x, 10);
    EXPECT_EQ(s.slot(1).y, 20);
    EXPECT_EQ(s.slot(2).x, 11);
    EXPECT_EQ(s.slot(2).y, 21);
    // The recorded point is marked red in the view picture; (11,21) lies on paper, far outside the
    // ring. The unrecorded (12,22) stays white.
    EXPECT_EQ(rig.view.picture().pixel(11, 21), kRed);
    EXPECT_EQ(rig.view.picture().pixel(12, 22), clWhite);
    rig.editor.mouseDown(30, 30, kLeftButton, ClickMode::None);  // every press starts afresh
    EXPECT_EQ(s.count(), 0);
}

TEST(SealEditor, SinglePressStrokeRunsAllLinesTowardThatPoint) {
    // Mode 1 and mode 0 pass true and false as the line's flag and report under different progress
    // captions.
    for (int mode : {1, 0}) {
        Rig rig;
        rig.design.retouchMode = static_cast<uint8_t>(mode);
        rig.editor.adopt(ringSeal(201));
        rig.editor.mouseDown(60, 70, kLeftButton, ClickMode::Correction);
        rig.editor.mouseUp(60, 70, ClickMode::Correction);

        Bitmap expected = ringSeal(201);
        Random random(42);
        Retoucher r(random);
        for (int i = 0; i < 60; ++i) {
            // Before each line the editor draws a stroke slot. With one recorded point random(1)
            // is always 0, but it still advances the generator, so the replay must draw too.
            EXPECT_EQ(random.random(1), 0u);  // the slot draw comes before each line
            r.correctionLine(expected, {60, 70}, mode == 1);
        }
        EXPECT_TRUE(rig.editor.bitmap() == expected) << mode;
        EXPECT_EQ(rig.undo.levels(), 1u);
        EXPECT_EQ(rig.editor.stroke().count(), 0);
        ASSERT_FALSE(rig.status.reports.empty());
        EXPECT_EQ(rig.status.reports.back().first, mode ? "Размытие: " : "Неточность: ");
        EXPECT_EQ(rig.status.reports.back().second, 100);
        // The stroke leaves its final 100% report showing rather than clearing the status.
        EXPECT_EQ(rig.status.clears, 0) << "the stroke's last progress text stays";
    }
}

TEST(SealEditor, ReleaseAfterANonLeftPressDoesNothing) {
    Rig rig;
    rig.editor.adopt(ringSeal(201));
    rig.editor.mouseDown(60, 70, kLeftButton, ClickMode::Correction);
    rig.editor.mouseUp(60, 70, ClickMode::Correction);
    const Bitmap before = rig.editor.bitmap();
    // The state after the first stroke; a release following a right press must leave it unchanged.
    const uint32_t state = rig.random.state();
    rig.editor.mouseDown(60, 70, kRightButton, ClickMode::Correction);
    rig.editor.mouseUp(60, 70, ClickMode::Correction);
    EXPECT_TRUE(rig.editor.bitmap() == before);
    EXPECT_EQ(rig.random.state(), state);
    EXPECT_EQ(rig.undo.levels(), 1u);
}

TEST(SealEditor, AutomaticCorrectionBlursThenBreaksUnderOneUndoStep) {
    Rig rig;
    rig.design.retouch.tolerance = 4;
    rig.editor.adopt(ringSeal(300));
    rig.editor.autoCorrection();

    Bitmap expected = ringSeal(300);
    Random random(42);
    Retoucher r(random);
    r.setTolerance(4);
    // The two run targets are drawn first, both from the same generator, before any line is drawn.
    // The replay keeps that order.
    const auto [blurTarget, gapTarget] = autoTargets(random, 300, 300);
    r.correctionRun(expected, blurTarget, true, 60);
    r.correctionRun(expected, gapTarget, false, 60);
    EXPECT_TRUE(rig.editor.bitmap() == expected);
    EXPECT_FALSE(rig.editor.autoCorrectionRunning());
    EXPECT_EQ(rig.undo.levels(), 1u);
    // One clear for each of the two runs, while the pair still forms a single undo step.
    EXPECT_EQ(rig.status.clears, 2);
    ASSERT_TRUE(rig.editor.undo());
    EXPECT_TRUE(rig.editor.bitmap() == ringSeal(300));
}

TEST(SealEditor, DirectionRunFollowsTheModeAndReportsEachLine) {
    Rig rig;
    rig.design.retouchMode = 0;
    rig.design.retouch.lineCount = 1;
    rig.editor.adopt(ringSeal(300));
    rig.editor.directionRun(2, 1);  // middle-right
    Bitmap expected = ringSeal(300);
    Random random(42);
    Retoucher r(random);
    // Column 2, row 1 aims at the middle of the right edge, (299, 150). Unlike a stroke, no slot
    // draw comes before the line.
    r.correctionLine(expected, {299, 150}, false);
    EXPECT_TRUE(rig.editor.bitmap() == expected);
    const std::vector<std::pair<std::string, int>> once = {{"Неточность: ", 100}};
    EXPECT_EQ(rig.status.reports, once);
    // The run's single line reports 100% once, then clears the status.
    EXPECT_EQ(rig.status.clears, 1);
}

TEST(SealEditor, SingleLineCorrectionStoresNoUndoStep) {
    Rig rig;
    rig.editor.adopt(ringSeal(300));
    // A single line goes straight to the bitmap, storing no undo step and sending no progress.
    rig.editor.correction(150, 0, false, false);
    Bitmap expected = ringSeal(300);
    Random random(42);
    Retoucher r(random);
    r.correctionLine(expected, {150, 0}, false);
    EXPECT_TRUE(rig.editor.bitmap() == expected);
    EXPECT_FALSE(rig.undo.canUndo());
    EXPECT_TRUE(rig.status.reports.empty());
}

TEST(SealEditor, BlurLeavesTheDesignsInkColourAlone) {
    Rig rig;
    rig.design.inkColor = clBlack;
    Bitmap red = ringSeal(300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (red.pixel(x, y) == clBlack) red.setPixel(x, y, kRed);
    rig.editor.adopt(red);
    rig.editor.directionRun(1, 1);
    // The run picks up red from the picture into the retoucher, but the design's ink stays black.
    EXPECT_EQ(rig.editor.retoucher().carriedColour(), kRed);
    EXPECT_EQ(rig.design.inkColor, clBlack);
    rig.editor.fillAt(0, 0);
    // A fill uses the design's ink, so the colour carried by the run does not leak into it.
    EXPECT_EQ(rig.editor.bitmap().pixel(0, 0), clBlack);
}

TEST(StrokeList, KeepsCountingAtTheLastSlot) {
    StrokeList s;
    // Records kCapacity + 5 points, values 1 to kCapacity + 5, each slot numbered from 1.
    for (int i = 1; i <= StrokeList::kCapacity + 5; ++i) s.record({i, -i});
    EXPECT_EQ(s.count(), StrokeList::kCapacity);
    EXPECT_EQ(s.slot(StrokeList::kCapacity - 1).x, StrokeList::kCapacity - 1);
    // Past capacity the count stays put and each new point overwrites the last slot, which ends
    // holding the fifth extra point.
    EXPECT_EQ(s.slot(StrokeList::kCapacity).x, StrokeList::kCapacity + 5);
}

}  // namespace
}  // namespace orvex::retouch
