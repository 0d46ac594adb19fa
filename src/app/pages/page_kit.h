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
