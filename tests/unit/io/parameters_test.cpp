/*
 * Tests the parameter file format. writeParameters turns a design and its window controls into
 * bytes, and readParameters fills a Document from those bytes, returning a report of any values it
 * had to replace. Most tests write a start-up or enriched document, read it into a fresh start-up
 * document, and compare either the bytes or single fields. layoutOf walks a written file item by
 * item to find each section, so tests can cut, patch or rebuild files by hand. The limit tests
 * check that the writer refuses exactly the pictures and segment counts that its reader would
 * reduce or refuse. Several tests also store their files as fuzzer seeds under ORVEX_FUZZ_SEEDS.
 */
#include "core/io/parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/base/error.h"
#include "core/base/files.h"
#include "core/geometry/outline.h"
#include "core/io/byte_stream.h"
#include "core/model/startup_design.h"
#include "core/raster/bmp_codec.h"
#include "core/render/renderer.h"
#include "core/text/rtf.h"
#include "fuzz/properties.h"

namespace orvex::io {

using model::kMaxStoredSegments;
using model::filePicturePixels;
using model::kMaxFilePixels;
using model::kFilePictureCount;
namespace {

namespace fs = std::filesystem;
// A point as the decimal separator and a comma as the group separator, so "5,000" reads as 5000
// (see ValuesOnlyTheControlsHoldAreRestored).
const form::NumberLocale kLocale{'.', ","};

// Every read starts from a fresh start-up document, so any field a file leaves untouched compares
// equal between the two sides of a test.
Document startup() { return startupDocument(kLocale, "/nonexistent"); }

// Write, read into a start-up document, and write again. When the result equals the first write,
// reading loses nothing that the writer stores.
std::vector<uint8_t> roundTrip(const Document& doc) {
    const std::vector<uint8_t> first = writeParameters(doc.design, doc.controls);
    Document read = startup();
    readParameters(first.data(), first.size(), read, kLocale);
    return writeParameters(read.design, read.controls);
}

// Offsets of the sections of a written file, found by walking its items.
struct Layout {
    // Byte offsets where each section starts, plus the offset just past the last fixed section. A
    // file that is read whole ends exactly at end.
    size_t pictures, underlines, texts, controlTexts, flags, numbers, model, end;
};
// The walk mirrors the file order. First an i32 segment count N, then N + 5 segment records of
// four f64 each (32 bytes). Then 5 picture blobs, 50 underline blobs and 3 text blobs, each
// prefixed by a u32 size. Then 44 texts prefixed by a u8 length, 51 flag bytes, 61 i32 numbers,
// and the model records.
Layout layoutOf(const std::vector<uint8_t>& f) {
    ByteReader in(f.data(), f.size());
    Layout l{};
    const int32_t n = in.i32();
    in.skip(static_cast<size_t>(n + 5) * 32);
    auto blobs = [&](int count) {
        for (int i = 0; i < count; ++i) in.skip(in.u32());
    };
    l.pictures = in.position();
    blobs(5);
    l.underlines = in.position();
    blobs(50);
    l.texts = in.position();
    blobs(3);
    l.controlTexts = in.position();
    // Each control text is a length byte followed by that many bytes, so its end is found only by
    // reading the length.
    for (int i = 0; i < 44; ++i) in.skip(in.u8());
    l.flags = in.position();
    in.skip(51);
    l.numbers = in.position();
    // 61 numbers of four bytes each.
    in.skip(61 * 4);
    l.model = in.position();
    // Fifty ring-line records of 72 bytes (3600). Then 18 i32 (72), 11 flag bytes, 20 f64 (160),
    // and the picture fields: 10 f64, 20 i32 and 10 bytes (170). Last comes a 16-byte
    // picture-border record: f64, i32, two bytes and two padding bytes.
    in.skip(3600 + 72 + 11 + 160 + 170 + 16);
    l.end = in.position();
    return l;
}

TEST(Parameters, StartupFileHasTheLayoutOfTheTables) {
    const Document doc = startup();
    const std::vector<uint8_t> f = writeParameters(doc.design, doc.controls);
    const Layout l = layoutOf(f);
    // With N = 0 the records start after the 4-byte count and take 5 × 32 bytes, so the pictures
    // start at offset 164.
    EXPECT_EQ(l.pictures, 4u + 5 * 32);  // N = 0 still writes five records
    EXPECT_EQ(l.end, f.size());
    EXPECT_EQ(l.model - l.numbers, 61u * 4);
    // Each picture is a whole BMP file of one bit per pixel.
    ByteReader in(f.data() + l.pictures, f.size() - l.pictures);
    const uint32_t size = in.u32();
    const uint8_t* bmp = in.take(size);
    EXPECT_EQ(bmp[0], 'B');
    // Offset 28 of a BMP file is the bits-per-pixel field of its info header, so 1 means one bit
    // per pixel.
    EXPECT_EQ(bmp[28], 1);
    // The start-up design's first picture decodes to 125 pixels wide.
    EXPECT_EQ(raster::decodeBmp(bmp, size).width(), 125);
    // The first text blob is RTF.
    ByteReader t(f.data() + l.texts, f.size() - l.texts);
    const uint32_t rtfSize = t.u32();
    // Only the first six bytes of the blob are compared.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.take(rtfSize)), 6), "{\\rtf1");
    // Ring line 1's record: star kind 1, top offset 0.2 at offset 40.
    ByteReader m(f.data() + l.model, 72);
    // The first byte of the record is the star kind. After skipping 39 more bytes the reader sits
    // at offset 40, where the f64 top offset lies.
    EXPECT_EQ(m.u8(), 1);
    m.skip(39);
    EXPECT_EQ(m.f64(), 0.2);
}

TEST(Parameters, UpDownNineStandsTwiceAndPositionsAreSixteenBit) {
    Document doc = startup();
    doc.controls.number(form::upDown(9)) = 1234;
    doc.controls.number(form::upDown(39)) = -360;
    const std::vector<uint8_t> f = writeParameters(doc.design, doc.controls);
    const Layout l = layoutOf(f);
    ByteReader in(f.data() + l.numbers, 61 * 4);
    std::vector<int32_t> v;
    for (int i = 0; i < 61; ++i) v.push_back(in.i32());
    EXPECT_EQ(v[0], 40);       // SpinEdit1
    EXPECT_EQ(v[16], 127);     // TrackBar1
    // The numbers section holds UpDown2 to UpDown9 at slots 20 to 27. UpDown9 fills slot 28 as
    // well, so UpDown k from 10 upward sits at slot 29 + k − 10. That puts UpDown39 at slot 58.
    EXPECT_EQ(v[20], 0);       // UpDown2 first: UpDown1 has no item
    EXPECT_EQ(v[27], 1234);    // UpDown9
    EXPECT_EQ(v[28], 1234);    // UpDown9 again
    EXPECT_EQ(v[29 + 39 - 10], -360);  // UpDown39
}

// Builds a document for one outline kind that uses the other sections as well: styled multi-line
// texts in two fonts, colours, an inverted and shifted ring line, a picture with a diagonal of
// ink, and a raw control text and flag. A round trip over this document exercises most of the
// fields.
Document richDocument(uint8_t kind) {
    Document doc = startup();
    model::TSealDesign& d = doc.design;
    d.outline.outlineKind = kind;
    d.outline.outlineRadius = 17.5;
    d.outline.outlineRadiusX = 18;
    d.outline.outlineRadiusY = 12.25;
    d.outline.polygonCornerCount = 7;
    // The polygon is built from the outline data. The corner-count control is set to match,
    // because reading a file takes values from the controls too (see PolygonKeepsItsCornerCount).
    if (kind == model::kOutlinePolygon) {
        geometry::buildRegularPolygon(d.outline, 3);
        doc.controls.number(form::NumberId::spinedit2) = 7;  // the corner count field shows it
    }
    if (kind == model::kOutlineRectangle) geometry::buildRectangle(d.outline);
    if (kind == model::kOutlinePolyline) {
        d.outline.segmentCount = 3;
        // Segments are indexed from 1 here. Index 4 lies past segmentCount, and the round trip
        // still has to preserve its numbers, because the whole stored array is compared
        // afterwards.
        d.outline.outlineSegments[1] = {-10, 5, 0, -12};
        d.outline.outlineSegments[2] = {0, -12, 10, 5};
        d.outline.outlineSegments[3] = {10, 5, 10, 5};
        d.outline.outlineSegments[4] = {99, 98, 97, 96};  // storage after the last segment is kept
        d.outline.polylineDrawing = 1;
    }
    text::CharStyle times{"Times New Roman", 204, 12, true, false, false, false, makeColor(200, 0, 0)};
    text::CharStyle symbol{"Symbol", 2, 10.5, false, true, true, true, 0};
    d.upperText.setPlain(U"ООО «Ромашка»\nг. Москва", times);
    d.upperText.append(U"\n€ ł 中", symbol);
    d.lowerText.setPlain(U"ОГРН 1234567890123", times);
    d.center.centerText.setPlain(U"Для\nдокументов\n", symbol);
    d.border.borderColor = makeColor(0, 0, 128);
    d.inkColor = makeColor(10, 20, 30);
    d.ringLines[7].inverted = 1;
    d.ringLines[7].shiftPercent = -42;
    d.ringLines[50].underlineColor = 0x123456;
    // A flag value other than 0 or 1 is stored and read back unchanged in this record.
    d.centerPictures[3].enabled = 2;  // raw bytes survive as they are
    d.centerPictures[3].offsetX = -2.5;
    raster::Bitmap pic(33, 17, raster::PixelFormat::Mono1);
    for (int i = 0; i < 17; ++i) pic.setPixel(i * 2, i, clBlack);
    d.centerPictures[2].bitmap = pic;
    d.underlinePictures[9] = pic;
    d.spareInt = 77;
    d.lastIncrement = -0.1;
    doc.controls.text(form::edit(14)) = "15";
    doc.controls.flag(form::speedButton(35)) = 1;
    return doc;
}

TEST(Parameters, RoundTripsToTheSameBytes) {
    // The start-up document must survive its own round trip. Then each outline kind of the rich
    // document is checked the same way.
    EXPECT_EQ(roundTrip(startup()), writeParameters(startup().design, startup().controls));
    for (uint8_t kind : {model::kOutlinePolyline, model::kOutlinePolygon, model::kOutlineEllipse,
                         model::kOutlineCircle, model::kOutlineRectangle}) {
        const Document doc = richDocument(kind);
        const std::vector<uint8_t> bytes = writeParameters(doc.design, doc.controls);
        EXPECT_EQ(roundTrip(doc), bytes) << int(kind);
        Document read = startup();
        readParameters(bytes.data(), bytes.size(), read, kLocale);
        EXPECT_EQ(read.design.upperText, doc.design.upperText);
        EXPECT_EQ(read.design.center.centerText, doc.design.center.centerText);
        EXPECT_EQ(read.design.centerPictures[2].bitmap, doc.design.centerPictures[2].bitmap);
        EXPECT_EQ(read.design.centerPictures[3].enabled, 2);
        EXPECT_EQ(read.design.outline.outlineSegments, doc.design.outline.outlineSegments);
        // The rotation angle comes from the control text set to "15" in richDocument, not from the
        // design record.
        EXPECT_EQ(read.design.retouch.rotationAngle, 15);
    }
}

// Every design the tests build holds the fuzz targets' properties, and is
// written out as their seed corpus.
TEST(Parameters, RichDesignsKeepTheFuzzPropertiesAndSeedTheFuzzers) {
    // The seeds live in a parameters folder under the fuzz seed directory. The file names come
    // from the document names, so later runs overwrite the same seeds.
    const fs::path seeds = fs::path(ORVEX_FUZZ_SEEDS) / "parameters";
    fs::create_directories(seeds);
    std::vector<std::pair<std::string, Document>> docs{{"startup", startup()}};
    for (uint8_t kind : {model::kOutlinePolyline, model::kOutlinePolygon, model::kOutlineEllipse,
                         model::kOutlineCircle, model::kOutlineRectangle})
        docs.emplace_back("rich-" + std::to_string(kind), richDocument(kind));
    for (const auto& [name, doc] : docs) {
        const std::vector<uint8_t> bytes = writeParameters(doc.design, doc.controls);
        // Both property checks return an empty string when the property holds, and a description
        // of the broken property otherwise.
        EXPECT_EQ(fuzz::checkParameterRoundTrip(bytes.data(), bytes.size()), "") << name;
        EXPECT_EQ(fuzz::checkParameterRender(bytes.data(), bytes.size()), "") << name;
        writeFileAtomically((seeds / (name + ".rvx")).string(), bytes);
    }
}

// The corner count is written both in the design and in the spin-edit control, and both must read
// back as 6, not as the 7 that richDocument set.
TEST(Parameters, PolygonKeepsItsCornerCount) {
    Document doc = richDocument(model::kOutlinePolygon);
    doc.design.outline.polygonCornerCount = 6;
    doc.controls.number(form::NumberId::spinedit2) = 6;
    const auto bytes = writeParameters(doc.design, doc.controls);
    Document read = startup();
    readParameters(bytes.data(), bytes.size(), read, kLocale);
    EXPECT_EQ(read.design.outline.polygonCornerCount, 6);
    EXPECT_EQ(read.controls.number(form::NumberId::spinedit2), 6);
}

TEST(Parameters, ValuesOnlyTheControlsHoldAreRestored) {
    Document doc = startup();
    // The values are set through a Form, the way the window sets them, so the design and the
    // controls change together.
    form::Form f(doc.design, doc.controls, kLocale);  // set as the window would
    f.setChecked(form::checkBox(1), true);   // "Рамка из рисунков"
    f.setChecked(form::checkBox(14), true);  // "Угловые кавычки"
    f.setNumber(form::NumberId::TrackBar1, 200);
    f.setText(form::edit(13), "2800");
    f.setText(form::edit(17), "5,000");
    f.setText(form::edit(18), "7");
    // Resetting the design leaves these values only in the controls. The read must take them from
    // there.
    doc.design = startup().design;  // only the controls carry them into the file
    const auto bytes = writeParameters(doc.design, doc.controls);
    Document read = startup();
    readParameters(bytes.data(), bytes.size(), read, kLocale);
    EXPECT_EQ(read.design.border.pictureBorder, 1);
    EXPECT_EQ(read.design.angleQuotes, 1);
    EXPECT_EQ(read.design.pictureBrightness, 200);
    EXPECT_EQ(read.design.retouch.resolution, 2800);
    // "5,000" uses kLocale's comma group separator, so it reads as 5000.
    EXPECT_EQ(read.design.retouch.lineCount, 5000);
    EXPECT_EQ(read.design.retouch.tolerance, 7);
}

// The font controls show the caret of whichever editor was used last; reading
// a file must not restyle the texts from them, or every save and load would
// change the sizes at the ends of the texts.
TEST(Parameters, TextsKeepTheirStylesWhateverTheFontControlsShow) {
    Document doc = startup();
    form::Form f(doc.design, doc.controls, kLocale);
    // Returns a text whose characters are set at upperSize and whose typing style, given to the
    // constructor, is set at lastSize.
    auto styled = [](int upperSize, int lastSize) {
        text::CharStyle a;
        a.sizePt = upperSize;
        text::CharStyle b = a;
        b.sizePt = lastSize;
        text::StyledText t(b);
        t.append(U"ОДИН\nДВА", a);
        return t;
    };
    f.editorText(form::Editor::Upper) = styled(14, 9);
    f.editorText(form::Editor::Lower) = styled(10, 31);
    f.editorText(form::Editor::Center) = styled(20, 7);
    f.setActiveRingEditor(2);
    // The caret selection {0, 2} lies inside characters of size 10, so the font size control shows
    // 10 rather than the typing size 31.
    f.selection(form::Editor::Lower) = {0, 2};  // the caret inside the lower text
    f.editorSelectionChanged(form::Editor::Lower);
    f.selection(form::Editor::Center) = {1, 1};
    f.editorSelectionChanged(form::Editor::Center);
    // These asserts confirm the setup: the font controls show the caret's sizes, which differ from
    // the typing sizes stored at the ends of the texts.
    ASSERT_EQ(doc.controls.text(form::TextId::FontSize), "10");
    ASSERT_EQ(doc.controls.text(form::TextId::Fontsizec), "20");

    const auto bytes = writeParameters(doc.design, doc.controls);
    Document read = startup();
    readParameters(bytes.data(), bytes.size(), read, kLocale);
    EXPECT_EQ(read.design.upperText, doc.design.upperText);
    EXPECT_EQ(read.design.lowerText, doc.design.lowerText);
    EXPECT_EQ(read.design.center.centerText, doc.design.center.centerText);
    // The caret is not stored, so the font controls may show another size
    // after the read; from there on every round gives the same bytes.
    EXPECT_EQ(roundTrip(read), writeParameters(read.design, read.controls));
}

TEST(Parameters, TextItemsKeepAtMost255Bytes) {
    Document doc = startup();
    doc.controls.text(form::edit(14)) = std::string(300, '7');
    const auto bytes = writeParameters(doc.design, doc.controls);
    const Layout l = layoutOf(bytes);
    size_t pos = l.controlTexts;
    // Skip 39 length-prefixed items to reach item 40. Its length byte is 255 even though the
    // control held 300 characters.
    for (int i = 0; i < 39; ++i) pos += 1 + bytes[pos];
    EXPECT_EQ(bytes[pos], 255);  // Edit14, item 40
}

// A design saved on a desktop with a decimal comma reads on any other: its
// numbers are the same numbers, kept in the reader's notation, with nothing
// to report; and it writes the bytes a point desktop writes.
TEST(Parameters, CommaFileReadsInThePointNotation) {
    // A desktop with a decimal comma, whose group separator is a multi-byte sequence.
    const form::NumberLocale comma{',', "\xC2\xA0"};
    Document doc = startupDocument(comma, "/nonexistent");
    form::Form(doc.design, doc.controls, comma).setText(form::edit(1), "0,7");
    // A number with the comma locale's group separator between the digit groups, which reads as
    // 2500.
    form::Form(doc.design, doc.controls, comma).setText(form::edit(17), "2\xC2\xA0" "500");
    EXPECT_EQ(doc.controls.text(form::edit(1)), "0,7");
    const auto bytes = writeParameters(doc.design, doc.controls);
    Document read = startup();
    const ReadReport report = readParameters(bytes.data(), bytes.size(), read, kLocale);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front().message;
    EXPECT_EQ(read.design.border.borderLine1Thickness, 0.7);
    EXPECT_EQ(read.design.retouch.lineCount, 2500);
    // Once read, the control texts are in the reader's notation: a point for decimals, a comma for
    // groups.
    EXPECT_EQ(read.controls.text(form::edit(1)), "0.7");
    EXPECT_EQ(read.controls.text(form::edit(17)), "2,500");
    // A field this test never set is also shown in point notation after the read.
    EXPECT_EQ(read.controls.text(form::labeledEdit(19)), "29.7");

    Document point = startup();
    form::Form(point.design, point.controls, kLocale).setText(form::edit(1), "0.7");
    form::Form(point.design, point.controls, kLocale).setText(form::edit(17), "2,500");
    // Writing from the converted document gives the same bytes as a document typed on a point
    // desktop.
    EXPECT_EQ(writeParameters(read.design, read.controls), writeParameters(point.design, point.controls));
}

// Texts no notation reads are all reported, each with its field, the text
// found and what the field holds afterwards, in one report and one message.
TEST(Parameters, BadTextsGiveOneReportListingEach) {
    Document doc = startup();
    doc.controls.text(form::edit(1)) = "0,4,";
    doc.controls.text(form::labeledEdit(13)) = "abc";
    doc.controls.text(form::edit(17)) = "1,0";
    const auto bytes = writeParameters(doc.design, doc.controls);
    Document read = startup();
    const ReadReport report = readParameters(bytes.data(), bytes.size(), read, kLocale);
    ASSERT_EQ(report.problems.size(), 3u);
    // Problems come in file order, not in the order the test set the fields.
    std::vector<std::string> found;  // in file order: LabeledEdit13 comes before Edit1
    for (const ReadProblem& p : report.problems) found.push_back(p.found);
    EXPECT_EQ(found, (std::vector<std::string>{"abc", "0,4,", "1,0"}));
    // "0,4," still gives a number, 0.4, which becomes the field's value. The report records both
    // the text found and the value used.
    EXPECT_EQ(report.problems[1].used, "0.4");
    EXPECT_EQ(read.design.border.borderLine1Thickness, 0.4);
    // describeProblems formats the used values in the locale it is given, here a decimal comma and
    // a space as group separator. That is why 1000 shows as "1 000".
    const std::string message = describeProblems(report, "design.rvx", {',', " "});
    EXPECT_NE(message.find("«design.rvx»"), std::string::npos) << message;
    EXPECT_NE(message.find("Толщина линии 1: «0,4,» → 0,4"), std::string::npos) << message;
    EXPECT_NE(message.find("Толщина обвода: «abc» → 0,3"), std::string::npos) << message;
    EXPECT_NE(message.find("Кол-во линий: «1,0» → 1 000"), std::string::npos) << message;
}

// A number of the design records that is not finite, or far beyond any
// seal, takes the start-up value at load and is reported with its key and
// what the file held; the field can then be edited like any other, and the
// file written from it reads back without a word. The current ring line is
// the one whose record the panel shows.
TEST(Parameters, AbsurdRecordNumbersTakeTheStartupValue) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    model::TSealDesign fresh = model::makeStartupDesign();
    // The current ring line is checked separately, because the panel shows that line's record.
    const int current = fresh.currentRingLine;
    struct Case {
        std::string key;
        double stored;
        std::string found;
    };
    const Case cases[] = {
        {"ringLines." + std::to_string(current) + ".topOffset", nan, "NAN"},
        {"ringLines.2.topOffset", nan, "NAN"},
        {"ringLines.7.underlineThickness", -inf, "-INF"},
        {"centerPictures.3.offsetX", inf, "INF"},
        {"border.borderGap", 1e300, "1E300"},
        {"border.pictureBorderThickness", -2e6, "-2000000"},
        {"sheet.sheetWidthCm", nan, "NAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // findField turns a key such as "ringLines.2.topOffset" into a field descriptor and an
        // index. The test uses it both to plant a bad value and to read the result back.
        const form::FieldAt at = form::findField(c.key);
        Document doc = startup();
        // The bad value goes straight into the design record, bypassing the form, so the writer
        // stores it as it is.
        form::storeNumber(at.field->at(doc.design, at.index), c.stored);
        const auto bytes = writeParameters(doc.design, doc.controls);
        Document read = startup();
        const ReadReport report = readParameters(bytes.data(), bytes.size(), read, kLocale);
        ASSERT_EQ(report.problems.size(), 1u);
        EXPECT_EQ(report.problems[0].key, c.key);
        EXPECT_EQ(report.problems[0].found, c.found);
        // The expected value is the field's value in a freshly built start-up design.
        const double startValue = form::numberIn(at.field->at(fresh, at.index));
        EXPECT_EQ(form::numberIn(at.field->at(read.design, at.index)), startValue);
        EXPECT_NE(describeProblems(report, "d.rvx", kLocale).find("(начальное значение)"), std::string::npos);
        if (c.key == "ringLines.2.topOffset") {
            const std::string shown = describeProblems(report, "d.rvx", {',', " "});
            EXPECT_NE(shown.find("Отступ сверху (строка 2): «NAN» → 0 (начальное значение)"), std::string::npos) << shown;
        }

        // Editing the field afterwards must work like any other edit. The rewritten file must then
        // read back without any problems.
        form::Form(read.design, read.controls, kLocale).editField(at, 5.0);
        EXPECT_EQ(form::numberIn(at.field->at(read.design, at.index)), 5.0);
        const auto again = writeParameters(read.design, read.controls);
        Document second = startup();
        EXPECT_TRUE(readParameters(again.data(), again.size(), second, kLocale).problems.empty());
    }
}

// Outline points kilometres away (or no numbers) are moved within reach of
// the frame at load, reported once; the polyline stays a polyline.
TEST(Parameters, FarOutlinePointsAreMovedTowardsTheCentre) {
    Document doc = startup();
    auto& o = doc.design.outline;
    o.outlineKind = model::kOutlinePolyline;
    o.outlineSet = 1;
    o.segmentCount = 3;
    // Segment 1 ends a kilometre away, and segment 2 holds a NaN coordinate. Segment 3 lies within
    // reach and must come back unchanged.
    o.outlineSegments[1] = {-10, -10, 1e6, -10};
    o.outlineSegments[2] = {1e6, -10, std::nan(""), 10};
    o.outlineSegments[3] = {0, 10, -10, -10};
    const auto bytes = writeParameters(doc.design, doc.controls);
    Document read = startup();
    const ReadReport report = readParameters(bytes.data(), bytes.size(), read, kLocale);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].key, "outline.outlineSegments");
    // The report is a single entry for the whole outline, not one entry per point. The test
    // expects the far coordinate as found and "3" as used.
    EXPECT_EQ(report.problems[0].found, "1000000");
    EXPECT_EQ(report.problems[0].used, "3");
    const auto& r = read.design.outline;
    EXPECT_EQ(r.segmentCount, 3);
    // Here kMaxOutlineMm replaces the far coordinate, and 0 replaces the NaN.
    EXPECT_EQ(r.outlineSegments[1].x2, kMaxOutlineMm);
    EXPECT_EQ(r.outlineSegments[2].x2, 0.0);
    EXPECT_EQ(r.outlineSegments[3].x2, -10.0);
}

