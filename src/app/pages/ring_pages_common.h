// Small helpers shared by the two ring-text pages: widgets placed at fixed
// positions (the window has a fixed size) and colours of the design on screen.
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

#include "core/base/color.h"

namespace orvex::app::ring {

inline TColor fromQColor(const QColor& c) { return makeColor(c.red(), c.green(), c.blue()); }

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

}  // namespace orvex::app::ring
