/*
 * Estimates the cost of drawing an SVG document using a small tag scanner in place of a full XML
 * parser. parse builds a tree of Nodes holding only cost-relevant properties, an id lookup and the
 * text of all style sheets. StyleRules splits those sheets into class, id, tag and catch-all
 * rules, and CostModel walks the tree from the root, adding element, path-number, layer and filter
 * work. It memoizes each element and uses a busy set to cut reference cycles. svgCost reports
 * unbounded work for documents it will not read, and checkSvgCost turns an over-budget cost into
 * an Error.
 */
#include "core/io/svg_cost.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "core/base/error.h"

namespace orvex::io {

namespace {

// Per element, per number of its path data, in blurred pixels; per layer and
// per filter besides (of the canvas's pixels: clearing, compositing, making
// the source graphic ready), measured on 300 faded groups and on filtered
// dots a few pixels wide.
constexpr double kElementWork = 1000;
constexpr double kNumberWork = 20;
// These two scale with the canvas's pixel count. At 2048 px across (4 194 304 pixels), a faded
// group costs about 50 000 blurred pixels and a filter's fixed part about 252 000, before any
// primitive work.
constexpr double kLayerWork = 0.012;
constexpr double kFilterWork = 0.06;
// More elements than this cost more than the budget by themselves.
constexpr size_t kMostNodes = static_cast<size_t>(kMaxSvgWork / kElementWork) + 1;

// The properties the cost depends on; the rest of a document is skipped.
bool costly(std::string_view name) {
    // Names must match exactly. Attribute names reach here after localName has dropped any prefix,
    // so xlink:href is looked up as href.
    static constexpr std::string_view names[] = {
        "filter", "mask", "opacity", "clip-path", "marker", "marker-start", "marker-mid", "marker-end", "fill",
        "stroke", "transform", "href", "id", "class", "d", "points", "r", "rx", "ry", "width", "height", "x1", "x2",
        "y1", "y2", "viewBox", "filterUnits", "radius", "order", "numOctaves", "x", "y"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// One element: its local tag name, its costly properties with the style attribute merged in, the
// indices of its children in Document::nodes, and a count of numbers in its path data.
struct Node {
    std::string tag;
    // std::less<> lets lookups take a string_view without building a std::string.
    std::map<std::string, std::string, std::less<>> props;
    std::vector<int> kids;
    double numbers = 0;  // in d and points
};

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Drops a namespace prefix, so "xlink:href" becomes "href". A name with no colon is returned
// whole.
std::string_view localName(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Counts runs of digits and dots. For "M10.5,20 L3e4" the runs are 10.5, 20, 3 and 4, giving 4. A
// sign or exponent letter starts no run, and "1.2.3" counts once.
double countNumbers(std::string_view s) {
    double n = 0;
    bool in = false;
    for (const char c : s) {
        const bool digit = (c >= '0' && c <= '9') || c == '.';
        // The bool adds 1 only at the first character of a run.
        n += digit && !in;
        in = digit;
    }
    return n;
}

// "a:b; c:d" into props, later ones winning.
void declarations(std::string_view text, std::map<std::string, std::string, std::less<>>& props) {
    while (!text.empty()) {
        // With no ';' left, npos is clamped, so the remaining text is the last declaration.
        const size_t end = std::min(text.find(';'), text.size());
        const std::string_view decl = text.substr(0, end);
        // The clamp stops remove_prefix from passing the end when the last declaration had no ';'.
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t colon = decl.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = trim(decl.substr(0, colon));
        if (costly(name)) props[std::string(name)] = std::string(trim(decl.substr(colon + 1)));
    }
}

// A document read just far enough: its elements with the properties above,
// and the rules of its style sheets.
struct Document {
    std::vector<Node> nodes;  // 0 is a root above the outermost element
    // Maps an id to its element's index. emplace keeps the first element that claims an id.
    std::map<std::string, int, std::less<>> ids;
    // Text of every <style> element, including its CDATA sections, concatenated in document order.
    std::string styleSheets;
    // tooMany is set when parsing stopped at kMostNodes. opaque is set when the document type
    // declares an entity whose value contains '<'.
    bool tooMany = false, opaque = false;
};

// Scans once with cursor i. open is the stack of elements not yet closed, starting with root 0,
// and each new element becomes a child of the stack's top. A missing terminator moves i to the end
// instead of throwing.
Document parse(std::string_view text) {
    Document doc;
    doc.nodes.push_back({});
    std::vector<int> open = {0};
    size_t i = 0;
    // Moves i just past the next occurrence of end, or to the end of the text when there is none.
    auto skipPast = [&](std::string_view end) {
        const size_t at = text.find(end, i);
        i = at == std::string_view::npos ? text.size() : at + end.size();
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            const size_t next = std::min(text.find('<', i), text.size());
            // Character data is kept only inside a <style> element; all other text between tags is
            // dropped.
            if (doc.nodes[static_cast<size_t>(open.back())].tag == "style") doc.styleSheets += text.substr(i, next - i);
            i = next;
            continue;
        }
        if (text.compare(i, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            const size_t end = std::min(text.find("]]>", i), text.size());
            if (doc.nodes[static_cast<size_t>(open.back())].tag == "style") doc.styleSheets += text.substr(i + 9, end - i - 9);
            i = std::min(end + 3, text.size());
        } else if (text.compare(i, 2, "<?") == 0) {
            skipPast("?>");
        } else if (text.compare(i, 2, "<!") == 0) {
            // A document type; entities that hold markup would add elements
            // this reading does not see.
            const size_t subset = text.find('[', i), close = text.find('>', i);
            // The '[' counts as an internal subset only if it comes before the declaration's first
            // '>'.
            if (subset != std::string_view::npos && subset < close) {
                const size_t end = std::min(text.find("]>", subset), text.size());
                const std::string_view decls = text.substr(subset, end - subset);
                for (size_t e = decls.find("<!ENTITY"); e != std::string_view::npos; e = decls.find("<!ENTITY", e + 1)) {
                    const size_t stop = std::min(decls.find('>', e), decls.size());
                    // Skips the 8 characters of "<!ENTITY" and searches the rest of that
                    // declaration, up to its first '>', for '<'.
                    if (decls.substr(e + 8, stop - e - 8).find('<') != std::string_view::npos) doc.opaque = true;
                }
                // An entity's value may itself hold '>': the subset ends at "]>".
                i = std::min(end + 2, text.size());
            } else {
                skipPast(">");
            }
        } else if (text.compare(i, 2, "</") == 0) {
            skipPast(">");
            // An end tag pops the top whatever its name. The root is never popped, so stray end
            // tags do nothing.
            if (open.size() > 1) open.pop_back();
        } else {
            // The tag name runs to whitespace, '>' or '/', and its prefix is dropped below.
            size_t j = i + 1;
            while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])) && text[j] != '>' &&
                   text[j] != '/')
                ++j;
            Node node;
            node.tag = std::string(localName(text.substr(i + 1, j - i - 1)));
            std::string style;
            bool selfClosed = false;
            for (;;) {
                while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
                if (j >= text.size()) break;
                if (text[j] == '>') {
                    ++j;
                    break;
                }
                // A '/' among the attributes marks the tag self-closed, so "<g/>" opens no scope.
                if (text[j] == '/') {
                    selfClosed = true;
                    ++j;
                    continue;
                }
                const size_t nameStart = j;
                while (j < text.size() && text[j] != '=' && text[j] != '>' && text[j] != '/' &&
                       !std::isspace(static_cast<unsigned char>(text[j])))
                    ++j;
                const std::string_view name = localName(text.substr(nameStart, j - nameStart));
                while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
                // An attribute without '=' is skipped, and the scan resumes right after its name.
                if (j >= text.size() || text[j] != '=') continue;
                ++j;
                while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
                if (j >= text.size()) break;
                const char quote = text[j];
                if (quote != '"' && quote != '\'') continue;
                const size_t end = std::min(text.find(quote, j + 1), text.size());
                const std::string_view value = text.substr(j + 1, end - j - 1);
                j = std::min(end + 1, text.size());
                // Path data is only counted, never stored. The style attribute is held back and
                // merged after every attribute has been read.
                if (name == "d" || name == "points") node.numbers += countNumbers(value);
                else if (name == "style") style = std::string(value);
                else if (costly(name)) node.props[std::string(name)] = std::string(value);
            }
            i = j;
            // Because the merge comes last, a style declaration overwrites a same-named
            // presentation attribute.
            declarations(style, node.props);
            // kMostNodes is 48e6 / 1000 + 1 = 48001, the root plus 48000 elements. One more
            // element would push kElementWork alone past kMaxSvgWork, so the scan stops here.
            if (doc.nodes.size() >= kMostNodes) {
                doc.tooMany = true;
                return doc;
            }
            const int index = static_cast<int>(doc.nodes.size());
            if (const auto id = node.props.find("id"); id != node.props.end()) doc.ids.emplace(id->second, index);
            doc.nodes[static_cast<size_t>(open.back())].kids.push_back(index);
            doc.nodes.push_back(std::move(node));
            // Self-closed elements take no children, so they are never pushed.
            if (!selfClosed) open.push_back(index);
        }
    }
    return doc;
}

// Style sheet rules: "sel, sel { decls }". Rules for a class, an id or an
// element name apply where they match; any other selector is taken to
// match every element, which can only overstate the cost.
struct StyleRules {
    // Declarations keyed by class name, id or tag name. everywhere collects the declarations of
    // every selector that is not a single simple one.
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> byClass, byId, byTag;
    std::map<std::string, std::string, std::less<>> everywhere;

