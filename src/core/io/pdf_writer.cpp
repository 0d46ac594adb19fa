// PDF of a vector page: one page of the page's size in points, its content
// drawn in millimetres from the top-left corner. The ink, the cut lines and
// the marks are optional-content groups (layers) when there is more than the
// ink. The content stream is deflated.
#include <zlib.h>

#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/base/version.h"
#include "core/io/vector_page.h"

namespace orvex::io {

namespace {

// Deflates through zlib's compress2 at level 6. That output is a zlib stream, which the
// FlateDecode filter of object 4 expects. compressBound gives the buffer room for the worst case,
// and the resize trims it to the bytes actually written.
std::string deflate(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), 6) != Z_OK)
        throw Error("PDF content could not be compressed");
    out.resize(size);
    return out;
}

// PDF literal string: ASCII with the three special characters escaped.
std::string literal(const std::string& s) {
    // Only the parentheses and the backslash are escaped; every other byte goes through as it is.
    // For example, "a(b" becomes "(a\(b)".
    std::string out = "(";
    for (const char c : s) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out + ")";
}

// Builds the file text in order and keeps each object's byte offset, which the cross-reference
// table at the end needs.
class PdfFile {
public:
    // Object n (from 1) with its dictionary or body.
    void object(int n, const std::string& body) {
        // Grows the table so that object n has a slot. A number that is never written keeps offset
        // 0.
        if (offsets_.size() < static_cast<size_t>(n)) offsets_.resize(static_cast<size_t>(n), 0);
        offsets_[static_cast<size_t>(n - 1)] = text_.size();
        text_ += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    }
    std::vector<uint8_t> finish(int root, int info) {
        const size_t xref = text_.size();
        // There is one entry more than the objects, for the free object 0. Every entry is exactly
        // 20 bytes long: a ten-digit offset, a five-digit generation, a flag, and a space and
        // newline.
        text_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        for (const size_t at : offsets_) {
            char line[24];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
            text_ += line;
        }
        text_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(root) +
                 " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return {text_.begin(), text_.end()};
    }

private:
    // The second line is a comment of high bytes, the usual PDF sign that the file holds binary
    // data.
    std::string text_ = "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n";
    std::vector<size_t> offsets_;
};

}  // namespace

std::vector<uint8_t> writePdfPage(const VectorPage& page) {
    const double w = page.widthMm * kPointsPerMm, h = page.heightMm * kPointsPerMm;
    struct Layer {
        const char* name;
        std::string content;
    };
    std::vector<Layer> layers;
    {
        // The ink layer is always added, even when empty. A seal with no traced outline is
        // skipped. The even-odd fill f* leaves the holes inside letters open.
        std::string ink;
        for (const PlacedSeal& seal : page.seals) {
            if (!seal.traced || seal.traced->empty()) continue;
            ink += rgbFractions(seal.ink) + " rg\n";
            appendPathOperators(ink, seal);
            ink += "f*\n";
        }
        layers.push_back({kEngraveLayer, ink});
    }
    if (!page.cutLines.empty()) {
        // Cut lines use the stroke colour (RG) at width 0, the thinnest line a device draws. All
        // of them are stroked by the one S at the end.
        std::string cut = rgbFractions(kCutColour) + " RG 0 w\n";
        for (const auto& line : page.cutLines) appendPolylineOperators(cut, line, true);
        layers.push_back({kCutLayer, cut + "S\n"});
    }
    if (!page.marks.empty()) {
        std::string marks = "0 G 0.1 w\n";
        for (const auto& mark : page.marks) appendPolylineOperators(marks, mark, false);
        layers.push_back({kMarksLayer, marks + "S\n"});
    }
    // Optional content is used only when cut lines or marks exist. An ink-only page has no groups.
    const bool layered = layers.size() > 1;

    // Millimetres from the top-left corner, y downwards.
    std::string content = "q\n" + millimetreMatrix(h) + " cm\n";
    // The paper rectangle sits outside every group, so hiding a layer never hides it.
    if (page.paper) content += "1 g 0 0 " + mmNumber(page.widthMm) + " " + mmNumber(page.heightMm) + " re f\n";
    for (size_t i = 0; i < layers.size(); ++i) {
        // BDC/EMC tag layer i with property /L i. The page resources map that property to object
        // 6+i.
        if (layered) content += "/OC /L" + std::to_string(i) + " BDC\n";
        content += layers[i].content;
        if (layered) content += "EMC\n";
    }
    content += "Q\n";
    // The content is deflated before object 4 is written, so its /Length is the compressed byte
    // count.
    const std::string packed = deflate(content);

    // 1 catalog, 2 pages, 3 page, 4 content, 5 info, 6... the layers.
    PdfFile pdf;
    std::string ocgs, properties;
    for (size_t i = 0; i < layers.size(); ++i) {
        ocgs += std::to_string(6 + i) + " 0 R ";
        properties += "/L" + std::to_string(i) + " " + std::to_string(6 + i) + " 0 R ";
    }
    // The groups are listed in layer order (ink, cut, marks), and the viewer shows them in that
    // order.
    pdf.object(1, layered ? "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [" + ocgs + "] /D << /Order [" +
                                ocgs + "] >> >> >>"
                          : "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + fixedText(w, 4) + " " + fixedText(h, 4) +
                      "] /Contents 4 0 R /Resources << " +
                      (layered ? "/Properties << " + properties + ">> " : std::string()) + ">> >>");
    pdf.object(4, "<< /Length " + std::to_string(packed.size()) + " /Filter /FlateDecode >>\nstream\n" + packed +
                      "\nendstream");
    pdf.object(5, "<< /Creator " + literal(kProgramTitle) + " /Producer " + literal(kProgramTitle) + " >>");
    // Group objects exist only when the page is layered. For example, three layers give objects 6
    // to 8 and a /Size of 9. An unlayered page has objects 1 to 5 only.
    for (size_t i = 0; i < layers.size() && layered; ++i)
        pdf.object(static_cast<int>(6 + i), "<< /Type /OCG /Name " + literal(layers[i].name) + " >>");
    return pdf.finish(1, 5);
}

}  // namespace orvex::io
