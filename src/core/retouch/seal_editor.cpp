#include "core/retouch/seal_editor.h"

#include <algorithm>

#include "core/geometry/outline.h"
#include "core/raster/canvas.h"
#include "core/render/renderer.h"
#include "core/retouch/transforms.h"

namespace orvex::retouch {

namespace {
int resolutionOf(const model::TSealDesign& design) {
    return std::clamp<int>(design.retouch.resolution, kMinResolution, kMaxResolution);
}

// The parts of a design that decide the seal's pixels: the seal page's own
// numbers and colour, the sheet, the panels' view and the renderer's working
// values are put aside.
model::TSealDesign sealPart(model::TSealDesign d) {
    d.retouch = {};
    d.sheet = {};
    d.inkColor = 0;
    d.retouchMode = 0;
    d.currentRingLine = 1;
    d.currentCenterPicture = 1;
    d.activeRingEditor = 1;
    d.lowerTextActive = 0;
    d.fontControlsUpdating = 0;
    d.renderFull = 0;
    d.renderLineIndex = 0;
    d.pathLength = 0;
    d.lastIncrement = 0;
    d.innerRadius = 0;
    return d;
}
}  // namespace

SealEditor::SealEditor(model::TSealDesign& design, Random& random)
    : design_(design),
      retoucher_(random),
      bitmap_(resolutionOf(design), resolutionOf(design), raster::PixelFormat::Rgb555) {}

bool SealEditor::create(render::Renderer& renderer) {
    // The history goes even when the creation is refused below.
    if (undo_) undo_->clear();
    if (!geometry::outlineDrawable(design_.outline)) {
        if (show_) show_(geometry::kOutlineNotReadyMessage);
        return false;
    }
    const int n = resolutionOf(design_);
    if (view_) view_->resetForSide(n);
    bitmap_ = raster::Bitmap(n, n, raster::PixelFormat::Rgb555);
    renderer.preview(bitmap_, 1);
    sealCreated_ = true;
    createdFrom_ = design_;
    createdPrint_ = fingerprint();
    ++version_;
    showim();
    return true;
}

void SealEditor::adopt(raster::Bitmap picture) {
    if (undo_) undo_->clear();
    picture.setFormat(raster::PixelFormat::Rgb555);
    bitmap_ = std::move(picture);
    sealCreated_ = true;
    createdFrom_.reset();
    ++version_;
    if (view_) view_->resetForSide(bitmap_.width());
    showim();
}

bool SealEditor::stale() const {
    return sealCreated_ && createdFrom_ && !(sealPart(*createdFrom_) == sealPart(design_));
}

bool SealEditor::plainRender() const {
    return sealCreated_ && createdFrom_ && *createdFrom_ == design_ && fingerprint() == createdPrint_;
}

uint64_t SealEditor::fingerprint() const {
    // FNV-1a over the raw rows: any retouched pixel changes it.
    uint64_t h = 14695981039346656037ull;
    const size_t bytes = static_cast<size_t>(bitmap_.width()) * raster::Bitmap::bytesPerPixel(bitmap_.format());
    for (int y = 0; y < bitmap_.height(); ++y) {
        const uint8_t* row = bitmap_.format() == raster::PixelFormat::Mono1 ? bitmap_.row8(y)
                             : bitmap_.format() == raster::PixelFormat::Rgb555
                                 ? reinterpret_cast<const uint8_t*>(bitmap_.row16(y))
                                 : reinterpret_cast<const uint8_t*>(bitmap_.row32(y));
        for (size_t i = 0; i < bytes; ++i) h = (h ^ row[i]) * 1099511628211ull;
    }
    return h;
}

void SealEditor::saveundo() {
    ++version_;  // every command that changes the bitmap stores its step first
    if (undo_) undo_->push(bitmap_);
}

bool SealEditor::undo() {
    if (!undo_ || !undo_->undo(bitmap_)) return false;
    ++version_;
    showim();
    return true;
}

bool SealEditor::redo() {
    if (!undo_ || !undo_->redo(bitmap_)) return false;
    ++version_;
    showim();
    return true;
}

void SealEditor::showim() {
    if (view_) view_->refresh(bitmap_);
}

int SealEditor::lineCount() const { return std::clamp<int>(design_.retouch.lineCount, 1, 10000); }

void SealEditor::clearStatus() {
    if (progress_) progress_->clear();
}

void SealEditor::rotate() {
    if (!checkm()) return;
    saveundo();
    retouch::rotate(bitmap_, design_.retouch.rotationAngle, scratch_, progress_);
    clearStatus();
    showim();
}

void SealEditor::negative() {
    if (!checkm()) return;
    saveundo();
    retouch::negative(bitmap_, progress_);
    clearStatus();
    showim();
}

void SealEditor::mirror() {
    if (!checkm()) return;
    saveundo();
    retouch::mirror(bitmap_, progress_);
    clearStatus();
    showim();
}

void SealEditor::correction(int x, int y, bool full, bool blur) {
    if (!checkm()) return;
    if (full && !autoRunning_) saveundo();
    ++version_;
    retoucher_.setTolerance(std::clamp<int>(design_.retouch.tolerance, 1, 20));
    if (full) {
        retoucher_.correctionRun(bitmap_, {x, y}, blur, lineCount(), progress_);
        showim();
    } else {
        retoucher_.correctionLine(bitmap_, {x, y}, blur);
    }
    clearStatus();
}

void SealEditor::directionRun(int column, int row) {
    const raster::Point t = gridTarget(column, row, bitmap_.width(), bitmap_.height());
    correction(t.x, t.y, true, design_.retouchMode == 1);
}

void SealEditor::autoCorrection() {
    if (!checkm()) return;
    const auto [blurTarget, gapTarget] = autoTargets(retoucher_.random(), bitmap_.width(), bitmap_.height());
    saveundo();
    autoRunning_ = true;
    correction(blurTarget.x, blurTarget.y, true, true);
    correction(gapTarget.x, gapTarget.y, true, false);
    autoRunning_ = false;
}

void SealEditor::fillAt(int column, int row) {
    if (!checkm()) return;
    saveundo();
    raster::floodFill(bitmap_, column, row, design_.inkColor);
    showim();
}

// The view exists only once a seal does, so the mouse tools need no checkm
// of their own; without a view or a seal they simply do nothing.
void SealEditor::recordStrokePoint(int viewX, int viewY) {
    stroke_.record({view_->mapx(viewX), view_->mapy(viewY)});
    view_->mark(viewX, viewY);
}

void SealEditor::mouseDown(int viewX, int viewY, unsigned shift, ClickMode mode) {
    if (!view_ || !sealCreated_) return;
    stroke_.clear();
    if (mode == ClickMode::Correction && shift == kLeftButton) recordStrokePoint(viewX, viewY);
}

void SealEditor::mouseMove(int viewX, int viewY, unsigned shift, ClickMode mode) {
    if (!view_ || !sealCreated_) return;
    if (mode == ClickMode::Correction && shift == kLeftButton) recordStrokePoint(viewX, viewY);
}

void SealEditor::mouseUp(int viewX, int viewY, ClickMode mode) {
    if (!view_ || !sealCreated_) return;
    if (mode == ClickMode::Fill) {
        fillAt(view_->mapx(viewX), view_->mapy(viewY));
    } else if (mode == ClickMode::Correction) {
        // A release after a press that recorded nothing (another button, or a
        // modifier held) would aim n lines at a point left over from an
        // earlier stroke; nobody asked for that, so it does nothing at all.
        if (stroke_.count() == 0) return;
        saveundo();
        runStroke();
    }
}

// n single lines, each toward a random point of the stroke. The single-line
// runs are not cleared after each line as full runs are: the stroke writes
// its own progress right after, and its last text stays in the status bar.
void SealEditor::runStroke() {
    const bool blur = design_.retouchMode == 1;
    const int n = lineCount();
    retoucher_.setTolerance(std::clamp<int>(design_.retouch.tolerance, 1, 20));
    ProgressCounter counter;
    counter.start(progress_, blur ? kBlurCaption : kInaccuracyCaption, n);
    for (int i = 1; i <= n; ++i) {
        const int k = static_cast<int>(retoucher_.random().random(static_cast<uint32_t>(stroke_.count()))) + 1;
        retoucher_.correctionLine(bitmap_, stroke_.slot(k), blur);
        counter.tick();
    }
    stroke_.clear();
    showim();
}

}  // namespace orvex::retouch