    // Comments are removed first, then each block ending in '}' is taken. Its costly declarations
    // go to every comma-separated selector before '{', and later rules overwrite earlier ones key
    // by key.
    explicit StyleRules(std::string_view css) {
        std::string text;
        for (size_t i = 0; i < css.size();) {  // comments out
            if (css.compare(i, 2, "/*") == 0) {
                const size_t end = css.find("*/", i + 2);
                i = end == std::string_view::npos ? css.size() : end + 2;
            } else {
                text += css[i++];
            }
        }
        std::string_view rest = text;
        for (size_t close; (close = rest.find('}')) != std::string_view::npos; rest.remove_prefix(close + 1)) {
            const std::string_view rule = rest.substr(0, close);
            const size_t brace = rule.find('{');
            if (brace == std::string_view::npos) continue;
            std::map<std::string, std::string, std::less<>> props;
            declarations(rule.substr(brace + 1), props);
            // A block with no costly declarations adds nothing.
            if (props.empty()) continue;
            std::string_view selectors = rule.substr(0, brace);
            while (!selectors.empty()) {
                const size_t comma = std::min(selectors.find(','), selectors.size());
                const std::string_view s = trim(selectors.substr(0, comma));
                selectors.remove_prefix(std::min(comma + 1, selectors.size()));
                // Checking from the second character lets a leading '.' or '#' through. So ".logo"
                // goes to byClass["logo"], "#a" to byId["a"], and "g.logo" or "svg > path" to
                // everywhere.
                const bool simple = !s.empty() && s.substr(1).find_first_of(".#:[ >+~*") == std::string_view::npos;
                auto& into = !simple           ? everywhere
                             : s[0] == '.'     ? byClass[std::string(s.substr(1))]
                             : s[0] == '#'     ? byId[std::string(s.substr(1))]
                                               : byTag[std::string(s)];
                for (const auto& [k, v] : props) into[k] = v;
            }
        }
    }
};

// Prices the parsed document for a canvas side pixels square, keeping one memo per element and
// transformed flag.
class CostModel {
public:
    // scale_ is pixels per user unit. It stays 0 when the outermost element gives no positive
    // size, and filterRegion then uses the whole canvas.
    CostModel(const Document& doc, int side) : doc_(doc), rules_(doc.styleSheets) {
        canvas_ = double(side) * side;
        // User units to pixels, from the outermost element's view box or size.
        if (!doc.nodes[0].kids.empty()) {
            outermost_ = doc.nodes[0].kids.front();
            const Node& svg = node(outermost_);
            double w = 0, h = 0;
            // Reads four numbers separated by commas or spaces. With "0 0 200 100" at side 2048, w
            // is 200, h is 100 and scale_ is 2048 / 200 = 10.24.
            if (const std::string* box = prop(svg, "viewBox")) {
                double v[4] = {};
                const char* p = box->c_str();
                for (double& x : v) {
                    while (*p == ',' || std::isspace(static_cast<unsigned char>(*p))) ++p;
                    char* end = nullptr;
                    x = std::strtod(p, &end);
                    p = end;
                }
                w = v[2], h = v[3];
            } else {
                // Only absolute units give a size; percentages and unknown units read as 0 and
                // leave scale_ at 0.
                w = pixels(prop(svg, "width")), h = pixels(prop(svg, "height"));
            }
            if (w > 0 && h > 0) scale_ = side / std::max(w, h);
        }
    }

