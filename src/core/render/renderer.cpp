#include "core/render/renderer.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

#include "core/geometry/outline.h"
#include "core/platform/threads.h"
#include "core/text/font_engine.h"

namespace orvex::render {

namespace {

// Puts segmentCount back however the render ends, a failing stage included.
class SegmentCountGuard {
public:
    explicit SegmentCountGuard(model::TOutline& outline) : outline_(outline), saved_(outline.segmentCount) {}
    ~SegmentCountGuard() { outline_.segmentCount = saved_; }
    SegmentCountGuard(const SegmentCountGuard&) = delete;
    SegmentCountGuard& operator=(const SegmentCountGuard&) = delete;

private:
    model::TOutline& outline_;
    int32_t saved_;
};

// Clears the status text when the render ends, however it ends.
class ProgressClear {
public:
    explicit ProgressClear(ProgressSink* sink) : sink_(sink) {}
    ~ProgressClear() {
        if (sink_) sink_->clear();
    }
    ProgressClear(const ProgressClear&) = delete;
    ProgressClear& operator=(const ProgressClear&) = delete;

private:
    ProgressSink* sink_;
};

}  // namespace

// From this many pixels a render is drawn in two bands on two cores: below
// it the second thread costs more than it saves (previews are a few hundred
// pixels across).
constexpr int64_t kBandsFromPixels = int64_t(1000) * 1000;

struct Renderer::Beside {
    model::TSealDesign design;
    std::unique_ptr<text::FontEngine> fonts = text::FontEngine::another();
    Renderer renderer{design};
    Beside() { renderer.fonts_ = fonts.get(); }
};

Renderer::Renderer(model::TSealDesign& design, ProgressSink* progress) : design_(design), progress_(progress) {}
Renderer::~Renderer() = default;

text::FontEngine& Renderer::fonts() { return fonts_ ? *fonts_ : text::FontEngine::instance(); }

bool Renderer::preview(raster::Bitmap& target, int value, bool previewVisible) {
    model::TSealDesign& d = design_;
    model::TOutline& outline = d.outline;
    ctx_.lastGlyphFont = "noname";
    overflows_.clear();

    if (!geometry::outlineReady(outline)) return false;
    if (value == 0 && !previewVisible) return false;
    if (bandsAllowed_ && int64_t(target.width()) * target.height() >= kBandsFromPixels &&
        target.drawTop() == 0 && target.drawBottom() == target.height() && std::thread::hardware_concurrency() > 1) {
        if (const std::optional<bool> drawn = drawInBands(target, value)) {
            if (*drawn) checkCenterRoom();
            return *drawn;
        }
    }
    const bool drawn = drawStages(target, value);
    if (rowsReady_) rowsReady_->markDone(target.drawTop(), target.drawBottom());
    if (drawn) checkCenterRoom();
    return drawn;
}

std::optional<bool> Renderer::drawInBands(raster::Bitmap& target, int value) {
    if (!beside_) beside_ = std::make_unique<Beside>();
    Beside& other = *beside_;
    other.design = design_;
    other.renderer.ctx_.lastGlyphFont = "noname";
    other.renderer.overflows_.clear();
    // Each band draws the whole seal and keeps only its rows, so the pixels
    // are those of one pass. This thread takes the rows the file begins with
    // (the bottom of a BMP, the top of a JPEG), a little less than half: they
    // are done first and can be written while the rest is still being drawn.
    const bool bottomFirst = !rowsReady_ || rowsReady_->bottomFirst();
    const int height = target.height();
    const int split = static_cast<int>(int64_t(height) * (bottomFirst ? 11 : 9) / 20);
    raster::Bitmap top = target.band(0, split), bottom = target.band(split, height);
    raster::Bitmap& mine = bottomFirst ? bottom : top;
    raster::Bitmap& theirs = bottomFirst ? top : bottom;
    std::exception_ptr failed;
    bool drawn = false;
    {
        platform::JoiningThread thread;
        try {
            thread = platform::JoiningThread([&] {
                try {
                    other.renderer.drawStages(theirs, value);
                } catch (...) {
                    failed = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            return std::nullopt;  // no second thread to be had: one pass
        }
        drawn = drawStages(mine, value);
        if (rowsReady_) rowsReady_->markDone(mine.drawTop(), mine.drawBottom());
    }
    if (failed) std::rethrow_exception(failed);
    if (rowsReady_) rowsReady_->markDone(theirs.drawTop(), theirs.drawBottom());
    return drawn;
}

bool Renderer::drawStages(raster::Bitmap& target, int value) {
    model::TSealDesign& d = design_;
    model::TOutline& outline = d.outline;
    SegmentCountGuard keepSegmentCount(outline);
    target.fillWhite();
    if (outline.segmentCount == 0 && outline.outlineKind != model::kOutlineEllipse &&
        outline.outlineKind != model::kOutlineCircle)
        return true;
    if (outline.polylineOpenSegment == 1) outline.segmentCount -= 1;  // the segment under the mouse

    ctx_.imageCenterX = target.width() / 2;
    ctx_.imageCenterY = target.height() / 2;
    ctx_.imageMinSide = std::min(target.width(), target.height());

    const model::TBorder& border = d.border;
    const double firstWidth = border.pictureBorder ? border.pictureBorderThickness : border.borderLine1Thickness;
    ctx_.runningRadius = 0.0;
    d.renderFull = value == 1 ? 1 : 0;
    geometry::getradius(d);
    if (value == 1) sealCreated_ = true;

    ProgressClear clearAtEnd(progress_);
    ctx_.stageCaption = "Наложение рамки: ";
    ctx_.radiusLimit = kNoRadiusLimit;
    lineit(border.pictureBorderImage, border.pictureBorderCount, firstWidth, border.borderLine2Thickness, 0.0,
           border.borderGap, target, border.borderColor, border.pictureBorder != 0, border.pictureRingSettings(),
           false);
    putalllines(target);

    ctx_.stageCaption = "Наложение линии обвода: ";
    if (ctx_.runningRadius < ctx_.radiusLimit)
        lineit(border.pictureBorderImage, border.pictureBorderCount, d.outlineLineThickness, 0.0,
               ctx_.runningRadius, 0.0, target, d.centerPictures[1].color, false, border.pictureRingSettings(),
               false);
    // The outline line takes no room from the center: give its width back.
    ctx_.runningRadius -= d.outlineLineThickness;

    ctx_.stageCaption = "Наложение центральных рисунков: ";
    if (ctx_.runningRadius < ctx_.radiusLimit) putpicture(target);
    if (ctx_.runningRadius < ctx_.radiusLimit) putcenlines(target);
    return true;
}

}  // namespace orvex::render
