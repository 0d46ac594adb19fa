// Check boxes, buttons and number controls, and the up-down arrows: which
// field each arrow steps and by how much.
#include "core/form/form.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/base/number_text.h"
#include "core/form/form_p.h"

namespace orvex::form {

using namespace detail;

// Only a real change stores the flag and runs its handler, so setting a flag to the state it
// already has does nothing and cannot re-run side effects.
void Form::setChecked(FlagId id, bool checked) {
    if ((controls_.flag(id) != 0) == checked) return;
    controls_.flag(id) = checked ? 1 : 0;
    runCheckHandler(id);
}

// Stores the pressed state directly, even when unchanged, and never runs a handler, unlike
// setChecked.
void Form::setDown(FlagId id, bool down) { controls_.flag(id) = down ? 1 : 0; }

// Reads the flag already stored by the caller; a few flags act directly, and every other one falls
// through to the handler of the field bound to it, if there is one.
void Form::runCheckHandler(FlagId id) {
    const uint8_t on = controls_.flag(id);
    switch (id) {
        case FlagId::CheckBox14:
            // Turning angle quotes on or off reruns editorChanged for all three editors, so
            // existing straight quotes are converted at once and the preview is redrawn.
            design_.angleQuotes = on;
            editorChanged(Editor::Upper);
            editorChanged(Editor::Lower);
            editorChanged(Editor::Center);
            return;
        // The ring buttons act on whichever ring editor is active, while SpeedButton11 and
        // SpeedButton12 always act on the center editor.
        case FlagId::BoldButton: applyRingFont([&](text::CharStyle& s) { s.bold = on; }); return;
        case FlagId::ItalicButton: applyRingFont([&](text::CharStyle& s) { s.italic = on; }); return;
        case FlagId::SpeedButton11: applyCenterFont([&](text::CharStyle& s) { s.bold = on; }); return;
        case FlagId::SpeedButton12: applyCenterFont([&](text::CharStyle& s) { s.italic = on; }); return;
        default: break;  // CheckBox11 and the other buttons: no effect of their own
    }
    if (const Field* f = fieldOf(id)) runFieldHandler(*f);
}

// An up-down is clamped to its own range and stored even when unchanged; it writes its formatted
// position into its attached edit and never reaches runNumberHandler. Other controls are clamped
// by kind, and their handler runs only on a real change.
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
    // The upper bound is raised to the lower one when it is smaller, so std::clamp never gets lo >
    // hi; for example, min 5 and max 3 give the range 5..5.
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

// Steps by 0.1. With nonNegative the magnitude is stepped and floored at zero: -0.3 stepped up
// gives 0.4, and 0.05 stepped down gives 0. The result is also kept in lastIncrement.
void Form::stepField(TextId field, bool up, bool nonNegative) {
    const double v = parseNumber(field);
    const double d = up ? 0.1 : -0.1;
    const double result = nonNegative ? std::max(0.0, std::fabs(v) + d) : v + d;
    design_.lastIncrement = result;
    setText(field, num(result));
}

// Empty for anything that is not an up-down, and for up-downs without a steps entry.
std::optional<Form::ArrowStep> Form::arrowStep(NumberId id) {
    if (!isUpDown(id)) return std::nullopt;
    const UpDownInfo& info = upDownInfo(id);
    if (!info.steps) return std::nullopt;
    return ArrowStep{*info.steps, info.nonNegative};
}

// Returns the lowest-numbered up-down that is either attached to the field or steps it.
std::optional<NumberId> Form::arrowsOf(TextId field) {
    for (int k = 1; k <= kUpDownCount; ++k) {
        const NumberId id = upDown(k);
        const std::optional<ArrowStep> step = arrowStep(id);
        if (upDownInfo(id).attachedTo == field || (step && step->field == field)) return id;
    }
    return std::nullopt;
}

void Form::upDownClick(NumberId id, bool up) {
    const int k = upDownNumber(id);
    const UpDownInfo& info = upDownInfo(id);
    // Attached up-downs, up-downs that step a field, and the rest with their own switch cases are
    // handled in that order, so an attached up-down is never treated as a stepper.
    if (info.attachedTo) {
        // The arrow moves the position by one within the range; the edit follows.
        int32_t position = controls_.number(id);
        int32_t v;
        // When the edit reads as a whole number, that number wins over the stored position. With
        // range 0..10 and an edit showing 15, the position becomes 10; up gives 11, and setNumber
        // clamps it back to 10.
        if (readWhole(controls_.text(*info.attachedTo), locale_, info.thousands, v))
            position = std::clamp<int32_t>(v, info.min, info.max);
        setNumber(id, position + (up ? 1 : -1));
        return;
    }
    if (const std::optional<ArrowStep> step = arrowStep(id)) {
        stepField(step->field, up, step->nonNegative);
        // After stepping, up-downs 16 and 24 also call showFontMm, with false and true
        // respectively.
        if (k == 16) showFontMm(false);
        if (k == 24) showFontMm(true);
        return;
    }
    // Up-downs with click handlers of their own.
    const int32_t position = std::clamp<int32_t>(controls_.number(id) + (up ? 1 : -1), info.min, info.max);
    controls_.number(id) = position;
    switch (k) {
        case 20:
            ringLine().starKind = static_cast<uint8_t>(position);
            // The sample text is written straight into the control, bypassing setText, and the
            // preview is then redrawn.
            controls_.text(labeledEdit(8)) = starSampleText(position);
            showr();
            return;
        case 21: showRingLine(ringLineSwitch(position)); return;
        case 22:
            setText(edit(13), std::to_string(position));
            return;
        case 32: showCenterPicture(pictureSwitch(position)); return;
        case 39: setText(edit(14), std::to_string(position)); return;
        // Any other up-down only keeps its new position.
        default: return;
    }
}

}  // namespace orvex::form
