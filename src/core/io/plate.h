// A plate of seals for the engraver: several traced seals, each at its true
// size and repeated as often as asked, packed in rows on a plate of a given
// size with a gap between them, each with its cut line, and registration
// marks in the plate's corners. Written as any vector page.
#pragma once

#include <string>
#include <vector>

#include "core/io/seal_picture.h"
#include "core/io/vector_export.h"
#include "core/io/vector_page.h"

namespace orvex::io {

struct PlateSettings {
    double widthMm = 200, heightMm = 150;
    double gapMm = 3;      // between neighbouring seals
    double marginMm = 6;   // between the plate's edge and the seals; the marks sit in it
    bool marks = true;     // registration crosses in the four corners
};

constexpr double kMaxPlateMm = 2000;
constexpr double kMaxPlateGapMm = 100;
constexpr int kMaxPlateCopies = 1000;  // of one seal

// How the seals of a plate are traced.
struct PlateStyle {
    MakerOptions maker;  // keepOuterPaper follows negative: the plate between seals stays paper
    TraceSettings trace;
    bool cutLine = true;
    double cutOffsetMm = 0;
};

// A design drawn as "Создать" draws it (its pictures smoothed) and traced,
// its cut line its outline.
TracedPicture traceDesignSeal(model::TSealDesign design, const PlateStyle& style);
// A seal bitmap spanning sizeMm, traced as it is, in the colour most of its
// ink is in; its cut line the hull of its ink.
TracedPicture traceBitmapSeal(const raster::Bitmap& seal, double sizeMm, const PlateStyle& style);

// One seal on the plate and how many copies of it.
struct PlateSeal {
    TracedPicture picture;
    int copies = 1;
};

// Where each copy goes: the seal's index and its page's top-left corner (the
// seal's box, not its page, is what is packed).
struct PlatePlace {
    size_t seal = 0;
    double leftMm = 0, topMm = 0;
};

// Rows from the top-left, seals in the order given, copies together; a row
// ends when the next copy would pass the right margin. Throws orvex::Error
// naming how many copies fit when they do not all fit.
std::vector<PlatePlace> packPlate(const std::vector<PlateSeal>& seals, const PlateSettings& settings);

// The plate as a vector page: every copy's ink, its cut line moved with it,
// and the marks.
VectorPage platePage(const std::vector<PlateSeal>& seals, const std::vector<PlatePlace>& places,
                     const PlateSettings& settings);

// ---- what a plate costs ---------------------------------------------------
// A plate's writer holds the whole file (a PDF's content several times over
// while it is layered and packed), so its time and memory follow the points
// it writes: each copy's contours (DXF: flattened at its tolerance), cut line
// and the marks. The limits keep a plate under about a minute and 500 MB on
// this machine: one on the file, per format (plate.cpp has the factors), and
// one on the copies in all.
constexpr int kMaxPlateCopiesInAll = 5000;

struct PlateCost {
    int copies = 0;      // in all
    int64_t points = 0;  // written: contour points (after flattening for DXF), cut lines, marks
    uint64_t bytes = 0;  // the file, before a PDF's content is packed
};
// Worked out from each seal's traced contours, before anything is drawn.
PlateCost plateCost(const std::vector<PlateSeal>& seals, const PlateSettings& settings, VectorKind kind,
                    const VectorSettings& vector);
// The largest file (before packing) a plate of `kind` may have.
uint64_t maxPlateBytes(VectorKind kind);
// Throws orvex::Error naming the limit the plate passes.
void checkPlateCost(const PlateCost& cost, VectorKind kind);
// Only the copies in all, before any seal is traced.
void checkPlateCopies(int64_t copies);

// What a front end calls: the seals packed (packPlate's refusal), the cost
// checked, the page drawn and written as `kind`.
struct PlateFile {
    std::vector<PlatePlace> places;
    std::vector<uint8_t> bytes;
};
PlateFile writePlate(const std::vector<PlateSeal>& seals, const PlateSettings& settings, VectorKind kind,
                     const VectorSettings& vector = {}, bool paper = false);

}  // namespace orvex::io
