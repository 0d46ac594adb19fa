// The form: the start-up controls, the fields shown from the design and the
// change handlers of the text controls, run from the field table.
#include "core/form/form.h"

#include <algorithm>

#include "core/base/number_text.h"
#include "core/base/numbers.h"
#include "core/form/form_p.h"
#include "core/text/codepage.h"
#include "core/text/utf8.h"

namespace orvex::form {

using namespace detail;

// Binds the form to a design and a control state it does not own; both must outlive it. Only the
// miniature and its cross are worked out here, and the controls are left as they are.
Form::Form(model::TSealDesign& design, ControlState& controls, NumberLocale locale)
    : design_(design), controls_(controls), locale_(std::move(locale)) {
    // The miniature as the window shows it now; nothing in the design moves.
    sheet_ = miniatureFor(design_.sheet);
    showcr();
}

// Writes a number in the general format with the form's decimal separator.
std::string Form::num(double v) const { return formatGeneral(v, locale_.decimal); }

// The star glyph is a single code-page 1251 byte; it is decoded and re-encoded as UTF-8 because
// control texts are kept in UTF-8.
std::string Form::starSampleText(int starKind) {
    const uint8_t code = model::starGlyph(starKind).code;
    return text::toUtf8(text::fromCp1251(std::string(1, static_cast<char>(code))));
}

// Order matters: the defaults the design does not cover come first, then every field writes its
// own controls over them, and the per-text follow-up runs last so it sees the final texts.
ControlState Form::startupControls(const model::TSealDesign& d, const NumberLocale& locale) {
    ControlState c;
    // What the design does not say: the font controls, the idle polyline
    // fields, the plain panels and the up-down start positions.
    c.text(TextId::fontnamec) = d.center.centerText.typingStyle().fontName;
    c.text(TextId::FontName) = d.upperText.typingStyle().fontName;
    c.text(TextId::Fontsizec) = std::to_string(roundEven(d.center.centerText.typingStyle().sizePt));
    c.text(TextId::FontSize) = std::to_string(roundEven(d.upperText.typingStyle().sizePt));
    c.text(edit(8)) = std::string(1, '0');  // not a literal: g++ 12 warns falsely on that
    c.text(edit(9)) = std::string(1, '0');
    for (int k : {1, 2, 6}) {
        c.number(panelColor(k)) = clBtnFace;
        c.number(panelFontColor(k)) = clWindowText;
    }
    c.number(panelColor(7)) = clWindow;
    c.number(panelFontColor(7)) = clWindowText;
    // Each up-down starts at the position its info table gives; fields with a `position` overwrite
    // theirs in the loop below.
    for (int k = 1; k <= kUpDownCount; ++k) c.number(upDown(k)) = upDownInfo(upDown(k)).start;
    // Every field shows its value: the current line and picture for theirs.
    for (const Field& f : fields()) showField(c, f, d, locale);
    // The same follow-up `runTextHandler` begins with, run on every text without any handler, so a
    // fresh window matches one whose texts were typed.
    for (int i = 0; i < kTextCount; ++i) followEdit(c, static_cast<TextId>(i), locale);
    return c;
}

// The 1-based record a ring-line or picture field refers to, clamped into range: a current line of
// 0 reads record 1, and one past the count reads the last. Design-wide scopes get 0.
int Form::indexOf(const Field& f, const model::TSealDesign& d) {
    if (f.scope == Scope::RingLine) return std::clamp<int>(d.currentRingLine, 1, model::kRingLineCount);
    if (f.scope == Scope::CenterPicture) return std::clamp<int>(d.currentCenterPicture, 1, model::kCenterPictureCount);
    return 0;
}

double Form::fieldValue(const Field& f, const model::TSealDesign& d, int index) {
    // The accessor takes a mutable design, but the value is only read here. Non-numeric kinds read
    // as 0.
    return numberIn(f.at(const_cast<model::TSealDesign&>(d), index));
}

void Form::showField(ControlState& c, const Field& f, const model::TSealDesign& d, const NumberLocale& locale) {
    const double v = fieldValue(f, d, indexOf(f, d));
    // Hooks that show their value in their own way come first. Texts, pictures and computed values
    // return without touching a control.
    switch (f.hook) {
        case Hook::ReadOnly:
        case Hook::NotStored:
        case Hook::Picture:
        case Hook::UpperText:
        case Hook::LowerText:
        case Hook::CenterText:
        case Hook::ActiveEditor: return;
        case Hook::OutlineKind:
            // Exactly one of buttons 4..8 goes down: kind 1 gives button 4, kind 5 gives button 8,
            // and an out-of-range kind such as 0 clamps to button 4.
            for (int b = 4; b <= 8; ++b) c.flag(speedButton(b)) = b == 3 + std::clamp<int>(static_cast<int>(v), 1, 5);
            return;
        case Hook::Placement: c.text(TextId::ComboBox1) = model::kPlacementNames[std::clamp(static_cast<int>(v), 0, 2)]; return;
        case Hook::StarKind:
            c.number(upDown(20)) = std::clamp(static_cast<int>(v), 1, model::kStarKinds);
            c.text(labeledEdit(8)) = starSampleText(static_cast<int>(v));
            return;
        case Hook::PanelColour: {
            const int k = panelNumber(f.control.number());
            c.number(panelColor(k)) = static_cast<TColor>(v);
            // The panel's font colour is set to the inverse of its colour.
            c.number(panelFontColor(k)) = inverseColor(static_cast<TColor>(v));
            return;
        }
        case Hook::InkColour: {
            const auto ink = static_cast<TColor>(v);
            // Unpacks the colour into the three sliders; `runFieldHandler` packs them back as
            // 65536·B + 256·G + R, so R 1, G 2, B 3 becomes 197121.
            c.number(NumberId::TrackBar2) = colorRed(ink);
            c.number(NumberId::TrackBar3) = colorGreen(ink);
            c.number(NumberId::TrackBar4) = colorBlue(ink);
            return;
        }
        case Hook::RetouchMode:
            c.flag(speedButton(28)) = v != 0;
            c.flag(speedButton(29)) = v == 0;
            return;
        // The switches count the other way: record 1 stands at the top position, count, and the
        // last record at position 1.
        case Hook::CurrentRingLine: c.number(upDown(21)) = ringLineSwitch(static_cast<int>(v)); return;
        case Hook::CurrentPicture: c.number(upDown(32)) = pictureSwitch(static_cast<int>(v)); return;
        default: break;
    }
    // A polyline has no single value a control could show.
    if (f.kind == FieldKind::Segments) return;
    switch (f.control.type) {
        case Control::None: return;
        case Control::Flag: c.flag(f.control.flag()) = v != 0; break;
        // Whole controls take the value truncated toward zero.
        case Control::Number: c.number(f.control.number()) = static_cast<int32_t>(v); break;
        case Control::Text: {
            c.text(f.control.text()) = f.notation.format(v, locale);
            break;
        }
    }
    if (f.position) c.number(*f.position) = static_cast<int32_t>(v);
    if (f.after == After::RingFontMm || f.after == After::CenterFontMm) {
        const bool center = f.after == After::CenterFontMm;
        // For these fields the stored value itself is the millimetres-per-point scale. The mm text
        // is written only when `fontMmText` yields one.
        if (auto mm = fontMmText(c, center, v, locale.decimal)) c.text(fontMmField(center)) = *mm;
    }
}

void Form::showFontMm(bool center) {
    // Goes through `setText`, so the mm field's own handler runs only when its text actually
    // changes.
    const double mmPerPt = center ? design_.center.centerMmPerPt : design_.ringMmPerPt;
    if (auto mm = fontMmText(controls_, center, mmPerPt, locale_.decimal)) setText(fontMmField(center), *mm);
}

void Form::showr() {
    // Does nothing when no window has bound the callback, as on the command line.
    if (onShowr) onShowr();
}

double Form::parseNumber(TextId id) const { return parseDecimal(controls_.text(id), locale_); }
int32_t Form::parseInteger(TextId id) const { return parseInt(controls_.text(id)); }

int Form::currentRingLineIndex() const { return std::clamp<int>(design_.currentRingLine, 1, model::kRingLineCount); }
int Form::currentPictureIndex() const {
    return std::clamp<int>(design_.currentCenterPicture, 1, model::kCenterPictureCount);
}

// ---------------------------------------------------------------------------
// Texts

void Form::setText(TextId id, const std::string& text) {
    // An unchanged text runs no handler; `type` exists for callers that need the handler to run
    // anyway.
    if (controls_.text(id) == text) return;
    controls_.text(id) = text;
    runTextHandler(id);
}

void Form::runTextHandler(TextId id) {
    followEdit(controls_, id, locale_);
    switch (id) {
        case TextId::fontnamec:
        case TextId::FontName: {
            const std::string name = controls_.text(id);
            // An empty name, or one missing from the font list when a list check is bound, leaves
            // the editors as they are.
            if (name.empty() || (fontExists && !fontExists(name))) return;  // not a font of the list
            if (loadingParameters) return;  // the file's text carries its own styles
            auto change = [&](text::CharStyle& s) { s.fontName = name; };
            if (id == TextId::FontName) applyRingFont(change);
            else applyCenterFont(change);
            return;
        }
        case TextId::FontSize: {
            // Edit 12 is still empty while the window starts up. The ring size is then neither
            // applied nor shown in millimetres, whereas the center size below always is.
            if (controls_.text(edit(12)).empty()) return;  // still starting up
            const int32_t size = parseInteger(id);
            if (!loadingParameters) applyRingFont([&](text::CharStyle& s) { s.sizePt = size; });
            // The millimetre text follows the size even while a parameter file is read.
            showFontMm(false);
            return;
        }
        case TextId::Fontsizec: {
            const int32_t size = parseInteger(id);
            if (!loadingParameters) applyCenterFont([&](text::CharStyle& s) { s.sizePt = size; });
            showFontMm(true);
            return;
        }
        case TextId::Edit8:
        case TextId::Edit9: outlineFieldChanged(id); return;  // the polyline's end point
        default: break;
    }
    // A `TextId` converts to a text `Control`, so every text not handled above reaches its table
    // row here, if it has one.
    if (const Field* f = fieldOf(id)) runFieldHandler(*f);
}

// The change handler of a field's control, from the table.
void Form::runFieldHandler(const Field& f) {
    model::TSealDesign& d = design_;
    // Resolved against the line or picture the panels currently show.
    const FieldRef ref = f.at(d, indexOf(f, d));
    switch (f.hook) {
        case Hook::OutlineField:
            if (f.control.type == Control::Text) outlineFieldChanged(f.control.text());
            else outlineSpinChanged();
            return;
        case Hook::Placement: {
            int index = -1;
            // Stores the index of the list entry whose name matches the text; a text matching no
            // entry is stored as 0.
            for (int i = 0; i < 3; ++i)
                if (controls_.text(TextId::ComboBox1) == model::kPlacementNames[i]) index = i;
            storeNumber(ref, std::max(index, 0));
            showr();
            return;
        }
        case Hook::InkColour: {
            const int r = controls_.number(NumberId::TrackBar2), g = controls_.number(NumberId::TrackBar3),
                      b = controls_.number(NumberId::TrackBar4);
            d.inkColor = 65536 * b + 256 * g + r;
            status_ = "R: " + std::to_string(r) + ", G: " + std::to_string(g) + ", B: " + std::to_string(b);
            showr();
            return;
        }
        case Hook::None:
        case Hook::NegativeIsOne:
        case Hook::PositiveOrTenth: break;
        // These hooks are shown only, or are changed through a command of their own.
        default: return;  // shown only, or changed through a command of its own
    }

    double v = 0;
    switch (f.control.type) {
        // A ticked flag reads as 1 and an unticked one as 0.
        case Control::Flag: v = controls_.flag(f.control.flag()); break;
        case Control::Number: v = controls_.number(f.control.number()); break;
        case Control::Text: {
            const TextId id = f.control.text();
            if (f.skipEmpty && controls_.text(id).empty()) return;
            if (f.notation.decimal) v = parseNumber(id);
            else v = parseWhole(controls_.text(id), locale_, f.notation.thousands);
            break;
        }
        case Control::None: return;
    }
    // Applies the row's rule, such as a negative count becoming 1, a non-positive scale becoming
    // 0.1, or a clamp to the notation's range.
    v = f.corrected(v);
    storeNumber(ref, v);
    // The corrected value is written back unless this field is the one being typed, so the user's
    // keystrokes are not overwritten. The write re-enters `runTextHandler` when the text changes.
    if (f.echo && typing_ != f.control.text()) setText(f.control.text(), f.notation.format(v, locale_));
    // The position is written directly, so no up-down handler runs for it.
    if (f.position) controls_.number(*f.position) = static_cast<int32_t>(v);
    switch (f.after) {
        case After::None: break;
        case After::RingFontMm: showFontMm(false); break;
        case After::CenterFontMm: showFontMm(true); break;
        case After::SheetSize: sheetSizeChanged(); break;
        case After::SheetCross: showcr(); break;
    }
    // The preview is marked stale last, after the derived values have been updated.
    if (f.showr) showr();
}

}  // namespace orvex::form
