// The browser edition's C API: the window's document, form, renderer and seal
// editor behind plain C calls that the page's JavaScript makes. Every rule is
// the core's; this file only carries values across.
#include "web/api/orvex_api.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/base/json_writer.h"
#include "core/form/field_captions.h"
#include "core/form/field_text.h"
#include "core/form/fields.h"
#include "core/form/form.h"
#include "core/io/design_json.h"
#include "core/io/parameters.h"
#include "core/io/picture_import.h"
#include "core/io/seal_picture.h"
#include "core/io/seal_save.h"
#include "core/model/outline_kind.h"
#include "core/render/outline_thumbnail.h"
#include "core/render/renderer.h"
#include "core/retouch/random.h"
#include "core/retouch/seal_editor.h"
#include "core/retouch/undo_store.h"

namespace {

using namespace orvex;

// The notation of the command line: files written here equal orvex-cli's.
const form::NumberLocale kLocale{'.', ","};

// Members are built in declaration order, so `doc` exists before form and seal read `doc.design`,
// and `random` exists before it is handed to the editor. They are destroyed in reverse order, so
// `seal` goes before the `undo` it was given a pointer to.
struct Session {
    io::Document doc;
    std::unique_ptr<form::Form> form;
    retouch::Random random{retouch::Random::clockSeed()};
    retouch::UndoStore undo;
    std::unique_ptr<retouch::SealEditor> seal;