// A badly damaged file lists its first twelve problems and counts the rest,
// so the box that shows them fits the screen.
TEST(Parameters, ManyProblemsAreCounted) {
    ReadReport report;
    // Thirty problems with no field key. describeProblems lists problems 0 to 11, then counts the
    // remaining 18 in a single line.
    for (int i = 0; i < 30; ++i) report.problems.push_back({std::nullopt, "x", "problem " + std::to_string(i), "", ""});
    const std::string message = describeProblems(report, "d.rvx", kLocale);
    EXPECT_NE(message.find("problem 11"), std::string::npos);
    EXPECT_EQ(message.find("problem 12"), std::string::npos);
    EXPECT_NE(message.find("• … и ещё 18"), std::string::npos) << message;
}

// A file put together item by item from the tables, without the writer.
TEST(Parameters, ReadsAFileBuiltFromTheTables) {
    const Document base = startup();
    ByteWriter w;
    // N = 2, so 2 + 5 = 7 segment records follow.
    w.i32(2);  // N
    for (int k = 0; k < 7; ++k) {
        const double v = k == 1 ? 1.0 : k == 2 ? 2.0 : 0.0;
        // Record k holds v, −v, v + 0.5 and −v − 0.5. Record 2 therefore starts with x1 = 2.0, and
        // record 6 (v = 0) ends with y2 = −0.5, as checked below.
        w.f64(v), w.f64(-v), w.f64(v + 0.5), w.f64(-v - 0.5);
    }
    raster::Bitmap square(4, 4, raster::PixelFormat::Mono1);
    square.setPixel(1, 1, clBlack);
    const auto bmp = raster::encodeBmp(square, 1);
    // All 55 picture slots (5 pictures, 50 underlines) hold the same 4 × 4 one-bit BMP, with ink
    // at pixel (1, 1).
    for (int i = 0; i < 55; ++i) {
        w.u32(static_cast<uint32_t>(bmp.size()));
        w.bytes(bmp.data(), bmp.size());
    }
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\\fs30 \\'cf\\'d0\\par}";
    for (int i = 0; i < 3; ++i) {
        w.u32(static_cast<uint32_t>(rtf.size()));
        w.bytes(rtf.data(), rtf.size());
    }
    for (int i = 0; i < 44; ++i) {
        const std::string& t = base.controls.texts[static_cast<size_t>(i)];
        // Item 0 is written as raw single-byte text, and is checked later through ComboBox1. The
        // other items copy the start-up texts shorter than 40 bytes that are not "*", and write an
        // empty item otherwise.
        const std::string cp = i == 0 ? std::string("\xd1\xe2\xe5\xf0\xf5\xf3") : (t.size() < 40 && t != "*" ? t : "");
        w.u8(static_cast<uint8_t>(cp.size()));
        w.bytes(cp.data(), cp.size());
    }
    // Flag 0 belongs to checkBox(1). It is checked at the end to read as 0.
    for (int i = 0; i < 51; ++i) w.u8(i == 0 ? 2 : 0);  // a flag of 2 reads as false
    for (int i = 0; i < 61; ++i) w.i32(i == 0 ? 40 : 0);
    // Sections 9 to 14, every field a value of its own, so that two fields
    // read from each other's places cannot go unnoticed.
    for (int k = 1; k <= 50; ++k) {  // ring lines
        // Each ring-line record is written as the 72-byte layout that layoutOf assumes. The values
        // differ by line k so that a shifted field would show up.
        w.u8(3), w.zeros(7), w.f64(0.5 + k), w.i32(12), w.u8(1), w.u8(0), w.zeros(2), w.i32(110), w.i32(90), w.i32(1);
        w.zeros(4), w.f64(k * 0.01), w.f64(0.3 + k), w.u8(0), w.u8(k == 4), w.zeros(2), w.i32(-5), w.i32(0x00FF00),
            w.zeros(4);
    }
    // The 18 model integers, in the order of readInts below.
    const int32_t ints[18] = {3, 4, model::kOutlinePolyline, 2, 0xFF, 120, 80, 7, 40, 0xAA0000, 5, 71, 72, 73, 40, 2, 10, 20};
    for (int32_t v : ints) w.i32(v);
    // Bytes 2 and 8 of the 11 model flags are set: autoDistribution and outlineSet.
    for (int i = 0; i < 11; ++i) w.u8(i == 8 || i == 2 ? 1 : 0);  // autoDistribution, outlineSet
    const double reals[20] = {5,   6,    20,  30,  0.2,  0.3,  0.4, 18.5, 0.6,  0.25,
                              101, 0.35, 1.5, 0.01, 0.5, 0.45, 0.75, 19,  21,   17};
    for (double v : reals) w.f64(v);
    // The five pictures' f64 offsets: five offsetX values (0 to 4) and then five offsetY values (5
    // to 9).
    for (int i = 0; i < 10; ++i) w.f64(i);
    // The picture colours: five current colours and then five colours at load.
    for (int i = 0; i < 10; ++i) w.i32(0x10 + i);
    for (int i = 0; i < 10; ++i) w.i32(100 + i);
    // Bytes 0 and 5 set enabled for picture 1 and autoSize for picture 1. The first five bytes are
    // the enabled flags, the second five the autoSize flags.
    for (int i = 0; i < 10; ++i) w.u8(i == 0 || i == 5);
    // The picture-border record: thickness, count, uniform, each side, and two padding bytes, 16
    // bytes in all.
    w.f64(2.0), w.i32(12), w.u8(0), w.u8(1), w.zeros(2);
    const auto bytes = w.data();

    Document doc = startup();
    readParameters(bytes.data(), bytes.size(), doc, kLocale);
    const model::TSealDesign& d = doc.design;
    EXPECT_EQ(d.outline.segmentCount, 2);
    // Record k reads into outlineSegments[k], so the records from index 0 map one to one.
    EXPECT_EQ(d.outline.outlineSegments[2].x1, 2.0);
    EXPECT_EQ(d.outline.outlineSegments[6].y2, -0.5);
    EXPECT_EQ(d.outline.outlineKind, model::kOutlinePolyline);
    EXPECT_EQ(d.outline.polygonCornerCount, 5);
    EXPECT_EQ(d.centerPictures[4].bitmap.pixel(1, 1), clBlack);
    EXPECT_EQ(d.upperText.text(), U"ПР");
    for (int k = 1; k <= 50; ++k) {
        const model::TRingLine& r = d.ringLines[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(r.starKind, 3);
        EXPECT_EQ(r.underlineThickness, 0.5 + k);
        EXPECT_EQ(r.underlinePictureCount, 12);
        EXPECT_EQ(r.underlineUniform, 1);
        EXPECT_EQ(r.underlineEachSide, 0);
        EXPECT_EQ(r.charWidthPercent, 110);
        EXPECT_EQ(r.charHeightPercent, 90);
        EXPECT_EQ(r.linePlacement, 1);
        EXPECT_EQ(r.topOffset, k * 0.01);
        EXPECT_EQ(r.bottomOffset, 0.3 + k);
        EXPECT_EQ(r.underlineFromPictures, 0);
        EXPECT_EQ(r.inverted, k == 4);
        EXPECT_EQ(r.shiftPercent, -5);
        EXPECT_EQ(r.underlineColor, 0x00FF00);
    }
    const int32_t readInts[18] = {d.renderLineIndex, d.currentRingLine, d.outline.outlineKind, d.activeRingEditor,
                                  d.inkColor, d.center.centerCharHeightPercent, d.center.centerCharWidthPercent,
                                  d.spareInt, d.border.pictureBorderCountInitial, d.border.borderColor,
                                  d.outline.polygonCornerCount, d.outline.outlineRadiusXPx,
                                  d.outline.outlineRadiusYPx, d.outline.outlineRadiusPx, d.outline.formSizeMm,
                                  d.currentCenterPicture, d.outline.thumbMouseX, d.outline.thumbMouseY};
    // The fields are compared in file order, and the message names the position, so a swap between
    // two neighbours is reported by number.
    for (int i = 0; i < 18; ++i) EXPECT_EQ(readInts[i], ints[i]) << "model integer " << i + 1;
    const uint8_t readFlags[11] = {d.renderFull, d.fontControlsUpdating, d.autoDistribution, d.minimalIndent,
                                   d.lowerTextActive, d.spareFlag, d.outline.polylineOpenSegment,
                                   d.outline.polylineDrawing, d.outline.outlineSet, d.splitBySides, d.retouchMode};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(readFlags[i], i == 8 || i == 2 ? 1 : 0) << "model flag " << i + 1;
    const double readReals[20] = {d.sheet.placementXCm, d.sheet.placementYCm, d.sheet.sheetWidthCm,
                                  d.sheet.sheetHeightCm, d.center.centerCharSpacing, d.center.centerLineSpacing,
                                  d.outlineLineThickness, d.innerRadius, d.center.centerMmPerPt, d.ringMmPerPt,
                                  d.pathLength, d.charInterval, d.border.pictureBorderThicknessInitial,
                                  d.lastIncrement, d.border.borderLine1Thickness, d.border.borderLine2Thickness,
                                  d.border.borderGap, d.outline.outlineRadius, d.outline.outlineRadiusX,
                                  d.outline.outlineRadiusY};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(readReals[i], reals[i]) << "model real " << i + 1;
    for (int k = 1; k <= 5; ++k) {
        const model::TCenterPicture& p = d.centerPictures[k];
        SCOPED_TRACE(k);
        // Picture k takes slot k − 1 of the first five values and slot k + 4 of the second five.
        EXPECT_EQ(p.offsetX, k - 1);
        EXPECT_EQ(p.offsetY, k + 4);
        EXPECT_EQ(p.color, 0x10 + k - 1);
        EXPECT_EQ(p.colorAtLoad, 0x10 + k + 4);
        EXPECT_EQ(p.widthPercent, 100 + k - 1);
        EXPECT_EQ(p.heightPercent, 100 + k + 4);
        EXPECT_EQ(p.enabled, k == 1);
        EXPECT_EQ(p.autoSize, k == 1);
    }
    EXPECT_EQ(d.border.pictureBorderThickness, 2.0);
    EXPECT_EQ(d.border.pictureBorderCount, 12);
    EXPECT_EQ(d.border.pictureBorderUniform, 0);
    EXPECT_EQ(d.border.pictureBorderEachSide, 1);
    // The raw text of item 0 must read as the combo box's Russian word.
    EXPECT_EQ(doc.controls.text(form::TextId::ComboBox1), "Сверху");
    EXPECT_EQ(doc.controls.flag(form::checkBox(1)), 0);
}

