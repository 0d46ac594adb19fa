// The proof a stamp shop sends the client to sign before the rubber is made:
// one A4 page with the seal at its true size and its size in millimetres
// beside it, the seal enlarged so its small text can be read, the template
// and the values filled in, the shop, the date, the order, the client and a
// line for the client's signature. Drawn through Cairo's PDF surface with
// Liberation Sans embedded, so the page's text can be searched and copied.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "core/io/seal_tracing.h"
#include "core/model/design.h"

namespace orvex::io {

inline constexpr const char* kProofTitle = "Макет для согласования";
inline constexpr const char* kProofSignatureLine = "Макет согласован: ________ (подпись, дата)";
// The environment variable that names the shop on every proof.
inline constexpr const char* kShopNameVariable = "ORVEX_SHOP_NAME";

struct ProofFields {
    std::string shop;    // "ООО «Штамп-Сервис»"; left out when empty
    std::string date;    // "14.12.2026"
    std::string order;   // a blank to fill by hand when empty
    std::string client;  // likewise
    // The template the design was filled from and its values in the
    // template's order; no table when templateName is empty.
    std::string templateName;
    std::vector<std::pair<std::string, std::string>> values;
};

// The shop's name as the environment sets it (ORVEX_SHOP_NAME), or empty.
std::string shopNameSetting();
// A day as the proof writes it: dd.mm.yyyy in local time.
std::string proofDate(std::time_t when);

// The seal's size as the client reads it, from what its outline kind gives:
// "Ø 40 мм" for a circle (and an ellipse with equal axes), "58 × 22 мм" for
// any other outline (its extent), the form size for a design without an
// outline. Millimetres to a tenth, with the Russian decimal comma.
std::string sealSizeText(const model::TSealDesign& design);
// Millimetres as the proof writes them: to a tenth, with the decimal comma.
std::string proofMm(double mm);

// A box on the page in millimetres from its top-left corner.
struct ProofBox {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// Where the seal goes. The true-size seal's ink is kept at least
// kProofClearMm from any other mark on the page, so its extent can be
// measured on a print. The enlargement is the largest of 3:1 and 2:1 that
// fits the page, beside the true-size seal (right of it and its size, up to
// 130 mm high) or else under it, across the margins (down to 235 mm from
// the top, leaving room for the table and the signature); a seal too large
// for 2:1 (a circle over about 52 mm) is shown at 1:1 alone, which reads.
constexpr double kProofPageWidthMm = 210, kProofPageHeightMm = 297;
constexpr double kProofClearMm = 5;
struct ProofLayout {
    ProofBox trueSize;  // the true-size seal's ink
    ProofBox enlarged;  // the enlarged seal's ink; empty without one
    int scale = 0;      // 3, 2, or 0 without an enlargement
};
// Throws orvex::Error when the seal's ink has no extent or is too large for
// the page (over 170 x 150 mm).
ProofLayout proofLayout(const TracedSeal& traced, double sideMm);

// The proof's PDF: the traced seal's shorter side spans the design's form
// size, as on every vector page, in the design's ink. Throws orvex::Error
// when Cairo or the font cannot be had, or as proofLayout does.
std::vector<uint8_t> encodeProofSheet(const model::TSealDesign& design, const TracedSeal& traced,
                                      const ProofFields& fields);

// The proof of a design: drawn as "Создать" draws it for a vector output
// (pictures smooth, at the tracing size), traced, and laid on the page. The
// ring texts that do not fit their rings are named (describeOverflow), for
// the client is about to sign the seal. Throws as encodeProofSheet does, and
// "Установите форму!" for a design whose outline is not placed.
struct DesignProof {
    std::vector<uint8_t> pdf;
    std::vector<std::string> overflows;
};
DesignProof proofOfDesign(const model::TSealDesign& design, const ProofFields& fields);

}  // namespace orvex::io
