// orvex-cli dump: the whole design as JSON on stdout.
#include <cstdio>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/json_writer.h"
#include "core/form/controls.h"
#include "core/io/parameters.h"
#include "core/text/codepage.h"
#include "core/text/utf8.h"

namespace orvex::cli {

namespace {

void styledText(JsonWriter& j, const text::StyledText& t) {
    j.beginObject();
    j.field("text", text::toUtf8(t.text()));
    j.key("runs");
    j.beginArray();
    for (const auto& run : t.runs()) {
        j.beginObject();
        j.field("start", run.start);
        j.field("length", run.length);
        j.field("fontName", run.style.fontName);
        j.field("sizePt", run.style.sizePt);
        j.field("bold", run.style.bold);
        j.field("italic", run.style.italic);
        j.field("underline", run.style.underline);
        j.field("strikeOut", run.style.strikeOut);
        j.field("color", run.style.color);
        j.field("charset", run.style.charset);
        j.endObject();
    }
    j.endArray();
    j.endObject();
}

void bitmapSummary(JsonWriter& j, const raster::Bitmap& b) {
    int64_t ink = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) ink += b.pixel(x, y) != clWhite;
    j.beginObject(true);
    j.field("width", b.width());
    j.field("height", b.height());
    j.field("inkPixels", ink);
    j.endObject();
}

}  // namespace

