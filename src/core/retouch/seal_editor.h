// The seal bitmap tab of the main window without the widgets: the seal
// bitmap itself, its creation, the transforms, blur and inaccuracy runs, the
// flood fill, the mouse tools on the view and undo. The window binds its
// buttons and mouse events to these calls and repaints from view().picture();
// the command line drives the same calls without a view or undo.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/design.h"
#include "core/raster/bitmap.h"
#include "core/base/progress.h"
#include "core/retouch/correction.h"
#include "core/retouch/random.h"
#include "core/retouch/seal_view.h"
#include "core/retouch/undo_store.h"

namespace orvex::render {
class Renderer;
}

namespace orvex::retouch {

// "На клик": the combo box's item index; no selection (-1) acts as None.
enum class ClickMode { None = 0, Fill = 1, Correction = 2 };
constexpr ClickMode clickModeFromIndex(int itemIndex) {
    return itemIndex == 1 ? ClickMode::Fill : itemIndex == 2 ? ClickMode::Correction : ClickMode::None;
}

// Mouse buttons and modifier keys held during a mouse event.
enum ShiftFlag : unsigned {
    kShiftKey = 1u << 0,
    kAltKey = 1u << 1,
    kCtrlKey = 1u << 2,
    kLeftButton = 1u << 3,
    kRightButton = 1u << 4,
    kMiddleButton = 1u << 5,
};

// The points of one stroke in mode "Коррекция", bitmap column and row, slots
// 1..20000. Slots keep their values until overwritten (a never-used slot is
// (0, 0)); a stroke longer than the list keeps overwriting the last slot.
class StrokeList {
public:
    static constexpr int kCapacity = 20000;

    int count() const { return count_; }
    void clear() { count_ = 0; }
    void record(raster::Point p) {
        if (count_ < kCapacity) ++count_;
        slots_[static_cast<size_t>(count_)] = p;
    }
    // Slot k, 1..kCapacity.
    raster::Point slot(int k) const { return slots_[static_cast<size_t>(k)]; }

private:
    int count_ = 0;
    std::vector<raster::Point> slots_ = std::vector<raster::Point>(kCapacity + 1);  // [0] unused
};

constexpr int kMinResolution = 250;
constexpr int kMaxResolution = 2800;

class SealEditor {
public:
    // The design gives the ink colour, the retouch mode and the tab's numbers
    // (resolution, rotation angle, line count, tolerance); it is read at each
    // command, never written.
    SealEditor(model::TSealDesign& design, Random& random);

    // Optional parts: without a view nothing is shown and the mouse tools do
    // nothing; without an undo store no undo steps are kept.
    void setView(SealView* view) { view_ = view; }
    void setUndoStore(UndoStore* undo) { undo_ = undo; }
    void setProgressSink(ProgressSink* progress) { progress_ = progress; }
    void setMessageSink(MessageFn show) { show_ = std::move(show); }

    raster::Bitmap& bitmap() { return bitmap_; }
    const raster::Bitmap& bitmap() const { return bitmap_; }
    bool sealCreated() const { return sealCreated_; }
    Retoucher& retoucher() { return retoucher_; }
    const StrokeList& stroke() const { return stroke_; }
    bool autoCorrectionRunning() const { return autoRunning_; }

    // "Создать": drops the undo steps, then, if the outline is ready, renders
    // the design at its resolution (clamped to 250..2800) into the bitmap and
    // shows it. Returns false after "Установите форму!".
    bool create(render::Renderer& renderer);
    // Takes a picture as the seal bitmap, converted to 16 bits per pixel, as
    // if it had just been created (the command line's input).
    void adopt(raster::Bitmap picture);

    // True while the bitmap is exactly what the last "Создать" rendered and
    // the design is still the one it rendered: the seal can then be rendered
    // afresh at another size instead of being scaled from its pixels.
    bool plainRender() const;

    // Work on the seal bitmap that a close, a new design or an open would
    // lose: a seal created, retouched or taken in and not saved since.
    bool unsavedSeal() const { return sealCreated_ && version_ != savedVersion_; }
    // The seal bitmap was written to a file as it is now.
    void sealSaved() { savedVersion_ = version_; }
    // The design no longer draws the seal the bitmap was created from (an
    // edit, a new design, an open). What only the seal page and the panels'
    // view change (the page's numbers, the ink colour, the sheet, which line
    // the panels show) does not count. A seal taken in from a file has no
    // design to differ from.
    bool stale() const;

    // The entry checks of every command: is there a seal (the user is told
    // when not), and store an undo step.
    bool checkm() const { return retouch::checkm(sealCreated_, show_); }
    void saveundo();
    // "Undo": the latest step back; false when there is none.
    bool undo();
    bool canUndo() const { return undo_ && undo_->canUndo(); }
    // "Повторить": the latest undone step again; false when there is none.
    bool redo();
    bool canRedo() const { return undo_ && undo_->canRedo(); }

    // showim: refresh the view from the bitmap.
    void showim();

    // Transforms; rotation by the design's rotation angle.
    void rotate();
    void negative();
    void mirror();

    // A correction run toward (x, y): full runs draw the design's line count
    // with an undo step (except inside the automatic correction), progress and
    // a view refresh; otherwise one line. The status text is cleared at the end.
    void correction(int x, int y, bool full, bool blur);
    // A direction button: column and row of the 3 x 3 grid, in the current mode.
    void directionRun(int column, int row);
    // "Авто. кор.": blur toward a random edge point, then inaccuracy toward the
    // opposite one, under a single undo step.
    void autoCorrection();
    // The flood fill with the ink colour from a bitmap pixel (outside the
    // bitmap nothing is filled), with its undo step and refresh.
    void fillAt(int column, int row);

    // The view's mouse events, in view coordinates.
    void mouseDown(int viewX, int viewY, unsigned shift, ClickMode mode);
    void mouseMove(int viewX, int viewY, unsigned shift, ClickMode mode);
    void mouseUp(int viewX, int viewY, ClickMode mode);

private:
    int lineCount() const;
    uint64_t fingerprint() const;  // of the bitmap's pixels
    void clearStatus();
    void recordStrokePoint(int viewX, int viewY);
    void runStroke();

    model::TSealDesign& design_;
    Retoucher retoucher_;
    raster::Bitmap bitmap_;
    raster::Bitmap scratch_;  // the rotation's copy of the source
    bool sealCreated_ = false;
    std::optional<model::TSealDesign> createdFrom_;  // the design of the last creation
    uint64_t createdPrint_ = 0;                      // the bitmap's fingerprint right after it
    uint64_t version_ = 0, savedVersion_ = 0;        // changes of the bitmap, and the one last saved
    bool autoRunning_ = false;
    StrokeList stroke_;
    SealView* view_ = nullptr;
    UndoStore* undo_ = nullptr;
    ProgressSink* progress_ = nullptr;
    MessageFn show_;
};

}  // namespace orvex::retouch
