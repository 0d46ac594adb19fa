// The sheet panel: its miniature, the sheet size and the placement point.
#include "core/form/form.h"

#include "core/base/numbers.h"

namespace orvex::form {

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

void Form::sheetClick(int x, int y) {
    // The last pixel column and row stand for the sheet's right and bottom
    // edges; the point is typed with two decimals.
    const model::TSheetLayout& s = design_.sheet;
    const int w = sheet_.width, h = sheet_.height;
    const double px = w > 1 ? x * s.sheetWidthCm / (w - 1) : 0.0;
    const double py = h > 1 ? y * s.sheetHeightCm / (h - 1) : 0.0;
    setText(labeledEdit(20), num(roundEven64(100 * px) / 100.0));
    setText(labeledEdit(21), num(roundEven64(100 * py) / 100.0));
}

void Form::showcr() {
    const model::TSheetLayout& s = design_.sheet;
    sheet_.crossX = roundEven(sheet_.width * s.placementXCm / s.sheetWidthCm);
    sheet_.crossY = roundEven(sheet_.height * s.placementYCm / s.sheetHeightCm);
}

}  // namespace orvex::form