    // work sums the cost of every top-level element. memory is two canvas-sized 4-byte buffers
    // plus one per layer at the deepest point. For example, 2048 px with depth 1 gives 4 × 4194304
    // × 3 bytes, which is 48 MiB.
    SvgCost cost() {
        SvgCost c;
        double work = 0;
        int depth = 0;
        for (const int kid : doc_.nodes[0].kids) {
            work += drawn(kid, false);
            depth = std::max(depth, layers(kid, 0));
        }
        c.work = work;
        // The cap at 1e18 keeps the conversion to uint64_t in range.
        c.memory = static_cast<uint64_t>(std::min(4 * canvas_ * (2 + depth), 1e18));
        return c;
    }

private:
    // A property as the cascade gives it: the style attribute (merged into
    // props already) over the style sheet over the presentation attribute.
    const std::string* prop(const Node& n, std::string_view name) const {
        auto in = [&](const auto& rules, std::string_view key) -> const std::string* {
            const auto r = rules.find(key);
            if (r == rules.end()) return nullptr;
            const auto p = r->second.find(name);
            return p == r->second.end() ? nullptr : &p->second;
        };
        // The last match wins. Own props are replaced by a catch-all rule, then a tag rule, then
        // each of the element's classes in the order listed, then an id rule.
        const std::string* found = nullptr;
        if (const auto own = n.props.find(name); own != n.props.end()) found = &own->second;
        if (const auto e = rules_.everywhere.find(name); e != rules_.everywhere.end()) found = &e->second;
        if (const std::string* t = in(rules_.byTag, n.tag)) found = t;
        if (const auto cls = n.props.find("class"); cls != n.props.end()) {
            std::string_view names = cls->second;
            while (!names.empty()) {
                // Class names are split at single spaces.
                const size_t sp = std::min(names.find(' '), names.size());
                if (const std::string* c = in(rules_.byClass, names.substr(0, sp))) found = c;
                names.remove_prefix(std::min(sp + 1, names.size()));
            }
        }
        if (const auto id = n.props.find("id"); id != n.props.end())
            if (const std::string* c = in(rules_.byId, id->second)) found = c;
        return found;
    }
    // Returns the leading number, or otherwise when the text is absent or not numeric. A '%'
    // suffix divides by 100, so opacity "50%" gives 0.5 and filter width "120%" gives 1.2.
    static double number(const std::string* s, double otherwise) {
        if (!s) return otherwise;
        char* end = nullptr;
        const double v = std::strtod(s->c_str(), &end);
        if (end == s->c_str()) return otherwise;
        return *end == '%' ? v / 100 : v;
    }
    // A length in CSS pixels; 0 when it is relative or missing.
    static double pixels(const std::string* s) {
        if (!s) return 0;
        char* end = nullptr;
        const double v = std::strtod(s->c_str(), &end);
        const std::string_view unit = trim(end);
        if (unit.empty() || unit == "px") return v;
        if (unit == "pt") return v * 96 / 72;
        if (unit == "pc") return v * 16;
        if (unit == "mm") return v * 96 / 25.4;
        if (unit == "cm") return v * 96 / 2.54;
        if (unit == "in") return v * 96;
        return 0;
    }
    // The element a url(#id) or #id names, or -1.
    int target(const std::string* ref) const {
        if (!ref) return -1;
        std::string_view r = *ref;
        const size_t hash = r.find('#');
        if (hash == std::string_view::npos) return -1;
        r.remove_prefix(hash + 1);
        r = r.substr(0, std::min(r.find(')'), r.size()));
        const auto it = doc_.ids.find(trim(r));
        return it == doc_.ids.end() ? -1 : it->second;
    }
    const Node& node(int i) const { return doc_.nodes[static_cast<size_t>(i)]; }