// Bad files: each fails with its message and leaves the document as it was.
TEST(Parameters, BadFilesLeaveTheDocumentUntouched) {
    const Document good = richDocument(model::kOutlinePolyline);
    const std::vector<uint8_t> bytes = writeParameters(good.design, good.controls);
    const Layout l = layoutOf(bytes);

    struct Case { std::string name; std::vector<uint8_t> file; std::string message; };
    std::vector<Case> cases;
    // Cuts at offset 0, inside the count, at each section start, inside the blobs and the model,
    // and one byte before the end. Each of them stops the read in the middle of an item.
    for (size_t cut : {size_t(0), size_t(3), l.pictures, l.pictures + 10, l.underlines, l.texts, l.texts + 100,
                       l.controlTexts, l.flags, l.numbers, l.model, l.model + 3600, l.end - 1})
        cases.push_back({"cut at " + std::to_string(cut), {bytes.begin(), bytes.begin() + long(cut)}, "Read beyond end of file"});
    auto withInt = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> f = bytes;
        // Writes v as a little-endian u32 over four bytes of the good file.
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return f;
    };
    // A first number above 996 is refused as not a parameters file at all. 0xFFFFFFFF is shown as
    // the signed value −1.
    cases.push_back({"N 997", withInt(0, 997), "это не файл параметров Orvex: он начинается с числа отрезков контура 997 (не больше 996)"});
    cases.push_back({"N max", withInt(0, 2147483647), "это не файл параметров Orvex: он начинается с числа отрезков контура 2147483647 (не больше 996)"});
    cases.push_back({"N negative", withInt(0, 0xFFFFFFFF), "это не файл параметров Orvex: он начинается с числа отрезков контура -1 (не больше 996)"});
    // A first picture size of 4 GiB runs past the end of the file, and is refused in the same way
    // as a cut.
    cases.push_back({"blob 4 GiB", withInt(l.pictures, 0xFFFFFFFF), "Read beyond end of file"});
    {
        std::vector<uint8_t> f = bytes;
        f[l.pictures + 4] = 'X';  // the BMP signature
        cases.push_back({"not a BMP", f, "Bitmap image is not valid"});
    }
    {
        std::vector<uint8_t> f = bytes;
        f[l.texts + 4] = 'X';  // "{\rtf" broken
        // An empty expected message here, as for the random files, accepts any Error as long as
        // its text is not empty.
        cases.push_back({"not RTF", f, ""});
    }
    std::mt19937 rng(5);
    for (int i = 0; i < 20; ++i) {
        // Twenty random files of up to 4999 bytes, seeded with 5 so every run sees the same files.
        // Each one is expected to be refused.
        std::vector<uint8_t> f(static_cast<size_t>(rng() % 5000));
        for (auto& b : f) b = static_cast<uint8_t>(rng());
        cases.push_back({"random " + std::to_string(i), f, ""});
    }

    for (const auto& c : cases) {
        Document doc = good;
        try {
            readParameters(c.file.data(), c.file.size(), doc, kLocale);
            // Reaching this line means the read did not throw, which these cases count as a
            // failure.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const Error& e) {
            if (!c.message.empty()) {
                EXPECT_EQ(std::string(e.what()), c.message) << c.name;
            }
            EXPECT_FALSE(std::string(e.what()).empty());
        }
        // Whatever the read threw, the document must still equal the good one.
        EXPECT_TRUE(doc == good) << c.name;
    }
}

