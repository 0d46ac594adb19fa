#include "app/pages/page.h"

#include <QColorDialog>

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
    bindings_.run([&] { apply(colour); });
}

}  // namespace orvex::app