    // The pixels an element's filter works over.
    double filterRegion(const Node& n, const Node& filter, bool transformed) const {
        double w = -1, h = -1;  // the element's box in user units
        if (n.tag == "circle") w = h = 2 * number(prop(n, "r"), -1);
        else if (n.tag == "ellipse") w = 2 * number(prop(n, "rx"), -1), h = 2 * number(prop(n, "ry"), -1);
        else if (n.tag == "rect") w = number(prop(n, "width"), -1), h = number(prop(n, "height"), -1);
        const std::string* units = prop(filter, "filterUnits");
        double region = canvas_;
        // Under a transform, or with no scale_, the region stays the whole canvas.
        if (scale_ > 0 && !transformed) {
            if (units && *units == "userSpaceOnUse") {
                const std::string *fw = prop(filter, "width"), *fh = prop(filter, "height");
                if (fw && fh && fw->find('%') == std::string::npos && fh->find('%') == std::string::npos)
                    region = number(fw, 0) * number(fh, 0) * scale_ * scale_;
            } else if (w >= 0 && h >= 0) {
                region = w * number(prop(filter, "width"), 1.2) * h * number(prop(filter, "height"), 1.2) * scale_ * scale_;
            }
        }
        return std::clamp(region, 0.0, canvas_);
    }
    // A primitive's cost per pixel of the region, in blurred pixels.
    double primitive(const Node& p) const {
        const std::string& t = p.tag;
        if (t == "feMorphology") {
            // The radius is turned into pixels. Without scale_ it uses side / 100 per unit, since
            // the square root of canvas_ is side.
            const double r = number(prop(p, "radius"), 0) * (scale_ > 0 ? scale_ : std::sqrt(canvas_) / 100);
            return 12 + 0.15 * std::min(r, 1e6);
        }
        if (t == "feConvolveMatrix") {
            const double order = std::min(number(prop(p, "order"), 3), 1e4);
            return 1 + 0.07 * order * order;
        }
        if (t == "feTurbulence") return 0.5 + 0.75 * std::min(number(prop(p, "numOctaves"), 1), 1e4);
        if (t == "feDiffuseLighting" || t == "feSpecularLighting") return 4;
        if (t == "feDisplacementMap") return 2;
        if (t == "feDropShadow") return 5;
        return 1;
    }