TEST(Parameters, SaveAndLoadFiles) {
    const fs::path dir = fs::temp_directory_path() / "orvex-parameters-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Document doc = richDocument(model::kOutlineRectangle);
    const std::string path = (dir / "seal.rvx").string();
    // saveParameters writes to a path. loadParameters reads it into a document and returns the
    // same kind of report as readParameters.
    saveParameters(path, doc);
    Document read = startup();
    loadParameters(path, read, kLocale);
    EXPECT_EQ(writeParameters(read.design, read.controls), writeParameters(doc.design, doc.controls));
    // A failed load changes nothing; a failed save leaves the old file.
    std::ofstream((dir / "short.rvx").string(), std::ios::binary) << "abc";
    Document before = read;
    // A three-byte file fails with IoError and leaves the document equal to its state before the
    // load.
    EXPECT_THROW(loadParameters((dir / "short.rvx").string(), read, kLocale), IoError);
    EXPECT_TRUE(read == before);
    EXPECT_THROW(loadParameters((dir / "missing.rvx").string(), read, kLocale), IoError);
    Document tooMany = doc;
    tooMany.design.outline.segmentCount = 997;
    // The writer refuses 997 segments. Loading the path again must give the first save's bytes.
    EXPECT_THROW(saveParameters(path, tooMany), Error);
    Document again = startup();
    loadParameters(path, again, kLocale);
    EXPECT_EQ(writeParameters(again.design, again.controls), writeParameters(doc.design, doc.controls));
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file();
    // The folder holds only seal.rvx and short.rvx: the refused save left no other file behind.
    EXPECT_EQ(files, 2u);  // no temporary file left behind
    fs::remove_all(dir);
}


