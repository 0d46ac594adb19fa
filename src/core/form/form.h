// The rules of the window's handlers without the window: a typed text is
// parsed in the locale's notation, clamped, stored in the design, and the
// values that depend on it are derived, exactly as the window does. The
// window binds its widgets to these calls; the parameter-file reader applies
// stored control texts through them "as if typed"; the command line edits
// designs through them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/base/number_text.h"
#include "core/form/controls.h"
#include "core/form/fields.h"
#include "core/geometry/seal_size.h"
#include "core/model/design.h"
#include "core/model/outline_kind.h"

namespace orvex::form {

using orvex::NumberLocale;

// Caret and selection of a rich-text editor, in characters.
struct EditorSelection {
    int start = 0;
    int length = 0;
};

enum class Editor : uint8_t { Upper = 1, Lower = 2, Center = 3 };

// The miniature of the sheet on the print panel and its placement cross.
struct SheetMiniature {
    int left = 12, width = 97, height = 97;
    int crossX = 0, crossY = 0;
};

// A value for a field: a number (whole numbers, flags, choices and colours
// too), a plain text for the styled texts, a picture, or a polyline.
using FieldValue = std::variant<double, std::string, raster::Bitmap, std::vector<model::TOutlineSegment>>;
struct FieldEdit {
    const Field* field;
    FieldValue value;
};

class Form {
public:
    Form(model::TSealDesign& design, ControlState& controls, NumberLocale locale = {});

    // The controls of a fresh window, matching the start-up design.
    static ControlState startupControls(const model::TSealDesign& design, const NumberLocale& locale);

    model::TSealDesign& design() { return design_; }
    ControlState& controls() { return controls_; }
    const NumberLocale& locale() const { return locale_; }

    // ---- input as the user gives it ------------------------------------
    // A typed text. Stored in the control; when it differs from what the
    // control held, the control's change handler runs. A text that is not a
    // number raises ConversionError after the text is stored; the design keeps
    // its value.
    void setText(TextId id, const std::string& text);
    // A check box ticked or unticked (its click handler runs on a change).
    void setChecked(FlagId id, bool checked);
    // A speed button shown down or up; no action runs.
    void setDown(FlagId id, bool down);
    // A spin edit value, track bar or up-down position, or a panel colour.
    // Handlers run as the window's do when the value changes.
    void setNumber(NumberId id, int32_t value);
    // An up-down arrow pressed: steps its field or runs its click handler.
    void upDownClick(NumberId id, bool up);
    // The up-down whose arrows step a field (attached, or stepping it by a
    // tenth), for the Up and Down keys in that field; none for others.
    static std::optional<NumberId> arrowsOf(TextId field);

    // Outline editor: kind buttons and the thumbnail's mouse.
    void chooseKind(uint8_t kind);
    void thumbnailMouseMove(int x, int y);
    void thumbnailMouseUp(bool rightButton, int x, int y);

    // Ring-line placement chosen from the list (0 "Снизу", 1 "Сверху", 2 "Посередине").
    void choosePlacement(int index);
    // Colour dialogs confirmed: border (Panel3), underline (Panel4), picture (Panel5), ink (sliders).
    void chooseBorderColor(TColor c);
    void chooseUnderlineColor(TColor c);
    void choosePictureColor(TColor c);
    void chooseInkColor(TColor c);
    // Retouch mode buttons.
    void chooseRetouchMode(bool blur);
    // A picture opened for the center (current picture), the underline of the
    // current ring line, or the border; already loaded, any depth. It is made
    // one-colour at threshold 255 − brightness: a pixel whose darkest channel
    // is at or below it is ink. A center or underline picture a design file
    // could not hold with the others is refused (orvex::Error), nothing changed.
    enum class PictureSlot { Center, Underline, Border };
    // The brightness a picture opens at unless the user chooses another: the
    // "Яркость" track bar's for the center, 127 (threshold 128) for the others.
    int openingBrightness(PictureSlot slot) const;
    // Opens at a chosen brightness (0..254); for the center the track bar
    // moves to it, so the next picture opens the same way.
    void openPicture(PictureSlot slot, const raster::Bitmap& picture, int brightness);
    void openCenterPicture(const raster::Bitmap& picture) { openPicture(PictureSlot::Center, picture, openingBrightness(PictureSlot::Center)); }
    void openUnderlinePicture(const raster::Bitmap& picture) { openPicture(PictureSlot::Underline, picture, openingBrightness(PictureSlot::Underline)); }
    void openBorderPicture(const raster::Bitmap& picture) { openPicture(PictureSlot::Border, picture, openingBrightness(PictureSlot::Border)); }

