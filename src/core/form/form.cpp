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

namespace {

// An attached up-down follows its edit's number when it reads as one.
void followEdit(ControlState& c, TextId id, const NumberLocale& locale) {
    for (int k = 1; k <= 41; ++k) {
        const UpDownInfo& info = upDownInfo(upDown(k));
        if (info.attachedTo == id) {
            int32_t v;
            if (readWhole(c.text(id), locale, info.thousands, v))
                c.number(upDown(k)) = std::clamp<int32_t>(v, info.min, info.max);
        }
    }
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
    for (int k = 1; k <= 41; ++k) c.number(upDown(k)) = upDownInfo(upDown(k)).start;
    // Every field shows its value: the current line and picture for theirs.
    for (const Field& f : fields()) showField(c, f, d, locale);
    for (int i = 0; i < kTextCount; ++i) followEdit(c, static_cast<TextId>(i), locale);
    return c;
}

namespace {

// The up-down whose position follows a text control, if any.
std::optional<NumberId> attachedUpDown(TextId id) {
    for (int k = 1; k <= 41; ++k)
        if (upDownInfo(upDown(k)).attachedTo == id) return upDown(k);
    return std::nullopt;
}

int panelNumber(NumberId colour) { return (static_cast<int>(colour) - static_cast<int>(NumberId::Panel1Color)) / 2 + 1; }

}  // namespace

int Form::indexOf(const Field& f, const model::TSealDesign& d) {
    if (f.scope == Scope::RingLine) return std::clamp<int>(d.currentRingLine, 1, model::kRingLineCount);
    if (f.scope == Scope::CenterPicture) return std::clamp<int>(d.currentCenterPicture, 1, model::kCenterPictureCount);
    return 0;
}

double Form::fieldValue(const Field& f, const model::TSealDesign& d, int index) {
    return numberIn(f.at(const_cast<model::TSealDesign&>(d), index));
}

void Form::showField(ControlState& c, const Field& f, const model::TSealDesign& d, const NumberLocale& locale) {
    const double v = fieldValue(f, d, indexOf(f, d));
    switch (f.hook) {
        case Hook::ReadOnly:
        case Hook::NotStored:
        case Hook::Picture:
        case Hook::UpperText:
        case Hook::LowerText:
        case Hook::CenterText:
        case Hook::ActiveEditor: return;
        case Hook::OutlineKind:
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
            c.number(panelFontColor(k)) = inverseColor(static_cast<TColor>(v));
            return;
        }
        case Hook::InkColour: {
            const auto ink = static_cast<TColor>(v);
            c.number(NumberId::TrackBar2) = colorRed(ink);
            c.number(NumberId::TrackBar3) = colorGreen(ink);
            c.number(NumberId::TrackBar4) = colorBlue(ink);
            return;
        }
        case Hook::RetouchMode:
            c.flag(speedButton(28)) = v != 0;
            c.flag(speedButton(29)) = v == 0;
            return;
        case Hook::CurrentRingLine: c.number(upDown(21)) = ringLineSwitch(static_cast<int>(v)); return;
        case Hook::CurrentPicture: c.number(upDown(32)) = pictureSwitch(static_cast<int>(v)); return;
        default: break;
    }
    if (f.kind == FieldKind::Segments) return;
    switch (f.control.type) {
        case Control::None: return;
        case Control::Flag: c.flag(f.control.flag()) = v != 0; break;
        case Control::Number: c.number(f.control.number()) = static_cast<int32_t>(v); break;
        case Control::Text: {
            c.text(f.control.text()) = f.notation.format(v, locale);
            break;
        }
    }
    if (f.position) c.number(*f.position) = static_cast<int32_t>(v);
    int32_t size;
    if (f.after == After::RingFontMm && tryParseInt(c.text(TextId::FontSize), size))
        c.text(edit(12)) = formatGeneral(size * v, locale.decimal);
    if (f.after == After::CenterFontMm && tryParseInt(c.text(TextId::Fontsizec), size))
        c.text(edit(16)) = formatGeneral(size * v, locale.decimal);
}

void Form::showr() {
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
    if (controls_.text(id) == text) return;
    controls_.text(id) = text;
    runTextHandler(id);
}