// ---- the limits of a file -----------------------------------------------

raster::Bitmap stripes(int width, int height) {
    // A one-bit bitmap whose every fourth column is set to 0 in each row, the value the ink count
    // below treats as ink.
    raster::Bitmap b(width, height, raster::PixelFormat::Mono1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 4) b.row8(y)[x] = 0;
    return b;
}

// One design change past, or exactly at, a writer limit. refusal is a piece of the expected error
// message.
struct OverLimit {
    const char* name;
    void (*make)(model::TSealDesign&);
    std::string refusal;  // "" when the file is written
};

class WriterLimits : public testing::TestWithParam<OverLimit> {};

// The writer refuses exactly what its reader would, naming what is too
// large, and a refused save leaves the file on disk as it was.
TEST_P(WriterLimits, RefusesWhatItsReaderWould) {
    const OverLimit& c = GetParam();
    Document doc = startup();
    c.make(doc.design);
    const fs::path dir = fs::temp_directory_path() / ("orvex-limits-" + std::string(c.name));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "design.rvx").string();
    writeFileAtomically(path, std::vector<uint8_t>{1, 2, 3});
    std::string message;
    try {
        saveParameters(path, doc);
    } catch (const Error& e) {
        message = e.what();
    }
    if (c.refusal.empty()) {
        EXPECT_EQ(message, "");
        Document read = startup();
        EXPECT_TRUE(loadParameters(path, read, kLocale).problems.empty());
        EXPECT_EQ(read.design.centerPictures[1].bitmap, doc.design.centerPictures[1].bitmap);
    } else {
        EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
        // The refused save left the old three bytes on disk.
        EXPECT_EQ(readFile(path, 16), (std::vector<uint8_t>{1, 2, 3}));
    }
    fs::remove_all(dir);
}