    explicit Session(io::Document d)
        : doc(std::move(d)),
          form(std::make_unique<form::Form>(doc.design, doc.controls, kLocale)),
          seal(std::make_unique<retouch::SealEditor>(doc.design, random)) {
        // The editor records its undo steps in this session's store, so a new session starts with
        // no history.
        seal->setUndoStore(&undo);
    }
};

constexpr const char* kNoSeal = "Печать не создана";

// What the seal editor says while a command runs (it shows it in the window's
// message box); the command's error when it refuses.
class Said {
public:
    // Installs a sink that keeps only the last message the editor says. The destructor removes it
    // again because the lambda captures `this`. Copying is deleted so that no copy exists besides
    // the object the sink points to.
    explicit Said(retouch::SealEditor& e) : editor_(e) {
        editor_.setMessageSink([this](std::string_view m) { text_ = std::string(m); });
    }
    ~Said() { editor_.setMessageSink({}); }
    Said(const Said&) = delete;
    Said& operator=(const Said&) = delete;
    // Refuses with the editor's last message, or with kNoSeal when the command said nothing.
    Error refusal() const { return Error(text_.empty() ? kNoSeal : text_); }

private:
    retouch::SealEditor& editor_;
    std::string text_;
};

// One session for the whole module. The strings are handed out as c_str pointers, which stay valid
// only until the next call that assigns the same string.
std::unique_ptr<Session> session;
std::string error, warnings, answer;  // the texts the calls hand back
std::vector<uint8_t> result;
int resultWidth = 0, resultHeight = 0;

// The first call of any kind creates the startup document, so the page does not need to call
// orvex_new first.
Session& current() {
    if (!session) session = std::make_unique<Session>(io::startupDocument(kLocale));
    return *session;
}

// Runs `f`; an exception becomes the error text and a 1.
template <typename F>
int guarded(F&& f) {
    // The error is cleared first, so after a successful call orvex_error returns an empty string.
    try {
        error.clear();
        f();
        return 0;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "Неизвестная ошибка";
    }
    return 1;
}

// Replaces the previous result entirely; the size defaults to 0 × 0 for file bytes that are not a
// picture.
void keepBytes(std::vector<uint8_t> bytes, int width = 0, int height = 0) {
    result = std::move(bytes);
    resultWidth = width;
    resultHeight = height;
}

// RGBA for a canvas: the 5-5-5 seal bitmap through a table of its 32768
// colours, in one pass (a 2800 px seal is 31 MB of RGBA).
void keepRgba(const raster::Bitmap& b) {
    // Into the result's own memory: a fresh 31 MB on every call costs more
    // than the conversion.
    result.resize(static_cast<size_t>(b.width()) * b.height() * 4);
    // resize keeps the buffer's capacity, so a seal of the same size reuses the same memory. Each
    // pixel is written as one 32-bit word, with the top byte set to opaque alpha.
    resultWidth = b.width();
    resultHeight = b.height();
    auto* o = reinterpret_cast<uint32_t*>(result.data());
    auto rgba = [](TColor c) { return (static_cast<uint32_t>(c) & 0xFFFFFFu) | 0xFF000000u; };  // TColor is R, G, B in bytes
    if (b.format() == raster::PixelFormat::Rgb555) {
        // The table is built on the first Rgb555 call and kept afterwards. It has an entry for
        // every 16-bit word, so any pixel value indexes within it without masking.
        static const std::vector<uint32_t> table = [&] {
            std::vector<uint32_t> t(1 << 16);
            for (uint32_t w = 0; w < t.size(); ++w) t[w] = rgba(raster::from555(static_cast<uint16_t>(w)));
            return t;
        }();
        for (int y = 0; y < b.height(); ++y) {
            const uint16_t* row = b.row16(y);
            for (int x = 0; x < b.width(); ++x) *o++ = table[row[x]];
        }
    } else {
        // An Rgb32 bitmap is read in place through `src = b`; any other format is first converted
        // to a temporary Rgb32 copy.
        const raster::Bitmap rgb = b.format() == raster::PixelFormat::Rgb32 ? raster::Bitmap() : b.converted(raster::PixelFormat::Rgb32);
        const raster::Bitmap& src = rgb.empty() ? b : rgb;
        for (int y = 0; y < src.height(); ++y) {
            const uint32_t* row = src.row32(y);
            for (int x = 0; x < src.width(); ++x) *o++ = rgba(static_cast<TColor>(row[x]));
        }
    }
}

// The design drawn on a copy, so that rendering leaves the document (and the
// file it saves) exactly as the edits made it.
raster::Bitmap renderDesign(int side, bool preview) {
    // Sides run from 1 to twice retouch::kMaxResolution. The design is copied, so that rendering
    // cannot change the document that is saved.
    if (side < 1 || side > retouch::kMaxResolution * 2) throw Error("Размер рисунка вне допустимых пределов");
    model::TSealDesign design = current().doc.design;
    render::Renderer renderer(design);
    raster::Bitmap target(side, side, preview ? raster::PixelFormat::Rgb32 : raster::PixelFormat::Rgb555);
    // When the renderer draws nothing, the result is a white square instead of uninitialised
    // pixels.
    if (!renderer.preview(target, preview ? 0 : 1)) target.fillWhite();
    return target;
}

// The file kinds the page writes.
io::PictureKind rasterKind(const std::string& kind) {
    // Only "png" and "bmp" are accepted, and "bmp" maps to the 16-bit kind; any other name is
    // refused with the name in the message.
    if (kind == "png") return io::PictureKind::Png;
    if (kind == "bmp") return io::PictureKind::Bmp16;
    throw Error("Неизвестный вид файла: " + kind);
}

const char* kindName(form::FieldKind k) {
    switch (k) {
        case form::FieldKind::Number: return "number";
        case form::FieldKind::Integer: return "integer";
        case form::FieldKind::Flag: return "flag";
        case form::FieldKind::Colour: return "colour";
        case form::FieldKind::Picture: return "picture";
        case form::FieldKind::StyledText: return "text";
        case form::FieldKind::Choice: return "choice";
        case form::FieldKind::Segments: return "segments";
    }
    return "";
}

// Writes the list of pages, then every field placed on a page, with its notation, the count when
// it is indexed, its choice options and, for outline fields, the outline kinds it is shown for.
std::string fieldsJson() {
    JsonWriter j;
    j.beginObject();
    j.key("pages");
    j.beginArray();
    for (const form::PageInfo& p : form::pages()) {
        j.beginObject(true);
        j.field("page", static_cast<int32_t>(p.page));
        std::string caption = p.caption;
        // Removes every '&' from the page caption, so "E&xtra" is sent as "Extra".
        caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
        j.field("caption", caption);
        j.endObject();
    }
    j.endArray();
    j.key("fields");
    j.beginArray();
    for (const form::Field& f : form::fields()) {
        const form::Page page = form::pageOf(f);
        // Fields that belong to no page are left out of the table.
        if (page == form::Page::None) continue;
        j.beginObject(true);
        j.field("key", std::string(f.key));
        j.field("caption", std::string(form::captionOf(f)));
        j.field("kind", std::string(kindName(f.kind)));
        j.field("page", static_cast<int32_t>(page));
        j.field("decimal", f.notation.decimal);
        j.field("thousands", f.notation.thousands);
        j.field("lo", f.notation.lo);
        j.field("hi", f.notation.hi);
        // Fields that are not indexed get a count of 0.
        j.field("count", static_cast<int32_t>(f.indexed() ? f.count() : 0));
        if (const auto options = form::optionsOf(f); !options.empty()) {
            j.key("options");
            j.beginArray();
            for (const form::ChoiceOption& o : options) {
                j.beginArray(true);
                j.value(static_cast<int32_t>(o.value));
                j.value(o.caption);
                j.endArray();
            }
            j.endArray();
        }
        if (f.scope == form::Scope::Outline) {
            j.key("outlineKinds");
            j.beginArray(true);
            // Lists each kind number from kOutlinePolyline to kOutlineRectangle for which the
            // field is shown.
            for (int k = model::kOutlinePolyline; k <= model::kOutlineRectangle; ++k)
                if (form::shownForOutline(f, k)) j.value(static_cast<int32_t>(k));
            j.endArray();
        }
        j.endObject();
    }
    j.endArray();
    j.endObject();
    return j.str();
}

}  // namespace

