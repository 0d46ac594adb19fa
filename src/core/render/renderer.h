// The render engine: `preview` turns the design into pixels, stage by stage
// (border, ring lines, outline line, center pictures, center text), each stage
// moving the running radius inward. One Renderer serves one design for the
// program's life and keeps its scratch lists and images between renders, so a
// render allocates nothing per cell or per pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry/path.h"
#include "core/model/design.h"
#include "core/raster/bitmap.h"
#include "core/raster/canvas.h"
#include "core/raster/rows_ready.h"
#include "core/base/progress.h"
#include "core/render/styled_char.h"

namespace orvex::text {
class FontEngine;
}

namespace orvex::render {

// What `preview` sets up for the stages and what they hand on to each other.
struct RenderContext {
    int32_t imageCenterX = 0, imageCenterY = 0;  // target width div 2, height div 2
    int32_t imageMinSide = 0;                    // pixels spanned by formSizeMm
    double runningRadius = 0;                    // mm already used inwards
    double radiusLimit = 2147483647.0;           // mm of room inside the outline
    std::string stageCaption;
    std::string lastGlyphFont = "noname";
};

constexpr double kNoRadiusLimit = 2147483647.0;

class Renderer {
public:
    explicit Renderer(model::TSealDesign& design, ProgressSink* progress = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setProgressSink(ProgressSink* progress) { progress_ = progress; }

    // Renders into target (its size is kept). value 0: the preview window,
    // drawn only while previewVisible; value 1: the full-resolution seal
    // bitmap, with progress, and marks the seal as created. Returns false when
    // a guard left the target untouched (no outline, preview window hidden).
    // A large target is drawn on two cores, each drawing the whole seal
    // clipped to one band of rows; the pixels are those of one pass.
    bool preview(raster::Bitmap& target, int value, bool previewVisible = true);
    // Draws in one pass whatever the size (for comparisons and benchmarks).
    void setBands(bool allowed) { bandsAllowed_ = allowed; }
    // Told of each band of rows as soon as it is drawn (the whole target at
    // the end of a one-pass render), for a writer waiting on another thread.
    void setRowsReady(raster::RowsReady* ready) { rowsReady_ = ready; }

    bool sealCreated() const { return sealCreated_; }

    // What does not fit, which the user should hear of; filled by each
    // render. A ring line whose text is longer than its ring (the text is
    // squeezed to fit); a line of the center text or a center picture whose
    // ink reaches past the room inside the innermost ring or frame (needed:
    // its ink's width; available: the room's narrowest width across the
    // rows of that ink).
    struct Overflow {
        int line = 0;             // the ring line, the center line or the picture, from 1
        bool upper = true, lower = false;  // whose text it is (ring lines)
        double neededMm = 0, availableMm = 0;
        enum class Kind { Ring, CenterLine, CenterPicture } kind = Kind::Ring;
    };
    const std::vector<Overflow>& overflows() const { return overflows_; }
    const RenderContext& context() const { return ctx_; }
    RenderContext& context() { return ctx_; }
    model::TSealDesign& design() { return design_; }

    // One band along the outline: one or two lines with a gap, or a ring of
    // pictures. See the stage descriptions in lineit.cpp.
    void lineit(const raster::Bitmap& picture, int32_t pictureCount, double firstWidth, double secondWidth,
                double startOffset, double gap, raster::Bitmap& target, TColor colour, bool usePictures,
                const model::TPictureRingSettings& settings, bool noAdvance);

    // Stages with their own files.
    void putalllines(raster::Bitmap& target);
    void putpicture(raster::Bitmap& target);
    void putcenlines(raster::Bitmap& target);

    // One glyph: alignment 0 bottom centre, 1 top centre, 2 centre, other
    // top-left corner on (x, y); theta the screen angle of the baseline.
    void putchar(const TStyledChar& ch, int alignment, double theta, int widthPercent, int heightPercent, int x,
                 int y, bool lowerLine, bool inverted, int s, raster::Bitmap& target);
    // The advance of a character in mm at its size and the width percentage.
    double getcharl(const TStyledChar& ch, int widthPercent);
    double baselineRatio() const { return baselineRatio_; }

    // One ring line from upperChars / lowerChars.
    void circleit(int placement, bool inverted, int widthPercent, int heightPercent, raster::Bitmap& target);

    // The center text's lines: characters, advances, height, the bottom of
    // the line and its width (mm, from the seal centre).
    struct CenterLine {
        std::vector<TStyledChar> chars;
        std::vector<double> advances;
        double heightMm = 0, bottomMm = 0, widthMm = 0;
    };
    std::vector<CenterLine> layoutCenterText();
    // One laid-out line drawn about the seal centre at (centerX, centerY), in
    // its own colours or all in `colour`.
    void putcenline(const CenterLine& line, int64_t centerX, int64_t centerY, raster::Bitmap& target,
                    std::optional<TColor> colour = std::nullopt);
    // The center lines' and pictures' ink against the room inside the rings
    // drawn (the outline moved in by the running radius), once the stages
    // are drawn; misfits go to overflows().
    void checkCenterRoom();

    // Working state of the text stages, public for tests.
    struct PathPosition {
        double angle = 0, x = 0, y = 0;
    };
    std::vector<TStyledChar> upperChars, lowerChars, currentChars;
    std::vector<PathPosition> pathPositions;
    int pathLastIndex = -1;
    bool lowerTextActive = false;

private:
    friend class LineitAccess;

    int32_t px(double mm) const;  // lineit's own scale: 2 * min(cx, cy) pixels per formSizeMm
    void measureRoomInside();
    void lineRingsOnSegments(double firstWidth, double secondWidth, double startOffset, double gap,
                             raster::Bitmap& target, TColor colour, bool uniform);
    void lineRingsOnEllipse(double firstWidth, double secondWidth, double startOffset, double gap,
                            raster::Bitmap& target, TColor colour);
    void pictureRingOnSegments(const raster::Bitmap& picture, int32_t count, double width, double startOffset,
                               raster::Bitmap& target, TColor colour, bool uniform, bool eachSide);
    void pictureRingOnEllipse(const raster::Bitmap& picture, int32_t count, double width, double startOffset,
                              raster::Bitmap& target, TColor colour);
    // Ink mask of a picture (1 where the pixel is not exactly white) in inkMask_.
    void prepareInkMask(const raster::Bitmap& picture);

    void calibrate(const TStyledChar& ch);
    void putline(int s, bool openSpan, int placement, bool inverted, int widthPercent, int heightPercent, int from,
                 int to, raster::Bitmap& target);
    void continuousMode(int s, int placement, bool inverted, int wp, int hp, double wu, double wt,
                        raster::Bitmap& target);
    void ringMode(int s, int placement, bool inverted, int wp, int hp, double wu, double wl, double wt,
                  raster::Bitmap& target);
    void splitMode(int s, int placement, bool inverted, int wp, int hp, double wu, double wl, raster::Bitmap& target);
    // Samples one side (or every side) of offsetPathB_ every 0.01 mm into pathPositions.
    void sampleSide(const model::TOutlineSegment& side, bool backwards, int& count);
    void drawWords(const std::vector<TStyledChar>& chars, int firstSide, int sideCount, bool backwards, int s,
                   int placement, bool inverted, int wp, int hp, raster::Bitmap& target);

    // The stages, drawn into target (or the band of it this thread draws).
    bool drawStages(raster::Bitmap& target, int value);
    // Nothing when no second thread can be started.
    std::optional<bool> drawInBands(raster::Bitmap& target, int value);
    text::FontEngine& fonts();

    model::TSealDesign& design_;
    ProgressSink* progress_ = nullptr;
    text::FontEngine* fonts_ = nullptr;  // nullptr: the process's engine
    bool bandsAllowed_ = true;
    raster::RowsReady* rowsReady_ = nullptr;
    // What draws the other band: a copy of the design, a renderer of it and a
    // font engine of its own, kept between renders.
    struct Beside;
    std::unique_ptr<Beside> beside_;
    std::vector<Overflow> overflows_;
    RenderContext ctx_;
    bool sealCreated_ = false;
    ProgressCounter counter_;

    // lineit's target geometry for the band being drawn.
    int32_t bandCx_ = 0, bandCy_ = 0, bandS_ = 0;

    // Scratch kept between renders.
    geometry::SegmentPath offsetPathA_{};
    geometry::SegmentPath offsetPathB_{};
    std::vector<double> ringAngles_;   // sample angles of the elliptic picture ring, from index -1
    std::vector<uint8_t> inkMask_;
    std::vector<int32_t> cellRows_;
    std::vector<raster::Point> stripSide0_, stripSide1_;  // a ring column's cell corners
    std::vector<uint8_t> stripInked_;
    void prepareStrips(int32_t depth);  // room for a column of depth cells
    double pathLength_ = 0;
    double baselineRatio_ = 0;
    raster::Bitmap calibrationImage_;
};

// "Верхняя строка 1 не помещается: нужно 132 мм, есть 118 мм" ("Центральная
// строка 2 …", "Рисунок 1 …" for the center), in whole
// millimetres (tenths, with a decimal comma, where whole ones would be equal).
std::string describeOverflow(const Renderer::Overflow& overflow);

// What does not fit in a design, said as describeOverflow says it: a copy
// drawn at `side` pixels (the side batch draws a raster row at), so the
// check needs neither a preview nor a seal bitmap. Nothing when the outline
// is not placed.
constexpr int kFitCheckSide = 1000;
std::vector<std::string> misfits(const model::TSealDesign& design, int side = kFitCheckSide);

}  // namespace orvex::render