// 4096 × 2048 = 8388608 pixels is exactly the limit for a single picture, and 4097 × 2048 goes
// over it. For an underline, 2897² = 8392609 is just over the same limit. Five pictures of 2800²
// make 39200000 pixels, past the 33554432 allowed for the whole file. The last case is the segment
// count just past kMaxStoredSegments.
INSTANTIATE_TEST_SUITE_P(
    Limits, WriterLimits,
    testing::Values(
        OverLimit{"AtThePictureLimit", [](model::TSealDesign& d) { d.centerPictures[1].bitmap = stripes(4096, 2048); }, ""},
        OverLimit{"OnePixelOver", [](model::TSealDesign& d) { d.centerPictures[1].bitmap = stripes(4097, 2048); },
                  "Файл параметров не вмещает рисунок 1 в 4097 × 2048 точек: в рисунке не больше 8388608 точек"},
        OverLimit{"Underline", [](model::TSealDesign& d) { d.underlinePictures[7] = stripes(2897, 2897); },
                  "рисунок подчёркивания строки 7 в 2897 × 2897 точек"},
        OverLimit{"FivePictures",
                  [](model::TSealDesign& d) {
                      // Pictures are indexed from 1, so this sets all five center pictures.
                      for (int k = 1; k <= 5; ++k) d.centerPictures[k].bitmap = stripes(2800, 2800);
                  },
                  "точек: во всех рисунках файла не больше 33554432 точек"},
        OverLimit{"Segments", [](model::TSealDesign& d) { d.outline.segmentCount = kMaxStoredSegments + 1; },
                  "Файл параметров вмещает не больше 996 отрезков контура"}),
    [](const testing::TestParamInfo<OverLimit>& info) { return info.param.name; });

