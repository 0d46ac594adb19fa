#include "core/io/parameters.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/base/number_text.h"
#include "core/base/quoting.h"
#include "core/io/byte_stream.h"
#include "core/io/picture_import_fit.h"
#include "core/io/startup_picture.h"
#include "core/model/startup_design.h"
#include "core/raster/bmp_codec.h"
#include "core/raster/mask.h"
#include "core/text/codepage.h"
#include "core/text/utf8.h"
#include "core/text/rtf.h"

namespace orvex::io {

using model::kMaxStoredSegments;
using model::PictureSize;
using model::fitFilePictures;
using model::filePictureName;
using model::requireWritable;
using model::kMaxParameterFileBytes;
using model::kFilePictureCount;

using model::TSealDesign;

namespace {

constexpr int kTextItems = form::kTextCount;  // 44
constexpr int kFlagItems = form::kFlagCount;  // 51
constexpr int kPictureBlobs = kFilePictureCount;
constexpr const char* kBadPicture = "Bitmap image is not valid";

// Bytes of the file: a picture (a BMP file), an RTF document, the records.
struct Blob {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Every item of a file, in file order: sections 1 to 8 item by item, sections
// 9 to 14 as the bytes the design-record walk below reads and writes.
struct FileItems {
    int32_t segmentCount = 0;
    std::vector<model::TOutlineSegment> segments;  // records 0 .. segmentCount + 4
    std::array<Blob, kPictureBlobs> pictures;      // center pictures 1..5, then underlines 1..50
    std::array<Blob, 3> texts;                     // upper, lower and center text
    std::array<std::string, kTextItems> controlTexts;  // code page 1251, at most 255 bytes
    std::array<uint8_t, kFlagItems> flags{};
    std::array<int32_t, form::kStoredNumberCount> numbers{};
    Blob records;  // sections 9 to 14
};

// Everything a file holds, parsed and checked before anything is applied:
// its items, with the pictures, texts and control texts decoded.
struct Staged {
    FileItems items;
    std::array<raster::Bitmap, model::kCenterPictureCount> pictures;
    std::array<raster::Bitmap, model::kRingLineCount> underlines;
    std::array<text::StyledText, 3> texts;
    std::array<std::string, kTextItems> controlTexts;  // UTF-8
    std::vector<ReadProblem> reducedPictures;
};

// What the reader makes of the pictures and texts as soon as they are read,
// so that a damaged one is named before anything after it is looked at.
void decodePictures(const std::array<Blob, kPictureBlobs>& blobs, Staged& s);
void decodeText(size_t i, const Blob& blob, Staged& s);

// The bytes of a file and its items, in both directions: one walk (below)
// serves the reader and the writer, so they cannot drift apart.
struct Writer {
    ByteWriter& out;
    void raw8(uint8_t& v) { out.u8(v); }
    void flag(uint8_t& v) { out.u8(v ? 1 : 0); }
    void byteAsI32(uint8_t& v) { out.i32(v); }
    void i32(int32_t& v) { out.i32(v); }
    void f64(double& v) { out.f64(v); }
    void zeros(size_t n) { out.zeros(n); }
    void segmentCount(int32_t& v) { out.i32(v); }
    void records(std::vector<model::TOutlineSegment>&, size_t) {}
    void blob(Blob& b) {
        out.u32(static_cast<uint32_t>(b.size));
        out.bytes(b.data, b.size);
    }
    void shortText(std::string& t) {
        out.u8(static_cast<uint8_t>(t.size()));
        out.bytes(t.data(), t.size());
    }
    void fixed(Blob& b, size_t) { out.bytes(b.data, b.size); }
    void picturesRead(const std::array<Blob, kPictureBlobs>&) {}
    void textRead(size_t, const Blob&) {}
};

struct Reader {
    ByteReader& in;
    Staged* staged = nullptr;  // where a whole file's pictures and texts are decoded
    void raw8(uint8_t& v) { v = in.u8(); }
    void flag(uint8_t& v) { v = in.u8() == 1 ? 1 : 0; }
    void byteAsI32(uint8_t& v) { v = static_cast<uint8_t>(in.u32() & 0xFF); }
    void i32(int32_t& v) { v = in.i32(); }
    void f64(double& v) { v = in.f64(); }
    void zeros(size_t n) { in.skip(n); }
    void segmentCount(int32_t& v) {
        v = in.i32();
        // A design file has no signature; its first item, the segment count, is
        // what tells it from other files: text, pictures and most binary files
        // begin with bytes that make it huge or negative.
        if (v < 0 || v > kMaxStoredSegments)
            throw Error("это не файл параметров Orvex: он начинается с числа отрезков контура " + std::to_string(v) +
                        " (не больше " + std::to_string(kMaxStoredSegments) + ")");
    }
    void records(std::vector<model::TOutlineSegment>& r, size_t n) {
        if (n * 32 > in.left()) throw IoError(kReadBeyondEnd);  // before any allocation
        r.resize(n);
    }
    void blob(Blob& b) {
        b.size = in.u32();
        if (b.size > in.left()) throw IoError(kReadBeyondEnd);  // before any allocation
        b.data = in.take(b.size);
    }
    void shortText(std::string& t) {
        const uint8_t n = in.u8();
        t.assign(reinterpret_cast<const char*>(in.take(n)), n);
    }
    void fixed(Blob& b, size_t n) {
        if (in.left() < n) throw IoError(kReadBeyondEnd);
        b = {in.take(n), n};
    }
    void picturesRead(const std::array<Blob, kPictureBlobs>& blobs) {
        if (staged) decodePictures(blobs, *staged);
    }
    void textRead(size_t i, const Blob& blob) {
        if (staged) decodeText(i, blob, *staged);
    }
};

// Counts the bytes a walk reads or writes.
struct Sizer {
    size_t bytes = 0;
    void raw8(uint8_t&) { bytes += 1; }
    void flag(uint8_t&) { bytes += 1; }
    void byteAsI32(uint8_t&) { bytes += 4; }
    void i32(int32_t&) { bytes += 4; }
    void f64(double&) { bytes += 8; }
    void zeros(size_t n) { bytes += n; }
};

template <typename Io>
void modelSections(Io& io, TSealDesign& d) {
    // 9: ring-line records, 72 bytes each.
    for (int k = 1; k <= model::kRingLineCount; ++k) {
        model::TRingLine& r = d.ringLines[k];
        io.raw8(r.starKind);
        io.zeros(7);
        io.f64(r.underlineThickness);
        io.i32(r.underlinePictureCount);
        io.raw8(r.underlineUniform);
        io.raw8(r.underlineEachSide);
        io.zeros(2);
        io.i32(r.charWidthPercent);
        io.i32(r.charHeightPercent);
        io.i32(r.linePlacement);
        io.zeros(4);
        io.f64(r.topOffset);
        io.f64(r.bottomOffset);
        io.raw8(r.underlineFromPictures);
        io.raw8(r.inverted);
        io.zeros(2);
        io.i32(r.shiftPercent);
        io.i32(r.underlineColor);
        io.zeros(4);
    }
    // 10: model integers; the first four are bytes widened to 32 bits.
    io.byteAsI32(d.renderLineIndex);
    io.byteAsI32(d.currentRingLine);
    io.byteAsI32(d.outline.outlineKind);
    io.byteAsI32(d.activeRingEditor);
    io.i32(d.inkColor);
    io.i32(d.center.centerCharHeightPercent);
    io.i32(d.center.centerCharWidthPercent);
    io.i32(d.spareInt);
    io.i32(d.border.pictureBorderCountInitial);
    io.i32(d.border.borderColor);
    io.i32(d.outline.polygonCornerCount);
    io.i32(d.outline.outlineRadiusXPx);
    io.i32(d.outline.outlineRadiusYPx);
    io.i32(d.outline.outlineRadiusPx);
    io.i32(d.outline.formSizeMm);
    io.i32(d.currentCenterPicture);
    io.i32(d.outline.thumbMouseX);
    io.i32(d.outline.thumbMouseY);
    // 11: model flags.
    io.flag(d.renderFull);
    io.flag(d.fontControlsUpdating);
    io.flag(d.autoDistribution);
    io.flag(d.minimalIndent);
    io.flag(d.lowerTextActive);
    io.flag(d.spareFlag);
    io.flag(d.outline.polylineOpenSegment);
    io.flag(d.outline.polylineDrawing);
    io.flag(d.outline.outlineSet);
    io.flag(d.splitBySides);
    io.flag(d.retouchMode);
    // 12: model reals.
    for (double* v : {&d.sheet.placementXCm, &d.sheet.placementYCm, &d.sheet.sheetWidthCm, &d.sheet.sheetHeightCm,
                      &d.center.centerCharSpacing, &d.center.centerLineSpacing, &d.outlineLineThickness,
                      &d.innerRadius, &d.center.centerMmPerPt, &d.ringMmPerPt, &d.pathLength, &d.charInterval,
                      &d.border.pictureBorderThicknessInitial, &d.lastIncrement, &d.border.borderLine1Thickness,
                      &d.border.borderLine2Thickness, &d.border.borderGap, &d.outline.outlineRadius,
                      &d.outline.outlineRadiusX, &d.outline.outlineRadiusY})
        io.f64(*v);
    // 13: the center pictures' parallel arrays; their bytes are raw.
    auto& p = d.centerPictures;
    for (int k = 1; k <= 5; ++k) io.f64(p[k].offsetX);
    for (int k = 1; k <= 5; ++k) io.f64(p[k].offsetY);
    for (int k = 1; k <= 5; ++k) io.i32(p[k].color);
    for (int k = 1; k <= 5; ++k) io.i32(p[k].colorAtLoad);
    for (int k = 1; k <= 5; ++k) io.i32(p[k].widthPercent);
    for (int k = 1; k <= 5; ++k) io.i32(p[k].heightPercent);
    for (int k = 1; k <= 5; ++k) io.raw8(p[k].enabled);
    for (int k = 1; k <= 5; ++k) io.raw8(p[k].autoSize);
    // 14: the picture-border record.
    io.f64(d.border.pictureBorderThickness);
    io.i32(d.border.pictureBorderCount);
    io.raw8(d.border.pictureBorderUniform);
    io.raw8(d.border.pictureBorderEachSide);
    io.zeros(2);
}

// The size of sections 9 to 14, as their walk goes.
const size_t kModelSectionsBytes = [] {
    Sizer sizer;
    TSealDesign design;
    modelSections(sizer, design);
    return sizer.bytes;
}();

// The whole file.
template <typename Io>
void fileSections(Io& io, FileItems& f) {
    io.segmentCount(f.segmentCount);  // 1
    io.records(f.segments, static_cast<size_t>(f.segmentCount) + 5);
    for (model::TOutlineSegment& s : f.segments) {  // 2
        io.f64(s.x1);
        io.f64(s.y1);
        io.f64(s.x2);
        io.f64(s.y2);
    }
    for (Blob& b : f.pictures) io.blob(b);               // 3, 4
    io.picturesRead(f.pictures);
    for (size_t i = 0; i < f.texts.size(); ++i) {        // 5
        io.blob(f.texts[i]);
        io.textRead(i, f.texts[i]);
    }
    for (std::string& t : f.controlTexts) io.shortText(t);  // 6
    for (uint8_t& v : f.flags) io.flag(v);               // 7
    for (int32_t& v : f.numbers) io.i32(v);              // 8
    io.fixed(f.records, kModelSectionsBytes);            // 9 to 14
}

[[noreturn]] void damaged(const std::string& why) { throw Error("Файл параметров повреждён: " + why); }

std::string sizeText(PictureSize s, const char* times = " × ") {
    return std::to_string(s.width) + times + std::to_string(s.height);
}

// Decoded pixels are held to the limits, read from every picture's headers
// before any picture is decoded: a few bytes of RLE can declare gigabytes.
// A picture past them that an earlier version could have written (within
// the BMP reader's limits, one bit a pixel) is brought down to them;
// anything else is damage.
std::vector<PictureSize> planPictures(const std::array<Blob, kPictureBlobs>& blobs,
                                      std::vector<PictureSize>& declared) {
    for (int i = 0; i < kPictureBlobs; ++i) {
        const Blob& blob = blobs[static_cast<size_t>(i)];
        raster::BmpSize dims;
        try {
            dims = raster::bmpSize(blob.data, blob.size);
        } catch (const Error&) {
            throw Error(kBadPicture);
        }
        const PictureSize size{dims.width, dims.height};
        declared.push_back(size);
    }
    std::vector<PictureSize> planned = fitFilePictures(declared);
    for (int i = 0; i < kPictureBlobs; ++i) {
        const PictureSize size = declared[static_cast<size_t>(i)];
        if (planned[static_cast<size_t>(i)] != size &&
            uint64_t(size.pixels()) > uint64_t(blobs[static_cast<size_t>(i)].size) * 8)
            damaged(filePictureName(i) + " (" + sizeText(size, " x ") + " точек) записан в " +
                    std::to_string(blobs[static_cast<size_t>(i)].size) + " байтах");
    }
    return planned;
}

raster::Bitmap decodePicture(const Blob& blob, PictureSize declared, PictureSize planned) {
    try {
        if (planned == declared) return raster::decodeBmp(blob.data, blob.size).converted(raster::PixelFormat::Mono1);
        // The averaged greys become ink or paper at the window's default brightness.
        return raster::uncolor(decodeBmpFitted(blob.data, blob.size, planned),
                               model::pictureThreshold(model::kDefaultPictureBrightness), clBlack);
    } catch (const Error&) {
        throw Error(kBadPicture);
    }
}

std::string fieldKey(int index) {
    return index < model::kCenterPictureCount
               ? "centerPictures." + std::to_string(index + 1) + ".bitmap"
               : "ringLines." + std::to_string(index - model::kCenterPictureCount + 1) + ".underlinePicture";
}

void decodePictures(const std::array<Blob, kPictureBlobs>& blobs, Staged& s) {
    std::vector<PictureSize> declared;
    const std::vector<PictureSize> planned = planPictures(blobs, declared);
    for (int i = 0; i < kPictureBlobs; ++i) {
        const PictureSize from = declared[static_cast<size_t>(i)], to = planned[static_cast<size_t>(i)];
        raster::Bitmap picture = decodePicture(blobs[static_cast<size_t>(i)], from, to);
        if (i < model::kCenterPictureCount) s.pictures[static_cast<size_t>(i)] = std::move(picture);
        else s.underlines[static_cast<size_t>(i - model::kCenterPictureCount)] = std::move(picture);
        if (from != to)
            s.reducedPictures.push_back({std::nullopt, sizeText(from),
                                         filePictureName(i) + " уменьшен с " + sizeText(from) + " до " +
                                             sizeText(to) + " точек",
                                         sizeText(to), fieldKey(i), ReadProblemKind::PictureReduced});
    }
}

void decodeText(size_t i, const Blob& blob, Staged& s) { s.texts[i] = text::readRtf(blob.data, blob.size); }

Staged parse(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    Staged s;
    Reader reader{in, &s};
    fileSections(reader, s.items);
    for (size_t i = 0; i < s.controlTexts.size(); ++i)
        s.controlTexts[i] = text::toUtf8(text::fromCp1251(s.items.controlTexts[i]));
    return s;
}

bool absurd(double v) { return !std::isfinite(v) || std::abs(v) > kMaxStoredNumber; }

// Numbers of the design records no design can hold (not finite, or beyond
// kMaxStoredNumber) take the start-up design's value, each reported with its
// key and the value found; outline points are moved to the nearest point
// within kMaxOutlineMm of the centre (0 for no number), reported once.
// Nothing else then has to guard against them: every field stays editable.
void replaceAbsurdNumbers(model::TSealDesign& d, ReadReport& report) {
    std::optional<model::TSealDesign> startup;
    for (const form::Field& field : form::fields()) {
        if (field.kind != form::FieldKind::Number) continue;
        for (int index = field.indexed() ? 1 : 0; index <= (field.indexed() ? field.count() : 0); ++index) {
            const form::FieldRef ref = field.at(d, index);
            double* const* value = std::get_if<double*>(&ref);
            if (!value || !absurd(**value)) continue;
            if (!startup) startup = model::makeStartupDesign();
            const double used = form::numberIn(field.at(*startup, index));
            const std::string key = form::keyOf({&field, index}), found = formatGeneral(**value);
            report.problems.push_back({std::nullopt, found,
                                       key + ": " + found + " is no usable number; the start-up value " +
                                           formatGeneral(used) + " is used",
                                       formatGeneral(used), key});
            **value = used;
        }
    }
    int moved = 0;
    std::string firstFound;
    const size_t stored = static_cast<size_t>(std::clamp(d.outline.segmentCount, 0, kMaxStoredSegments)) + 5;
    for (size_t k = 0; k < stored; ++k)
        for (double* v : {&d.outline.outlineSegments[k].x1, &d.outline.outlineSegments[k].y1,
                          &d.outline.outlineSegments[k].x2, &d.outline.outlineSegments[k].y2}) {
            if (std::isfinite(*v) && std::abs(*v) <= kMaxOutlineMm) continue;
            if (moved++ == 0) firstFound = formatGeneral(*v);
            *v = std::isfinite(*v) ? std::copysign(kMaxOutlineMm, *v) : 0.0;
        }
    if (moved > 0)
        report.problems.push_back({std::nullopt, firstFound,
                                   "outline.outlineSegments: " + std::to_string(moved) +
                                       (moved == 1 ? " coordinate lies" : " coordinates lie") +
                                       " beyond any frame or is no number (" + firstFound + "); moved within " +
                                       formatGeneral(kMaxOutlineMm) + " mm of the centre",
                                   std::to_string(moved), "outline.outlineSegments"});
}

// A stored text in code page 1251, at most 255 bytes.
std::string textItem(const std::string& utf8) {
    std::string bytes = text::toCp1251(text::fromUtf8(utf8));
    if (bytes.size() > 255) bytes.resize(255);
    return bytes;
}

}  // namespace

std::vector<uint8_t> writeParameters(const TSealDesign& design, const form::ControlState& controls) {
    requireWritable(design);
    const model::TOutline& o = design.outline;
    FileItems f;
    f.segmentCount = o.segmentCount;
    f.segments.assign(o.outlineSegments.begin(), o.outlineSegments.begin() + o.segmentCount + 5);
    std::vector<std::vector<uint8_t>> blobs;  // the bytes the items point into
    blobs.reserve(kPictureBlobs + 4);
    auto keep = [&](std::vector<uint8_t> bytes) {
        blobs.push_back(std::move(bytes));
        return Blob{blobs.back().data(), blobs.back().size()};
    };
    for (int k = 1; k <= model::kCenterPictureCount; ++k)
        f.pictures[static_cast<size_t>(k - 1)] = keep(raster::encodeBmp(design.centerPictures[k].bitmap, 1));
    for (int k = 1; k <= model::kRingLineCount; ++k)
        f.pictures[static_cast<size_t>(model::kCenterPictureCount + k - 1)] =
            keep(raster::encodeBmp(design.underlinePictures[k], 1));
    const text::StyledText* texts[3] = {&design.upperText, &design.lowerText, &design.center.centerText};
    for (size_t i = 0; i < 3; ++i) {
        const std::string rtf = text::writeRtf(*texts[i]);
        f.texts[i] = keep(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    }
    for (size_t i = 0; i < f.controlTexts.size(); ++i) f.controlTexts[i] = textItem(controls.texts[i]);
    for (size_t i = 0; i < f.flags.size(); ++i) f.flags[i] = controls.flags[i];
    const auto& order = form::storedNumberOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        int32_t v = controls.number(order[i]);
        if (order[i] >= form::NumberId::UpDown1) v = static_cast<int16_t>(v);  // positions are 16-bit
        f.numbers[i] = v;
    }
    ByteWriter records;
    Writer recordWriter{records};
    TSealDesign copy = design;  // the walk takes references
    modelSections(recordWriter, copy);
    f.records = keep(std::move(records.data()));

    ByteWriter out;
    Writer writer{out};
    fileSections(writer, f);
    if (out.data().size() > kMaxParameterFileBytes)
        throw Error("Файл параметров вышел бы в " + std::to_string(out.data().size()) +
                    " байт, а он вмещает не больше " + std::to_string(kMaxParameterFileBytes));
    return std::move(out.data());
}

ReadReport readParameters(const uint8_t* data, size_t size, Document& document, const form::NumberLocale& locale) {
    const Staged s = parse(data, size);  // throws before anything changes

    Document staged = document;
    model::TSealDesign& d = staged.design;
    form::Form f(d, staged.controls, locale);
    ReadReport report{s.reducedPictures};
    auto collect = [&](auto&& apply, std::optional<form::TextId> control = std::nullopt) {
        try {
            apply();
        } catch (const ConversionError& e) {
            // A handler that reads another field's text reports that text again.
            if (!control && std::any_of(report.problems.begin(), report.problems.end(),
                                        [&](const ReadProblem& p) { return p.message == e.what(); }))
                return;
            ReadProblem problem{control, {}, e.what(), {}, {}};
            if (control) problem.found = s.controlTexts[static_cast<size_t>(*control)];
            report.problems.push_back(std::move(problem));
        }
    };

    // 1. The outline handlers stand still while the controls are refilled.
    f.loadingParameters = true;
    d.outline.outlineKind = model::kOutlineNone;
    // 2. Segments.
    d.outline.segmentCount = s.items.segmentCount;
    std::copy(s.items.segments.begin(), s.items.segments.end(), d.outline.outlineSegments.begin());
    // 3. Zoom released.
    f.setDown(form::speedButton(17), false);
    // 4. Pictures.
    for (int k = 1; k <= model::kCenterPictureCount; ++k) d.centerPictures[k].bitmap = s.pictures[static_cast<size_t>(k - 1)];
    for (int k = 1; k <= model::kRingLineCount; ++k) d.underlinePictures[k] = s.underlines[static_cast<size_t>(k - 1)];
    // 5. Editors, caret at the end; their change handlers run.
    const form::Editor editors[3] = {form::Editor::Upper, form::Editor::Lower, form::Editor::Center};
    for (int i = 0; i < 3; ++i) {
        f.editorText(editors[i]) = s.texts[static_cast<size_t>(i)];
        f.selection(editors[i]) = {30000, 0};
        collect([&] {
            f.editorChanged(editors[i]);
            f.editorSelectionChanged(editors[i]);
        });
    }
    // 6. Control texts, as if typed. Numbers stored by a machine with another
    // notation ("0,2") read as the same numbers and are kept in this one. A
    // field's text that is no number at all is reported, and the field is
    // given the value the design records hold for it, as if the file had
    // stored that: the window then shows a number the user can edit, and a
    // file written from it reads back the same.
    std::optional<model::TSealDesign> recorded;  // decoded once a text needs it
    for (int i = 0; i < kTextItems; ++i) {
        const auto id = static_cast<form::TextId>(i);
        const std::string& stored = s.controlTexts[static_cast<size_t>(i)];
        std::string text = form::Form::inNotation(id, stored, locale);
        const form::Field* field = form::fieldOf(id);
        double v;
        if (field && field->typed() && !(field->skipEmpty && text.empty()) &&
            !field->notation.parse(text, locale, v)) {
            if (!recorded) {
                recorded = d;
                ByteReader in(s.items.records.data, kModelSectionsBytes);
                Reader reader{in};
                modelSections(reader, *recorded);
                ReadReport reportedLater;  // the records' own problems are reported once, below
                replaceAbsurdNumbers(*recorded, reportedLater);
            }
            const form::Notation& n = field->notation;
            const std::string shown = n.format(form::Form::shownValue(*field, *recorded), locale);
            if (n.parse(shown, locale, v)) {
                std::string why;
                try {
                    if (n.decimal) parseDecimal(text, locale);
                    parseWhole(text, locale, n.thousands);
                } catch (const ConversionError& e) {
                    why = e.what();
                }
                report.problems.push_back({id, stored, why, {}, {}});
                text = shown;
            }
        }
        collect([&] { f.setText(id, text); }, id);
    }
    // 7. Check boxes click when their state changes; buttons only show down.
    for (int i = 0; i < kFlagItems; ++i) {
        const auto id = static_cast<form::FlagId>(i);
        if (id <= form::FlagId::CheckBox14)
            collect([&] { f.setChecked(id, s.items.flags[static_cast<size_t>(i)] != 0); });
        else
            f.setDown(id, s.items.flags[static_cast<size_t>(i)] != 0);
    }
    // 8. Numbers.
    const auto& order = form::storedNumberOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        const form::NumberId id = order[i];
        const int32_t v = s.items.numbers[i];
        if (id >= form::NumberId::Panel1Color && id <= form::NumberId::Panel7FontColor) {
            staged.controls.number(id) = v;
        } else {
            collect([&] { f.setNumber(id, id >= form::NumberId::UpDown1 ? static_cast<int16_t>(v) : v); });
        }
    }
    // 9. The design records replace whatever the handlers computed.
    ByteReader modelIn(s.items.records.data, kModelSectionsBytes);
    Reader r{modelIn};
    modelSections(r, d);
    // A frame of 0 mm or thousands of mm cannot be drawn; keep what the editor allows.
    d.outline.formSizeMm = std::clamp(d.outline.formSizeMm, 1, 200);
    replaceAbsurdNumbers(d, report);
    // 10. Panels from the design. The polygon keeps its stored corner count.
    // A damaged file can hold values a handler then clamps; refreshing again
    // until the controls stand still makes them show what the design holds,
    // so a file written from this document reads back to it. A sound file
    // stands still after the first refresh.
    for (int pass = 0; pass < 4; ++pass) {
        const form::ControlState before = staged.controls;
        f.refreshAfterRead();
        if (staged.controls == before) break;
    }
    staged.controls.number(form::NumberId::SpinEdit1) = d.outline.formSizeMm;
    if (d.outline.outlineKind == model::kOutlinePolygon)
        staged.controls.number(form::NumberId::spinedit2) = d.outline.polygonCornerCount;
    // 11. Done. Each problem says what its field shows now.
    f.loadingParameters = false;
    for (ReadProblem& p : report.problems)
        if (p.control) p.used = staged.controls.text(*p.control);
    document = std::move(staged);
    return report;
}

void saveParameters(const std::string& path, const Document& document) {
    writeFileAtomically(path, writeParameters(document.design, document.controls));
}

ReadReport loadParameters(const std::string& path, Document& document, const form::NumberLocale& locale) {
    const std::vector<uint8_t> bytes = readFile(path, kMaxParameterFileBytes);
    return readParameters(bytes.data(), bytes.size(), document, locale);
}

std::string describeProblems(const ReadReport& report, const std::string& fileName, const NumberLocale& shown) {
    if (report.problems.empty()) return {};
    const bool one = report.problems.size() == 1;
    const bool onlyPictures = std::all_of(report.problems.begin(), report.problems.end(), [](const ReadProblem& p) {
        return p.kind == ReadProblemKind::PictureReduced;
    });
    std::string out = "Файл «" + quotedName(fileName) + "» открыт, но ";
    if (onlyPictures)
        out += one ? "рисунок в нём больше, чем вмещает файл параметров; он уменьшен:\n"
                   : "рисунки в нём больше, чем вмещает файл параметров; они уменьшены:\n";
    else
        out += one ? "одно значение в нём не годится; поле показывает другое:\n"
                   : "некоторые значения в нём не годятся; поля показывают другие:\n";
    // A box taller than the screen hides its button: a badly damaged file
    // lists the first problems and counts the rest.
    constexpr size_t kListed = 12;
    for (size_t i = 0; i < report.problems.size(); ++i) {
        const ReadProblem& p = report.problems[i];
        if (i == kListed) {
            out += "\n• … и ещё " + std::to_string(report.problems.size() - kListed);
            break;
        }
        out += "\n• ";
        if (p.kind == ReadProblemKind::PictureReduced) {
            out += "Р" + p.message.substr(std::string("р").size());  // the message begins "рисунок"
        } else if (p.control) {
            out += std::string(form::caption(*p.control)) + ": «" + quotedName(p.found) + "»";
            if (!p.used.empty())
                out += " → " + form::Form::inNotation(*p.control, p.used, shown) + " (из параметров печати)";
        } else if (p.key == "outline.outlineSegments") {
            out += "Точки контура: " + p.used + " далеко за рамкой или не числа («" + p.found +
                   "»); они перенесены ближе к центру";
        } else if (!p.key.empty()) {
            const form::FieldAt at = form::findField(p.key);
            const form::Control c = at.field->control;
            std::string name = c.type == form::Control::Text ? form::caption(c.text()) : p.key;
            if (at.field->scope == form::Scope::RingLine) name += " (строка " + std::to_string(at.index) + ")";
            if (at.field->scope == form::Scope::CenterPicture) name += " (рисунок " + std::to_string(at.index) + ")";
            out += name + ": «" + p.found + "» → " + renotate(p.used, shown, true, false) + " (начальное значение)";
        } else {
            out += p.message;
        }
    }
    out += onlyPictures ? "\n\nСохраните параметры, чтобы исправить файл."
                        : "\n\nПроверьте эти поля и сохраните параметры, чтобы исправить файл.";
    return out;
}

std::string withRvxExtension(const std::string& name) {
    return name.find(".rvx") == std::string::npos ? name + ".rvx" : name;
}

Document startupDocument(const form::NumberLocale& locale, const std::string& folder) {
    Document doc{startupDesign(folder), {}};
    doc.controls = form::Form::startupControls(doc.design, locale);
    return doc;
}

}  // namespace orvex::io
