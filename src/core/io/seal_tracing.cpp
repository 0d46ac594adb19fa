/*
 * Traces a one-bit ink mask with potrace into a TracedSeal. The mask's ink pixels are packed into
 * potrace's word rows, potrace_trace runs with the given settings, and each closed path in its
 * list becomes Move, segments and Close in the seal. The parameter block and trace state are held
 * by unique_ptrs whose deleters call potrace's own free functions, so a throw still frees them.
 */
#include "core/io/seal_tracing.h"

#include <memory>
#include <potracelib.h>

#include "core/base/error.h"
#include "core/platform/libraries.h"

namespace orvex::io {

// potrace is opened on the first call (see core/platform/libraries.h).
namespace lazy {
ORVEX_LAZY_FUNCTION(ORVEX_POTRACE_SONAME, potrace_param_default)
ORVEX_LAZY_FUNCTION(ORVEX_POTRACE_SONAME, potrace_param_free)
ORVEX_LAZY_FUNCTION(ORVEX_POTRACE_SONAME, potrace_state_free)
ORVEX_LAZY_FUNCTION(ORVEX_POTRACE_SONAME, potrace_trace)
}  // namespace lazy

namespace {

struct ParamFree {
    void operator()(potrace_param_t* p) const { lazy::potrace_param_free(p); }
};
struct StateFree {
    void operator()(potrace_state_t* s) const { lazy::potrace_state_free(s); }
};

// Bits in one potrace word, e.g. 64 for a 64-bit word.
constexpr int kWordBits = static_cast<int>(sizeof(potrace_word) * 8);

void appendCurve(const potrace_curve_t& curve, TracedSeal& out) {
    if (curve.n <= 0) return;
    // A potrace curve is closed, so it starts where its last segment ends: the end point
    // c[n-1][2].
    const potrace_dpoint_t& start = curve.c[curve.n - 1][2];
    out.ops.push_back(TracedSeal::Op::Move);
    out.points.push_back({start.x, start.y});
    for (int i = 0; i < curve.n; ++i) {
        const potrace_dpoint_t* c = curve.c[i];
        // A Bézier segment adds two control points and its end point.
        if (curve.tag[i] == POTRACE_CURVETO) {
            out.ops.push_back(TracedSeal::Op::Curve);
            for (int k = 0; k < 3; ++k) out.points.push_back({c[k].x, c[k].y});
        } else {
            // A corner segment is two straight lines, to the corner vertex c[1] and then to the
            // end c[2].
            out.ops.push_back(TracedSeal::Op::Line);
            out.points.push_back({c[1].x, c[1].y});
            out.ops.push_back(TracedSeal::Op::Line);
            out.points.push_back({c[2].x, c[2].y});
        }
    }
    out.ops.push_back(TracedSeal::Op::Close);
}

}  // namespace

TracedSeal traceMask(const raster::Bitmap& mask, const TraceSettings& settings) {
    if (mask.format() != raster::PixelFormat::Mono1) throw Error("Only a one-bit ink mask can be traced");
    TracedSeal out;
    out.width = mask.width();
    out.height = mask.height();
    if (mask.empty()) return out;

    // Rows of bits, leftmost pixel in the top bit; the tracer's row y is the
    // mask's row y, so its coordinates come out with y downwards as ours.
    const int dy = (mask.width() + kWordBits - 1) / kWordBits;
    // Filled with zeros, so the unused bits at the end of each last word stay clear.
    std::vector<potrace_word> words(static_cast<size_t>(dy) * mask.height(), 0);
    constexpr potrace_word kTop = potrace_word(1) << (kWordBits - 1);
    for (int y = 0; y < mask.height(); ++y) {
        const uint8_t* src = mask.row8(y);
        potrace_word* row = words.data() + static_cast<size_t>(y) * dy;
        for (int x = 0; x < mask.width(); ++x)
            if (src[x] == 0) row[x / kWordBits] |= kTop >> (x % kWordBits);
    }
    potrace_bitmap_t bm{mask.width(), mask.height(), dy, words.data()};

    std::unique_ptr<potrace_param_t, ParamFree> param(lazy::potrace_param_default());
    if (!param) throw Error("Не хватает памяти");
    param->alphamax = settings.alphamax;
    param->turdsize = settings.turdsize;
    // Curve joining is switched on only for a positive tolerance, so 0 turns it off.
    param->opticurve = settings.opttolerance > 0 ? 1 : 0;
    param->opttolerance = settings.opttolerance;
    std::unique_ptr<potrace_state_t, StateFree> state(lazy::potrace_trace(param.get(), &bm));
    // A missing state and a failed status both report running out of memory.
    if (!state || state->status != POTRACE_STATUS_OK) throw Error("Не хватает памяти");

    // Paths are added in potrace's list order; an even-odd fill turns the nested ones into holes.
    for (const potrace_path_t* p = state->plist; p; p = p->next) appendCurve(p->curve, out);
    return out;
}

}  // namespace orvex::io
