// Binds the window's widgets to the control states and handler rules of the
// core: user input goes to form::Form, errors become message boxes, and after
// every handler all bound widgets show the control states again. Widgets carry
// the control names as objectName, so tests and tools can find them.
#pragma once

#include <QColor>
#include <QObject>
#include <QSpinBox>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>
#include <functional>
#include <utility>
#include <vector>

#include "app/app_state.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;
class QToolButton;

class QKeyEvent;

namespace orvex::app {

// The up-down arrows beside a field: two small buttons stacked.
// Up, Down, PageUp, PageDown without modifiers as arrow presses: whether up,
// and how many steps (ten for a page); none for other keys.
std::optional<std::pair<bool, int>> arrowPresses(const QKeyEvent* event);

class UpDownButtons : public QWidget {
    Q_OBJECT
public:
    explicit UpDownButtons(QWidget* parent = nullptr);
signals:
    void stepped(bool up);

protected:
    // Up-downs without a field of their own (the line and picture switches,
    // the star kind) take the focus and step with Up, Down, PageUp, PageDown.
    void keyPressEvent(QKeyEvent* event) override;
    // Focused, both arrows are framed in the highlight colour: the widget
    // has no face of its own for a focus frame to go on.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A spin edit that takes any whole number typed and holds it at the nearest
// bound, as the field's handler would: 999 in a field of 1..200 becomes 200,
// not 99 (a plain spin box refuses the third digit).
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
};

QString qstr(const std::string& utf8);
std::string ustr(const QString& text);
// A TColor on the screen (system colours resolved).
QColor qcolor(TColor c);

class Bindings : public QObject {
    Q_OBJECT
public:
    Bindings(AppState& state, QObject* parent = nullptr);

    // Runs a handler: a conversion or file error is shown in a message box,
    // then every page is refreshed.
    void run(const std::function<void()>& handler);

    QLineEdit* edit(form::TextId id, QLineEdit* widget);
    QComboBox* editableCombo(form::TextId id, QComboBox* widget);  // text typed or chosen
    QCheckBox* check(form::FlagId id, QCheckBox* widget);
    QToolButton* toggle(form::FlagId id, QToolButton* widget);     // shows the down state only
    UpDownButtons* upDown(form::NumberId id, UpDownButtons* widget);
    // Spin edits and track bars take the range of their field's row.
    QSpinBox* spin(form::NumberId id, QSpinBox* widget);
    QSlider* slider(form::NumberId id, QSlider* widget);
    // The range of the field a numeric control holds, from the field table.
    static std::pair<int, int> rangeOf(form::NumberId id);

    // Widgets show the control states again.
    void sync();

private:
    AppState& state_;
    std::vector<std::function<void()>> syncers_;
};

}  // namespace orvex::app
