// orvex-cli set: edits a design through the same rules as the window's fields
// and writes a new parameter file. KEY is a dump path, indices from 1.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/form/form.h"
#include "core/geometry/outline.h"
#include "core/geometry/units.h"
#include "core/raster/bmp_codec.h"
#include "core/text/codepage.h"
#include "core/text/utf8.h"

namespace orvex::cli {

namespace {

using form::FlagId;
using form::NumberId;
using form::TextId;
using form::edit;
using form::labeledEdit;
using form::checkBox;

std::vector<std::string> splitPath(const std::string& key) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= key.size(); ++i)
        if (i == key.size() || key[i] == '.') {
            parts.push_back(key.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// Outline edits wait until all are known: the window chooses the kind, places
// the outline and types its fields in that order.
struct OutlineEdits {
    std::optional<int> kind, formSize, corners;
    std::optional<double> radius, radiusX, radiusY;
    std::optional<std::vector<model::TOutlineSegment>> segments;
    bool any() const { return kind || formSize || corners || radius || radiusX || radiusY || segments; }
};

class Editor {
public:
    Editor(io::Document& doc, const std::string& key, const std::string& value)
        : doc_(doc), form_(doc.design, doc.controls, cliLocale()), key_(key), value_(value) {}

    [[noreturn]] void bad(const std::string& why) const { throw UsageError(key_ + ": " + why); }

    double number() const {
        double v;
        if (!tryParseFloat(value_, '.', v)) bad("'" + value_ + "' is not a number");
        return v;
    }
    int32_t integer() const {
        int32_t v;
        if (!tryParseInt(value_, v)) bad("'" + value_ + "' is not a whole number");
        return v;
    }
    bool flag() const {
        if (value_ == "0") return false;
        if (value_ == "1") return true;
        bad("'" + value_ + "' is not 0 or 1");
    }
    raster::Bitmap picture() const {
        if (value_.size() < 2 || value_[0] != '@') bad("a picture is given as @FILE.bmp");
        try {
            return raster::loadBmpFile(value_.substr(1));
        } catch (const std::exception& e) {
            throw FileError(value_.substr(1), e.what());
        }
    }

    // Runs a window handler; a value it cannot read is a usage error.
    template <typename F>
    void handler(F&& f) {
        try {
            f();
        } catch (const ConversionError& e) {
            bad(e.what());
        }
    }
    void typeNumber(TextId id) {
        const double v = number();
        handler([&] { form_.setText(id, formatGeneral(v, '.')); });
    }
    void typeInteger(TextId id) {
        const int32_t v = integer();
        handler([&] { form_.setText(id, std::to_string(v)); });
    }
    void tick(FlagId id) {
        const bool v = flag();
        handler([&] { form_.setChecked(id, v); });
    }

    void styledText(text::StyledText& t, form::Editor e) {
        std::string plain;
        for (size_t i = 0; i < value_.size(); ++i) {
            if (value_[i] == '\\' && i + 1 < value_.size() && value_[i + 1] == 'n') {
                plain += '\n';
                ++i;
            } else {
                plain += value_[i];
            }
        }
        text::CharStyle style = t.styles().empty() ? text::CharStyle{} : t.styles().front();
        if (t.styles().empty()) {
            style.fontName = "Arial";
            style.sizePt = 15;
        }
        std::u32string chars = text::fromUtf8(plain);
        std::erase(chars, U'\r');
        t.setPlain(chars, style);
        form_.editorChanged(e);
    }

    void apply(OutlineEdits& outline);

private:
    void ringLineField(int k, const std::string& field);
    void pictureField(int k, const std::string& field);
    int index(const std::string& part, int max) const {
        int32_t k;
        if (!tryParseInt(part, k) || k < 1 || k > max) bad("index must be 1.." + std::to_string(max));
        return k;
    }

    io::Document& doc_;
    form::Form form_;
    std::string key_, value_;
};

void Editor::ringLineField(int k, const std::string& f) {
    model::TSealDesign& d = doc_.design;
    const int saved = d.currentRingLine;
    auto show = [&](int line) {
        doc_.controls.number(form::upDown(21)) = 51 - line;
        d.currentRingLine = static_cast<uint8_t>(line);
        handler([&] { form_.changel(); });
    };
    if (k != saved) show(k);
    if (f == "topOffset") typeNumber(labeledEdit(1));
    else if (f == "bottomOffset") typeNumber(labeledEdit(2));
    else if (f == "shiftPercent") typeInteger(labeledEdit(3));
    else if (f == "charWidthPercent") typeInteger(labeledEdit(4));
    else if (f == "underlineThickness") typeNumber(labeledEdit(5));
    else if (f == "charHeightPercent") typeInteger(labeledEdit(6));
    else if (f == "underlinePictureCount") typeInteger(labeledEdit(7));
    else if (f == "inverted") tick(checkBox(5));
    else if (f == "underlineFromPictures") tick(checkBox(6));
    else if (f == "underlineEachSide") tick(checkBox(8));
    else if (f == "underlineUniform") tick(checkBox(9));
    else if (f == "linePlacement") {
        const int32_t v = integer();
        if (v < 0 || v > 2) bad("placement is 0, 1 or 2");
        form_.choosePlacement(v);
    } else if (f == "underlineColor") form_.chooseUnderlineColor(integer());
    else if (f == "starKind") {
        const int32_t v = integer();
        if (v < 1 || v > model::kStarKinds) bad("star kind is 1..17");
        doc_.controls.number(form::upDown(20)) = v + 1;
        form_.upDownClick(form::upDown(20), false);  // the arrow sets the record from the position
    } else if (f == "underlinePicture") form_.openUnderlinePicture(picture());
    else bad("unknown key");
    if (k != saved) show(saved);
}

void Editor::pictureField(int k, const std::string& f) {
    model::TSealDesign& d = doc_.design;
    const int saved = d.currentCenterPicture;
    auto show = [&](int p) {
        doc_.controls.number(form::upDown(32)) = 6 - p;
        handler([&] { form_.showPicture(p); });
    };
    if (k != saved) show(k);
    if (f == "enabled") tick(checkBox(12));
    else if (f == "autoSize") tick(checkBox(13));
    else if (f == "widthPercent") typeInteger(labeledEdit(11));
    else if (f == "heightPercent") typeInteger(labeledEdit(12));
    else if (f == "offsetX") typeNumber(labeledEdit(15));
    else if (f == "offsetY") typeNumber(labeledEdit(14));
    else if (f == "color") form_.choosePictureColor(integer());
    else if (f == "bitmap") form_.openCenterPicture(picture());
    else bad("unknown key");
    if (k != saved) show(saved);
}

std::vector<model::TOutlineSegment> parseSegments(const std::string& text, const Editor& e) {
    // [[x1,y1,x2,y2],...] with numbers in C notation.
    std::vector<model::TOutlineSegment> out;
    std::vector<double> nums;
    std::string token;
    int depth = 0;
    auto flush = [&] {
        if (token.empty()) return;
        double v;
        if (!tryParseFloat(token, '.', v)) e.bad("'" + token + "' is not a number");
        nums.push_back(v);
        token.clear();
    };
    for (char c : text) {
        if (c == '[') {
            if (++depth > 2) e.bad("segments are [[x1,y1,x2,y2],...]");
        } else if (c == ']') {
            flush();
            if (depth == 2) {
                if (nums.size() != 4) e.bad("each segment has four numbers");
                out.push_back({nums[0], nums[1], nums[2], nums[3]});
                nums.clear();
            }
            --depth;
        } else if (c == ',' || c == ' ') {
            flush();
        } else {
            token += c;
        }
    }
    if (depth != 0 || !token.empty()) e.bad("segments are [[x1,y1,x2,y2],...]");
    if (out.empty()) e.bad("a polyline needs at least one segment");
    if (static_cast<int>(out.size()) > io::kMaxStoredSegments)
        e.bad("at most " + std::to_string(io::kMaxStoredSegments) + " segments");
    return out;
}

void Editor::apply(OutlineEdits& outline) {
    const std::vector<std::string> p = splitPath(key_);
    model::TSealDesign& d = doc_.design;
    const std::string& head = p[0];
    auto is = [&](const char* a, const char* b = nullptr) {
        return p.size() == (b ? 2u : 1u) && p[0] == a && (!b || p[1] == b);
    };

    if (head == "outline" && p.size() == 2) {
        const std::string& f = p[1];
        if (f == "outlineKind") {
            const int32_t v = integer();
            if (v < 1 || v > 5) bad("kind is 1..5");
            outline.kind = v;
        } else if (f == "formSizeMm") {
            const int32_t v = integer();
            if (v < 1 || v > 200) bad("the frame is 1..200 mm");
            outline.formSize = v;
        } else if (f == "outlineRadius") outline.radius = number();
        else if (f == "outlineRadiusX") outline.radiusX = number();
        else if (f == "outlineRadiusY") outline.radiusY = number();
        else if (f == "polygonCornerCount") {
            const int32_t v = integer();
            if (v < 3 || v > 100) bad("corners are 3..100");
            outline.corners = v;
        } else if (f == "outlineSegments") outline.segments = parseSegments(value_, *this);
        else bad("unknown key");
        return;
    }
    if (head == "border" && p.size() == 2) {
        const std::string& f = p[1];
        if (f == "pictureBorder") tick(checkBox(1));
        else if (f == "borderLine1Thickness") typeNumber(edit(1));
        else if (f == "borderLine2Thickness") typeNumber(edit(2));
        else if (f == "borderGap") typeNumber(edit(3));
        else if (f == "pictureBorderThickness") typeNumber(edit(4));
        else if (f == "pictureBorderCount") typeInteger(edit(5));
        else if (f == "pictureBorderUniform") tick(checkBox(2));
        else if (f == "pictureBorderEachSide") tick(checkBox(7));
        else if (f == "borderColor") form_.chooseBorderColor(integer());
        else if (f == "pictureBorderImage") form_.openBorderPicture(picture());
        else bad("unknown key");
        return;
    }
    if (head == "ringLines" && p.size() == 3) return ringLineField(index(p[1], model::kRingLineCount), p[2]);
    if (head == "centerPictures" && p.size() == 3) return pictureField(index(p[1], model::kCenterPictureCount), p[2]);
    if (is("upperText")) return styledText(d.upperText, form::Editor::Upper);
    if (is("lowerText")) return styledText(d.lowerText, form::Editor::Lower);
    if (is("center", "centerText")) return styledText(d.center.centerText, form::Editor::Center);
    if (is("center", "centerMmPerPt")) return typeNumber(edit(15));
    if (is("center", "centerCharWidthPercent")) return typeInteger(labeledEdit(9));
    if (is("center", "centerCharHeightPercent")) return typeInteger(labeledEdit(10));
    if (is("center", "centerCharSpacing")) return typeNumber(labeledEdit(16));
    if (is("center", "centerLineSpacing")) return typeNumber(labeledEdit(17));
    if (is("ringMmPerPt")) return typeNumber(edit(11));
    if (is("charInterval")) return typeNumber(edit(10));
    if (is("autoDistribution")) return tick(checkBox(4));
    if (is("minimalIndent")) return tick(checkBox(3));
    if (is("splitBySides")) return tick(checkBox(10));
    if (is("angleQuotes")) return tick(checkBox(14));
    if (is("outlineLineThickness")) return typeNumber(labeledEdit(13));
    if (is("pictureBrightness")) {
        const int32_t v = integer();
        if (v < 0 || v > 254) bad("brightness is 0..254");
        return form_.setNumber(NumberId::TrackBar1, v);
    }
    if (is("inkColor")) {
        const int32_t v = integer();
        if (v < 0 || v > 0xFFFFFF) bad("a colour is 0..16777215 (0x00BBGGRR)");
        return form_.chooseInkColor(v);
    }
    if (is("retouchMode")) return form_.chooseRetouchMode(flag());
    if (is("sheet", "sheetWidthCm")) return typeNumber(labeledEdit(18));
    if (is("sheet", "sheetHeightCm")) return typeNumber(labeledEdit(19));
    if (is("sheet", "placementXCm")) return typeNumber(labeledEdit(20));
    if (is("sheet", "placementYCm")) return typeNumber(labeledEdit(21));
    if (is("retouch", "resolution")) return typeInteger(edit(13));
    if (is("retouch", "rotationAngle")) return typeInteger(edit(14));
    if (is("retouch", "lineCount")) return typeInteger(edit(17));
    if (is("retouch", "tolerance")) return typeInteger(edit(18));
    if (is("currentRingLine")) {
        const int k = index(value_, model::kRingLineCount);
        doc_.controls.number(form::upDown(21)) = 51 - k;
        d.currentRingLine = static_cast<uint8_t>(k);
        return handler([&] { form_.changel(); });
    }
    if (is("currentCenterPicture")) {
        const int k = index(value_, model::kCenterPictureCount);
        doc_.controls.number(form::upDown(32)) = 6 - k;
        return handler([&] { form_.showPicture(k); });
    }
    if (is("activeRingEditor")) {
        const int32_t v = integer();
        if (v != 1 && v != 2) bad("1 (upper) or 2 (lower)");
        return form_.setActiveRingEditor(v);
    }
    bad("unknown key");
}

// Places the outline as the window does: kind chosen, fixed, fields typed.
void finishOutline(io::Document& doc, const OutlineEdits& e) {
    form::Form f(doc.design, doc.controls, cliLocale());
    model::TOutline& o = doc.design.outline;
    auto type = [&](TextId id, double v) { f.setText(id, formatGeneral(v, '.')); };
    if (e.kind && *e.kind != o.outlineKind) f.chooseKind(static_cast<uint8_t>(*e.kind));
    if (e.formSize) f.setNumber(NumberId::SpinEdit1, *e.formSize);
    const uint8_t kind = o.outlineKind;
    if (kind == model::kOutlinePolyline) {
        if (e.segments) {
            const auto& segs = *e.segments;
            for (size_t i = 0; i < segs.size(); ++i) o.outlineSegments[i + 1] = segs[i];
            o.segmentCount = static_cast<int32_t>(segs.size());
            o.polylineDrawing = 0;
            o.polylineOpenSegment = 0;
            doc.controls.number(NumberId::spinedit2) = o.segmentCount;
            o.polygonCornerCount = o.segmentCount;
            const auto& last = segs.back();
            doc.controls.text(edit(6)) = formatGeneral(last.x1, '.');
            doc.controls.text(edit(7)) = formatGeneral(last.y1, '.');
            doc.controls.text(edit(8)) = formatGeneral(last.x2, '.');
            doc.controls.text(edit(9)) = formatGeneral(last.y2, '.');
        }
        return;
    }
    if (e.corners && kind == model::kOutlinePolygon) f.setNumber(NumberId::spinedit2, *e.corners);
    // Fix the outline, then type its dimensions.
    o.outlineSet = 1;
    if (kind == model::kOutlineCircle || kind == model::kOutlinePolygon) {
        const double r = std::fabs(e.radius.value_or(o.outlineRadius));
        type(edit(6), r);
        o.outlineRadius = o.outlineRadiusX = o.outlineRadiusY = r;
        if (kind == model::kOutlinePolygon) {
            o.polygonCornerCount = e.corners.value_or(std::max(o.polygonCornerCount, 3));
            geometry::buildRegularPolygon(o, geometry::kTypedStartIndex);
        }
    } else {
        const double rx = std::fabs(e.radiusX.value_or(o.outlineRadiusX));
        const double ry = std::fabs(e.radiusY.value_or(o.outlineRadiusY));
        type(edit(6), rx);
        type(edit(7), ry);
        o.outlineRadiusX = rx;
        o.outlineRadiusY = ry;
        if (kind == model::kOutlineRectangle) geometry::buildRectangle(o);
    }
    o.outlineRadiusPx = geometry::mmtop(geometry::kThumbnailSize, o.outlineRadius, o.formSizeMm);
    o.outlineRadiusXPx = geometry::mmtop(geometry::kThumbnailSize, o.outlineRadiusX, o.formSizeMm);
    o.outlineRadiusYPx = geometry::mmtop(geometry::kThumbnailSize, o.outlineRadiusY, o.formSizeMm);
}

}  // namespace

int runSet(const std::vector<std::string>& args) {
    if (args.size() < 3 || isOption(args[0]) || isOption(args[1]))
        throw UsageError("usage: orvex-cli set IN.rvx OUT.rvx KEY=VALUE...");
    io::Document doc = loadDocument(args[0]);
    OutlineEdits outline;
    for (size_t i = 2; i < args.size(); ++i) {
        const size_t eq = args[i].find('=');
        if (eq == std::string::npos || eq == 0) throw UsageError("'" + args[i] + "' is not KEY=VALUE");
        Editor(doc, args[i].substr(0, eq), args[i].substr(eq + 1)).apply(outline);
    }
    if (outline.any()) finishOutline(doc, outline);
    saveDocument(args[1], doc);
    return kExitOk;
}

}  // namespace orvex::cli