void Form::runTextHandler(TextId id) {
    model::TSealDesign& d = design_;
    followEdit(controls_, id, locale_);
    switch (id) {
        case TextId::fontnamec:
        case TextId::FontName: {
            const std::string name = controls_.text(id);
            if (name.empty() || (fontExists && !fontExists(name))) return;  // not a font of the list
            if (loadingParameters) return;  // the file's text carries its own styles
            auto change = [&](text::CharStyle& s) { s.fontName = name; };
            if (id == TextId::FontName) applyRingFont(change);
            else applyCenterFont(change);
            return;
        }
        case TextId::FontSize: {
            if (controls_.text(edit(12)).empty()) return;  // still starting up
            const int32_t size = parseInteger(id);
            if (!loadingParameters) applyRingFont([&](text::CharStyle& s) { s.sizePt = size; });
            setText(edit(12), num(size * d.ringMmPerPt));
            return;
        }
        case TextId::Fontsizec: {
            const int32_t size = parseInteger(id);
            if (!loadingParameters) applyCenterFont([&](text::CharStyle& s) { s.sizePt = size; });
            setText(edit(16), num(size * d.center.centerMmPerPt));
            return;
        }
        case TextId::Edit8:
        case TextId::Edit9: outlineFieldChanged(id); return;  // the polyline's end point
        default: break;
    }
    if (const Field* f = fieldOf(id)) runFieldHandler(*f);
}

// The change handler of a field's control, from the table.
void Form::runFieldHandler(const Field& f) {
    model::TSealDesign& d = design_;
    const FieldRef ref = f.at(d, indexOf(f, d));
    switch (f.hook) {
        case Hook::OutlineField:
            if (f.control.type == Control::Text) outlineFieldChanged(f.control.text());
            else outlineSpinChanged();
            return;
        case Hook::Placement: {
            int index = -1;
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
        default: return;  // shown only, or changed through a command of its own
    }

    double v = 0;
    switch (f.control.type) {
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
    v = f.corrected(v);
    storeNumber(ref, v);
    if (f.echo && typing_ != f.control.text()) setText(f.control.text(), f.notation.format(v, locale_));
    if (f.position) controls_.number(*f.position) = static_cast<int32_t>(v);
    int32_t size;
    switch (f.after) {
        case After::None: break;
        case After::RingFontMm:
            if (tryParseInt(controls_.text(TextId::FontSize), size)) setText(edit(12), num(size * d.ringMmPerPt));
            break;
        case After::CenterFontMm:
            if (tryParseInt(controls_.text(TextId::Fontsizec), size))
                setText(edit(16), num(size * d.center.centerMmPerPt));
            break;
        case After::SheetSize: sheetSizeChanged(); break;
        case After::SheetCross: showcr(); break;
    }
    if (f.showr) showr();
}

// ---------------------------------------------------------------------------
// Typing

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
    if (id == edit(12) || id == edit(16)) return &kDecimal;
    return notationOf(id);
}

std::string Form::inNotation(TextId id, std::string_view text, const NumberLocale& to) {
    const Notation* n = shownNotationOf(id);
    return n ? renotate(text, to, n->decimal, n->thousands) : std::string(text);
}

std::string Form::notANumberMessage(TextId id, const std::string& typed, const std::string& kept,
                                    const std::string& conversionError) {
    const Notation* n = shownNotationOf(id);
    const char* what = n && !n->decimal ? "не целое число" : "не число";
    std::string text = "«" + typed + "» — " + what + ". В поле «" + caption(id) + "» ";
    text += kept.empty() ? "ничего не изменилось" : "оставлено " + kept;
    return text + " (" + conversionError + ")";
}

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
    if (f && f->typed()) {
        controls_.text(id) = f->notation.format(fieldValue(*f, design_, indexOf(*f, design_)), locale_);
        followEdit(controls_, id, locale_);
    }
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

void Form::type(TextId id, const std::string& text) {
    controls_.text(id) = text;
    runTextHandler(id);
}

std::string Form::rangeText(const Field& f) {
    auto n = [](double v) { return formatGeneral(v, '.'); };
    if (f.kind == FieldKind::Flag) return "takes 0 or 1";
    if (f.kind == FieldKind::Colour) return "takes a colour 0..16777215 (0x00BBGGRR) or #RRGGBB";
    return "takes a whole number from " + n(f.notation.lo) + " to " + n(f.notation.hi);
}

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
    std::string plain;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\\' && i + 1 < utf8.size() && utf8[i + 1] == 'n') {
            plain += '\n';
            ++i;
        } else {
            plain += utf8[i];
        }
    }
    text::StyledText& t = editorText(e);
    text::CharStyle style = t.styles().empty() ? text::CharStyle{} : t.styles().front();
    if (t.styles().empty()) {
        style.fontName = "Arial";
        style.sizePt = 15;
    }
    std::u32string chars = text::fromUtf8(plain);
    std::erase(chars, U'\r');
    t.setPlain(chars, style);
    editorChanged(e);
}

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
            switch (panelNumber(f.control.number())) {
                case 3: chooseBorderColor(static_cast<TColor>(v)); break;
                case 4: chooseUnderlineColor(static_cast<TColor>(v)); break;
                default: choosePictureColor(static_cast<TColor>(v)); break;
            }
            break;
        case Hook::InkColour: chooseInkColor(static_cast<TColor>(v)); break;
        case Hook::Picture:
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
                case Control::Text: setText(f.control.text(), f.notation.format(v, locale_)); break;
                case Control::Flag: setChecked(f.control.flag(), v != 0); break;
                case Control::Number: setNumber(f.control.number(), static_cast<int32_t>(v)); break;
                case Control::None: break;
            }
    }
    if (otherLine) showRingLine(savedLine);
    if (otherPicture) showCenterPicture(savedPicture);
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
    const uint8_t on = controls_.flag(id);
    switch (id) {
        case FlagId::CheckBox14:
            design_.angleQuotes = on;
            editorChanged(Editor::Upper);
            editorChanged(Editor::Lower);
            editorChanged(Editor::Center);
            return;
        case FlagId::BoldButton: applyRingFont([&](text::CharStyle& s) { s.bold = on; }); return;
        case FlagId::ItalicButton: applyRingFont([&](text::CharStyle& s) { s.italic = on; }); return;
        case FlagId::SpeedButton11: applyCenterFont([&](text::CharStyle& s) { s.bold = on; }); return;
        case FlagId::SpeedButton12: applyCenterFont([&](text::CharStyle& s) { s.italic = on; }); return;
        default: break;  // CheckBox11 and the other buttons: no effect of their own
    }
    if (const Field* f = fieldOf(id)) runFieldHandler(*f);
}

