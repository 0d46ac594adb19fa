// Typing into a field: the notation each field is typed in, the states of
// a half-typed text, leaving a field, and the edits `set` makes by key.
#include "core/form/form.h"

#include "core/base/number_text.h"
#include "core/form/form_p.h"
#include "core/text/utf8.h"

namespace orvex::form {

using namespace detail;

// A null result means the field takes free text; only editable Number or Integer fields, plus the
// four listed ids, get a notation.
const Notation* Form::notationOf(TextId id) {
    // The font sizes act on the editors' selection and the polyline's end
    // point on the segment list; they have no row of their own.
    static constexpr Notation kWhole{false, false, -2147483648.0, 2147483647.0};
    static constexpr Notation kDecimal{true, false, -1e308, 1e308};
    switch (id) {
        case TextId::FontSize:
        case TextId::Fontsizec: return &kWhole;
        case TextId::Edit8:
        case TextId::Edit9: return &kDecimal;
        default: break;
    }
    const Field* f = fieldOf(id);
    if (!f || !f->editable() || (f->kind != FieldKind::Number && f->kind != FieldKind::Integer)) return nullptr;
    return &f->notation;
}

const Notation* Form::shownNotationOf(TextId id) {
    static constexpr Notation kDecimal{true, false, -1e308, 1e308};
    // The millimetre fields are read-only, but they display decimals, so they get a decimal
    // notation for conversion and messages.
    if (id == edit(12) || id == edit(16)) return &kDecimal;
    return notationOf(id);
}

// Text is renotated into locale `to` only for fields with a notation; any other text is returned
// unchanged.
std::string Form::inNotation(TextId id, std::string_view text, const NumberLocale& to) {
    const Notation* n = shownNotationOf(id);
    return n ? renotate(text, to, n->decimal, n->thousands) : std::string(text);
}

// Says the typed text is not a number, or not a whole number when the notation has no decimals. It
// then tells what the field kept, or that nothing changed when kept is empty, and appends the
// conversion error.
std::string Form::notANumberMessage(TextId id, const std::string& typed, const std::string& kept,
                                    const std::string& conversionError) {
    const Notation* n = shownNotationOf(id);
    const char* what = n && !n->decimal ? "не целое число" : "не число";
    std::string text = "«" + typed + "» — " + what + ". В поле «" + caption(id) + "» ";
    text += kept.empty() ? "ничего не изменилось" : "оставлено " + kept;
    return text + " (" + conversionError + ")";
}

// Free-text fields are stored straight away. For numeric fields, any state other than Valid, such
// as a half-typed text, is returned without storing. typing_ holds the id only during setText, so
// handlers such as sheetSizeChanged can defer their clamps. It is cleared even when setText
// throws, and the exception is rethrown.
TextState Form::typeInField(TextId id, const std::string& text) {
    const Notation* n = notationOf(id);
    if (!n) {
        setText(id, text);
        return TextState::Valid;
    }
    const TextState state = n->classify(text, locale_);
    if (state != TextState::Valid) return state;
    typing_ = id;
    try {
        setText(id, text);
    } catch (...) {
        typing_.reset();
        throw;
    }
    typing_.reset();
    return state;
}

void Form::leaveField(TextId id, const std::string& shown) {
    const Notation* n = notationOf(id);
    if (!n) return;
    // The stored value, in the field's notation; fields whose value lives
    // elsewhere (the outline's, the font sizes) show the last text stored.
    const Field* f = fieldOf(id);
    // The field is reformatted from its stored value before any conversion error is raised, so the
    // control shows what was kept. followEdit then resynchronises any attached up-down.
    if (f && f->typed()) {
        controls_.text(id) = f->notation.format(fieldValue(*f, design_, indexOf(*f, design_)), locale_);
        followEdit(controls_, id, locale_);
    }
    // Leaving a sheet-size field ends the deferred clamp: the miniature from before typing is
    // compared with the current one, and the placement is pulled onto the sheet only if the size
    // really changed.
    if (sheetBeforeTyping_ && (id == labeledEdit(18) || id == labeledEdit(19))) {
        const SheetMiniature before = *sheetBeforeTyping_;
        sheetBeforeTyping_.reset();
        if (before.width != sheet_.width || before.height != sheet_.height) keepPlacementOnSheet();
        showcr();
    }
    if (n->classify(shown, locale_) == TextState::Invalid) {
        // Raises the conversion error of the notation for this text.
        if (n->decimal) parseDecimal(shown, locale_);
        parseWhole(shown, locale_, n->thousands);
    }
}

// Stores the raw text and runs its handler, with no classification and without setting typing_.
void Form::type(TextId id, const std::string& text) {
    controls_.text(id) = text;
    runTextHandler(id);
}

// Bounds are printed with '.' as the decimal separator, whatever the locale.
std::string Form::rangeText(const Field& f) {
    auto n = [](double v) { return formatGeneral(v, '.'); };
    if (f.kind == FieldKind::Flag) return "takes 0 or 1";
    if (f.kind == FieldKind::Colour) return "takes a colour 0..16777215 (0x00BBGGRR) or #RRGGBB";
    return "takes a whole number from " + n(f.notation.lo) + " to " + n(f.notation.hi);
}

// Moves up-down 21 to match the line, makes the line current, and refills the ring-line panel
// through changel.
void Form::showRingLine(int k) {
    controls_.number(upDown(21)) = ringLineSwitch(k);
    design_.currentRingLine = static_cast<uint8_t>(k);
    changel();
}

void Form::showCenterPicture(int k) {
    controls_.number(upDown(32)) = pictureSwitch(k);
    showPicture(k);
}

void Form::typeEditorText(Editor e, const std::string& utf8) {
    // A line break, or the two characters \n, starts a paragraph; the text
    // takes the style of its first character, or Arial 15 pt.
    const std::string plain = text::withParagraphBreaks(utf8);
    text::StyledText& t = editorText(e);
    text::CharStyle style = t.styles().empty() ? text::CharStyle{} : t.styles().front();
    if (t.styles().empty()) {
        style.fontName = text::kDefaultFontName;
        style.sizePt = 15;
    }
    std::u32string chars = text::fromUtf8(plain);
    // Removing '\r' makes a CRLF pair give a single break.
    std::erase(chars, U'\r');
    t.setPlain(chars, style);
    editorChanged(e);
}

// Editability is checked first, and keyOf names the field in any FieldError. Outline fields bypass
// the panels entirely. Out-of-range numbers are rejected here only for fields that are not typed.
// A value that is not a double gives v = 0.
void Form::editField(const FieldAt& at, const FieldValue& value) {
    const Field& f = *at.field;
    const std::string key = keyOf(at);
    requireEditable(at);
    if (f.scope == Scope::Outline) {
        placeOutline({{&f, value}});
        return;
    }
    const double* number = std::get_if<double>(&value);
    if (number && !f.typed() && !f.notation.inRange(*number)) throw FieldError(key, rangeText(f));

    // A ring-line or picture field is edited on its panel: switch to it and back.
    const int savedLine = design_.currentRingLine, savedPicture = design_.currentCenterPicture;
    // Ring-line and picture fields are edited through their panels, so the panel switches to the
    // requested record and back afterwards.
    const bool otherLine = f.scope == Scope::RingLine && at.index != savedLine;
    const bool otherPicture = f.scope == Scope::CenterPicture && at.index != savedPicture;
    if (otherLine) showRingLine(at.index);
    if (otherPicture) showCenterPicture(at.index);

    const double v = number ? *number : 0;
    switch (f.hook) {
        case Hook::Placement: choosePlacement(static_cast<int>(v)); break;
        case Hook::StarKind:
            // The arrow sets the record from the position.
            controls_.number(upDown(20)) = static_cast<int32_t>(v) + 1;
            upDownClick(upDown(20), false);
            break;
        case Hook::PanelColour:
            // panelNumber computes (id - Panel1Color) / 2 + 1, so colour ids come in pairs per
            // panel. Panels 3 and 4 are the border and underline, and any other panel is the
            // picture.
            switch (panelNumber(f.control.number())) {
                case 3: chooseBorderColor(static_cast<TColor>(v)); break;
                case 4: chooseUnderlineColor(static_cast<TColor>(v)); break;
                default: choosePictureColor(static_cast<TColor>(v)); break;
            }
            break;
        case Hook::InkColour: chooseInkColor(static_cast<TColor>(v)); break;
        case Hook::Picture:
            // std::get throws bad_variant_access when the value is not a bitmap.
            if (f.scope == Scope::RingLine) openUnderlinePicture(std::get<raster::Bitmap>(value));
            else openCenterPicture(std::get<raster::Bitmap>(value));
            break;
        case Hook::UpperText: typeEditorText(Editor::Upper, std::get<std::string>(value)); break;
        case Hook::LowerText: typeEditorText(Editor::Lower, std::get<std::string>(value)); break;
        case Hook::CenterText: typeEditorText(Editor::Center, std::get<std::string>(value)); break;
        case Hook::RetouchMode: chooseRetouchMode(v != 0); break;
        case Hook::CurrentRingLine: showRingLine(static_cast<int>(v)); break;
        case Hook::CurrentPicture: showCenterPicture(static_cast<int>(v)); break;
        case Hook::ActiveEditor: setActiveRingEditor(static_cast<int>(v)); break;
        default:
            switch (f.control.type) {
                // Plain fields go through their control type, and text fields are formatted in the
                // field's own notation.
                case Control::Text: setText(f.control.text(), f.notation.format(v, locale_)); break;
                case Control::Flag: setChecked(f.control.flag(), v != 0); break;
                case Control::Number: setNumber(f.control.number(), static_cast<int32_t>(v)); break;
                case Control::None: break;
            }
    }
    // The ring line is restored before the picture, undoing the switches in the same order they
    // were made.
    if (otherLine) showRingLine(savedLine);
    if (otherPicture) showCenterPicture(savedPicture);
}

}  // namespace orvex::form