// The bytes of a written file with some pictures replaced, as a version
// without the writer's check wrote them.
std::vector<uint8_t> withPictures(const Document& doc, const std::vector<std::pair<int, raster::Bitmap>>& pictures) {
    // Rebuilds the file with the listed pictures replaced. The indices run 0 to kFilePictureCount
    // − 1 over the picture and underline blobs, so the file can carry pictures that
    // writeParameters would refuse.
    const std::vector<uint8_t> file = writeParameters(doc.design, doc.controls);
    const Layout l = layoutOf(file);
    ByteReader in(file.data() + l.pictures, l.texts - l.pictures);
    ByteWriter out;
    out.bytes(file.data(), l.pictures);
    for (int i = 0; i < kFilePictureCount; ++i) {
        const uint32_t size = in.u32();
        const uint8_t* bytes = in.take(size);
        // A picture not in the list is copied unchanged, together with its size.
        const auto replaced = std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) { return p.first == i; });
        if (replaced == pictures.end()) {
            out.u32(size), out.bytes(bytes, size);
            continue;
        }
        // The replacement is encoded as a one-bit BMP, and its own size is written in front of it.
        const std::vector<uint8_t> bmp = raster::encodeBmp(replaced->second, 1);
        out.u32(static_cast<uint32_t>(bmp.size())), out.bytes(bmp.data(), bmp.size());
    }
    out.bytes(file.data() + l.texts, file.size() - l.texts);
    return std::move(out.data());
}

// Files written past the limits open: each picture over its own limit is
// brought down, then all of them in proportion, each named in the report;
// saved again, the file reads back without a word.
TEST(Parameters, FilesPastTheLimitsOpenWithTheirPicturesReduced) {
    const Document base = startup();
    struct Case {
        const char* name;
        std::vector<std::pair<int, raster::Bitmap>> pictures;
        std::vector<std::string> messages;  // the first ones reported
        size_t reduced;                     // how many pictures are
    };
    std::vector<Case> cases;
    // Index 1 is reported as picture 2, so messages count from 1. 2896 × 2896 = 8386816 is the
    // largest square within 8388608 pixels.
    cases.push_back({"one logo", {{1, stripes(2897, 2897)}}, {"рисунок 2 уменьшен с 2897 × 2897 до 2896 × 2896 точек"}, 1});
    cases.push_back({"underline", {{5 + 49, stripes(9000, 1000)}},
                     {"рисунок подчёркивания строки 50 уменьшен с 9000 × 1000 до 8689 × 965 точек"}, 1});
    // Together past the file: every picture gives up the same share, the
    // start-up design's small underlines too.
    Case five{"five", {}, {}, kFilePictureCount};
    // Five 2800² pictures push the whole file past its limit. Every one of the kFilePictureCount
    // pictures is reduced and reported, which is why each logo falls to 2588 × 2588.
    for (int i = 0; i < 5; ++i) {
        five.pictures.push_back({i, stripes(2800, 2800)});
        five.messages.push_back("рисунок " + std::to_string(i + 1) + " уменьшен с 2800 × 2800 до 2588 × 2588 точек");
    }
    cases.push_back(five);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = withPictures(base, c.pictures);
        Document read = startup();
        const ReadReport report = readParameters(bytes.data(), bytes.size(), read, kLocale);
        std::vector<std::string> messages;
        for (const ReadProblem& p : report.problems) {
            EXPECT_EQ(p.kind, ReadProblemKind::PictureReduced);
            messages.push_back(p.message);
        }
        ASSERT_EQ(messages.size(), c.reduced);
        EXPECT_EQ(std::vector<std::string>(messages.begin(), messages.begin() + long(c.messages.size())), c.messages);
        EXPECT_LE(filePicturePixels(read.design), kMaxFilePixels);
        const std::string shown = describeProblems(report, "old.rvx", kLocale);
        // In the shown text the message starts with a capital after the bullet. The lower-case
        // Cyrillic first letter takes two bytes in UTF-8, so substr(2) drops exactly that letter.
        EXPECT_NE(shown.find("• Р" + c.messages[0].substr(2)), std::string::npos) << shown;
        EXPECT_EQ(fuzz::checkParameterRoundTrip(bytes.data(), bytes.size()), "");
        const std::vector<uint8_t> again = writeParameters(read.design, read.controls);
        Document second = startup();
        EXPECT_TRUE(readParameters(again.data(), again.size(), second, kLocale).problems.empty());
    }
    // The stripes stay stripes: averaged grey is ink or paper at the middle.
    const std::vector<uint8_t> bytes = withPictures(base, {{0, stripes(5000, 2000)}});
    Document read = startup();
    readParameters(bytes.data(), bytes.size(), read, kLocale);
    const raster::Bitmap& reduced = read.design.centerPictures[1].bitmap;
    int ink = 0;
    for (int x = 0; x < reduced.width(); ++x) ink += reduced.pixel(x, 10) == clBlack;
    // One column in four is ink, so a row of the reduced picture should stay well between one
    // eighth and one half ink. Fully black or fully white would mean the stripes were lost.
    EXPECT_GT(ink, reduced.width() / 8);
    EXPECT_LT(ink, reduced.width() / 2);
}