void Form::setNumber(NumberId id, int32_t value) {
    if (isUpDown(id)) {
        const UpDownInfo& info = upDownInfo(id);
        value = std::clamp<int32_t>(value, info.min, info.max);
        controls_.number(id) = value;
        if (info.attachedTo) {
            const std::string text = Notation{false, info.thousands}.format(value, locale_);
            setText(*info.attachedTo, text);
        }
        return;
    }
    if (id == NumberId::spinedit2)
        value = std::clamp<int32_t>(value, spinedit2Min_, std::max(spinedit2Min_, spinedit2Max_));
    else if (id >= NumberId::TrackBar2 && id <= NumberId::TrackBar4)
        value = std::clamp<int32_t>(value, 0, 255);
    else if (const Field* f = fieldOf(id); f && f->kind == FieldKind::Integer)
        value = static_cast<int32_t>(std::clamp<double>(value, f->notation.lo, f->notation.hi));
    if (controls_.number(id) == value) return;
    controls_.number(id) = value;
    runNumberHandler(id);
}

void Form::runNumberHandler(NumberId id) {
    // The three ink sliders make one colour; panel colours have no handler.
    if (id == NumberId::TrackBar3 || id == NumberId::TrackBar4) id = NumberId::TrackBar2;
    if (isUpDown(id)) return;
    if (const Field* f = fieldOf(id)) runFieldHandler(*f);
}

void Form::stepField(TextId field, bool up, bool nonNegative) {
    const double v = parseNumber(field);
    const double d = up ? 0.1 : -0.1;
    const double result = nonNegative ? std::max(0.0, std::fabs(v) + d) : v + d;
    design_.lastIncrement = result;
    setText(field, num(result));
}

std::optional<Form::ArrowStep> Form::arrowStep(NumberId id) {
    const int k = upDownNumber(id);
    switch (k) {
        case 1: case 2: case 3: case 4: return ArrowStep{edit(k), true};    // incr2
        case 6: case 7: case 8: case 9: return ArrowStep{edit(k), false};   // incr
        case 10: return ArrowStep{edit(10), true};
        case 11: return ArrowStep{labeledEdit(1), true};                     // incr3
        case 12: return ArrowStep{labeledEdit(2), true};
        case 15: return ArrowStep{labeledEdit(5), true};
        case 16: return ArrowStep{edit(11), true};
        case 24: return ArrowStep{edit(15), true};
        case 29: return ArrowStep{labeledEdit(13), true};
        case 30: return ArrowStep{labeledEdit(14), false};                   // incr4
        case 31: return ArrowStep{labeledEdit(15), false};
        case 33: return ArrowStep{labeledEdit(16), true};
        case 34: return ArrowStep{labeledEdit(17), true};
        case 35: case 36: case 37: case 38: return ArrowStep{labeledEdit(k - 17), true};
        default: return std::nullopt;
    }
}

