/*
 * Builds the table of design fields and looks fields up by their dotted key. Each row ties a key
 * to its value kind, its scope, the window control that shows it, the notation used to write and
 * read it, and an accessor that yields a typed pointer into a TSealDesign. A row whose key holds
 * '*' stands for one field per ring line or center picture, and findField resolves the index.
 * fields() builds the table once and shares it, and every lookup scans it in table order. Notation
 * formats and parses control text for a locale, and Field::corrected maps a value into its row's
 * range or hook rule.
 */
#include "core/form/fields.h"

#include <algorithm>
#include <cmath>

#include "core/base/number_text.h"
#include "core/form/form.h"
#include "core/model/outline_kind.h"

namespace orvex::form {

using model::TSealDesign;

namespace {

// Accessors: where a row's value lives, by record.
template <auto M> FieldRef top(TSealDesign& d, int) { return &(d.*M); }
// M is a pointer to a member. The accessors for single records ignore the index, while line and
// picture use it as the array subscript.
template <auto M> FieldRef outline(TSealDesign& d, int) { return &(d.outline.*M); }
template <auto M> FieldRef border(TSealDesign& d, int) { return &(d.border.*M); }
// k indexes ringLines directly, with no bounds check here.
template <auto M> FieldRef line(TSealDesign& d, int k) { return &(d.ringLines[k].*M); }
template <auto M> FieldRef center(TSealDesign& d, int) { return &(d.center.*M); }
template <auto M> FieldRef picture(TSealDesign& d, int k) { return &(d.centerPictures[k].*M); }
template <auto M> FieldRef retouch(TSealDesign& d, int) { return &(d.retouch.*M); }
template <auto M> FieldRef sheet(TSealDesign& d, int) { return &(d.sheet.*M); }
// This row points at the whole outline record rather than at one member.
FieldRef segments(TSealDesign& d, int) { return &d.outline; }
// The underline picture of a ring line lives in the design's own array, not in the line record.
FieldRef underlinePicture(TSealDesign& d, int k) { return &d.underlinePictures[k]; }

// The default bounds span the whole double range, so decimal() alone clamps nothing in practice,
// and decimal(0) sets only a floor.
constexpr Notation decimal(double lo = -1e308, double hi = 1e308) { return {true, false, lo, hi}; }
// Whole numbers default to the int32 range; whole(1) sets only a floor of 1.
constexpr Notation whole(double lo = -2147483648.0, double hi = 2147483647.0) { return {false, false, lo, hi}; }
// The seal bitmap tab's fields hold what their up-downs can: the handlers
// clamp typed values into the up-down's range.
Notation upDownRange(int k) {
    // Takes min, max and thousands grouping from the up-down's info, so upDownRange(22) gives the
    // range of UpDown22.
    const UpDownInfo& u = upDownInfo(upDown(k));
    return {false, u.thousands, double(u.min), double(u.max)};
}
// A flag is a whole number from 0 to 1, and a colour runs from 0 to 0xFFFFFF. kNone is the
// notation of rows with no control text.
constexpr Notation kFlag = whole(0, 1);
constexpr Notation kColour = whole(0, 0xFFFFFF);
constexpr Notation kNone{};

using K = FieldKind;
using S = Scope;

// Row builders: the common columns first, the rest by name.
struct Row : Field {
    // Row extends Field so that builder calls can chain; makeTable then slices each row back to a
    // plain Field.
    Row(const char* key, K kind, S scope, Control control, Notation n, Accessor at)
        : Field{key, kind, scope, control, n, at} {}
    Row& hook(Hook h) { Field::hook = h; return *this; }
    Row& then(After a) { after = a; return *this; }
    Row& viaUpDown() { refill = Refill::ViaUpDown; return *this; }
    Row& echoes() { echo = true; return *this; }
    Row& silent() { showr = false; return *this; }
    Row& waitsForText() { skipEmpty = true; return *this; }
    Row& shownAt(NumberId upDown) { position = upDown; return *this; }
    // Read-only is stored as a hook, so it replaces any hook set before it, and a later hook()
    // call replaces it.
    Row& readOnly() { return hook(Hook::ReadOnly); }
};

Row number(const char* key, S s, Control c, Notation n, Accessor at) { return {key, K::Number, s, c, n, at}; }
Row integer(const char* key, S s, Control c, Notation n, Accessor at) { return {key, K::Integer, s, c, n, at}; }
Row flag(const char* key, S s, Control c, Accessor at) { return {key, K::Flag, s, c, kFlag, at}; }
// Every colour row built here gets the PanelColour hook. inkColor is built directly and gets
// InkColour instead.
Row colour(const char* key, S s, Control c, Accessor at) {
    return Row{key, K::Colour, s, c, kColour, at}.hook(Hook::PanelColour);
}
Row choice(const char* key, S s, Control c, Notation n, Accessor at, Hook h) {
    return Row{key, K::Choice, s, c, n, at}.hook(h);
}
// Computed rows have no control and no notation and are read-only, so requireEditable refuses
// them.
Row computed(const char* key, K kind, S s, Accessor at) { return Row{key, kind, s, {}, kNone, at}.readOnly(); }

// Order matters: findField and fieldOf return the first match, and keysUnder lists keys in this
// order.
std::vector<Field> makeTable() {
    using model::TOutline;
    using model::TBorder;
    using model::TRingLine;
    using model::TCenterText;
    using model::TCenterPicture;
    using model::TRetouchSettings;
    using model::TSheetLayout;
    // A default-constructed Control, used for rows that no window control shows.
    const Control none;
    // outlineRadius and outlineRadiusX share edit(6), so fieldOf returns outlineRadius, the
    // earlier row, for that control.
    std::vector<Row> r = {
        // The outline editor ("Форма"). Its fields are placed together, as the
        // editor places an outline: kind, then a click, then typed dimensions.
        choice("outline.outlineKind", S::Outline, speedButton(4), whole(1, 5), outline<&TOutline::outlineKind>,
               Hook::OutlineKind),
        integer("outline.formSizeMm", S::Outline, NumberId::SpinEdit1, whole(1, 200), outline<&TOutline::formSizeMm>),
        number("outline.outlineRadius", S::Outline, edit(6), decimal(), outline<&TOutline::outlineRadius>)
            .hook(Hook::OutlineField),
        number("outline.outlineRadiusX", S::Outline, edit(6), decimal(), outline<&TOutline::outlineRadiusX>)
            .hook(Hook::OutlineField),
        number("outline.outlineRadiusY", S::Outline, edit(7), decimal(), outline<&TOutline::outlineRadiusY>)
            .hook(Hook::OutlineField),
        integer("outline.polygonCornerCount", S::Outline, NumberId::spinedit2, whole(model::kMinPolygonCorners, model::kMaxPolygonCorners),
                outline<&TOutline::polygonCornerCount>)
            .hook(Hook::OutlineField),
        computed("outline.segmentCount", K::Integer, S::Outline, outline<&TOutline::segmentCount>),
        Row{"outline.outlineSegments", K::Segments, S::Outline, none, kNone, segments}.hook(Hook::OutlineField),
        computed("outline.outlineSet", K::Flag, S::Outline, outline<&TOutline::outlineSet>),
        computed("outline.polylineDrawing", K::Flag, S::Outline, outline<&TOutline::polylineDrawing>),
        computed("outline.polylineOpenSegment", K::Flag, S::Outline, outline<&TOutline::polylineOpenSegment>),
        computed("outline.outlineRadiusPx", K::Integer, S::Outline, outline<&TOutline::outlineRadiusPx>),
        computed("outline.outlineRadiusXPx", K::Integer, S::Outline, outline<&TOutline::outlineRadiusXPx>),
        computed("outline.outlineRadiusYPx", K::Integer, S::Outline, outline<&TOutline::outlineRadiusYPx>),
        computed("outline.thumbMouseX", K::Integer, S::Outline, outline<&TOutline::thumbMouseX>),
        computed("outline.thumbMouseY", K::Integer, S::Outline, outline<&TOutline::thumbMouseY>),

        // The border panel.
        flag("border.pictureBorder", S::Border, checkBox(1), border<&TBorder::pictureBorder>),
        number("border.borderLine1Thickness", S::Border, edit(1), decimal(0), border<&TBorder::borderLine1Thickness>),
        number("border.borderLine2Thickness", S::Border, edit(2), decimal(0), border<&TBorder::borderLine2Thickness>),
        number("border.borderGap", S::Border, edit(3), decimal(0), border<&TBorder::borderGap>),
        colour("border.borderColor", S::Border, panelColor(3), border<&TBorder::borderColor>),
        number("border.pictureBorderThickness", S::Border, edit(4), decimal(0),
               border<&TBorder::pictureBorderThickness>),
        integer("border.pictureBorderCount", S::Border, edit(5), whole(1), border<&TBorder::pictureBorderCount>),
        flag("border.pictureBorderUniform", S::Border, checkBox(2), border<&TBorder::pictureBorderUniform>),
        flag("border.pictureBorderEachSide", S::Border, checkBox(7), border<&TBorder::pictureBorderEachSide>),
        Row{"border.pictureBorderImage", K::Picture, S::Border, none, kNone, border<&TBorder::pictureBorderImage>}
            .hook(Hook::NotStored),
        computed("border.pictureBorderThicknessInitial", K::Number, S::Border,
                 border<&TBorder::pictureBorderThicknessInitial>),
        computed("border.pictureBorderCountInitial", K::Integer, S::Border,
                 border<&TBorder::pictureBorderCountInitial>),

        // The ring-line panel, for the line the up-down shows.
        choice("ringLines.*.starKind", S::RingLine, upDown(20), whole(1, model::kStarKinds),
               line<&TRingLine::starKind>, Hook::StarKind),
        number("ringLines.*.underlineThickness", S::RingLine, labeledEdit(5), decimal(0),
               line<&TRingLine::underlineThickness>),
        integer("ringLines.*.underlinePictureCount", S::RingLine, labeledEdit(7), whole(),
                line<&TRingLine::underlinePictureCount>)
            .hook(Hook::NegativeIsOne)
            .viaUpDown(),
        flag("ringLines.*.underlineUniform", S::RingLine, checkBox(9), line<&TRingLine::underlineUniform>),
        flag("ringLines.*.underlineEachSide", S::RingLine, checkBox(8), line<&TRingLine::underlineEachSide>),
        integer("ringLines.*.charWidthPercent", S::RingLine, labeledEdit(4), whole(1),
                line<&TRingLine::charWidthPercent>)
            .viaUpDown(),
        integer("ringLines.*.charHeightPercent", S::RingLine, labeledEdit(6), whole(1),
                line<&TRingLine::charHeightPercent>)
            .viaUpDown(),
        choice("ringLines.*.linePlacement", S::RingLine, TextId::ComboBox1, whole(0, 2),
               line<&TRingLine::linePlacement>, Hook::Placement),
        number("ringLines.*.topOffset", S::RingLine, labeledEdit(1), decimal(), line<&TRingLine::topOffset>),
        number("ringLines.*.bottomOffset", S::RingLine, labeledEdit(2), decimal(), line<&TRingLine::bottomOffset>),
        flag("ringLines.*.underlineFromPictures", S::RingLine, checkBox(6), line<&TRingLine::underlineFromPictures>),
        flag("ringLines.*.inverted", S::RingLine, checkBox(5), line<&TRingLine::inverted>),
        integer("ringLines.*.shiftPercent", S::RingLine, labeledEdit(3), whole(), line<&TRingLine::shiftPercent>)
            .viaUpDown(),
        colour("ringLines.*.underlineColor", S::RingLine, panelColor(4), line<&TRingLine::underlineColor>),
        Row{"ringLines.*.underlinePicture", K::Picture, S::RingLine, none, kNone, underlinePicture}.hook(Hook::Picture),

        // Ring texts and their settings.
        Row{"upperText", K::StyledText, S::Design, none, kNone, top<&TSealDesign::upperText>}.hook(Hook::UpperText),
        Row{"lowerText", K::StyledText, S::Design, none, kNone, top<&TSealDesign::lowerText>}.hook(Hook::LowerText),
        number("ringMmPerPt", S::Design, edit(11), decimal(), top<&TSealDesign::ringMmPerPt>)
            .hook(Hook::PositiveOrTenth)
            .echoes()
            .waitsForText()
            .then(After::RingFontMm),
        number("charInterval", S::Design, edit(10), decimal(0), top<&TSealDesign::charInterval>),
        flag("autoDistribution", S::Design, checkBox(4), top<&TSealDesign::autoDistribution>),
        flag("minimalIndent", S::Design, checkBox(3), top<&TSealDesign::minimalIndent>),
        flag("splitBySides", S::Design, checkBox(10), top<&TSealDesign::splitBySides>),
        flag("angleQuotes", S::Design, checkBox(14), top<&TSealDesign::angleQuotes>),

        // The center panel.
        Row{"center.centerText", K::StyledText, S::Design, none, kNone, center<&TCenterText::centerText>}
            .hook(Hook::CenterText),
        number("center.centerMmPerPt", S::Design, edit(15), decimal(), center<&TCenterText::centerMmPerPt>)
            .hook(Hook::PositiveOrTenth)
            .echoes()
            .then(After::CenterFontMm),
        integer("center.centerCharWidthPercent", S::Design, labeledEdit(9), whole(1),
                center<&TCenterText::centerCharWidthPercent>),
        integer("center.centerCharHeightPercent", S::Design, labeledEdit(10), whole(1),
                center<&TCenterText::centerCharHeightPercent>),
        number("center.centerCharSpacing", S::Design, labeledEdit(16), decimal(0),
               center<&TCenterText::centerCharSpacing>)
            .echoes(),
        number("center.centerLineSpacing", S::Design, labeledEdit(17), decimal(0),
               center<&TCenterText::centerLineSpacing>)
            .echoes(),

        // The center pictures, for the picture the up-down shows.
        flag("centerPictures.*.enabled", S::CenterPicture, checkBox(12), picture<&TCenterPicture::enabled>),
        flag("centerPictures.*.autoSize", S::CenterPicture, checkBox(13), picture<&TCenterPicture::autoSize>),
        integer("centerPictures.*.widthPercent", S::CenterPicture, labeledEdit(11), whole(),
                picture<&TCenterPicture::widthPercent>),
        integer("centerPictures.*.heightPercent", S::CenterPicture, labeledEdit(12), whole(),
                picture<&TCenterPicture::heightPercent>),
        number("centerPictures.*.offsetX", S::CenterPicture, labeledEdit(15), decimal(),
               picture<&TCenterPicture::offsetX>),
        number("centerPictures.*.offsetY", S::CenterPicture, labeledEdit(14), decimal(),
               picture<&TCenterPicture::offsetY>),
        colour("centerPictures.*.color", S::CenterPicture, panelColor(5), picture<&TCenterPicture::color>),
        computed("centerPictures.*.colorAtLoad", K::Colour, S::CenterPicture, picture<&TCenterPicture::colorAtLoad>),
        Row{"centerPictures.*.bitmap", K::Picture, S::CenterPicture, none, kNone, picture<&TCenterPicture::bitmap>}
            .hook(Hook::Picture),

        integer("pictureBrightness", S::Design, NumberId::TrackBar1, whole(0, model::kMaxPictureBrightness),
                top<&TSealDesign::pictureBrightness>)
            .silent(),
        number("outlineLineThickness", S::Design, labeledEdit(13), decimal(0), top<&TSealDesign::outlineLineThickness>)
            .echoes(),
        Row{"inkColor", K::Colour, S::Design, NumberId::TrackBar2, kColour, top<&TSealDesign::inkColor>}.hook(
            Hook::InkColour),
        choice("retouchMode", S::Design, speedButton(28), whole(0, 1), top<&TSealDesign::retouchMode>,
               Hook::RetouchMode),

        // The seal bitmap tab.
        integer("retouch.resolution", S::Retouch, edit(13), upDownRange(22), retouch<&TRetouchSettings::resolution>)
            .silent()
            .shownAt(upDown(22)),
        integer("retouch.rotationAngle", S::Retouch, edit(14), upDownRange(39),
                retouch<&TRetouchSettings::rotationAngle>)
            .silent()
            .shownAt(upDown(39)),
        integer("retouch.lineCount", S::Retouch, edit(17), upDownRange(40),
                retouch<&TRetouchSettings::lineCount>)
            .silent(),
        integer("retouch.tolerance", S::Retouch, edit(18), upDownRange(41), retouch<&TRetouchSettings::tolerance>)
            .silent(),

        // The sheet: it places the seal on paper and does not change it.
        number("sheet.sheetWidthCm", S::Design, labeledEdit(18), decimal(1), sheet<&TSheetLayout::sheetWidthCm>)
            .echoes()
            .silent()
            .then(After::SheetSize),
        number("sheet.sheetHeightCm", S::Design, labeledEdit(19), decimal(1), sheet<&TSheetLayout::sheetHeightCm>)
            .echoes()
            .silent()
            .then(After::SheetSize),
        number("sheet.placementXCm", S::Design, labeledEdit(20), decimal(0), sheet<&TSheetLayout::placementXCm>)
            .echoes()
            .silent()
            .then(After::SheetCross),
        number("sheet.placementYCm", S::Design, labeledEdit(21), decimal(0), sheet<&TSheetLayout::placementYCm>)
            .echoes()
            .silent()
            .then(After::SheetCross),

        // Which line, picture and editor the panels show.
        choice("currentRingLine", S::Design, upDown(21), whole(1, model::kRingLineCount),
               top<&TSealDesign::currentRingLine>, Hook::CurrentRingLine),
        choice("activeRingEditor", S::Design, none, whole(1, 2), top<&TSealDesign::activeRingEditor>,
               Hook::ActiveEditor),
        choice("currentCenterPicture", S::Design, upDown(32), whole(1, model::kCenterPictureCount),
               top<&TSealDesign::currentCenterPicture>, Hook::CurrentPicture),

        // Working values that travel with the design.
        computed("renderLineIndex", K::Integer, S::Design, top<&TSealDesign::renderLineIndex>),
        computed("renderFull", K::Flag, S::Design, top<&TSealDesign::renderFull>),
        computed("fontControlsUpdating", K::Flag, S::Design, top<&TSealDesign::fontControlsUpdating>),
        computed("lowerTextActive", K::Flag, S::Design, top<&TSealDesign::lowerTextActive>),
        computed("pathLength", K::Number, S::Design, top<&TSealDesign::pathLength>),
        computed("lastIncrement", K::Number, S::Design, top<&TSealDesign::lastIncrement>),
        computed("innerRadius", K::Number, S::Design, top<&TSealDesign::innerRadius>),
        computed("spareInt", K::Integer, S::Design, top<&TSealDesign::spareInt>),
        computed("spareFlag", K::Flag, S::Design, top<&TSealDesign::spareFlag>),
    };
    // Slices each Row back to its Field base; the builder methods set nothing outside that base.
    return {r.begin(), r.end()};
}

// Splits at every dot and keeps empty parts: 'a..b' gives a, '' and b, and an empty key gives one
// empty part.
std::vector<std::string> split(const std::string& key) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= key.size(); ++i)
        if (i == key.size() || key[i] == '.') {
            parts.push_back(key.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// Rejoins the first n parts with dots. An n beyond the part count joins them all, and an n of 0
// gives an empty string.
std::string join(const std::vector<std::string>& parts, size_t n) {
    std::string out;
    for (size_t i = 0; i < n && i < parts.size(); ++i) out += (i ? "." : "") + parts[i];
    return out;
}

// At most nine digits, so stoi on an index cannot overflow int. No sign or space is accepted.
bool isIndex(const std::string& s) {
    return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Reads whichever numeric pointer the ref holds and widens it to double; a ref holding any other
// alternative reads as 0.
double numberIn(const FieldRef& ref) {
    if (auto p = std::get_if<double*>(&ref)) return **p;
    if (auto p = std::get_if<int32_t*>(&ref)) return **p;
    if (auto p = std::get_if<uint8_t*>(&ref)) return **p;
    return 0;
}

// Stores by the pointer's type. Int and byte targets truncate toward zero, so 2.7 stores 2. Refs
// to non-numeric values are left untouched.
void storeNumber(const FieldRef& ref, double v) {
    if (auto p = std::get_if<double*>(&ref)) **p = v;
    else if (auto p = std::get_if<int32_t*>(&ref)) **p = static_cast<int32_t>(v);
    else if (auto p = std::get_if<uint8_t*>(&ref)) **p = static_cast<uint8_t>(v);
}

// Decimal notations defer to formatGeneral with the locale's separator. Whole ones round first.
// With grouping on and a locale separator, one is inserted before each group of three digits
// counted from the right, so 1234567 with a space becomes '1 234 567'. The sign is set aside and
// put back, so -1234 with ',' gives '-1,234'.
std::string Notation::format(double v, const NumberLocale& locale) const {
    if (decimal) return formatGeneral(v, locale.decimal);
    // llround rounds halves away from zero, so 2.5 shows as 3.
    const int64_t n = std::llround(v);
    if (!thousands || locale.thousands.empty()) return std::to_string(n);
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += locale.thousands;
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

// Decimal text goes through readDecimal. Whole text goes through readWhole, which is told whether
// grouping is allowed, and is then widened to double.
bool Notation::parse(std::string_view text, const NumberLocale& locale, double& out) const {
    if (decimal) return readDecimal(text, locale, out);
    int32_t v;
    if (!readWhole(text, locale, thousands, v)) return false;
    out = v;
    return true;
}

// Valid and Invalid come from a full parse. Intermediate marks text that typing could still make
// valid.
TextState Notation::classify(std::string_view text, const NumberLocale& locale) const {
    // A prefix of a number that typing may complete: nothing, a sign, or a
    // number that ends in its separator or an open exponent.
    std::string probe(text);
    // An empty text or a lone sign is incomplete in both notations.
    if (probe.empty() || probe == "-" || probe == "+") return TextState::Intermediate;
    double v;
    if (decimal) {
        const char last = probe.back();
        if (last == locale.decimal || last == '.' || last == ',' || last == 'e' || last == 'E' || last == '-' ||
            last == '+')
            if (parse(probe + '0', locale, v)) return TextState::Intermediate;
    }
    return parse(text, locale, v) ? TextState::Valid : TextState::Invalid;
}

// Hooked rows replace the range. NegativeIsOne turns any negative into 1 but keeps 0, and
// PositiveOrTenth turns 0 or less into 0.1. Otherwise the value is clamped to the notation's
// bounds, so 250 for formSizeMm becomes 200.
double Field::corrected(double v) const {
    if (hook == Hook::NegativeIsOne) return v < 0 ? 1 : v;
    if (hook == Hook::PositiveOrTenth) return v > 0 ? v : 0.1;
    return std::clamp(v, notation.lo, notation.hi);
}

// How many instances a '*' row stands for; findField checks its index against this upper bound.
int Field::count() const {
    if (scope == Scope::RingLine) return model::kRingLineCount;
    if (scope == Scope::CenterPicture) return model::kCenterPictureCount;
    return 1;
}

// Built on the first call as a function-local static and kept for the program's lifetime, so spans
// into it stay valid.
std::span<const Field> fields() {
    static const std::vector<Field> table = makeTable();
    return table;
}

// A None control never matches, so rows without a control cannot be found this way. For a control
// that several rows share, the first row in table order is returned.
const Field* fieldOf(Control c) {
    if (c.type == Control::None) return nullptr;
    for (const Field& f : fields())
        if (f.control == c) return &f;
    return nullptr;
}

std::string keyOf(const FieldAt& at) {
    std::string key = at.field->key;
    // Replaces the '*' with the index, so ringLines.*.inverted at index 3 gives
    // ringLines.3.inverted. Keys without a star are kept as they are.
    if (const size_t star = key.find('*'); star != std::string::npos) key.replace(star, 1, std::to_string(at.index));
    return key;
}

void requireEditable(const FieldAt& at) {
    // Both messages name the concrete key, including its index.
    if (at.field->hook == Hook::NotStored)
        throw FieldError(keyOf(at), "is not stored in a design file, so it cannot be set");
    if (at.field->hook == Hook::ReadOnly) throw FieldError(keyOf(at), "is worked out by the program and cannot be set");
}

// Returns each distinct next part below prefix once, in table order, as a full key prefix. Under
// 'outline' it gives 'outline.outlineKind', 'outline.formSizeMm' and so on; under '' it gives
// top-level names such as 'outline', 'border' and 'ringLines'.
std::vector<std::string> keysUnder(const std::string& prefix) {
    std::vector<std::string> keys;
    const std::string head = prefix.empty() ? "" : prefix + ".";
    for (const Field& f : fields()) {
        const std::string key = f.key;
        // A head longer than the key compares unequal, so short keys are skipped.
        if (key.compare(0, head.size(), head) != 0) continue;
        // The next part below the prefix, once each.
        const size_t dot = key.find('.', head.size());
        const std::string next = key.substr(0, dot);
        if (std::find(keys.begin(), keys.end(), next) == keys.end()) keys.push_back(next);
    }
    return keys;
}

// Matches the key part by part against each row, where a '*' part accepts any index of up to nine
// digits. An exact match returns the row, with its index checked against count(). Otherwise the
// function remembers the row that matched the most leading parts and throws, listing the keys
// under that prefix: 'outline.radius' lists the keys under 'outline'.
FieldAt findField(const std::string& key) {
    const std::vector<std::string> parts = split(key);
    size_t known = 0;  // how many leading parts name something that exists
    std::string pattern;
    for (const Field& f : fields()) {
        const std::vector<std::string> rowParts = split(f.key);
        size_t same = 0;
        while (same < parts.size() && same < rowParts.size() &&
               (parts[same] == rowParts[same] || (rowParts[same] == "*" && isIndex(parts[same]))))
            ++same;
        // Both must end together, so 'outline' alone matches rows partly but names none of them.
        if (same == parts.size() && same == rowParts.size()) {
            FieldAt at{&f, 0};
            for (size_t i = 0; i < rowParts.size(); ++i)
                if (rowParts[i] == "*") {
                    at.index = std::stoi(parts[i]);
                    // Index 0, or any index above count(), is refused, as in ringLines.0.inverted.
                    if (at.index < 1 || at.index > f.count())
                        throw FieldError(key, "the index counts from 1 to " + std::to_string(f.count()));
                }
            return at;
        }
        // Only a strictly longer match replaces the best one, so ties keep the earliest row.
        if (same > known) {
            known = same;
            pattern = join(rowParts, same);
        }
    }
    // When no part matches, pattern is empty and every top-level name is listed.
    std::vector<std::string> keys = keysUnder(pattern);
    std::string list;
    for (std::string k : keys) {
        // Rewrites each listed key to begin with the caller's own leading parts, so a '*' shows as
        // the typed index. A bad 'ringLines.2.x' lists 'ringLines.2.starKind' and so on.
        if (!pattern.empty()) k = join(split(key), known) + k.substr(pattern.size());
        list += (list.empty() ? "" : ", ") + k;
    }
    throw FieldError(key, "no such key; " + (pattern.empty() ? std::string("the keys are: ")
                                                               : "the keys under " + join(split(key), known) + " are: ") +
                              list);
}

}  // namespace orvex::form
