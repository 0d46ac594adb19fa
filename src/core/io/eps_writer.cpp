// Encapsulated PostScript of a vector page: the bounding box is the whole page
// (whole points, and exact in %%HiResBoundingBox), and the page's millimetres
// are mapped onto it by one matrix whose y flip sits at the exact page
// height, so a program placing the file by its box puts the ink where the PDF
// of the same page has it.
#include <cmath>
#include <string>

#include "core/base/version.h"
#include "core/io/vector_page.h"

namespace orvex::io {

std::vector<uint8_t> writeEpsPage(const VectorPage& page) {
    const double w = page.widthMm * kPointsPerMm, h = page.heightMm * kPointsPerMm;
    // Appended piece by piece: GCC 12 warns falsely about `"literal" + string`.
    std::string out = "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: ";
    out.append(kProgramTitle).append("\n%%BoundingBox: 0 0 ");
    out.append(std::to_string(static_cast<long>(std::ceil(w)))).append(" ");
    out.append(std::to_string(static_cast<long>(std::ceil(h)))).append("\n%%HiResBoundingBox: 0 0 ");
    out.append(fixedText(w, 4)).append(" ").append(fixedText(h, 4)).append("\n");
    out += "%%LanguageLevel: 2\n%%Pages: 1\n%%EndComments\n";
    out += "%%BeginProlog\n/orvexdict 8 dict def orvexdict begin\n"
           "/m /moveto load def /l /lineto load def /c /curveto load def /h /closepath load def\nend\n"
           "%%EndProlog\n%%Page: 1 1\n";
    out += "save orvexdict begin\n";
    // Millimetres from the top-left corner, y downwards.
    out.append("[").append(millimetreMatrix(h)).append("] concat\n");
    if (page.paper) out += "1 setgray 0 0 " + mmNumber(page.widthMm) + " " + mmNumber(page.heightMm) + " rectfill\n";
    for (const PlacedSeal& seal : page.seals) {
        if (!seal.traced || seal.traced->empty()) continue;
        out += rgbFractions(seal.ink) + " setrgbcolor newpath\n";
        appendPathOperators(out, seal);
        out += "eofill\n";
    }
    if (!page.cutLines.empty()) {
        out += rgbFractions(kCutColour) + " setrgbcolor 0 setlinewidth newpath\n";
        for (const auto& line : page.cutLines) appendPolylineOperators(out, line, true);
        out += "stroke\n";
    }
    if (!page.marks.empty()) {
        out += "0 setgray 0.1 setlinewidth newpath\n";
        for (const auto& mark : page.marks) appendPolylineOperators(out, mark, false);
        out += "stroke\n";
    }
    out += "end restore\nshowpage\n%%Trailer\n%%EOF\n";
    return {out.begin(), out.end()};
}

}  // namespace orvex::io
