// SVG of a vector page: millimetres as the user unit (the viewBox is the page
// in mm, width and height say "mm"), paths in relative coordinates to the
// micrometre, one Inkscape layer per kind of line.
#include <cstdio>
#include <string>

#include "core/base/version.h"
#include "core/io/vector_page.h"

namespace orvex::io {

namespace {

// Formats a colour as "#rrggbb": seven characters plus the terminator fill the 8-byte buffer.
std::string hexColour(TColor c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", colorRed(c), colorGreen(c), colorBlue(c));
    return buf;
}

// Path data in relative commands: each number is the difference of two
// positions rounded to the micrometre, so the rounding never adds up.
class PathData {
public:
    // Remembers where the subpath starts, so close can reset here_ to it, as z does in SVG. This
    // keeps the next relative numbers correct.
    void move(const PointD& p) { command('m', {p}); start_ = here_; }
    void line(const PointD& p) { command('l', {p}); }
    void curve(const PointD& a, const PointD& b, const PointD& c) { command('c', {a, b, c}); }
    void close() {
        text_ += 'z';
        last_ = 'z';
        here_ = start_;
    }
    const std::string& text() const { return text_; }

private:
    struct Um {
        int64_t x = 0, y = 0;
    };
    // Each point is rounded to whole micrometres and written relative to here_, which changes only
    // after the loop. So all three points of a c are relative to the position before the command,
    // as SVG requires, and here_ then becomes the last point.
    void command(char c, std::initializer_list<PointD> points) {
        // A repeated l or c needs no letter of its own.
        const bool letter = c != last_ || c == 'm';
        if (letter) text_ += c;
        bool first = letter;
        Um end{};
        for (const PointD& p : points) {
            end = {micrometres(p.x), micrometres(p.y)};
            number(end.x - here_.x, first);
            number(end.y - here_.y, false);
            first = false;
        }
        here_ = end;
        last_ = c;
    }
    void number(int64_t um, bool afterLetter) {
        const std::string n = mmText(um, true);
        // A space separates numbers except right after a letter or before a minus sign.
        if (!afterLetter && n[0] != '-') text_ += ' ';
        text_ += n;
    }

    std::string text_;
    // Positions in micrometres: here_ is the current point and start_ the current subpath's start.
    Um here_, start_;
    char last_ = 0;
};

// Walks ops with a cursor into points: Move and Line take one point, Curve takes three and Close
// none. Each point is mapped onto the page by the seal's placement.
std::string sealPath(const PlacedSeal& seal) {
    const TracedSeal& t = *seal.traced;
    PathData d;
    size_t p = 0;
    for (const TracedSeal::Op op : t.ops) {
        switch (op) {
            case TracedSeal::Op::Move: d.move(seal.toPage(t.points[p++])); break;
            case TracedSeal::Op::Line: d.line(seal.toPage(t.points[p++])); break;
            case TracedSeal::Op::Curve:
                d.curve(seal.toPage(t.points[p]), seal.toPage(t.points[p + 1]), seal.toPage(t.points[p + 2]));
                p += 3;
                break;
            case TracedSeal::Op::Close: d.close(); break;
        }
    }
    return d.text();
}

std::string polylinePath(const std::vector<PointD>& points, bool closed) {
    PathData d;
    // The first point starts the path and each later one adds a line.
    for (size_t i = 0; i < points.size(); ++i) i == 0 ? d.move(points[i]) : d.line(points[i]);
    if (closed) d.close();
    return d.text();
}

// Opens a group marked as a layer, with name used as both id and label. The caller writes the
// matching </g>.
void layer(std::string& out, const char* name, const std::string& style) {
    out += "<g id=\"" + std::string(name) + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" + name + "\" " +
           style + ">\n";
}

}  // namespace

// Width and height carry "mm" and the viewBox the same numbers, so one user unit is one
// millimetre. The engraving layer is always written, even with no seals; the cut and marks layers
// are written only when they have lines.
std::vector<uint8_t> writeSvgPage(const VectorPage& page) {
    const std::string w = fixedText(page.widthMm, 4), h = fixedText(page.heightMm, 4);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- " + std::string(kProgramTitle) + " -->\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
           w + "mm\" height=\"" + h + "mm\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    if (page.paper) out += "<rect id=\"paper\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    layer(out, kEngraveLayer, "fill-rule=\"evenodd\" stroke=\"none\"");
    // Seals without a traced outline, or with an empty one, are left out.
    for (const PlacedSeal& seal : page.seals)
        if (seal.traced && !seal.traced->empty())
            out += "<path fill=\"" + hexColour(seal.ink) + "\" d=\"" + sealPath(seal) + "\"/>\n";
    out += "</g>\n";
    if (!page.cutLines.empty()) {
        // Cut lines are closed paths with a 0.01 mm stroke, while marks stay open with a 0.1 mm
        // stroke.
        layer(out, kCutLayer, "fill=\"none\" stroke=\"" + hexColour(kCutColour) + "\" stroke-width=\"0.01\"");
        for (const auto& line : page.cutLines) out += "<path d=\"" + polylinePath(line, true) + "\"/>\n";
        out += "</g>\n";
    }
    if (!page.marks.empty()) {
        layer(out, kMarksLayer, "fill=\"none\" stroke=\"#000000\" stroke-width=\"0.1\"");
        for (const auto& mark : page.marks) out += "<path d=\"" + polylinePath(mark, false) + "\"/>\n";
        out += "</g>\n";
    }
    out += "</svg>\n";
    // Returns the UTF-8 text as bytes.
    return {out.begin(), out.end()};
}

}  // namespace orvex::io