std::optional<NumberId> Form::arrowsOf(TextId field) {
    for (int k = 1; k <= 41; ++k) {
        const NumberId id = upDown(k);
        const std::optional<ArrowStep> step = arrowStep(id);
        if (upDownInfo(id).attachedTo == field || (step && step->field == field)) return id;
    }
    return std::nullopt;
}

void Form::upDownClick(NumberId id, bool up) {
    const int k = upDownNumber(id);
    const UpDownInfo& info = upDownInfo(id);
    if (info.attachedTo) {
        // The arrow moves the position by one within the range; the edit follows.
        int32_t position = controls_.number(id);
        int32_t v;
        if (readWhole(controls_.text(*info.attachedTo), locale_, info.thousands, v))
            position = std::clamp<int32_t>(v, info.min, info.max);
        setNumber(id, position + (up ? 1 : -1));
        return;
    }
    if (const std::optional<ArrowStep> step = arrowStep(id)) {
        stepField(step->field, up, step->nonNegative);
        int32_t size;
        if (k == 16 && tryParseInt(controls_.text(TextId::FontSize), size))
            setText(edit(12), num(size * design_.ringMmPerPt));
        if (k == 24 && tryParseInt(controls_.text(TextId::Fontsizec), size))
            setText(edit(16), num(size * design_.center.centerMmPerPt));
        return;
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
        case 21: showRingLine(ringLineSwitch(position)); return;
        case 22:
            setText(edit(13), std::to_string(position));
            return;
        case 32: showCenterPicture(pictureSwitch(position)); return;
        case 39: setText(edit(14), std::to_string(position)); return;
        default: return;
    }
}

// ---------------------------------------------------------------------------
// Panels

void Form::changel() { refill(Scope::RingLine); }

void Form::showPicture(int k) {
    design_.currentCenterPicture = std::clamp(k, 1, model::kCenterPictureCount);
    refill(Scope::CenterPicture);
}

// The panel of a ring line or a picture shows another record: every control
// whose shown value changes runs its handler, which stores the value again.
void Form::refill(Scope scope) {
    std::vector<std::pair<const Field*, double>> shown;
    for (const Field& f : fields())
        if (f.scope == scope) shown.emplace_back(&f, fieldValue(f, design_, indexOf(f, design_)));
    // Values are taken before any handler stores one back.
    for (const auto& [f, v] : shown) {
        if (f->hook == Hook::StarKind || f->hook == Hook::Placement || f->hook == Hook::PanelColour ||
            f->refill == Refill::Quiet) {
            showField(controls_, *f, design_, locale_);  // set by program: no handler
            continue;
        }
        if (f->hook == Hook::ReadOnly || f->hook == Hook::Picture) continue;
        switch (f->control.type) {
            case Control::Flag: setChecked(f->control.flag(), v != 0); break;
            case Control::Number: setNumber(f->control.number(), static_cast<int32_t>(v)); break;
            case Control::Text:
                if (f->refill == Refill::ViaUpDown) setNumber(*attachedUpDown(f->control.text()), static_cast<int32_t>(v));
                else setText(f->control.text(), f->notation.format(v, locale_));
                break;
            case Control::None: break;
        }
    }
}

void Form::refreshAfterRead() {
    changel();
    // The picture panel is filled without its handlers.
    for (const Field& f : fields())
        if (f.scope == Scope::CenterPicture) showField(controls_, f, design_, locale_);
    int32_t size;
    if (tryParseInt(controls_.text(TextId::FontSize), size))
        controls_.text(edit(12)) = num(size * design_.ringMmPerPt);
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
    controls_.text(TextId::ComboBox1) = model::kPlacementNames[index];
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
    if (typing_) {
        // Retyping "15" passes through "1": the placement must not be pulled
        // onto that sheet. The clamp waits until the field is left.
        if (!sheetBeforeTyping_) sheetBeforeTyping_ = sheet_;
        sheet_ = m;
    } else {
        sheet_ = m;
        if (resized) keepPlacementOnSheet();
    }
    showcr();
}

void Form::keepPlacementOnSheet() {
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
    // Restyled characters draw differently: the preview must follow.
    showr();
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
