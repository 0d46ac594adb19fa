/*
 * Helpers shared by the notebook pages: fields and arrows bound through the bindings, a colour
 * question and a picture opener. Each change to the design runs inside bindings_.run, so its
 * errors are shown and the pages refreshed.
 */
#include "app/pages/page.h"

#include <QColorDialog>
#include <QFile>

#include "app/picture_brightness_dialog.h"
#include "core/io/picture_import.h"

namespace orvex::app {

QLineEdit* Page::boundField(QWidget* parent, form::TextId id, int x, int y, int width, int height) {
    return placeAt(bindings_.edit(id, new QLineEdit(parent)), x, y, width, height);
}

UpDownButtons* Page::boundArrows(QWidget* parent, form::NumberId id, int x, int y) {
    auto* arrows = bindings_.upDown(id, new UpDownButtons(parent));
    arrows->move(x, y);
    return arrows;
}

void Page::askColour(TColor current, const std::function<void(TColor)>& apply, const QString& title) {
    const QColor chosen = QColorDialog::getColor(qcolor(current), this, title);
    if (!chosen.isValid()) return;
    const TColor colour = fromQColor(chosen);
    // The dialog runs outside bindings_.run, so only the chosen colour's application is a handler;
    // a cancelled dialog changes nothing.
    bindings_.run([&] { apply(colour); });
}

void Page::openPicture(form::Form::PictureSlot slot, const QString& fileName) {
    io::PictureFile file;
    bool read = false;
    // The flag becomes true only when the lambda runs to its end, so a read that fails inside run
    // leaves it false.
    bindings_.run([&] {
        file = io::readPictureFile(QFile::encodeName(fileName).toStdString());
        read = true;
    });
    if (!read) return;
    int brightness = state_.form.openingBrightness(slot);
    // The brightness starts from the slot's opening value, and only kinds for which
    // choosesBrightness holds ask; a cancelled question stops before the slot is touched.
    if (io::choosesBrightness(file.kind) && !askPictureBrightness(this, file.picture, brightness)) return;
    bool opened = false;
    bindings_.run([&] {
        state_.form.openPicture(slot, file.picture, brightness);
        opened = true;
    });
    // The note goes to the status line only after the picture went in, and only when the state has
    // a status setter.
    if (opened && !file.note.empty() && state_.setStatus) state_.setStatus(file.note);
}

}  // namespace orvex::app