    // Rich-text editors: content replaced (as by typing or loading), then the
    // change handler (angle quotes) runs. Selections steer the font controls.
    void editorChanged(Editor e);
    // The caret or selection moved: the font controls show its attributes.
    void editorSelectionChanged(Editor e);
    // The attributes the font controls show for an editor: the selection's
    // first character, else the character before the caret, else the typing
    // style.
    text::CharStyle shownStyle(Editor e);
    // The attributes a font change acts on, the base a font dialog starts
    // from: the selection's first character, else the character after the
    // caret (the one a change without a selection styles), else the typing style.
    text::CharStyle styleActedOn(Editor e);
    EditorSelection& selection(Editor e);
    text::StyledText& editorText(Editor e);
    void setActiveRingEditor(int which);  // an editor gained focus
    // Font controls of the ring editors (FontName, FontSize, bold, italic) and
    // of the center editor act on the selection of their editor.
    void applyFontDialog(Editor e, const text::CharStyle& style);

    // ---- state the window shows -----------------------------------------
    std::function<void()> onShowr;
    const std::string& statusText() const { return status_; }
    void clearStatus() { status_.clear(); }
    const SheetMiniature& sheetMiniature() const { return sheet_; }
    // A mouse release on the miniature at (x, y), in its pixels: the
    // placement point moves there.
    void sheetClick(int x, int y);
    // Set while a parameter file is read: the handlers of the controls run as
    // if typed, but the font controls leave the editors' texts alone (the
    // file's rich text is the truth about its styles, and restyling it from
    // a stored control text would change the text on every save and load).
    bool loadingParameters = false;
    // Which font names exist (the font boxes' lists); by default every name.
    std::function<bool(const std::string&)> fontExists;

    // The current ring line / center picture shown by the panels.
    int currentRingLine() const { return design_.currentRingLine; }
    int currentPicture() const { return design_.currentCenterPicture; }

    // Refill the ring-line panel from record currentRingLine; show picture k.
    void changel();
    void showPicture(int k);
    // Refresh the panels from the design after a file was read.
    void refreshAfterRead();
    // The line and picture switches: the up-down moves, the panel refills.
    void showRingLine(int k);
    void showCenterPicture(int k);

    // ---- fields by the table ----------------------------------------------
    // Edits one field as a user of the window would, through its control and
    // handler; a ring-line or picture field on its panel, which switches back
    // afterwards. Outline fields are placed together (placeOutline). A field
    // that is computed or not stored in a design file, or a value outside
    // the notation of a field that is not typed, raises FieldError.
    void editField(const FieldAt& at, const FieldValue& value);
    // Places the outline as the window does: the kind button, the frame
    // size, a click that fixes the outline (or the polyline drawn click by
    // click), then the dimensions typed into their fields.
    void placeOutline(const std::vector<FieldEdit>& edits);
    // Makes the seal `size` across (its outline's extent: the impression),
    // the frame 2 mm larger, through the fields as a user would type them.
    // The text sizes, spacings and ring offsets follow the outline by the
    // smaller of its two scales, picture offsets by their own; pen widths
    // (border, outline line, underlines) stay as they are. An outline that
    // is not ready is left alone.
    void resizeSeal(geometry::SealSize size);
    // Draws a polyline as clicks on the thumbnail would, in millimetres.
    void drawPolyline(const std::vector<model::TOutlineSegment>& segments);
    // Replaces an editor's text by plain text ("\n" starts a paragraph).
    void typeEditorText(Editor e, const std::string& utf8);
    // A text typed over the field's text: its handler runs even when the
    // final text is the one it had.
    void type(TextId id, const std::string& text);
    // ---- typing, key by key ------------------------------------------------
    // The window's text fields as the user types into them. A text that reads
    // as a number of the field's notation is stored at once, clamped as the
    // field's handler clamps, but the field keeps the text as typed; a part of
    // a number ("", "-", "0,", "1e") and a text that cannot become one store
    // nothing. Clamps that depend on another field (the placement inside the
    // sheet) wait until the field is left. Texts of fields that are not
    // numbers (font names) go straight to their handler.
    TextState typeInField(TextId id, const std::string& text);
    // The field is left (focus moved away, or Enter) showing `shown`: it
    // shows its stored value again and the waiting clamps apply. When `shown`
    // cannot become a number the conversion error is raised after that.
    void leaveField(TextId id, const std::string& shown);
    // The notation a text control is typed in, or null for one that holds
    // no number.
    static const Notation* notationOf(TextId id);
    // The notation of every control that shows a number, typed or not (the
    // font sizes in millimetres too), or null for texts.
    static const Notation* shownNotationOf(TextId id);
    // A control's text in another notation ("0,35" <-> "0.35"); texts that
    // are not numbers stay as they are. The window shows the design in the
    // desktop's notation; files and the form keep the file notation.
    static std::string inNotation(TextId id, std::string_view text, const NumberLocale& to);
    // The message for a text left in a field that is not a number of its
    // notation: what was typed, which field, what it shows again (`kept`, in
    // the desktop's notation), and the conversion error in brackets.
    static std::string notANumberMessage(TextId id, const std::string& typed, const std::string& kept,
                                         const std::string& conversionError);

