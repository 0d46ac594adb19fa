// A design as JSON: every field of the table by its dump path, then the
// stored control states. `orvex-cli dump` prints it; the browser's page reads it.
#include "core/io/design_json.h"

#include <string_view>
#include <type_traits>

#include "core/base/json_writer.h"
#include "core/form/controls.h"
#include "core/form/fields.h"
#include "core/text/codepage.h"
#include "core/text/utf8.h"

namespace orvex::io {

namespace {

// Writes the text as UTF-8 and then each style run as its own object; a run's start and length are
// copied as stored, so a reader maps the runs back onto the text by those offsets.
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

// Counts every pixel that is not exactly clWhite as ink. A 10×10 bitmap with 3 black and 2 grey
// pixels gives inkPixels 5. Only the size and this count are written, not the pixels.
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

// One row's value, as its kind is written.
void fieldValue(JsonWriter& j, const form::Field& f, const model::TSealDesign& d, int index) {
    // Field::at takes a mutable design, so the const is cast away; this function only reads
    // through the pointers it gets back.
    const form::FieldRef ref = f.at(const_cast<model::TSealDesign&>(d), index);
    // Each branch returns as soon as the variant holds that pointer type. A value that matches
    // none of them is taken to be an outline.
    if (auto p = std::get_if<double*>(&ref)) return j.value(**p);
    if (auto p = std::get_if<int32_t*>(&ref)) return j.value(**p);
    if (auto p = std::get_if<uint8_t*>(&ref)) return j.value(**p);
    if (auto p = std::get_if<raster::Bitmap*>(&ref)) return bitmapSummary(j, **p);
    if (auto p = std::get_if<text::StyledText*>(&ref)) return styledText(j, **p);
    // The outline's segments 1..segmentCount, each [x1, y1, x2, y2].
    const model::TOutline& o = **std::get_if<model::TOutline*>(&ref);
    j.beginArray();
    // Segment slots start at 1. The loop stops at segmentCount or at the array's end, whichever
    // comes first, so a count of 0 gives an empty array and a count past kOutlineRecords reads no
    // further than the array.
    for (int k = 1; k <= o.segmentCount && k < model::kOutlineRecords; ++k) {
        const auto& s = o.outlineSegments[static_cast<size_t>(k)];
        j.beginArray(true);
        for (double v : {s.x1, s.y1, s.x2, s.y2}) j.value(v);
        j.endArray();
    }
    j.endArray();
}

// One kind of stored control, by control name. UpDown1 is not stored.
template <typename Id, typename Get>
void controlItems(JsonWriter& j, const char* kind, int count, Get get) {
    j.key(kind);
    j.beginObject();
    for (int i = 0; i < count; ++i) {
        // Ids are made by casting 0..count-1, so each control kind's ids must run densely from 0
        // for every control to be written.
        const auto id = static_cast<Id>(i);
        // if constexpr keeps the UpDown1 test out of the text and flag instantiations, where that
        // comparison would not compile.
        if constexpr (std::is_same_v<Id, form::NumberId>)
            if (id == form::NumberId::UpDown1) continue;
        j.field(form::name(id), get(id));
    }
    j.endObject();
}

// Returns the n-th dot-separated piece: for "a.*.b", piece 0 is "a" and piece 2 is "b". When there
// are fewer dots, find gives npos and npos + 1 wraps to 0, so nothing is removed and the last
// piece repeats.
std::string_view part(std::string_view key, int n) {
    for (; n > 0; --n) key.remove_prefix(key.find('.') + 1);
    return key.substr(0, key.find('.'));
}

}  // namespace

// Writes the bare value, with no key or enclosing object: the same fragment that designJson puts
// under the field's key.
std::string fieldJson(const form::Field& field, const model::TSealDesign& design, int index) {
    JsonWriter j;
    fieldValue(j, field, design, index);
    return j.str();
}

std::string designJson(const io::Document& doc) {
    const model::TSealDesign& d = doc.design;
    JsonWriter j;
    j.beginObject();
    // The table lists each record's fields together: a run of keys with one
    // head is an object, with an index ("*") an array of objects.
    const auto table = form::fields();
    // The body advances i, by one for a top-level key or to the end of a group. Each group's keys
    // must therefore be contiguous in the table, or its head would be written twice as a key.
    for (size_t i = 0; i < table.size();) {
        const std::string_view key = table[i].key, head = part(key, 0);
        // A key with no dot is a top-level field, read at index 0.
        if (head == key) {
            j.key(std::string(key));
            fieldValue(j, table[i], d, 0);
            ++i;
            continue;
        }
        size_t end = i;
        while (end < table.size() && part(table[end].key, 0) == head) ++end;
        // The group's first row decides whether it is indexed and how many elements it has. In a
        // key like "a.*.b" the leaf is piece 2; without an index it is piece 1.
        const bool indexed = table[i].indexed();
        const int leaf = indexed ? 2 : 1;
        j.key(std::string(head));
        if (indexed) j.beginArray();
        // Indices run from 1 to count, as Field::at takes them, so a count of 3 yields three
        // objects. An unindexed group yields a single object only when its count is 1.
        for (int k = 1; k <= table[i].count(); ++k) {
            j.beginObject();
            for (size_t r = i; r < end; ++r) {
                j.key(std::string(part(table[r].key, leaf)));
                fieldValue(j, table[r], d, indexed ? k : 0);
            }
            j.endObject();
        }
        if (indexed) j.endArray();
        i = end;
    }

    // The stored control states follow the fields. Texts, flags and numbers are each a map from
    // control name to stored value.
    j.key("controls");
    j.beginObject();
    const form::ControlState& c = doc.controls;
    controlItems<form::TextId>(j, "texts", form::kTextCount, [&](auto id) { return c.text(id); });
    controlItems<form::FlagId>(j, "flags", form::kFlagCount, [&](auto id) { return c.flag(id); });
    controlItems<form::NumberId>(j, "numbers", form::kNumberCount, [&](auto id) { return c.number(id); });
    j.endObject();

    j.endObject();
    return j.str();
}

}  // namespace orvex::io
