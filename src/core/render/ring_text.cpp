// Text along the outline: one ring line's band, the sampled path (the outline
// moved inwards by runningRadius), the share of the path each text gets, and
// the characters centred on their positions.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/base/number_text.h"
#include "core/base/numbers.h"
#include "core/geometry/path.h"
#include "core/geometry/units.h"
#include "core/model/outline_kind.h"
#include "core/render/renderer.h"
#include "core/render/side_split.h"

namespace orvex::render {

using model::TOutlineSegment;

namespace {

constexpr double kPi = std::numbers::pi;
// Sampled positions are kept to this many; a path longer than 10 m at 0.01 mm
// steps only comes from a damaged file.
constexpr int kMaxPathPositions = 1'000'000;

double sideLength(const TOutlineSegment& s) { return std::hypot(s.x2 - s.x1, s.y2 - s.y1); }

// The ring is sampled at phi = 0, 0.0001, 0.0002, ... (the steps added up one
// by one) below 2 pi, at the points (cos(pi/2 + phi), sin(pi/2 + phi)) scaled
// by the semi-axes. The unit points are the same for every ring line of every
// render: they are computed at build time (unit_ring_generator.cpp).
struct UnitPoint {
    double x, y;
};
constexpr UnitPoint kUnitRing[] = {
#include "unit_ring.inc"
};


}  // namespace

// Lays one ring line's texts along the outline, taking the line from design_.renderLineIndex as
// set by putalllines. With kPlaceBelow runningRadius grows by the band height h before drawing,
// with kPlaceAbove after it, and with kPlaceMiddle by h/2 on each side, so each of these
// placements moves it by h in all. Outlines with no segments that are neither ellipse nor circle
// draw nothing and leave runningRadius unchanged.
void Renderer::circleit(int placement, bool inverted, int widthPercent, int heightPercent, raster::Bitmap& target) {
    const model::TOutline& o = design_.outline;
    if (o.segmentCount == 0 && o.outlineKind != model::kOutlineEllipse && o.outlineKind != model::kOutlineCircle)
        return;
    // The clamp keeps the ringLines index in 1..kRingLineCount even when renderLineIndex holds
    // another value.
    const int line = std::clamp<int>(design_.renderLineIndex, 1, model::kRingLineCount);
    const model::TRingLine& record = design_.ringLines[line];
    const int s = ctx_.imageMinSide;

    // Band heights over both texts, upper first.
    double largest = 0, smallest = 0, first = 0;
    bool any = false;
    for (const auto* chars : {&upperChars, &lowerChars})
        for (const TStyledChar& c : *chars) {
            if (!any) {
                largest = smallest = first = c.sizeMm;
                any = true;
            }
            largest = std::max(largest, c.sizeMm);
            smallest = std::min(smallest, c.sizeMm);
        }
    // Sizes 3, 5 and 4 mm at 100 %: with minimalIndent h1 = 3 and h = 3 (first and smallest),
    // without it both are 5.
    const double h1 = (design_.minimalIndent ? first : largest) * heightPercent / 100;
    // The band colour comes from the first upper character, or the first lower one, or 0 when both
    // texts are empty.
    const TColor lineColor = !upperChars.empty() ? upperChars.front().color
                                                 : (!lowerChars.empty() ? lowerChars.front().color : 0);
    // The inverted band is drawn before any character. It starts at runningRadius - topOffset,
    // where this line's top offset began, because putalllines has already added topOffset, and it
    // spans both offsets plus h1.
    if (inverted)
        lineit(design_.border.pictureBorderImage, 0, h1 + record.topOffset + record.bottomOffset, 0,
               ctx_.runningRadius - record.topOffset, 0, target, lineColor, false,
               design_.border.pictureRingSettings(), true);
    const double h = (design_.minimalIndent ? smallest : largest) * heightPercent / 100;
    if (placement == model::kPlaceBelow) ctx_.runningRadius += h;
    else if (placement == model::kPlaceMiddle) ctx_.runningRadius += h / 2;
    // Past radiusLimit nothing is drawn and runningRadius stays advanced, so the caller's next
    // limit check also fails.
    if (ctx_.runningRadius > ctx_.radiusLimit) return;

    double wu = 0, wl = 0;
    for (const TStyledChar& c : upperChars) wu += getcharl(c, widthPercent);
    for (const TStyledChar& c : lowerChars) wl += getcharl(c, widthPercent);
    const double wt = wu + wl;

    // Progress is reported only for a full render. The total is the character count of both texts,
    // which putline ticks per character or adds in one step when it skips a text.
    counter_.start(design_.renderFull == 1 ? progress_ : nullptr, ctx_.stageCaption,
                   int64_t(upperChars.size() + lowerChars.size()));
    // Reset here so an outline kind with neither sides nor ring leaves 0 and records no overflow.
    // Split mode leaves whole false because each side is sized on its own.
    pathLength_ = 0;
    bool whole = false;  // the text shares one path round the whole outline
    if (model::hasSides(o.outlineKind)) {
        if (design_.splitBySides) splitMode(s, placement, inverted, widthPercent, heightPercent, wu, wl, target);
        else continuousMode(s, placement, inverted, widthPercent, heightPercent, wu, wt, target);
        whole = !design_.splitBySides;
    } else if (o.outlineKind == model::kOutlineEllipse || o.outlineKind == model::kOutlineCircle) {
        ringMode(s, placement, inverted, widthPercent, heightPercent, wu, wl, wt, target);
        whole = true;
    }
    // Written out without the squeeze, the text would need this much path.
    if (whole && pathLength_ > 0) {
        // Without autodistribution each text keeps its own character interval.
        auto gaps = [&](size_t n) { return design_.autoDistribution || n < 2 ? 0.0 : double(n - 1) * design_.charInterval; };
        // Five upper characters at charInterval 0.5 without autodistribution add gaps of 2.0. With
        // wt = 40 and no lower text, needed = 42, and a path of 41.9 mm is recorded as an overflow
        // because 42 > 41.95.
        const double needed = wt + gaps(upperChars.size()) + gaps(lowerChars.size());
        // A squeeze of under 0.05 mm shows nowhere.
        if (needed > pathLength_ + 0.05)
            overflows_.push_back({design_.renderLineIndex, !upperChars.empty(), !lowerChars.empty(), needed,
                                  pathLength_});
    }

    if (placement == model::kPlaceAbove) ctx_.runningRadius += h;
    else if (placement == model::kPlaceMiddle) ctx_.runningRadius += h / 2;
}

// Appends positions at t = 0.01, 0.02, … while the next step stays below len; a 0.035 mm side
// gives t = 0.01, 0.02 and 0.03. Backwards runs them from the far end. The angle is computed once,
// so every position of a side shares it. count is carried across calls, so the cap holds for the
// whole path.
void Renderer::sampleSide(const TOutlineSegment& side, bool backwards, int& count) {
    const double len = sideLength(side);
    if (!(len > 0)) return;  // a side of no length carries nothing
    const geometry::PointD inward = geometry::getp(side.x1, side.y1, side.x2, side.y2, 1.0);
    const double angle = geometry::geta(side.x1, side.y1, inward.x, inward.y) + kPi / 2;
    double t = 0;
    do {
        t += 0.01;
        const double f = (backwards ? len - t : t) / len;
        if (count >= kMaxPathPositions) break;
        pathPositions.push_back({angle, side.x1 + (side.x2 - side.x1) * f, side.y1 + (side.y2 - side.y1) * f});
        ++count;
    } while (t + 0.01 < len);
}

// Offsets the outline inwards by runningRadius into offsetPathB_ (sides 1..n) and samples the
// sides one after another into one path whose length is the sum of the side lengths. The upper
// text then gets positions 0..share and the lower text pathLastIndex down to share.
void Renderer::continuousMode(int s, int placement, bool inverted, int wp, int hp, double wu, double wt,
                              raster::Bitmap& target) {
    const model::TOutline& o = design_.outline;
    const int n = std::clamp(o.segmentCount, 0, model::kMaxSegments);
    geometry::getline(o.outlineSegments.data(), n, false, ctx_.runningRadius, offsetPathB_);
    pathPositions.clear();
    pathLength_ = 0;
    int count = 0;
    for (int k = 1; k <= n; ++k) {
        pathLength_ += sideLength(offsetPathB_[static_cast<size_t>(k)]);
        sampleSide(offsetPathB_[static_cast<size_t>(k)], false, count);
    }
    pathLastIndex = count - 1;
    if (pathLastIndex < 0 || !(wt > 0)) return;
    // pathLastIndex 1000, wu 30, wt 40 gives share 750. An empty upper text lets the lower text
    // run over the whole path, and likewise the other way round.
    const int share = roundEven(pathLastIndex * wu / wt);

    // The lower text is drawn first. The flag is set on the renderer and in the design alike.
    currentChars = lowerChars;
    lowerTextActive = true;
    design_.lowerTextActive = 1;
    putline(s, true, placement, inverted, wp, hp, pathLastIndex, upperChars.empty() ? 0 : share, target);
    currentChars = upperChars;
    lowerTextActive = false;
    design_.lowerTextActive = 0;
    putline(s, true, placement, inverted, wp, hp, 0, lowerChars.empty() ? pathLastIndex : share, target);
}

// Walks the unit ring scaled to semi-axes shrunk by runningRadius, summing chord lengths. Each
// time the sum reaches delta it records a position and starts again. The recorded point lags one
// crossing behind, so the first one is the start point (0, b). For Rx = Ry = 20 mm, delta = pi *
// 400 / 20000 ≈ 0.063 mm.
void Renderer::ringMode(int s, int placement, bool inverted, int wp, int hp, double wu, double wl, double wt,
                        raster::Bitmap& target) {
    const model::TOutline& o = design_.outline;
    const double delta = kPi * o.outlineRadiusX * o.outlineRadiusY / 20000;
    const double a = o.outlineRadiusX - ctx_.runningRadius, b = o.outlineRadiusY - ctx_.runningRadius;
    pathPositions.clear();
    pathLength_ = 0;
    double acc = 0;
    PathPosition pending{0, 0, b}, current{0, 0, b};
    int count = 0;
    for (const UnitPoint& u : kUnitRing) {
        const PathPosition previous = current;
        current = {0, u.x * a, u.y * b};
        const double dx = current.x - previous.x, dy = current.y - previous.y;
        acc += std::sqrt(dx * dx + dy * dy);
        if (acc >= delta) {
            pathLength_ += acc;
            acc = 0;
            pathPositions.push_back(pending);
            ++count;
            pending = previous;
        }
    }
    // The remainder after the last recorded position is added so pathLength_ covers the whole
    // ring.
    pathLength_ += acc;
    pathLastIndex = count - 1;
    const int n = pathLastIndex;
    // At least two positions are needed, because each angle comes from two neighbours.
    if (n < 1 || !(wt > 0) || !(pathLength_ > 0)) return;  // no ring to lay the text on
    // Each angle runs from the previous to the next position, with wraparound at both ends because
    // the ring is closed.
    for (int c = 0; c <= n; ++c) {
        const PathPosition& p = pathPositions[static_cast<size_t>(c == 0 ? n : c - 1)];
        const PathPosition& q = pathPositions[static_cast<size_t>(c == n ? 0 : c + 1)];
        pathPositions[static_cast<size_t>(c)].angle = geometry::geta(p.x, p.y, q.x, q.y);
    }
    // With only one text present, openSpan is false and putline centres the first character on its
    // start position.
    const bool openSpan = !upperChars.empty() && !lowerChars.empty();
    const bool autoDist = design_.autoDistribution != 0;

    currentChars = lowerChars;
    lowerTextActive = true;
    design_.lowerTextActive = 1;
    // The lower text is centred on position 0, running from +half to -half; putline wraps the
    // negative end. With n = 1000, wl = 10 and wt = 40 it spans 125 down to -125, and the upper
    // text spans 125..875. Without autodistribution the spans follow text width per path length,
    // and putline recentres them anyway.
    if (autoDist)
        putline(s, openSpan, placement, inverted, wp, hp, roundEven(n * wl / wt / 2), roundEven(-n * wl / wt / 2), target);
    else
        putline(s, openSpan, placement, inverted, wp, hp, roundEven(n / pathLength_ * wl / 2),
                roundEven(-n / pathLength_ * wl / 2), target);

    currentChars = upperChars;
    lowerTextActive = false;
    design_.lowerTextActive = 0;
    if (autoDist)
        putline(s, openSpan, placement, inverted, wp, hp, roundEven(n * wl / wt / 2), n - roundEven(n * wl / wt / 2),
                target);
    else
        putline(s, openSpan, placement, inverted, wp, hp, roundEven(n / 2.0 - n * wu / pathLength_ / 2),
                roundEven(n / 2.0 + n * wu / pathLength_ / 2), target);
}

// Maps currentChars onto positions from..to. Without autodistribution the span is first recentred
// on its midpoint with a width in positions proportional to the text's total width, keeping its
// direction. With n = 1000, a 100 mm path, a 20 mm text and 0..500, the span becomes 150..350.
void Renderer::putline(int s, bool openSpan, int placement, bool inverted, int wp, int hp, int from, int to,
                       raster::Bitmap& target) {
    if (currentChars.empty()) return;
    const int n = pathLastIndex;
    const double g = design_.autoDistribution ? 0 : design_.charInterval;
    double total = 0;
    for (const TStyledChar& c : currentChars) total += getcharl(c, wp) + g;
    total -= g;
    if (!design_.autoDistribution && pathLength_ > 0) {
        const int64_t d = int64_t(to) - from;  // a damaged file can put the ends at the limits
        const double sigma = d > 0 ? 1 : -1;
        const double mid = from + d / 2.0;
        const double half = n * total / pathLength_ / 2 * sigma;
        from = roundEven(mid - half);
        to = roundEven(mid + half);
    }
    // wg is the characters' widths without gaps. Each centre (acc + wi / 2) is scaled by d / wg,
    // so the run of widths fills from..to proportionally.
    const double wg = total - (static_cast<double>(currentChars.size()) - 1) * g;
    if (!(wg > 0) || n < 1) {
        counter_.add(static_cast<int64_t>(currentChars.size()));
        return;  // a text of no width has no share of the path
    }
    const double d = static_cast<double>(int64_t(to) - from);
    double acc = openSpan ? 0 : -getcharl(currentChars.front(), wp) / 2;
    const int line = std::clamp<int>(design_.renderLineIndex, 1, model::kRingLineCount);
    // shiftPercent is a percentage of the path: 25 with n = 1000 moves every character by 250
    // positions.
    const int64_t shift = int64_t(design_.ringLines[line].shiftPercent) * n / 100;
    for (const TStyledChar& c : currentChars) {
        counter_.tick();
        const double wi = getcharl(c, wp);
        int64_t p = roundEven64((wi / 2 + acc) * d / wg) + from + shift;
        // Wraps p into 0..n-1 and leaves exactly n unchanged, so negative positions of the lower
        // text land near the end of the ring.
        if (p != n) p = ((p % n) + n) % n;
        const PathPosition& pos = pathPositions[static_cast<size_t>(p)];
        putchar(c, placement, pos.angle, wp, hp,
                geometry::pixelAt(ctx_.imageCenterX, geometry::mmtop(s, pos.x, design_.outline.formSizeMm)),
                geometry::pixelAt(ctx_.imageCenterY, geometry::mmtop(s, pos.y, design_.outline.formSizeMm)),
                lowerTextActive, inverted, s,
                target);
        acc += wi;
    }
}

// Uses sideCount sides from firstSide, forwards or backwards, numbered round modulo n. The text is
// cut into words, the words are grouped onto those sides by bestGrouping, and each group is laid
// over the whole of its own side, sampled alone.
void Renderer::drawWords(const std::vector<TStyledChar>& chars, int firstSide, int sideCount, bool backwards, int s,
                         int placement, bool inverted, int wp, int hp, raster::Bitmap& target) {
    const int n = std::clamp(design_.outline.segmentCount, 0, model::kMaxSegments);
    if (sideCount <= 0 || chars.empty() || n <= 0) return;
    auto sideIndex = [&](int c) {  // the c-th side used (1-based), numbered modulo n with 0 as n
        int k = backwards ? firstSide - (c - 1) : firstSide + (c - 1);
        k = ((k % n) + n) % n;
        return k == 0 ? n : k;
    };
    std::vector<double> lengths;
    for (int c = 1; c <= sideCount; ++c) lengths.push_back(sideLength(offsetPathB_[static_cast<size_t>(sideIndex(c))]));
    std::vector<bool> spaces;
    std::vector<double> advances;
    for (const TStyledChar& ch : chars) {
        spaces.push_back(ch.character == U' ');
        advances.push_back(getcharl(ch, wp));
    }
    const std::vector<SideWord> words = splitIntoWords(spaces, advances);
    std::vector<double> widths;
    for (const SideWord& w : words) widths.push_back(w.width);
    const std::vector<int> cuts = bestGrouping(widths, lengths);
    for (size_t c = 1; c < cuts.size(); ++c) {
        const SideWord& firstWord = words[static_cast<size_t>(cuts[c - 1])];
        const SideWord& lastWord = words[static_cast<size_t>(cuts[c] - 1)];
        // Words are 1-based first..last, so the slice is elements first - 1 up to last.
        currentChars.assign(chars.begin() + std::max(firstWord.first - 1, 0),
                            chars.begin() + std::clamp(lastWord.last, 0, static_cast<int>(chars.size())));
        // A group made of an empty word gets no characters, and putline then returns at once.
        if (firstWord.first - 1 >= lastWord.last) currentChars.clear();
        const TOutlineSegment& side = offsetPathB_[static_cast<size_t>(sideIndex(static_cast<int>(c)))];
        pathPositions.clear();
        pathLength_ = sideLength(side);
        int count = 0;
        sampleSide(side, backwards, count);
        pathLastIndex = count - 1;
        putline(s, true, placement, inverted, wp, hp, 0, pathLastIndex, target);
    }
}

// The upper text runs forwards over sides 1..m and the lower text backwards from side n over n - m
// sides. Both use offsetPathB_, built once here at the current runningRadius.
void Renderer::splitMode(int s, int placement, bool inverted, int wp, int hp, double wu, double wl,
                         raster::Bitmap& target) {
    const model::TOutline& o = design_.outline;
    const int n = std::clamp(o.segmentCount, 0, model::kMaxSegments);
    geometry::getline(o.outlineSegments.data(), n, false, ctx_.runningRadius, offsetPathB_);
    std::vector<double> lengths;
    for (int k = 1; k <= n; ++k) lengths.push_back(sideLength(offsetPathB_[static_cast<size_t>(k)]));
    int m = chooseSplitSide(lengths, wu, wl, !upperChars.empty(), !lowerChars.empty());
    if (n == 1) m = 1;  // one side: it carries the upper text, the lower text has none left

    lowerTextActive = false;
    design_.lowerTextActive = 0;
    drawWords(upperChars, 1, m, false, s, placement, inverted, wp, hp, target);
    lowerTextActive = true;
    design_.lowerTextActive = 1;
    // Without an upper text every side goes to the lower one.
    if (upperChars.empty()) m = 0;
    drawWords(lowerChars, n, n - m, true, s, placement, inverted, wp, hp, target);
}

std::string describeOverflow(const Renderer::Overflow& o) {
    using Kind = Renderer::Overflow::Kind;
    // Returns a Russian message naming the text, the line and the needed and available
    // millimetres.
    const std::string which = o.kind == Kind::CenterLine      ? "Центральная строка "
                              : o.kind == Kind::CenterPicture ? "Рисунок "
                              : o.upper && o.lower            ? "Верхняя и нижняя строки "
                              : o.lower                       ? "Нижняя строка "
                                                              : "Верхняя строка ";
    // When both values round to the same whole millimetre they are shown to one decimal so that
    // the difference stays visible: 42.3 and 41.9 print as 42,3 and 41,9. Otherwise they are shown
    // in whole millimetres, with a comma as the decimal separator.
    const bool close = std::lround(o.neededMm) == std::lround(o.availableMm);
    auto mm = [&](double v) { return formatGeneral(close ? std::round(v * 10) / 10 : std::round(v), ','); };
    // The plural verb is used only for a ring line where both texts overflow.
    const bool both = o.kind == Kind::Ring && o.upper && o.lower;
    return which + std::to_string(o.line) + (both ? " не помещаются" : " не помещается") +
           ": нужно " + mm(o.neededMm) + " мм, есть " + mm(o.availableMm) + " мм";
}

// Renders a copy of the design into a side × side bitmap through preview and returns one message
// per recorded overflow. If preview returns false, the list is empty.
std::vector<std::string> misfits(const model::TSealDesign& design, int side) {
    model::TSealDesign drawn = design;
    raster::Bitmap seal(side, side, raster::PixelFormat::Rgb555, raster::Bitmap::Unfilled{});
    Renderer renderer(drawn);
    std::vector<std::string> out;
    if (renderer.preview(seal, 1))
        for (const Renderer::Overflow& o : renderer.overflows()) out.push_back(describeOverflow(o));
    return out;
}

}  // namespace orvex::render