    // Sums an element's own cost, a use target, its children (unless the tag is in hidden), a
    // layer when filtered, masked or faded, and filter primitives over their region with feImage
    // sources. It also adds the contents of mask, clip-path and pattern paints, and marker
    // contents once per estimated vertex.
    double drawn(int i, bool transformed) {
        if (busy_.count(i)) return 0;  // a reference to itself: librsvg draws nothing there
        // An element reached through several uses is priced once per flag.
        const auto memo = memo_.find({i, transformed});
        if (memo != memo_.end()) return memo->second;
        busy_.insert(i);
        const Node& n = node(i);
        // A nested view box scales what is in it.
        transformed = transformed || prop(n, "transform") || (n.tag == "svg" && i != outermost_) || n.tag == "symbol";
        double work = kElementWork + kNumberWork * n.numbers;
        if (n.tag == "use") {
            const int t = target(prop(n, "href"));
            if (t >= 0) work += drawn(t, transformed);
        }
        static constexpr std::string_view hidden[] = {"defs", "clipPath", "mask", "marker", "pattern", "filter",
                                                      "linearGradient", "radialGradient", "style", "title",
                                                      "desc", "metadata", "symbol"};
        const bool skip = std::find(std::begin(hidden), std::end(hidden), n.tag) != std::end(hidden);
        for (const int kid : n.kids)
            if (!skip) work += drawn(kid, transformed);
        const int filter = target(prop(n, "filter"));
        const int mask = target(prop(n, "mask"));
        const bool faded = number(prop(n, "opacity"), 1) < 1;
        if (filter >= 0 || mask >= 0 || faded) work += kLayerWork * canvas_;
        if (filter >= 0 && !skip) {
            const Node& f = node(filter);
            double perPixel = 0;
            for (const int p : f.kids) {
                perPixel += primitive(node(p));
                if (node(p).tag == "feImage") work += drawn(target(prop(node(p), "href")), true);
            }
            // Example: one blur on the 100×50 rect above costs 251 658 + 1 × 754 975 ≈ 1.0 million
            // blurred pixels, plus the layer.
            work += kFilterWork * canvas_ + perPixel * filterRegion(n, f, transformed);
        }
        if (mask >= 0) work += contents(mask);
        work += contents(target(prop(n, "clip-path")));
        for (const char* paint : {"fill", "stroke"}) {
            const int t = target(prop(n, paint));
            if (t >= 0 && node(t).tag == "pattern") work += contents(t);
        }
        // Estimates vertices as half the path numbers (one x,y pair each), with a minimum of 1. A
        // path with 40 numbers draws each marker's contents 20 times.
        const double vertices = std::max(1.0, n.numbers / 2);
        for (const char* m : {"marker", "marker-start", "marker-mid", "marker-end"})
            if (const int t = target(prop(n, m)); t >= 0) work += vertices * contents(t);
        busy_.erase(i);
        work = std::min(work, 1e18);
        memo_[{i, transformed}] = work;
        return work;
    }
    // Prices what a mask, clip path, pattern or marker holds, drawing its children as transformed.
    // An index of -1, or an element already being drawn, gives 0.
    double contents(int i) {
        if (i < 0 || busy_.count(i)) return 0;
        busy_.insert(i);
        double work = 0;
        for (const int kid : node(i).kids) work += drawn(kid, true);
        busy_.erase(i);
        return std::min(work, 1e18);
    }
    // Layers and filter results alive at once below an element.
    int layers(int i, int depth) {
        // The depth limit and the busy set stop recursion through deep nesting and use cycles.
        if (depth > 4096 || busy_.count(i)) return depth;
        const Node& n = node(i);
        const int filter = target(prop(n, "filter"));
        const bool layered = filter >= 0 || target(prop(n, "mask")) >= 0 || number(prop(n, "opacity"), 1) < 1;
        const int here = depth + layered + (filter >= 0 ? static_cast<int>(node(filter).kids.size()) : 0);
        int most = here;
        busy_.insert(i);
        for (const int kid : n.kids) most = std::max(most, layers(kid, depth + layered));
        if (n.tag == "use")
            if (const int t = target(prop(n, "href")); t >= 0) most = std::max(most, layers(t, depth + layered));
        busy_.erase(i);
        return most;
    }