    // What a field shows for the design, without handlers (start-up, refills).
    static void showField(ControlState& c, const Field& f, const model::TSealDesign& d, const NumberLocale& locale);
    // The value a field shows for the design (a ring-line or picture field:
    // of the line or picture the panels show).
    static double shownValue(const Field& f, const model::TSealDesign& d) { return fieldValue(f, d, indexOf(f, d)); }
    // The range a field that is not typed takes, in words.
    static std::string rangeText(const Field& f);

    // The text shown in LabeledEdit8: the star character of the current line.
    static std::string starSampleText(int starKind);

private:
    void showr();
    std::string num(double v) const;
    double parseNumber(TextId id) const;
    int32_t parseInteger(TextId id) const;
    void runTextHandler(TextId id);
    void runCheckHandler(FlagId id);
    void runNumberHandler(NumberId id);
    void runFieldHandler(const Field& f);
    void refill(Scope scope);
    static int indexOf(const Field& f, const model::TSealDesign& d);
    static double fieldValue(const Field& f, const model::TSealDesign& d, int index);
    // Outline editor steps shared by the thumbnail and placeOutline.
    void rubberBand(double x, double y);
    void polylineClick(bool rightButton, double x, double y);
    void fixOutline();
    void showSegment(int k);
    void stepField(TextId field, bool up, bool nonNegative);
    // Which field an unattached up-down steps by a tenth, and whether it
    // stops at 0.
    struct ArrowStep {
        TextId field;
        bool nonNegative;
    };
    static std::optional<ArrowStep> arrowStep(NumberId id);

    // Handlers by group.
    void outlineFieldChanged(TextId id);
    void outlineSpinChanged();
    void checkinst();
    void sheetSizeChanged();
    void keepPlacementOnSheet();
    static SheetMiniature miniatureFor(const model::TSheetLayout& sheet);
    void showcr();
    // Shows the ring (or center) font size in millimetres beside its size field.
    void showFontMm(bool center);
    void applyRingFont(const std::function<void(text::CharStyle&)>& change);
    void applyCenterFont(const std::function<void(text::CharStyle&)>& change);
    void applyFont(Editor e, const std::function<void(text::CharStyle&)>& change);
    void convertAngleQuotes(Editor e);

    model::TRingLine& ringLine() { return design_.ringLines[currentRingLineIndex()]; }
    model::TCenterPicture& picture() { return design_.centerPictures[currentPictureIndex()]; }
    int currentRingLineIndex() const;
    int currentPictureIndex() const;

    model::TSealDesign& design_;
    ControlState& controls_;
    NumberLocale locale_;
    std::string status_;
    SheetMiniature sheet_;
    EditorSelection selections_[3];
    int spinedit2Min_ = model::kMinPolygonCorners, spinedit2Max_ = model::kMaxPolygonCorners;
    // The field being typed into, while its handler runs; its own text is
    // not rewritten and the clamps on other fields wait.
    std::optional<TextId> typing_;
    // The sheet miniature before a side was typed, while the placement clamp waits.
    std::optional<SheetMiniature> sheetBeforeTyping_;
};

}  // namespace orvex::form