// Designs the writer fuzzer builds from its bytes (tests/fuzz/properties.h):
// each holds the writer's promise, and each is a seed of that fuzzer.
TEST(Parameters, BuiltDesignsAreRefusedExactlyPastTheLimits) {
    // A byte recipe that fuzz::documentFromBytes turns into a document, and whether the writer
    // should accept it.
    struct Recipe {
        const char* name;
        std::vector<uint8_t> bytes;
        bool written;
    };
    const Recipe recipes[] = {
        {"startup", {}, true},
        {"largest-square", {1, 0, 1, 2, 2, 7}, true},       // 2896 x 2896
        {"square-one-over", {1, 3, 1, 3, 3, 7}, false},     // 2897 x 2897
        {"at-the-limit", {1, 7, 2, 0x00, 0x0F, 2, 9}, true},    // 4096 x 2048
        {"one-row-over", {1, 7, 2, 0x00, 0x0F, 3, 9}, false},   // 4096 x 2049
        {"four-logos", {4, 0, 3, 0x20, 0x03, 0x20, 0x03, 5, 1, 3, 0x20, 0x03, 0x20, 0x03, 5, 2, 3, 0x20, 0x03,
                        0x20, 0x03, 5, 3, 3, 0x20, 0x03, 0x20, 0x03, 5}, true},  // 4 x 2800 x 2800
        {"five-logos", {5, 0, 3, 0x20, 0x03, 0x20, 0x03, 5, 1, 3, 0x20, 0x03, 0x20, 0x03, 5, 2, 3, 0x20, 0x03,
                        0x20, 0x03, 5, 3, 3, 0x20, 0x03, 0x20, 0x03, 5, 4, 3, 0x20, 0x03, 0x20, 0x03, 5}, false},
        {"segments-past", {0, 7, 2}, false},
        {"segments-at-the-limit", {0, 7, 1}, true},
    };
    const fs::path seeds = fs::path(ORVEX_FUZZ_SEEDS) / "parameters_write";
    fs::create_directories(seeds);
    for (const Recipe& r : recipes) {
        SCOPED_TRACE(r.name);
        // checkDocumentWrite returns an empty string when the writer's promise holds for the built
        // document.
        EXPECT_EQ(fuzz::checkDocumentWrite(r.bytes.data(), r.bytes.size()), "");
        const Document doc = fuzz::documentFromBytes(r.bytes.data(), r.bytes.size());
        bool written = true;
        try {
            // The recipes sit on either side of each limit, so written must match exactly.
            writeParameters(doc.design, doc.controls);
        } catch (const Error&) {
            written = false;
        }
        EXPECT_EQ(written, r.written);
        // Each recipe is also stored, under its name, as a seed of the writer fuzzer.
        writeFileAtomically((seeds / r.name).string(), r.bytes);
    }
}

// The suffix is compared case-sensitively, so "SEAL.RVX" gets a further ".rvx". A name already
// holding ".rvx" before another extension is left alone.
TEST(Parameters, ExtensionRule) {
    EXPECT_EQ(withRvxExtension("seal"), "seal.rvx");
    EXPECT_EQ(withRvxExtension("seal.rvx"), "seal.rvx");
    EXPECT_EQ(withRvxExtension("seal.rvx.bak"), "seal.rvx.bak");
    EXPECT_EQ(withRvxExtension("SEAL.RVX"), "SEAL.RVX.rvx");
}

}  // namespace
}  // namespace orvex::io

namespace orvex::io {
namespace {

// Damaged files of every kind: each reads or fails with orvex::Error, and a
// file that reads must render and write without trouble.
TEST(Parameters, MutatedFilesNeverCrash) {
    // The polygon variant of the rich document is the source for every mutant. Seed 11 makes the
    // 400 mutants the same on every run.
    const Document good = richDocument(model::kOutlinePolygon);
    const std::vector<uint8_t> bytes = writeParameters(good.design, good.controls);
    const Layout l = layoutOf(bytes);
    std::mt19937 rng(11);
    int read = 0;
    for (int i = 0; i < 400; ++i) {
        std::vector<uint8_t> f = bytes;
        // Mostly hit the fixed sections, where every byte is a value.
        const size_t from = i % 2 ? l.controlTexts : 0;
        // A few random bytes are overwritten in each mutant. Odd rounds touch only the control
        // texts and the fixed sections after them; even rounds may touch any byte.
        for (int k = 0; k < 1 + int(rng() % 8); ++k) f[from + rng() % (f.size() - from)] = static_cast<uint8_t>(rng());
        Document doc = startup();
        try {
            readParameters(f.data(), f.size(), doc, kLocale);
            ++read;
            render::Renderer renderer(doc.design);
            raster::Bitmap target(120, 120, raster::PixelFormat::Rgb555);
            renderer.preview(target, 1);
            // The writer refuses more than kMaxStoredSegments segments (see the Segments limit
            // case), so those documents are not written.
            if (doc.design.outline.segmentCount <= kMaxStoredSegments) writeParameters(doc.design, doc.controls);
        } catch (const Error&) {
        }
    }
    // At least a quarter of the mutants must read, so the render and write steps are exercised and
    // not just the refusals.
    EXPECT_GT(read, 100);
}

}  // namespace
}  // namespace orvex::io
