/*
 * markSaved keeps the bytes of the saved document and the view it had. differs() rebuilds the
 * current document's bytes after putting that view back, and compares. bytesInView works on its
 * own copy, so the caller's document stays as it was. The question helpers at the end share one
 * message box routine.
 */
#include "app/unsaved_guard.h"

#include <QMessageBox>
#include <QPushButton>

#include "core/base/error.h"

namespace orvex::app {

UnsavedGuard::View UnsavedGuard::viewOf(const io::Document& d) {
    // Preview and zoom are reduced to booleans, so any nonzero flag counts as pressed.
    return {d.design.currentRingLine, d.design.currentCenterPicture, d.design.activeRingEditor,
            d.controls.flag(form::FlagId::SpeedButton35) != 0, d.controls.flag(form::FlagId::SpeedButton17) != 0};
}

// The document is taken by value, so the view changes below touch only this copy.
std::vector<uint8_t> UnsavedGuard::bytesInView(io::Document d, const View& view) const {
    const View now = viewOf(d);
    // This form over the copy is what showRingLine and showCenterPicture act on, and it uses the
    // locale stored by the last markSaved.
    form::Form form(d.design, d.controls, locale_);
    // The panels show the chosen ring line and picture through the same
    // routines as the arrows beside them, which also set those arrows.
    if (now.ringLine != view.ringLine) form.showRingLine(view.ringLine);
    if (now.picture != view.picture) form.showCenterPicture(view.picture);
    d.design.activeRingEditor = static_cast<uint8_t>(view.ringEditor);
    d.controls.flag(form::FlagId::SpeedButton35) = view.preview;
    d.controls.flag(form::FlagId::SpeedButton17) = view.zoom;
    return io::writeParameters(d.design, d.controls);
}

std::vector<uint8_t> UnsavedGuard::bytesSeenAs(const io::Document& document, const io::Document& viewFrom) {
    // This default guard has never had markSaved called, so its form gets a default-constructed
    // NumberLocale.
    UnsavedGuard guard;
    return guard.bytesInView(document, viewOf(viewFrom));
}

void UnsavedGuard::markSaved(const io::Document& document, const form::NumberLocale& locale) {
    edited_ = false;
    locale_ = locale;
    view_ = viewOf(document);
    try {
        saved_ = io::writeParameters(document.design, document.controls);
    } catch (const Error&) {
        saved_.clear();  // a design no file can hold differs from every file
    }
}

bool UnsavedGuard::differs(const io::Document& document) const {
    // Until edited() follows markSaved, nothing differs and no bytes are built.
    if (!edited_) return false;
    try {
        return bytesInView(document, view_) != saved_;
    } catch (const Error&) {
        return true;  // a conversion error while the view is put back, or too many segments
    }
}

int askTwoWaysOrCancel(QWidget* parent, const QString& title, const QString& question, const QString& first,
                       const QString& second) {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, parent);
    QPushButton* one = box.addButton(first, QMessageBox::YesRole);
    QPushButton* two = box.addButton(second, QMessageBox::NoRole);
    QPushButton* cancel = box.addButton("Отмена", QMessageBox::RejectRole);
    box.setDefaultButton(one);
    box.setEscapeButton(cancel);
    box.exec();
    // Any button other than the first two answers 2.
    return box.clickedButton() == one ? 0 : box.clickedButton() == two ? 1 : 2;
}

SaveAnswer askSaveChanges(QWidget* parent, const QString& title, const QString& question) {
    const SaveAnswer answers[] = {SaveAnswer::Yes, SaveAnswer::No, SaveAnswer::Cancel};
    // The index 0, 1 or 2 maps straight onto Yes, No and Cancel.
    return answers[askTwoWaysOrCancel(parent, title, question, "&Да", "&Нет")];
}

}  // namespace orvex::app
