#include "core/form/form.h"

#include <algorithm>
#include <cmath>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/base/numbers.h"
#include "core/geometry/outline.h"
#include "core/geometry/units.h"
#include "core/render/pictures.h"
#include "core/text/codepage.h"
#include "core/text/utf8.h"

namespace orvex::form {

using model::TOutline;

namespace {

constexpr const char* kPlacements[3] = {"Снизу", "Сверху", "Посередине"};

// Whole numbers with the locale's thousands separator, as an up-down with
// grouping shows them in its edit.
std::string groupThousands(int32_t v, const std::string& sep) {
    std::string digits = std::to_string(v < 0 ? -int64_t(v) : int64_t(v));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

std::string withoutSeparator(const std::string& text, const std::string& sep) {
    if (sep.empty()) return text;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, sep.size(), sep) == 0) {
            i += sep.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

int upDownNumber(NumberId id) { return static_cast<int>(id) - static_cast<int>(NumberId::UpDown1) + 1; }
bool isUpDown(NumberId id) { return id >= NumberId::UpDown1 && id <= NumberId::UpDown41; }

}  // namespace

Form::Form(model::TSealDesign& design, ControlState& controls, NumberLocale locale)
    : design_(design), controls_(controls), locale_(std::move(locale)) {
    // The miniature as the window shows it now; nothing in the design moves.
    sheet_ = miniatureFor(design_.sheet);
    showcr();
}

std::string Form::num(double v) const { return formatGeneral(v, locale_.decimal); }

std::string Form::starSampleText(int starKind) {
    const uint8_t code = model::starGlyph(starKind).code;
    return text::toUtf8(text::fromCp1251(std::string(1, static_cast<char>(code))));
}

ControlState Form::startupControls(const model::TSealDesign& d, const NumberLocale& locale) {
    ControlState c;
    auto num = [&](double v) { return formatGeneral(v, locale.decimal); };
    const model::TRingLine& line = d.ringLines[d.currentRingLine];
    const model::TCenterPicture& pic = d.centerPictures[d.currentCenterPicture];
    c.text(TextId::ComboBox1) = kPlacements[std::clamp(line.linePlacement, 0, 2)];
    c.text(TextId::fontnamec) = d.center.centerText.typingStyle().fontName;
    c.text(TextId::FontName) = d.upperText.typingStyle().fontName;
    c.text(TextId::Fontsizec) = std::to_string(roundEven(d.center.centerText.typingStyle().sizePt));
    c.text(TextId::FontSize) = std::to_string(roundEven(d.upperText.typingStyle().sizePt));
    c.text(labeledEdit(1)) = num(line.topOffset);
    c.text(labeledEdit(2)) = num(line.bottomOffset);
    c.text(labeledEdit(3)) = std::to_string(line.shiftPercent);
    c.text(labeledEdit(4)) = std::to_string(line.charWidthPercent);
    c.text(labeledEdit(5)) = num(line.underlineThickness);
    c.text(labeledEdit(6)) = std::to_string(line.charHeightPercent);
    c.text(labeledEdit(7)) = std::to_string(line.underlinePictureCount);
    c.text(labeledEdit(8)) = starSampleText(line.starKind);
    c.text(labeledEdit(9)) = std::to_string(d.center.centerCharWidthPercent);
    c.text(labeledEdit(10)) = std::to_string(d.center.centerCharHeightPercent);
    c.text(labeledEdit(11)) = std::to_string(pic.widthPercent);
    c.text(labeledEdit(12)) = std::to_string(pic.heightPercent);
    c.text(labeledEdit(13)) = num(d.outlineLineThickness);
    c.text(labeledEdit(14)) = num(pic.offsetY);
    c.text(labeledEdit(15)) = num(pic.offsetX);
    c.text(labeledEdit(16)) = num(d.center.centerCharSpacing);
    c.text(labeledEdit(17)) = num(d.center.centerLineSpacing);
    c.text(labeledEdit(18)) = num(d.sheet.sheetWidthCm);
    c.text(labeledEdit(19)) = num(d.sheet.sheetHeightCm);
    c.text(labeledEdit(20)) = num(d.sheet.placementXCm);
    c.text(labeledEdit(21)) = num(d.sheet.placementYCm);
    c.text(edit(1)) = num(d.border.borderLine1Thickness);
    c.text(edit(2)) = num(d.border.borderLine2Thickness);
    c.text(edit(3)) = num(d.border.borderGap);
    c.text(edit(4)) = num(d.border.pictureBorderThicknessInitial);
    c.text(edit(5)) = std::to_string(d.border.pictureBorderCountInitial);
    c.text(edit(6)) = num(d.outline.outlineRadius);
    c.text(edit(7)) = num(d.outline.outlineRadius);
    c.text(edit(8)) = std::string(1, '0');
    c.text(edit(9)) = std::string(1, '0');
    c.text(edit(10)) = num(d.charInterval);
    c.text(edit(11)) = num(d.ringMmPerPt);
    c.text(edit(12)) = num(roundEven(d.upperText.typingStyle().sizePt) * d.ringMmPerPt);
    c.text(edit(13)) = std::to_string(d.retouch.resolution);
    c.text(edit(14)) = std::to_string(d.retouch.rotationAngle);
    c.text(edit(15)) = num(d.center.centerMmPerPt);
    c.text(edit(16)) = num(roundEven(d.center.centerText.typingStyle().sizePt) * d.center.centerMmPerPt);
    c.text(edit(17)) = groupThousands(d.retouch.lineCount, locale.thousands);
    c.text(edit(18)) = std::to_string(d.retouch.tolerance);

    c.flag(checkBox(1)) = d.border.pictureBorder;
    c.flag(checkBox(2)) = d.border.pictureBorderUniform;
    c.flag(checkBox(3)) = d.minimalIndent;
    c.flag(checkBox(4)) = d.autoDistribution;
    c.flag(checkBox(5)) = line.inverted;
    c.flag(checkBox(6)) = line.underlineFromPictures;
    c.flag(checkBox(7)) = d.border.pictureBorderEachSide;
    c.flag(checkBox(8)) = line.underlineEachSide;
    c.flag(checkBox(9)) = line.underlineUniform;
    c.flag(checkBox(10)) = d.splitBySides;
    c.flag(checkBox(12)) = pic.enabled != 0;
    c.flag(checkBox(13)) = pic.autoSize != 0;
    c.flag(checkBox(14)) = d.angleQuotes;
    const int kindButton = 3 + std::clamp<int>(d.outline.outlineKind, 1, 5);  // SpeedButton4..8
    c.flag(speedButton(kindButton)) = 1;
    c.flag(speedButton(d.retouchMode ? 28 : 29)) = 1;

    c.number(NumberId::SpinEdit1) = d.outline.formSizeMm;
    c.number(NumberId::spinedit2) = d.outline.polygonCornerCount;
    for (int k : {1, 2, 6}) {
        c.number(panelColor(k)) = clBtnFace;
        c.number(panelFontColor(k)) = clWindowText;
    }
    c.number(panelColor(7)) = clWindow;
    c.number(panelFontColor(7)) = clWindowText;
    c.number(panelColor(3)) = d.border.borderColor;
    c.number(panelFontColor(3)) = inverseColor(d.border.borderColor);
    c.number(panelColor(4)) = line.underlineColor;
    c.number(panelFontColor(4)) = inverseColor(line.underlineColor);
    c.number(panelColor(5)) = pic.color;
    c.number(panelFontColor(5)) = inverseColor(pic.color);
    c.number(NumberId::TrackBar1) = d.pictureBrightness;
    c.number(NumberId::TrackBar2) = colorRed(d.inkColor);
    c.number(NumberId::TrackBar3) = colorGreen(d.inkColor);
    c.number(NumberId::TrackBar4) = colorBlue(d.inkColor);
    for (int k = 1; k <= 41; ++k) c.number(upDown(k)) = upDownInfo(upDown(k)).start;
    c.number(upDown(5)) = d.border.pictureBorderCountInitial;
    c.number(upDown(13)) = line.shiftPercent;
    c.number(upDown(17)) = line.underlinePictureCount;
    c.number(upDown(18)) = line.charWidthPercent;
    c.number(upDown(19)) = line.charHeightPercent;
    c.number(upDown(20)) = line.starKind;
    c.number(upDown(21)) = 51 - d.currentRingLine;
    c.number(upDown(22)) = d.retouch.resolution;
    c.number(upDown(25)) = d.center.centerCharWidthPercent;
    c.number(upDown(26)) = d.center.centerCharHeightPercent;
    c.number(upDown(27)) = pic.widthPercent;
    c.number(upDown(28)) = pic.heightPercent;
    c.number(upDown(32)) = 6 - d.currentCenterPicture;
    c.number(upDown(39)) = d.retouch.rotationAngle;
    c.number(upDown(40)) = d.retouch.lineCount;
    c.number(upDown(41)) = d.retouch.tolerance;
    return c;
}

void Form::showr() {
    ++showrCount_;
    if (onShowr) onShowr();
}

double Form::parseNumber(TextId id) const { return parseFloat(controls_.text(id), locale_.decimal); }
int32_t Form::parseInteger(TextId id) const { return parseInt(controls_.text(id)); }

int Form::currentRingLineIndex() const { return std::clamp<int>(design_.currentRingLine, 1, model::kRingLineCount); }
int Form::currentPictureIndex() const {
    return std::clamp<int>(design_.currentCenterPicture, 1, model::kCenterPictureCount);
}

// ---------------------------------------------------------------------------
// Texts

void Form::setText(TextId id, const std::string& text) {
    if (controls_.text(id) == text) return;
    controls_.text(id) = text;
    runTextHandler(id);
}

void Form::runTextHandler(TextId id) {
    model::TSealDesign& d = design_;
    // An attached up-down follows its edit's number when it reads as one.
    for (int k = 1; k <= 41; ++k) {
        const UpDownInfo& info = upDownInfo(upDown(k));
        if (info.attachedTo == id) {
            int32_t v;
            if (tryParseInt(withoutSeparator(controls_.text(id), info.thousands ? locale_.thousands : ""), v))
                controls_.number(upDown(k)) = std::clamp<int32_t>(v, info.min, info.max);
        }
    }
    switch (id) {
        case TextId::ComboBox1: {
            int index = -1;
            for (int i = 0; i < 3; ++i)
                if (controls_.text(id) == kPlacements[i]) index = i;
            ringLine().linePlacement = std::max(index, 0);
            showr();
            return;
        }
        case TextId::fontnamec:
        case TextId::FontName: {
            const std::string name = controls_.text(id);
            if (name.empty() || (fontExists && !fontExists(name))) return;  // not a font of the list
            auto change = [&](text::CharStyle& s) { s.fontName = name; };
            if (id == TextId::FontName) applyRingFont(change);
            else applyCenterFont(change);
            return;
        }
        case TextId::FontSize: {
            if (controls_.text(edit(12)).empty()) return;  // still starting up
            const int32_t size = parseInteger(id);
            applyRingFont([&](text::CharStyle& s) { s.sizePt = size; });
            setText(edit(12), num(size * d.ringMmPerPt));
            return;
        }
        case TextId::Fontsizec: {
            const int32_t size = parseInteger(id);
            applyCenterFont([&](text::CharStyle& s) { s.sizePt = size; });
            setText(edit(16), num(size * d.center.centerMmPerPt));
            return;
        }
        default: break;
    }

    const int le = static_cast<int>(id) - static_cast<int>(TextId::LabeledEdit1) + 1;
    if (le >= 1 && le <= 21) {
        switch (le) {
            case 1: ringLine().topOffset = parseNumber(id); break;
            case 2: ringLine().bottomOffset = parseNumber(id); break;
            case 3: ringLine().shiftPercent = parseInteger(id); break;
            case 4: ringLine().charWidthPercent = std::max(parseInteger(id), 1); break;
            case 5: ringLine().underlineThickness = std::max(parseNumber(id), 0.0); break;
            case 6: ringLine().charHeightPercent = std::max(parseInteger(id), 1); break;
            case 7: {
                const int32_t v = parseInteger(id);
                ringLine().underlinePictureCount = v < 0 ? 1 : v;
                break;
            }
            case 8: return;  // the star sample is read only
            case 9: d.center.centerCharWidthPercent = std::max(parseInteger(id), 1); break;
            case 10: d.center.centerCharHeightPercent = std::max(parseInteger(id), 1); break;
            case 11: picture().widthPercent = parseInteger(id); break;
            case 12: picture().heightPercent = parseInteger(id); break;
            case 13:
                d.outlineLineThickness = std::max(parseNumber(id), 0.0);
                setText(id, num(d.outlineLineThickness));
                break;
            case 14: picture().offsetY = parseNumber(id); break;
            case 15: picture().offsetX = parseNumber(id); break;
            case 16:
                d.center.centerCharSpacing = std::max(parseNumber(id), 0.0);
                setText(id, num(d.center.centerCharSpacing));
                break;
            case 17:
                d.center.centerLineSpacing = std::max(parseNumber(id), 0.0);
                setText(id, num(d.center.centerLineSpacing));
                break;
            case 18:
            case 19: {
                const double v = std::max(parseNumber(id), 1.0);
                (le == 18 ? d.sheet.sheetWidthCm : d.sheet.sheetHeightCm) = v;
                setText(id, num(v));
                sheetSizeChanged();
                return;  // the sheet does not change the seal
            }
            case 20:
            case 21: {
                const double v = std::max(parseNumber(id), 0.0);
                (le == 20 ? d.sheet.placementXCm : d.sheet.placementYCm) = v;
                setText(id, num(v));
                showcr();
                return;
            }
        }
        showr();
        return;
    }

    const int e = static_cast<int>(id) - static_cast<int>(TextId::Edit1) + 1;
    switch (e) {
        case 1:
        case 2:
        case 3: {
            const double v = std::max(parseNumber(id), 0.0);
            (e == 1 ? d.border.borderLine1Thickness : e == 2 ? d.border.borderLine2Thickness : d.border.borderGap) = v;
            showr();  // after the line sample is redrawn
            return;
        }
        case 4:
            d.border.pictureBorderThickness = std::max(parseNumber(id), 0.0);
            showr();
            return;
        case 5:
            d.border.pictureBorderCount = std::max(parseInteger(id), 1);
            showr();
            return;
        case 6:
        case 7:
        case 8:
        case 9: outlineFieldChanged(id); return;
        case 10:
            d.charInterval = std::max(parseNumber(id), 0.0);
            showr();
            return;
        case 11: {
            if (controls_.text(id).empty()) return;
            const double v = parseNumber(id);
            d.ringMmPerPt = v > 0 ? v : 0.1;
            setText(id, num(d.ringMmPerPt));
            int32_t size;
            if (tryParseInt(controls_.text(TextId::FontSize), size)) setText(edit(12), num(size * d.ringMmPerPt));
            showr();
            return;
        }
        case 13: {
            const int32_t v = parseInteger(id);
            controls_.number(upDown(22)) = std::clamp<int32_t>(v, 250, 2800);
            d.retouch.resolution = controls_.number(upDown(22));
            return;
        }
        case 14: {
            const int32_t v = parseInteger(id);
            controls_.number(upDown(39)) = std::clamp<int32_t>(v, -360, 360);
            d.retouch.rotationAngle = controls_.number(upDown(39));
            return;
        }
        case 15: {
            const double v = parseNumber(id);
            d.center.centerMmPerPt = v > 0 ? v : 0.1;
            setText(id, num(d.center.centerMmPerPt));
            int32_t size;
            if (tryParseInt(controls_.text(TextId::Fontsizec), size)) setText(edit(16), num(size * d.center.centerMmPerPt));
            showr();
            return;
        }
        case 17: {
            const int32_t v = parseInt(withoutSeparator(controls_.text(id), locale_.thousands));
            d.retouch.lineCount = std::clamp<int32_t>(v, 1, 10000);
            return;
        }
        case 18:
            d.retouch.tolerance = std::clamp<int32_t>(parseInteger(id), 1, 20);
            return;
        default: return;  // read-only fields
    }
}

// ---------------------------------------------------------------------------
// Outline editor

void Form::outlineFieldChanged(TextId id) {
    TOutline& o = design_.outline;
    if (o.outlineKind == model::kOutlineNone) return;
    const double v = parseNumber(id);
    const int k = controls_.number(NumberId::spinedit2);
    auto& seg = o.outlineSegments;
    auto valid = [](int i) { return i >= 0 && i < model::kOutlineRecords; };
    auto recomputeMirrors = [&] {
        o.outlineRadiusXPx = geometry::mmtop(geometry::kThumbnailSize, o.outlineRadiusX, o.formSizeMm);
        o.outlineRadiusYPx = geometry::mmtop(geometry::kThumbnailSize, o.outlineRadiusY, o.formSizeMm);
        o.outlineRadiusPx = geometry::mmtop(geometry::kThumbnailSize, o.outlineRadius, o.formSizeMm);
    };
    if (id == edit(6) || id == edit(7)) {
        const bool x = id == edit(6);
        o.outlineRadius = std::fabs(v);
        (x ? o.outlineRadiusX : o.outlineRadiusY) = std::fabs(v);
        recomputeMirrors();
        if (o.outlineKind == model::kOutlineCircle || o.outlineKind == model::kOutlinePolygon)
            setText(x ? edit(7) : edit(6), controls_.text(id));
        if (o.outlineKind == model::kOutlineRectangle) geometry::buildRectangle(o);
        if (o.outlineKind == model::kOutlinePolygon) geometry::buildRegularPolygon(o, geometry::kTypedStartIndex);
        if (o.outlineKind == model::kOutlinePolyline && valid(k) && valid(k - 1)) {
            auto& cur = seg[static_cast<size_t>(k)];
            auto& prev = seg[static_cast<size_t>(k - 1)];
            if (std::fabs((cur.x1 - prev.x2) + (cur.y1 - prev.y2)) < 1e-05) (x ? prev.x2 : prev.y2) = v;
            (x ? cur.x1 : cur.y1) = v;
        }
    } else if (o.outlineKind == model::kOutlinePolyline && valid(k) && valid(k + 1)) {
        const bool x = id == edit(8);
        auto& cur = seg[static_cast<size_t>(k)];
        auto& next = seg[static_cast<size_t>(k + 1)];
        if (std::fabs((cur.x2 - next.x1) + (cur.y2 - next.y1)) < 1e-05) (x ? next.x1 : next.y1) = v;
        (x ? cur.x2 : cur.y2) = v;
    }
    if (o.outlineSet == 1) showr();
}

void Form::outlineSpinChanged() {
    TOutline& o = design_.outline;
    if (o.outlineKind == model::kOutlineNone) return;
    const int k = controls_.number(NumberId::spinedit2);
    o.polygonCornerCount = k;
    if (o.outlineKind == model::kOutlinePolyline && k >= 0 && k < model::kOutlineRecords) {
        const auto& s = o.outlineSegments[static_cast<size_t>(k)];
        setText(edit(6), num(s.x1));
        setText(edit(7), num(s.y1));
        setText(edit(8), num(s.x2));
        setText(edit(9), num(s.y2));
    }
}

void Form::checkinst() {
    TOutline& o = design_.outline;
    o.polylineDrawing = 0;
    if (o.outlineKind == model::kOutlinePolyline) {
        if (!loadingParameters) {
            for (int e = 6; e <= 9; ++e) setText(edit(e), "0");
            spinedit2Min_ = 0;
            spinedit2Max_ = 0;
            setNumber(NumberId::spinedit2, 0);
        }
        spinedit2Min_ = 0;
    } else if (o.outlineKind == model::kOutlinePolygon) {
        spinedit2Min_ = 3;
        spinedit2Max_ = 100;
        setNumber(NumberId::spinedit2, 3);
    }
}

void Form::chooseKind(uint8_t kind) {
    TOutline& o = design_.outline;
    for (int b = 4; b <= 8; ++b) controls_.flag(speedButton(b)) = (b == kind + 3);
    o.outlineKind = kind;
    if (kind == model::kOutlinePolygon) {
        spinedit2Min_ = 3;
        spinedit2Max_ = 100;
    }
    checkinst();
    if (kind == model::kOutlinePolyline) {
        o.segmentCount = 0;
        o.outlineSet = 0;
        o.polylineOpenSegment = 0;
        o.polylineDrawing = 0;
    } else if (kind == model::kOutlinePolygon) {
        setNumber(NumberId::spinedit2, 3);
        o.outlineSet = 0;
    } else {
        o.outlineSet = 0;
    }
}

void Form::thumbnailMouseMove(int x, int y) {
    TOutline& o = design_.outline;
    auto tenth = [&](int p) {
        return num(roundEven(geometry::ptomm(p - 75, o.formSizeMm) * 10) / 10.0);
    };
    std::string s = "Координаты  X = " + tenth(x) + " мм, ";
    // Pad the first part to 26 characters (counted as characters, not bytes).
    size_t chars = text::fromUtf8(s).size();
    if (chars < 26) s.append(26 - chars, ' ');
    status_ = s + "Y = " + tenth(y) + " mm";
    o.outlineRadiusXPx = std::abs(x - 75);
    o.outlineRadiusYPx = std::abs(y - 75);
    o.thumbMouseX = std::max(x, 1);
    o.thumbMouseY = std::max(y, 1);
    o.outlineRadiusPx =
        std::clamp(roundEven(std::sqrt(double(o.outlineRadiusXPx) * o.outlineRadiusXPx +
                                       double(o.outlineRadiusYPx) * o.outlineRadiusYPx)),
                   2, 75);
    if (o.outlineKind == model::kOutlinePolyline && o.polylineDrawing == 1 && o.segmentCount >= 1 &&
        o.segmentCount < model::kOutlineRecords) {
        auto& last = o.outlineSegments[static_cast<size_t>(o.segmentCount)];
        last.x2 = geometry::ptomm(o.thumbMouseX - 75, o.formSizeMm);
        last.y2 = geometry::ptomm(o.thumbMouseY - 75, o.formSizeMm);
    }
}

void Form::thumbnailMouseUp(bool rightButton, int x, int y) {
    TOutline& o = design_.outline;
    if (o.outlineSet == 1) return;
    const double px = geometry::ptomm(x - 75, o.formSizeMm), py = geometry::ptomm(y - 75, o.formSizeMm);
    if (o.outlineKind == model::kOutlinePolyline) {
        int& n = o.segmentCount;
        if (rightButton) {
            if (n > 0 && o.polylineDrawing == 1) {
                --n;
                o.polylineOpenSegment = 0;
            }
            o.polylineDrawing = o.polylineDrawing ? 0 : 1;
        } else {
            // Further clicks are ignored once the outline has as many segments as a file can hold.
            if (n + 1 > model::kMaxStoredSegments) return;
            o.polylineDrawing = 1;
            const bool lastIsPoint = n >= 1 && o.outlineSegments[static_cast<size_t>(n)].x1 ==
                                                   o.outlineSegments[static_cast<size_t>(n)].x2 &&
                                     o.outlineSegments[static_cast<size_t>(n)].y1 ==
                                         o.outlineSegments[static_cast<size_t>(n)].y2;
            if (!lastIsPoint) o.polylineOpenSegment = 1;
            ++n;
            auto& s = o.outlineSegments[static_cast<size_t>(n)];
            s.x1 = px;
            s.y1 = py;
            s.x2 = px;
            s.y2 = py;
        }
        int k = (o.polylineDrawing == 1 || n <= 1) ? n - 1 : n;
        if (n == 0) k = 0;
        spinedit2Min_ = n == 0 ? 0 : 1;
        spinedit2Max_ = n;
        controls_.number(NumberId::spinedit2) = k;
        o.polygonCornerCount = k;
        if (k > 0) {
            const auto s = o.outlineSegments[static_cast<size_t>(k)];
            setText(edit(6), num(s.x1));
            setText(edit(7), num(s.y1));
            setText(edit(8), num(s.x2));
            setText(edit(9), num(s.y2));
        }
    } else {
        switch (o.outlineKind) {
            case model::kOutlinePolygon: {
                const double r = geometry::ptomm(o.outlineRadiusPx, o.formSizeMm);
                o.outlineRadius = r;
                o.segmentCount = o.polygonCornerCount;
                setText(edit(6), num(r));
                setText(edit(7), num(r));
                o.outlineRadius = r;
                geometry::buildRegularPolygon(o, geometry::clickStartIndex(o.polygonCornerCount));
                break;
            }
            case model::kOutlineEllipse:
            case model::kOutlineRectangle: {
                const double rx = geometry::ptomm(o.outlineRadiusXPx, o.formSizeMm);
                const double ry = geometry::ptomm(o.outlineRadiusYPx, o.formSizeMm);
                setText(edit(6), num(rx));
                setText(edit(7), num(ry));
                o.outlineRadiusX = rx;
                o.outlineRadiusY = ry;
                if (o.outlineKind == model::kOutlineRectangle) geometry::buildRectangle(o);
                break;
            }
            case model::kOutlineCircle: {
                const double r = geometry::ptomm(o.outlineRadiusPx, o.formSizeMm);
                setText(edit(6), num(r));
                setText(edit(7), num(r));
                o.outlineRadius = r;
                break;
            }
            default: break;
        }
        o.outlineSet = 1;
    }
    showr();
}

// ---------------------------------------------------------------------------
// Check boxes, buttons, numbers

void Form::setChecked(FlagId id, bool checked) {
    if ((controls_.flag(id) != 0) == checked) return;
    controls_.flag(id) = checked ? 1 : 0;
    runCheckHandler(id);
}

void Form::setDown(FlagId id, bool down) { controls_.flag(id) = down ? 1 : 0; }

void Form::runCheckHandler(FlagId id) {
    model::TSealDesign& d = design_;
    const uint8_t on = controls_.flag(id);
    switch (id) {
        case FlagId::CheckBox1: d.border.pictureBorder = on; break;
        case FlagId::CheckBox2: d.border.pictureBorderUniform = on; break;
        case FlagId::CheckBox3: d.minimalIndent = on; break;
        case FlagId::CheckBox4: d.autoDistribution = on; break;
        case FlagId::CheckBox5: ringLine().inverted = on; break;
        case FlagId::CheckBox6: ringLine().underlineFromPictures = on; break;
        case FlagId::CheckBox7: d.border.pictureBorderEachSide = on; break;
        case FlagId::CheckBox8: ringLine().underlineEachSide = on; break;
        case FlagId::CheckBox9: ringLine().underlineUniform = on; break;
        case FlagId::CheckBox10: d.splitBySides = on; break;
        case FlagId::CheckBox12: picture().enabled = on; break;
        case FlagId::CheckBox13: picture().autoSize = on; break;
        case FlagId::CheckBox14:
            d.angleQuotes = on;
            editorChanged(Editor::Upper);
            editorChanged(Editor::Lower);
            editorChanged(Editor::Center);
            return;
        case FlagId::BoldButton: applyRingFont([&](text::CharStyle& s) { s.bold = on; }); return;
        case FlagId::ItalicButton: applyRingFont([&](text::CharStyle& s) { s.italic = on; }); return;
        case FlagId::SpeedButton11: applyCenterFont([&](text::CharStyle& s) { s.bold = on; }); return;
        case FlagId::SpeedButton12: applyCenterFont([&](text::CharStyle& s) { s.italic = on; }); return;
        default: return;  // CheckBox11 and the other buttons: no effect of their own
    }
    showr();
}

void Form::setNumber(NumberId id, int32_t value) {
    if (isUpDown(id)) {
        const UpDownInfo& info = upDownInfo(id);
        value = std::clamp<int32_t>(value, info.min, info.max);
        controls_.number(id) = value;
        if (info.attachedTo) {
            const std::string text =
                info.thousands ? groupThousands(value, locale_.thousands) : std::to_string(value);
            setText(*info.attachedTo, text);
        }
        return;
    }
    if (id == NumberId::SpinEdit1) value = std::clamp<int32_t>(value, 1, 200);
    if (id == NumberId::spinedit2) value = std::clamp<int32_t>(value, spinedit2Min_, std::max(spinedit2Min_, spinedit2Max_));
    if (id == NumberId::TrackBar1) value = std::clamp<int32_t>(value, 0, 254);
    if (id >= NumberId::TrackBar2 && id <= NumberId::TrackBar4) value = std::clamp<int32_t>(value, 0, 255);
    if (controls_.number(id) == value) return;
    controls_.number(id) = value;
    runNumberHandler(id);
}

void Form::runNumberHandler(NumberId id) {
    model::TSealDesign& d = design_;
    switch (id) {
        case NumberId::SpinEdit1:
            d.outline.formSizeMm = controls_.number(id);
            showr();
            return;
        case NumberId::spinedit2: outlineSpinChanged(); return;
        case NumberId::TrackBar1: d.pictureBrightness = controls_.number(id); return;
        case NumberId::TrackBar2:
        case NumberId::TrackBar3:
        case NumberId::TrackBar4: {
            const int r = controls_.number(NumberId::TrackBar2), g = controls_.number(NumberId::TrackBar3),
                      b = controls_.number(NumberId::TrackBar4);
            d.inkColor = 65536 * b + 256 * g + r;
            status_ = "R: " + std::to_string(r) + ", G: " + std::to_string(g) + ", B: " + std::to_string(b);
            showr();
            return;
        }
        default: return;  // panel colours have no handler
    }
}

void Form::stepField(TextId field, bool up, bool nonNegative) {
    const double v = parseNumber(field);
    const double d = up ? 0.1 : -0.1;
    const double result = nonNegative ? std::max(0.0, std::fabs(v) + d) : v + d;
    design_.lastIncrement = result;
    setText(field, num(result));
}

void Form::upDownClick(NumberId id, bool up) {
    const int k = upDownNumber(id);
    const UpDownInfo& info = upDownInfo(id);
    if (info.attachedTo) {
        // The arrow moves the position by one within the range; the edit follows.
        int32_t position = controls_.number(id);
        int32_t v;
        if (tryParseInt(withoutSeparator(controls_.text(*info.attachedTo), info.thousands ? locale_.thousands : ""), v))
            position = std::clamp<int32_t>(v, info.min, info.max);
        setNumber(id, position + (up ? 1 : -1));
        return;
    }
    switch (k) {
        case 1: case 2: case 3: case 4: stepField(edit(k), up, true); return;           // incr2
        case 6: case 7: case 8: case 9: stepField(edit(k), up, false); return;          // incr
        case 10: stepField(edit(10), up, true); return;
        case 11: stepField(labeledEdit(1), up, true); return;                            // incr3
        case 12: stepField(labeledEdit(2), up, true); return;
        case 15: stepField(labeledEdit(5), up, true); return;
        case 16: {
            stepField(edit(11), up, true);
            int32_t size;
            if (tryParseInt(controls_.text(TextId::FontSize), size)) setText(edit(12), num(size * design_.ringMmPerPt));
            return;
        }
        case 24: {
            stepField(edit(15), up, true);
            int32_t size;
            if (tryParseInt(controls_.text(TextId::Fontsizec), size))
                setText(edit(16), num(size * design_.center.centerMmPerPt));
            return;
        }
        case 29: stepField(labeledEdit(13), up, true); return;
        case 30: stepField(labeledEdit(14), up, false); return;                          // incr4
        case 31: stepField(labeledEdit(15), up, false); return;
        case 33: stepField(labeledEdit(16), up, true); return;
        case 34: stepField(labeledEdit(17), up, true); return;
        case 35: case 36: case 37: case 38: stepField(labeledEdit(k - 17), up, true); return;
        default: break;
    }
    // Up-downs with click handlers of their own.
    const int32_t position = std::clamp<int32_t>(controls_.number(id) + (up ? 1 : -1), info.min, info.max);
    controls_.number(id) = position;
    switch (k) {
        case 20:
            ringLine().starKind = static_cast<uint8_t>(position);
            controls_.text(labeledEdit(8)) = starSampleText(position);
            showr();
            return;
        case 21:
            design_.currentRingLine = static_cast<uint8_t>(51 - position);
            changel();
            return;
        case 22:
            setText(edit(13), std::to_string(position));
            return;
        case 32: showPicture(6 - position); return;
        case 39: setText(edit(14), std::to_string(position)); return;
        default: return;
    }
}

// ---------------------------------------------------------------------------
// Panels

void Form::changel() {
    const int n = currentRingLineIndex();
    const model::TRingLine line = design_.ringLines[n];  // handlers below store it back
    setChecked(checkBox(8), line.underlineEachSide);
    setChecked(checkBox(9), line.underlineUniform);
    setNumber(upDown(17), line.underlinePictureCount);
    setText(labeledEdit(5), num(line.underlineThickness));
    setNumber(upDown(18), line.charWidthPercent);
    setNumber(upDown(19), line.charHeightPercent);
    controls_.text(TextId::ComboBox1) = kPlacements[std::clamp(line.linePlacement, 0, 2)];  // no handler
    setText(labeledEdit(1), num(line.topOffset));
    setText(labeledEdit(2), num(line.bottomOffset));
    setChecked(checkBox(6), line.underlineFromPictures);
    setChecked(checkBox(5), line.inverted);
    setNumber(upDown(13), line.shiftPercent);
    controls_.number(panelColor(4)) = line.underlineColor;
    controls_.number(panelFontColor(4)) = inverseColor(line.underlineColor);
    controls_.number(upDown(20)) = std::clamp<int32_t>(line.starKind, 1, 17);
    controls_.text(labeledEdit(8)) = starSampleText(line.starKind);
}

void Form::showPicture(int k) {
    k = std::clamp(k, 1, model::kCenterPictureCount);
    design_.currentCenterPicture = k;
    const model::TCenterPicture p = design_.centerPictures[k];
    setChecked(checkBox(12), p.enabled != 0);
    controls_.number(panelColor(5)) = p.color;
    controls_.number(panelFontColor(5)) = inverseColor(p.color);
    setChecked(checkBox(13), p.autoSize != 0);
    setText(labeledEdit(11), std::to_string(p.widthPercent));
    setText(labeledEdit(12), std::to_string(p.heightPercent));
    setText(labeledEdit(15), num(p.offsetX));
    setText(labeledEdit(14), num(p.offsetY));
}

void Form::refreshAfterRead() {
    model::TSealDesign& d = design_;
    changel();
    const int k = currentPictureIndex();
    const model::TCenterPicture& p = d.centerPictures[k];
    controls_.flag(checkBox(12)) = p.enabled != 0;
    controls_.number(panelColor(5)) = p.color;
    controls_.number(panelFontColor(5)) = inverseColor(p.color);
    controls_.flag(checkBox(13)) = p.autoSize != 0;
    controls_.text(labeledEdit(11)) = std::to_string(p.widthPercent);
    controls_.text(labeledEdit(12)) = std::to_string(p.heightPercent);
    controls_.text(labeledEdit(15)) = num(p.offsetX);
    controls_.text(labeledEdit(14)) = num(p.offsetY);
    int32_t size;
    if (tryParseInt(controls_.text(TextId::FontSize), size)) controls_.text(edit(12)) = num(size * d.ringMmPerPt);
}

void Form::chooseBorderColor(TColor c) {
    design_.border.borderColor = c;
    controls_.number(panelColor(3)) = c;
    controls_.number(panelFontColor(3)) = inverseColor(c);
    showr();
}

void Form::chooseUnderlineColor(TColor c) {
    ringLine().underlineColor = c;
    controls_.number(panelColor(4)) = c;
    controls_.number(panelFontColor(4)) = inverseColor(c);
    showr();
}

void Form::choosePictureColor(TColor c) {
    picture().color = c;
    controls_.number(panelColor(5)) = c;
    controls_.number(panelFontColor(5)) = inverseColor(c);
    showr();
}

void Form::chooseInkColor(TColor c) {
    setNumber(NumberId::TrackBar2, c & 0xFF);
    setNumber(NumberId::TrackBar3, (c >> 8) & 0xFF);
    setNumber(NumberId::TrackBar4, (c >> 16) & 0xFF);
}

void Form::choosePlacement(int index) {
    index = std::clamp(index, 0, 2);
    controls_.text(TextId::ComboBox1) = kPlacements[index];
    ringLine().linePlacement = index;
    showr();
}

void Form::chooseRetouchMode(bool blur) {
    controls_.flag(speedButton(28)) = blur;
    controls_.flag(speedButton(29)) = !blur;
    design_.retouchMode = blur ? 1 : 0;
}

void Form::openCenterPicture(const raster::Bitmap& loaded) {
    model::TCenterPicture& p = picture();
    p.colorAtLoad = p.color;
    p.bitmap = render::uncolor(loaded, 255 - design_.pictureBrightness, clBlack, raster::PixelFormat::Mono1);
    showr();
}

void Form::openUnderlinePicture(const raster::Bitmap& loaded) {
    design_.underlinePictures[currentRingLineIndex()] =
        render::uncolor(loaded, 128, clBlack, raster::PixelFormat::Mono1);
    showr();
}

void Form::openBorderPicture(const raster::Bitmap& loaded) {
    design_.border.pictureBorderImage = render::uncolor(loaded, 128, clBlack, raster::PixelFormat::Mono1);
    showr();
}

// ---------------------------------------------------------------------------
// Sheet panel

SheetMiniature Form::miniatureFor(const model::TSheetLayout& s) {
    SheetMiniature m;
    if (s.sheetWidthCm >= s.sheetHeightCm) {
        m.width = 97;
        m.height = roundEven(97 * s.sheetHeightCm / s.sheetWidthCm);
    } else {
        m.height = 97;
        m.width = roundEven(97 * s.sheetWidthCm / s.sheetHeightCm);
    }
    m.left = (121 - m.width) / 2;
    return m;
}

void Form::sheetSizeChanged() {
    SheetMiniature m = miniatureFor(design_.sheet);
    const bool resized = m.width != sheet_.width || m.height != sheet_.height;
    sheet_ = m;
    if (resized) {
        model::TSheetLayout& w = design_.sheet;
        if (w.placementXCm > w.sheetWidthCm) {
            w.placementXCm = w.sheetWidthCm;
            controls_.text(labeledEdit(20)) = num(w.placementXCm);
        }
        if (w.placementYCm > w.sheetHeightCm) {
            w.placementYCm = w.sheetHeightCm;
            controls_.text(labeledEdit(21)) = num(w.placementYCm);
        }
    }
    showcr();
}

void Form::showcr() {
    const model::TSheetLayout& s = design_.sheet;
    sheet_.crossX = roundEven(sheet_.width * s.placementXCm / s.sheetWidthCm);
    sheet_.crossY = roundEven(sheet_.height * s.placementYCm / s.sheetHeightCm);
}

// ---------------------------------------------------------------------------
// Editors

text::StyledText& Form::editorText(Editor e) {
    switch (e) {
        case Editor::Upper: return design_.upperText;
        case Editor::Lower: return design_.lowerText;
        case Editor::Center: break;
    }
    return design_.center.centerText;
}

EditorSelection& Form::selection(Editor e) { return selections_[static_cast<int>(e) - 1]; }

void Form::setActiveRingEditor(int which) { design_.activeRingEditor = static_cast<uint8_t>(which == 2 ? 2 : 1); }

void Form::applyFont(Editor e, const std::function<void(text::CharStyle&)>& change) {
    text::StyledText& t = editorText(e);
    EditorSelection& sel = selection(e);
    const int size = static_cast<int>(t.text().size());
    sel.start = std::clamp(sel.start, 0, size);
    if (sel.length == 0 && sel.start < size) sel.length = 1;  // the character after the caret
    sel.length = std::clamp(sel.length, 0, size - sel.start);
    if (sel.length == 0) {
        text::CharStyle typing = t.typingStyle();
        change(typing);
        t.setTypingStyle(typing);
        return;
    }
    t.restyle(sel.start, sel.length, change);
}

void Form::applyRingFont(const std::function<void(text::CharStyle&)>& change) {
    applyFont(design_.activeRingEditor == 2 ? Editor::Lower : Editor::Upper, change);
}

void Form::applyCenterFont(const std::function<void(text::CharStyle&)>& change) { applyFont(Editor::Center, change); }

void Form::applyFontDialog(Editor e, const text::CharStyle& style) {
    applyFont(e, [&](text::CharStyle& s) { s = style; });
    const bool ring = e != Editor::Center;
    setText(ring ? TextId::FontName : TextId::fontnamec, style.fontName);
    setText(ring ? TextId::FontSize : TextId::Fontsizec, std::to_string(roundEven(style.sizePt)));
    controls_.flag(ring ? FlagId::BoldButton : FlagId::SpeedButton11) = style.bold;
    controls_.flag(ring ? FlagId::ItalicButton : FlagId::SpeedButton12) = style.italic;
}

void Form::convertAngleQuotes(Editor e) {
    text::StyledText& t = editorText(e);
    bool open = false;
    std::u32string s = t.text();
    bool changed = false;
    for (char32_t& c : s) {
        if (c == U'«') {
            open = true;
        } else if (c == U'»') {
            open = false;
        } else if (c == U'"') {
            open = !open;
            c = open ? U'«' : U'»';
            changed = true;
        }
    }
    if (changed) t.replaceCharacters(s);
}

void Form::editorSelectionChanged(Editor e) {
    const text::StyledText& t = editorText(e);
    const EditorSelection& sel = selection(e);
    const int size = static_cast<int>(t.text().size());
    const int start = std::clamp(sel.start, 0, size);
    // The attributes of the selection, or of the insertion point: the character
    // before the caret, the typing style at the end of the text.
    text::CharStyle style = t.typingStyle();
    if (sel.length > 0 && start < size) style = t.styles()[static_cast<size_t>(start)];
    else if (start > 0 && start < size) style = t.styles()[static_cast<size_t>(start - 1)];
    const std::string sizeText = std::to_string(roundEven(style.sizePt));
    if (e == Editor::Center) {
        controls_.flag(FlagId::SpeedButton11) = style.bold;
        controls_.flag(FlagId::SpeedButton12) = style.italic;
        setText(TextId::Fontsizec, sizeText);  // its handler runs, as the window's does
        controls_.text(TextId::fontnamec) = style.fontName;
        return;
    }
    if ((e == Editor::Lower) != (design_.activeRingEditor == 2)) return;  // only the active editor speaks
    // The ring font controls are filled without their handlers acting.
    design_.fontControlsUpdating = 1;
    controls_.flag(FlagId::BoldButton) = style.bold;
    controls_.flag(FlagId::ItalicButton) = style.italic;
    controls_.text(TextId::FontSize) = sizeText;
    controls_.text(TextId::FontName) = style.fontName;
    design_.fontControlsUpdating = 0;
}

void Form::editorChanged(Editor e) {
    if (design_.angleQuotes) convertAngleQuotes(e);
    showr();
}

}  // namespace orvex::form