    const Document& doc_;
    StyleRules rules_;
    double canvas_ = 0, scale_ = 0;
    int outermost_ = -1;
    std::map<std::pair<int, bool>, double> memo_;
    // busy_ is shared by drawn, contents and layers. Each removes what it inserted, so the set is
    // empty between the calls made by cost.
    std::set<int> busy_;
};

}  // namespace

SvgCost svgCost(const std::vector<uint8_t>& bytes, int side) {
    // The bytes are viewed as text without being copied.
    const Document doc = parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    // {1e18, 0} always fails the work check, so these documents are refused on the work budget.
    if (doc.tooMany || doc.opaque) return {1e18, 0};
    return CostModel(doc, side).cost();
}

// Work is checked before memory, so a picture over both budgets reports its work. The work shown
// is capped at 1e15 before being divided into millions, and memory is shown in MiB by shifting 20
// bits.
void checkSvgCost(const SvgCost& cost) {
    if (cost.work > kMaxSvgWork)
        throw Error("Рисунок SVG слишком сложен: его элементы и фильтры (размытие и др.) потребовали бы около " +
                    std::to_string(static_cast<long long>(std::min(cost.work, 1e15) / 1e6)) +
                    " млн операций над точками, а можно не больше " +
                    std::to_string(static_cast<long long>(kMaxSvgWork / 1e6)) + " млн");
    if (cost.memory > kMaxSvgMemory)
        throw Error("Рисунку SVG нужно около " + std::to_string(cost.memory >> 20) +
                    " МБ памяти на слои и фильтры, а можно не больше " + std::to_string(kMaxSvgMemory >> 20) + " МБ");
}

}  // namespace orvex::io
