#include "core/io/proof_sheet.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/base/version.h"
#include "core/io/traced_cairo.h"
#include "core/io/vector_page.h"
#include "core/platform/font_discovery.h"
#include "core/platform/libraries.h"
#include "core/text/symbol_fonts.h"

namespace orvex::io {

// Cairo is opened on the first call (see core/platform/libraries.h). The
// faces Cairo draws the text with are opened by the FreeType Cairo itself
// loads (found among Cairo's own libraries), not the copy linked into
// orvex-cli: a face must belong to the library that renders it.
namespace lazy {
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_create)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_destroy)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_font_face_destroy)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_font_face_set_user_data)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_font_face_status)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_ft_font_face_create_for_ft_face)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_line_to)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_move_to)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_pdf_surface_create_for_stream)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_pdf_surface_set_metadata)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_scale)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_set_font_face)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_set_font_size)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_set_line_width)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_set_source_rgb)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_show_page)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_show_text)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_status)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_status_to_string)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_stroke)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_surface_destroy)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_surface_finish)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_surface_status)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_text_extents)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, FT_Done_Face)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, FT_Init_FreeType)
ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, FT_New_Face)
}  // namespace lazy

namespace {

// The page's margins and where its parts go, in millimetres.
constexpr double kMarginMm = 20;
constexpr double kSealTopMm = 62;
// Room kept right of the true-size seal for its size written under it.
constexpr double kLabelRoomMm = 32;
constexpr double kGapMm = 10;
constexpr double kMostEnlargedHeightMm = 130;
constexpr double kMostEnlargedBottomMm = 235;
// The size and the scale written under the true-size seal take this much.
constexpr double kUnderTrueSizeMm = kProofClearMm + 11;
constexpr double kMostSealWidthMm = kProofPageWidthMm - 2 * kMarginMm;
constexpr double kMostSealHeightMm = 150;
constexpr double kSignatureBaselineMm = 277;

// What an ink box measured from curves may exceed its round size by.
constexpr double kSlackMm = 1e-6;
constexpr double kPointMm = geometry::kMmPerInch / 72;

void check(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw Error(std::string("Макет не записан: ") + lazy::cairo_status_to_string(status));
}

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { lazy::cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { lazy::cairo_destroy(c); }
};
struct FaceFree {
    void operator()(cairo_font_face_t* f) const { lazy::cairo_font_face_destroy(f); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;
using Face = std::unique_ptr<cairo_font_face_t, FaceFree>;

// The path of a Liberation Sans face, found by file name as the seal's Arial
// is, so the proof's letters are the same on every machine.
std::string liberationSansFile(bool bold) {
    const char* name = text::windowsFamilyFace("Arial", bold, false);
    for (const auto& files : {platform::listFontFolders(), platform::listAllFontFiles()})
        if (const auto it = files.find(name); it != files.end()) return it->second;
    throw Error(std::string("Нет шрифта ") + name + " (пакет fonts-liberation)");
}

// A Cairo face of the file, which owns the FreeType face it draws from.
Face cairoFace(const std::string& path) {
    static std::mutex mutex;
    static FT_Library library = nullptr;  // kept until the process ends
    const std::lock_guard<std::mutex> lock(mutex);
    if (!library && lazy::FT_Init_FreeType(&library) != 0) throw Error("FreeType не запускается");
    FT_Face ft = nullptr;
    if (lazy::FT_New_Face(library, path.c_str(), 0, &ft) != 0) throw Error("Шрифт не читается: " + path);
    Face face(lazy::cairo_ft_font_face_create_for_ft_face(ft, 0));
    static const cairo_user_data_key_t key{};
    if (lazy::cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS ||
        lazy::cairo_font_face_set_user_data(face.get(), &key, ft,
                                            [](void* f) { lazy::FT_Done_Face(static_cast<FT_Face>(f)); }) !=
            CAIRO_STATUS_SUCCESS) {
        lazy::FT_Done_Face(ft);
        throw Error("Шрифт не читается: " + path);
    }
    return face;
}

// Text on one line: line breaks and control characters become spaces.
std::string oneLine(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return out;
}

class Page {
public:
    explicit Page(cairo_t* cr) : cr_(cr) {}

    // Text with its baseline starting at (x, y), in points; made smaller
    // when it would run past maxWidth millimetres.
    double text(const std::string& s, double x, double y, double points, cairo_font_face_t* face,
                double maxWidth = kMostSealWidthMm) {
        const std::string line = oneLine(s);
        lazy::cairo_set_font_face(cr_, face);
        lazy::cairo_set_font_size(cr_, points * kPointMm);
        cairo_text_extents_t e;
        lazy::cairo_text_extents(cr_, line.c_str(), &e);
        if (e.x_advance > maxWidth) {
            lazy::cairo_set_font_size(cr_, points * kPointMm * maxWidth / e.x_advance);
            lazy::cairo_text_extents(cr_, line.c_str(), &e);
        }
        lazy::cairo_move_to(cr_, x, y);
        lazy::cairo_show_text(cr_, line.c_str());
        return e.x_advance;
    }
    void rule(double x0, double y0, double x1, double y1) {
        lazy::cairo_set_line_width(cr_, 0.2);
        lazy::cairo_move_to(cr_, x0, y0);
        lazy::cairo_line_to(cr_, x1, y1);
        lazy::cairo_stroke(cr_);
    }
    // The traced seal with its shorter side spanning sideMm and its top-left
    // corner at (left, top).
    void seal(const TracedSeal& seal, double left, double top, double sideMm, TColor ink) {
        fillTracedSeal(cr_, seal, left, top, sideMm, ink);
        lazy::cairo_set_source_rgb(cr_, 0, 0, 0);
    }

private:
    cairo_t* cr_;
};

// The traced ink's extent in millimetres from the traced picture's top-left
// corner, its shorter side spanning sideMm.
ProofBox inkExtent(const TracedSeal& traced, double sideMm) {
    const PlacedSeal placed{&traced, 0, 0, sideMm, clBlack};
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& contour : flattenedContours(placed, 0.005))
        for (const PointD& p : contour) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    if (!(x1 > x0 && y1 > y0)) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

ProofLayout proofLayout(const TracedSeal& traced, double sideMm) {
    const ProofBox ink = inkExtent(traced, sideMm);
    if (ink.width <= 0) throw Error("На печати нет краски: макет не из чего делать");
    if (ink.width > kMostSealWidthMm || ink.height > kMostSealHeightMm)
        throw Error("Печать " + proofMm(ink.width) + " × " + proofMm(ink.height) +
                    " мм не помещается на макет формата A4");
    ProofLayout layout;
    layout.trueSize = {kMarginMm, kSealTopMm, ink.width, ink.height};
    // Beside the true-size seal and its size, or under them across the page.
    const double besideLeft = kMarginMm + std::max(ink.width, kLabelRoomMm) + kGapMm;
    const ProofBox beside{besideLeft, kSealTopMm, kProofPageWidthMm - kMarginMm - besideLeft, kMostEnlargedHeightMm};
    const double belowTop = layout.trueSize.bottom() + kUnderTrueSizeMm + kGapMm;
    const ProofBox below{kMarginMm, belowTop, kMostSealWidthMm, kMostEnlargedBottomMm - belowTop};
    for (const int scale : {3, 2})
        for (const ProofBox& room : {beside, below})
            if (scale * ink.width <= room.width + kSlackMm && scale * ink.height <= room.height + kSlackMm) {
                layout.scale = scale;
                layout.enlarged = {room.left, room.top, scale * ink.width, scale * ink.height};
                return layout;
            }
    return layout;
}

std::vector<uint8_t> encodeProofSheet(const model::TSealDesign& design, const TracedSeal& traced,
                                      const ProofFields& fields) {
    const double sideMm = design.outline.formSizeMm;
    const ProofLayout layout = proofLayout(traced, sideMm);
    const ProofBox ink = inkExtent(traced, sideMm);
    const Face regular = cairoFace(liberationSansFile(false));
    const Face bold = cairoFace(liberationSansFile(true));

    std::vector<uint8_t> bytes;
    const cairo_write_func_t append = [](void* to, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<uint8_t>*>(to);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    Surface surface(lazy::cairo_pdf_surface_create_for_stream(append, &bytes, kProofPageWidthMm * kPointsPerMm,
                                                              kProofPageHeightMm * kPointsPerMm));
    check(lazy::cairo_surface_status(surface.get()));
    lazy::cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, kProofTitle);
    lazy::cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, kProgramTitle);
    {
        Context cr(lazy::cairo_create(surface.get()));
        lazy::cairo_scale(cr.get(), kPointsPerMm, kPointsPerMm);  // millimetres from the top-left corner
        lazy::cairo_set_source_rgb(cr.get(), 0, 0, 0);
        Page page(cr.get());
        const double x = kMarginMm;

        page.text(kProofTitle, x, 24, 18, bold.get());
        double y = 34;
        if (!fields.shop.empty()) page.text(fields.shop, x, y, 12, bold.get()), y += 6.5;
        const std::string order = fields.order.empty() ? "____________" : fields.order;
        page.text("Заказ № " + order + " от " + fields.date, x, y, 11, regular.get());
        y += 6;
        page.text("Клиент: " + (fields.client.empty() ? std::string("______________________________") : fields.client),
                  x, y, 11, regular.get());

        // The true-size seal, its size under it; the enlargement beside.
        const ProofBox& one = layout.trueSize;
        page.seal(traced, one.left - ink.left, one.top - ink.top, sideMm, design.inkColor);
        const double labelTop = one.bottom() + kProofClearMm + 4;  // the capitals' tops kProofClearMm under the ink
        page.text(sealSizeText(design), x, labelTop, 12, bold.get(), kLabelRoomMm + kGapMm - 2);
        page.text("масштаб 1:1", x, labelTop + 5.5, 10, regular.get(), kLabelRoomMm + kGapMm - 2);
        double bottom = labelTop + 5.5;
        if (layout.scale > 0) {
            const ProofBox& big = layout.enlarged;
            page.seal(traced, big.left - ink.left * layout.scale, big.top - ink.top * layout.scale,
                      sideMm * layout.scale, design.inkColor);
            const double captionTop = big.bottom() + 8;
            page.text("увеличено " + std::to_string(layout.scale) + ":1", big.left, captionTop, 10, regular.get());
            bottom = std::max(bottom, captionTop);
        }

        // The template and its values, rows made smaller to keep the page one.
        y = bottom + 12;
        if (!fields.templateName.empty()) {
            page.text("Шаблон: " + fields.templateName, x, y, 11, bold.get());
            const double room = kSignatureBaselineMm - 12 - y;
            const double row = std::min(6.5, room / std::max<size_t>(1, fields.values.size()));
            const double points = std::min(10.0, row / kPointMm * 0.75);
            const double column = 60;
            for (const auto& [name, value] : fields.values) {
                page.rule(x, y + 1.8, kProofPageWidthMm - kMarginMm, y + 1.8);
                y += row;
                page.text(name, x, y, points, regular.get(), column - 3);
                page.text(value, x + column, y, points, regular.get(), kMostSealWidthMm - column);
            }
            page.rule(x, y + 1.8, kProofPageWidthMm - kMarginMm, y + 1.8);
        }

        page.text(kProofSignatureLine, x, std::max(kSignatureBaselineMm, y + 14), 12, regular.get());
        lazy::cairo_show_page(cr.get());
        check(lazy::cairo_status(cr.get()));
    }
    lazy::cairo_surface_finish(surface.get());
    check(lazy::cairo_surface_status(surface.get()));
    return bytes;
}

}  // namespace orvex::io
