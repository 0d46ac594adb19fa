// The field table: one row per field of the design, saying where the window
// shows it, how its value is written and read, which record it belongs to and
// how to reach it. The window's handlers, the panel refills, the start-up
// controls, `dump` and `set` all walk this one table, so adding a field means
// adding one row. Rules that do not fit a row are named hooks on it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/form/controls.h"
#include "core/model/design.h"

namespace orvex::form {

using orvex::NumberLocale;

enum class FieldKind : uint8_t { Number, Integer, Flag, Colour, Picture, StyledText, Choice, Segments };

// Which record a field lives in. Ring-line and center-picture fields are shown
// for the current line or picture; their keys carry the index ("*").
enum class Scope : uint8_t { Design, Outline, Border, RingLine, CenterPicture, Retouch };

// The window control a field lives in.
struct Control {
    enum Type : uint8_t { None, Text, Flag, Number };
    Type type = None;
    uint8_t id = 0;

    constexpr Control() = default;
    constexpr Control(TextId t) : type(Text), id(static_cast<uint8_t>(t)) {}
    constexpr Control(FlagId f) : type(Flag), id(static_cast<uint8_t>(f)) {}
    constexpr Control(NumberId n) : type(Number), id(static_cast<uint8_t>(n)) {}
    TextId text() const { return static_cast<TextId>(id); }
    FlagId flag() const { return static_cast<FlagId>(id); }
    NumberId number() const { return static_cast<NumberId>(id); }
    bool operator==(const Control&) const = default;
};

// The line and picture up-downs count the other way: position p shows record
// count + 1 - p, and record k stands at position count + 1 - k.
constexpr int ringLineSwitch(int v) { return model::kRingLineCount + 1 - v; }
constexpr int pictureSwitch(int v) { return model::kCenterPictureCount + 1 - v; }

// How a text reads while it is being typed into a field.
enum class TextState : uint8_t { Intermediate, Valid, Invalid };

// The notation of a field's value and its range. For typed fields the range
// is the clamp the handler applies to what was typed; for the others it is
// the set of values the control can take.
struct Notation {
    bool decimal = false;    // a decimal fraction, in the locale's notation
    bool thousands = false;  // whole numbers shown with the thousands separator
    double lo = -1e308, hi = 1e308;

    bool inRange(double v) const { return v >= lo && v <= hi; }
    // The value as the field shows it.
    std::string format(double v, const NumberLocale& locale) const;
    // Reads a complete text; false when it is not a value of this notation.
    bool parse(std::string_view text, const NumberLocale& locale, double& out) const;
    // A partial text ("", "-", "0,") is intermediate: typing may still make it valid.
    TextState classify(std::string_view text, const NumberLocale& locale) const;
};

// The rules that are not a plain store of the parsed value.
enum class Hook : uint8_t {
    None,
    ReadOnly,          // computed or working values: shown, never edited
    NotStored,         // edited in the window but not kept in a design file
    NegativeIsOne,     // a negative count means one picture
    PositiveOrTenth,   // a scale that is not positive becomes 0.1
    OutlineField,      // the outline editor's fields (placement, segments)
    OutlineKind,       // the kind buttons
    Placement,         // the ring-line placement list
    StarKind,          // the star up-down and its sample
    PanelColour,       // a colour chosen in the dialog of its panel
    InkColour,         // the R, G, B sliders
    Picture,           // a picture opened from a file
    UpperText, LowerText, CenterText,  // the rich-text editors
    RetouchMode,       // the mode buttons
    CurrentRingLine,   // the line switch (51 - position)
    CurrentPicture,    // the picture switch (6 - position)
    ActiveEditor,      // which ring editor has the focus
};

// What a text handler does after the value is stored.
enum class After : uint8_t { None, RingFontMm, CenterFontMm, SheetSize, SheetCross };

// How the panel refill after a line or picture switch sets the control: its
// text, the position of its attached up-down (which keeps the value within
// the up-down's range), or quietly with no handler.
enum class Refill : uint8_t { ViaText, ViaUpDown, Quiet };

using FieldRef = std::variant<double*, int32_t*, uint8_t*, raster::Bitmap*, text::StyledText*, model::TOutline*>;
using Accessor = FieldRef (*)(model::TSealDesign&, int index);

// A numeric field's value as a double, and back; other kinds read as 0 and
// take nothing.
double numberIn(const FieldRef& ref);
void storeNumber(const FieldRef& ref, double v);

struct Field {
    const char* key;  // the dump path; "*" stands for the 1-based index
    FieldKind kind;
    Scope scope;
    Control control;
    Notation notation;
    Accessor at;
    Hook hook = Hook::None;
    After after = After::None;
    Refill refill = Refill::ViaText;
    bool echo = false;       // the handler writes the stored value back into the text
    bool showr = true;       // the handler marks the preview stale
    bool skipEmpty = false;  // an empty text is ignored (the window is starting up)
    std::optional<NumberId> position{};  // an up-down that shows the stored value

    bool editable() const { return hook != Hook::ReadOnly && hook != Hook::NotStored; }
    // What the field's handler stores for a typed value: a negative count is
    // one picture, a scale that is not positive a tenth, others are clamped
    // to the notation's range.
    double corrected(double v) const;
    bool typed() const { return control.type == Control::Text && (hook == Hook::None || hook == Hook::NegativeIsOne ||
                                                                  hook == Hook::PositiveOrTenth); }
    bool indexed() const { return scope == Scope::RingLine || scope == Scope::CenterPicture; }
    int count() const;  // how many records an indexed field has
};

// Every field, in the order `dump` prints them.
std::span<const Field> fields();

// The row that handles a control, or null.
const Field* fieldOf(Control c);

// A key with its index resolved: "ringLines.2.topOffset".
struct FieldAt {
    const Field* field = nullptr;
    int index = 0;  // 1-based for indexed fields, else 0
};

// An edit that names a field but cannot be applied; the message names the key.
class FieldError : public Error {
public:
    FieldError(const std::string& key, const std::string& why) : Error(key + ": " + why) {}
};

// Finds a key. An unknown key raises FieldError listing the keys under its
// known prefix; an index out of range says the range.
FieldAt findField(const std::string& key);

// The key with its index written out ("ringLines.2.topOffset").
std::string keyOf(const FieldAt& at);
// Raises FieldError for a field that cannot be edited: one the program works
// out, or one a design file does not keep.
void requireEditable(const FieldAt& at);

// The keys under a prefix ("border", "ringLines.*"), as `set` takes them.
std::vector<std::string> keysUnder(const std::string& prefix);

}  // namespace orvex::form