extern "C" {

const char* orvex_fields(void) {
    // Built once on the first call; the pointer then stays valid for the rest of the program.
    static const std::string table = fieldsJson();
    return table.c_str();
}

const char* orvex_error(void) { return error.c_str(); }
const char* orvex_warnings(void) { return warnings.c_str(); }
const uint8_t* orvex_result_data(void) { return result.data(); }
size_t orvex_result_size(void) { return result.size(); }
int orvex_result_width(void) { return resultWidth; }
int orvex_result_height(void) { return resultHeight; }

// Replaces the whole session, so the seal, its undo history and the random state all start over.
int orvex_new(void) {
    return guarded([] {
        warnings.clear();
        session = std::make_unique<Session>(io::startupDocument(kLocale));
    });
}

int orvex_open_rvx(const uint8_t* data, size_t size) {
    return guarded([&] {
        io::Document doc = io::startupDocument(kLocale);
        // The file is read into a fresh startup document, and the session is replaced only after
        // that succeeds. A refused file therefore leaves the open document as it was.
        const io::ReadReport report = io::readParameters(data, size, doc, kLocale);  // throws before any change
        // Problems are described with ',' as the decimal mark and a space between thousands,
        // unlike the '.' notation of kLocale used for reading.
        warnings = report.problems.empty() ? std::string() : io::describeProblems(report, "", form::NumberLocale{',', " "});
        session = std::make_unique<Session>(std::move(doc));
    });
}

int orvex_save_rvx(void) {
    return guarded([] { keepBytes(io::writeParameters(current().doc.design, current().doc.controls)); });
}

// Not guarded: the JSON stays in `answer` until the next call that sets it.
const char* orvex_dump(void) {
    answer = io::designJson(current().doc);
    return answer.c_str();
}

// On failure it returns an empty string, and the reason is in orvex_error.
const char* orvex_get(const char* key) {
    if (guarded([&] {
            const form::FieldAt at = form::findField(key);
            answer = io::fieldJson(*at.field, current().doc.design, at.index);
        }) != 0)
        return "";
    return answer.c_str();
}

int orvex_set(const char* key, const char* value) {
    return guarded([&] {
        Session& s = current();
        const form::FieldAt at = form::findField(key);
        // A field that may not be edited is refused before its text is parsed or a picture file is
        // read.
        form::requireEditable(at);
        // Cleared first, so afterwards `warnings` holds only the note of a picture read by this
        // call.
        warnings.clear();
        form::FieldValue v = form::parseFieldText(*at.field, key, value, [](const std::string& file) {
            io::PictureFile read = io::readPictureFile(file);
            warnings = read.note;  // a picture brought down to fit a design file
            return std::move(read.picture);
        });
        // Outline fields go through placeOutline as a single field-value pair; every other field
        // goes through editField at its index.
        if (at.field->scope == form::Scope::Outline)
            s.form->placeOutline({{at.field, std::move(v)}});
        else
            s.form->editField(at, v);
    });
}

int orvex_thumbnail_rgba(void) {
    return guarded([] { keepRgba(render::outlineThumbnail(current().doc.design.outline)); });
}

int orvex_thumbnail_move(int x, int y) {
    return guarded([&] { current().form->thumbnailMouseMove(x, y); });
}

int orvex_thumbnail_up(int right, int x, int y) {
    return guarded([&] { current().form->thumbnailMouseUp(right != 0, x, y); });
}

int orvex_render_rgba(int side, int preview) {
    return guarded([&] { keepRgba(renderDesign(side, preview != 0)); });
}

// The picture is encoded into `result`, with width and height 0 because the bytes are a file.
int orvex_render_file(int side, int preview, const char* kind) {
    return guarded([&] {
        const io::PictureKind pk = rasterKind(kind);
        const raster::Bitmap seal = renderDesign(side, preview != 0);
        const io::SealSave save(seal, true, current().doc.design, pk, {});
        keepBytes(io::encodeSealPicture(pk, save.picture()));
    });
}

int orvex_render_png(int side, int preview) { return orvex_render_file(side, preview, "png"); }

int orvex_seal_create(void) {
    return guarded([] {
        Session& s = current();
        const Said said(*s.seal);
        // Renders from a copy of the design. When create fails, the refusal carries the editor's
        // last message.
        model::TSealDesign design = s.doc.design;  // drawn on a copy, as the previews are
        render::Renderer renderer(design);
        if (!s.seal->create(renderer)) throw said.refusal();
    });
}

// Not guarded and always returns 0. It sets the state of the generator that was handed to this
// session's seal editor, so the same seed gives the same later operations.
int orvex_seal_seed(uint32_t seed) {
    current().random.setState(seed);
    return 0;
}

int orvex_seal_apply(const char* operation, int a, int b) {
    return guarded([&] {
        retouch::SealEditor& e = *current().seal;
        const Said said(e);
        // Nothing is applied until checkm passes. "blur" and "inaccuracy" differ only in the last
        // flag given to correction.
        if (!e.checkm()) throw said.refusal();
        const std::string op = operation;
        if (op == "rotate") e.rotate();
        else if (op == "negative") e.negative();
        else if (op == "mirror") e.mirror();
        else if (op == "auto") e.autoCorrection();
        else if (op == "blur") e.correction(a, b, true, true);
        else if (op == "inaccuracy") e.correction(a, b, true, false);
        else if (op == "direction") e.directionRun(a, b);
        else if (op == "fill") e.fillAt(a, b);
        else throw Error("Неизвестное действие: " + op);
    });
}

// undo and redo return 0 on success and 1 when nothing was done, while the can_ calls return 1 for
// yes.
int orvex_seal_undo(void) { return current().seal->undo() ? 0 : 1; }
int orvex_seal_redo(void) { return current().seal->redo() ? 0 : 1; }
int orvex_seal_can_undo(void) { return current().seal->canUndo() ? 1 : 0; }
int orvex_seal_can_redo(void) { return current().seal->canRedo() ? 1 : 0; }

int orvex_seal_rgba(void) {
    return guarded([] {
        const retouch::SealEditor& e = *current().seal;
        // With no seal yet, the result is emptied and sized 0 × 0, and the call still succeeds.
        if (!e.sealCreated()) return keepBytes({}, 0, 0);
        keepRgba(e.bitmap());
    });
}

int orvex_seal_file(const char* kind) {
    return guarded([&] {
        const retouch::SealEditor& e = *current().seal;
        if (!e.sealCreated()) throw Error(kNoSeal);
        // "svg" is accepted only here; any other name goes through rasterKind.
        const io::PictureKind pk = std::string(kind) == "svg" ? io::PictureKind::Svg : rasterKind(kind);
        const io::SealSave save(e.bitmap(), e.plainRender(), current().doc.design, pk, {});
        keepBytes(io::encodeSealPicture(pk, save.picture()));
    });
}

}  // extern "C"
