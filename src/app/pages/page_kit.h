// What the pages of the window build with: widgets placed at fixed positions
// (the pages have a fixed layout), colours chosen on screen, picture files.
#pragma once

#include <QColor>
#include <QFileDialog>
#include <QLabel>
#include <QString>
#include <QWidget>

#include "core/base/color.h"
#include "core/io/picture_import.h"

namespace orvex::app {

inline TColor fromQColor(const QColor& c) { return makeColor(c.red(), c.green(), c.blue()); }

// A button that shows a colour as its face: the caption in `text`, a grey
// edge, and a thick frame in the highlight colour while it has the focus
// (the style's own focus mark is lost on a black face).
inline QString colourPanelStyle(const QColor& face, const QColor& text) {
    return QString("QPushButton { background-color: %1; color: %2; border: 1px solid #808080; }"
                   "QPushButton:focus { border: 3px solid palette(highlight); }"
                   "QPushButton:pressed { border-style: inset; }")
        .arg(face.name(), text.name());
}

// The pictures a seal takes: BMP, PNG, JPEG or SVG files. Asks for one;
// empty when the user cancels.
inline QString askPictureFile(QWidget* parent) {
    const QString filter = QString("Рисунки (%1);;Bitmaps not packed (*.bmp)").arg(io::kPicturePatterns);
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter, nullptr, QFileDialog::DontUseNativeDialog);
}

// A caption with its top-left corner at (x, y).
inline QLabel* labelAt(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

template <typename W>
W* placeAt(W* widget, int x, int y, int width, int height) {
    widget->setGeometry(x, y, width, height);
    return widget;
}

// Row metrics of the pages: a caption above its field.
constexpr int kCaptionHeight = 14;
constexpr int kFieldHeight = 20;

}  // namespace orvex::app