std::string designJson(const io::Document& doc) {
    const model::TSealDesign& d = doc.design;
    JsonWriter j;
    j.beginObject();

    const model::TOutline& o = d.outline;
    j.key("outline");
    j.beginObject();
    j.field("outlineKind", o.outlineKind);
    j.field("formSizeMm", o.formSizeMm);
    j.field("outlineRadius", o.outlineRadius);
    j.field("outlineRadiusX", o.outlineRadiusX);
    j.field("outlineRadiusY", o.outlineRadiusY);
    j.field("polygonCornerCount", o.polygonCornerCount);
    j.field("segmentCount", o.segmentCount);
    j.key("outlineSegments");
    j.beginArray();
    for (int k = 1; k <= o.segmentCount && k < model::kOutlineRecords; ++k) {
        const auto& s = o.outlineSegments[static_cast<size_t>(k)];
        j.beginArray(true);
        for (double v : {s.x1, s.y1, s.x2, s.y2}) j.value(v);
        j.endArray();
    }
    j.endArray();
    j.field("outlineSet", o.outlineSet);
    j.field("polylineDrawing", o.polylineDrawing);
    j.field("polylineOpenSegment", o.polylineOpenSegment);
    j.field("outlineRadiusPx", o.outlineRadiusPx);
    j.field("outlineRadiusXPx", o.outlineRadiusXPx);
    j.field("outlineRadiusYPx", o.outlineRadiusYPx);
    j.field("thumbMouseX", o.thumbMouseX);
    j.field("thumbMouseY", o.thumbMouseY);
    j.endObject();

    const model::TBorder& b = d.border;
    j.key("border");
    j.beginObject();
    j.field("pictureBorder", b.pictureBorder);
    j.field("borderLine1Thickness", b.borderLine1Thickness);
    j.field("borderLine2Thickness", b.borderLine2Thickness);
    j.field("borderGap", b.borderGap);
    j.field("borderColor", b.borderColor);
    j.field("pictureBorderThickness", b.pictureBorderThickness);
    j.field("pictureBorderCount", b.pictureBorderCount);
    j.field("pictureBorderUniform", b.pictureBorderUniform);
    j.field("pictureBorderEachSide", b.pictureBorderEachSide);
    j.key("pictureBorderImage");
    bitmapSummary(j, b.pictureBorderImage);
    j.field("pictureBorderThicknessInitial", b.pictureBorderThicknessInitial);
    j.field("pictureBorderCountInitial", b.pictureBorderCountInitial);
    j.endObject();

    j.key("ringLines");
    j.beginArray();
    for (int k = 1; k <= model::kRingLineCount; ++k) {
        const model::TRingLine& r = d.ringLines[k];
        j.beginObject();
        j.field("starKind", r.starKind);
        j.field("underlineThickness", r.underlineThickness);
        j.field("underlinePictureCount", r.underlinePictureCount);
        j.field("underlineUniform", r.underlineUniform);
        j.field("underlineEachSide", r.underlineEachSide);
        j.field("charWidthPercent", r.charWidthPercent);
        j.field("charHeightPercent", r.charHeightPercent);
        j.field("linePlacement", r.linePlacement);
        j.field("topOffset", r.topOffset);
        j.field("bottomOffset", r.bottomOffset);
        j.field("underlineFromPictures", r.underlineFromPictures);
        j.field("inverted", r.inverted);
        j.field("shiftPercent", r.shiftPercent);
        j.field("underlineColor", r.underlineColor);
        j.key("underlinePicture");
        bitmapSummary(j, d.underlinePictures[k]);
        j.endObject();
    }
    j.endArray();

    j.key("upperText");
    styledText(j, d.upperText);
    j.key("lowerText");
    styledText(j, d.lowerText);
    j.field("ringMmPerPt", d.ringMmPerPt);
    j.field("charInterval", d.charInterval);
    j.field("autoDistribution", d.autoDistribution);
    j.field("minimalIndent", d.minimalIndent);
    j.field("splitBySides", d.splitBySides);
    j.field("angleQuotes", d.angleQuotes);

    j.key("center");
    j.beginObject();
    j.key("centerText");
    styledText(j, d.center.centerText);
    j.field("centerMmPerPt", d.center.centerMmPerPt);
    j.field("centerCharWidthPercent", d.center.centerCharWidthPercent);
    j.field("centerCharHeightPercent", d.center.centerCharHeightPercent);
    j.field("centerCharSpacing", d.center.centerCharSpacing);
    j.field("centerLineSpacing", d.center.centerLineSpacing);
    j.endObject();

    j.key("centerPictures");
    j.beginArray();
    for (const auto& p : d.centerPictures) {
        j.beginObject();
        j.field("enabled", p.enabled);
        j.field("autoSize", p.autoSize);
        j.field("widthPercent", p.widthPercent);
        j.field("heightPercent", p.heightPercent);
        j.field("offsetX", p.offsetX);
        j.field("offsetY", p.offsetY);
        j.field("color", p.color);
        j.field("colorAtLoad", p.colorAtLoad);
        j.key("bitmap");
        bitmapSummary(j, p.bitmap);
        j.endObject();
    }
    j.endArray();

    j.field("pictureBrightness", d.pictureBrightness);
    j.field("outlineLineThickness", d.outlineLineThickness);
    j.field("inkColor", d.inkColor);
    j.field("retouchMode", d.retouchMode);
    j.key("retouch");
    j.beginObject();
    j.field("resolution", d.retouch.resolution);
    j.field("rotationAngle", d.retouch.rotationAngle);
    j.field("lineCount", d.retouch.lineCount);
    j.field("tolerance", d.retouch.tolerance);
    j.endObject();
    j.key("sheet");
    j.beginObject();
    j.field("sheetWidthCm", d.sheet.sheetWidthCm);
    j.field("sheetHeightCm", d.sheet.sheetHeightCm);
    j.field("placementXCm", d.sheet.placementXCm);
    j.field("placementYCm", d.sheet.placementYCm);
    j.endObject();
    j.field("currentRingLine", d.currentRingLine);
    j.field("activeRingEditor", d.activeRingEditor);
    j.field("currentCenterPicture", d.currentCenterPicture);
    j.field("renderLineIndex", d.renderLineIndex);
    j.field("renderFull", d.renderFull);
    j.field("fontControlsUpdating", d.fontControlsUpdating);
    j.field("lowerTextActive", d.lowerTextActive);
    j.field("pathLength", d.pathLength);
    j.field("lastIncrement", d.lastIncrement);
    j.field("innerRadius", d.innerRadius);
    j.field("spareInt", d.spareInt);
    j.field("spareFlag", d.spareFlag);

    j.key("controls");
    j.beginObject();
    j.key("texts");
    j.beginObject();
    for (int i = 0; i < form::kTextCount; ++i) {
        const auto id = static_cast<form::TextId>(i);
        j.field(form::name(id), doc.controls.text(id));
    }
    j.endObject();
    j.key("flags");
    j.beginObject();
    for (int i = 0; i < form::kFlagCount; ++i) {
        const auto id = static_cast<form::FlagId>(i);
        j.field(form::name(id), doc.controls.flag(id));
    }
    j.endObject();
    j.key("numbers");
    j.beginObject();
    for (int i = 0; i < form::kNumberCount; ++i) {
        const auto id = static_cast<form::NumberId>(i);
        if (id == form::NumberId::UpDown1) continue;  // not stored
        j.field(form::name(id), doc.controls.number(id));
    }
    j.endObject();
    j.endObject();

    j.endObject();
    return j.str();
}

int runDump(const std::vector<std::string>& args) {
    if (args.size() != 1 || isOption(args[0])) throw UsageError("usage: orvex-cli dump IN.rvx");
    const io::Document doc = loadDocument(args[0]);
    std::fputs(designJson(doc).c_str(), stdout);
    return kExitOk;
}

}  // namespace orvex::cli
