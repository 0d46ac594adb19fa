/*
 * Connects Qt widgets to the form's controls in both directions. Each binder names the widget
 * after its control id and sends the widget's user signal to a form handler through run. Every
 * binder except upDown also adds a syncer, which writes the stored control state back into the
 * widget while the widget's signals are blocked. sync calls the syncers in the order they were
 * bound. run calls state_.syncPages after every handler, including one that failed.
 */
#include "app/bindings.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/base/error.h"
#include "core/form/fields.h"

namespace orvex::app {

// The explicit size means the string need not end in a null, and any zero bytes inside it are
// kept.
QString qstr(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
std::string ustr(const QString& text) { return text.toUtf8().toStdString(); }

QColor qcolor(TColor c) {
    // The channels are read from the resolved value, not from c itself.
    const TColor rgb = colorToRgb(c);
    return QColor(colorRed(rgb), colorGreen(rgb), colorBlue(rgb));
}

UpDownButtons::UpDownButtons(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The up button is added first, so it sits on top in the vertical layout.
    for (bool up : {true, false}) {
        auto* b = new QToolButton(this);
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(15, 10);
        // Holding a button down repeats clicked, so stepped is emitted again and again.
        b->setAutoRepeat(true);
        // The inner buttons never take the focus; keys reach the container only when its own focus
        // policy lets it.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, up] { emit stepped(up); });
    }
    // The width is one button; the height is two 10-pixel buttons with no spacing or margins.
    setFixedSize(15, 20);
}

// Keypad arrows still count because KeypadModifier is masked out. For example, PageDown returns
// {false, 10}.
std::optional<std::pair<bool, int>> arrowPresses(const QKeyEvent* event) {
    if (event->modifiers() & ~Qt::KeypadModifier) return std::nullopt;  // Ctrl+PageDown turns the page
    switch (event->key()) {
        case Qt::Key_Up: return std::pair{true, 1};
        case Qt::Key_Down: return std::pair{false, 1};
        case Qt::Key_PageUp: return std::pair{true, 10};
        case Qt::Key_PageDown: return std::pair{false, 10};
        default: return std::nullopt;
    }
}

void UpDownButtons::keyPressEvent(QKeyEvent* event) {
    if (const auto presses = arrowPresses(event)) {
        // A page key emits ten separate one-step signals rather than a single step of ten.
        for (int i = 0; i < presses->second; ++i) emit stepped(presses->first);
        return;
    }
    // Other keys go to the base class, so Tab and shortcuts still work.
    QWidget::keyPressEvent(event);
}

void UpDownButtons::focusInEvent(QFocusEvent* event) {
    // A sheet set on the container cascades to its child tool buttons, and clearing it on
    // focus-out removes the frame.
    setStyleSheet("QToolButton { border: 2px solid palette(highlight); }");
    QWidget::focusInEvent(event);
}

void UpDownButtons::focusOutEvent(QFocusEvent* event) {
    setStyleSheet(QString());
    QWidget::focusOutEvent(event);
}

QValidator::State SpinEdit::validate(QString& text, int& pos) const {
    // The base check runs first and only an Invalid result is overridden: "999" in 1..200 becomes
    // Acceptable here.
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Invalid) return state;
    bool whole = false;
    locale().toInt(text.trimmed(), &whole);
    return whole ? QValidator::Acceptable : state;
}

int SpinEdit::valueFromText(const QString& text) const {
    bool whole = false;
    const qlonglong v = locale().toLongLong(text.trimmed(), &whole);
    // Parsing as long long lets an over-long number clamp rather than overflow. For example, "999"
    // in 1..200 gives 200. Text that is not a whole number falls back to the base parsing.
    return whole ? static_cast<int>(std::clamp<qlonglong>(v, minimum(), maximum())) : QSpinBox::valueFromText(text);
}

Bindings::Bindings(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

// Only Error is caught; any other exception skips the refresh and propagates. Each of the two
// state callbacks is skipped when it is empty.
void Bindings::run(const std::function<void()>& handler) {
    std::string failure;
    bool failed = false;
    try {
        handler();
    } catch (const Error& e) {
        failure = e.what();
        failed = true;
    }
    // The box comes over a window that already shows the state reached.
    if (state_.syncPages) state_.syncPages();
    if (failed && state_.showMessage) state_.showMessage(failure);
}

QLineEdit* Bindings::edit(form::TextId id, QLineEdit* w) {
    w->setObjectName(form::name(id));
    // While the user types, the field keeps the typed text; the text stored
    // by the last keystroke tells whether something else (an arrow, a panel
    // switch, a file) has changed the field since.
    struct Typing {
        bool active = false;
        std::string stored;
    };
    // The state lives on the heap because three closures share it and they outlive this call.
    auto typing = std::make_shared<Typing>();
    connect(w, &QLineEdit::textEdited, this, [this, id, typing](const QString& text) {
        // textEdited fires only for user edits, so the syncer's setText never lands here.
        typing->active = true;
        run([&] {
            state_.form.typeInField(id, form::Form::inNotation(id, ustr(text), state_.form.locale()));
            // This records what the handler stored, which the syncer compares against later.
            typing->stored = state_.doc.controls.text(id);
        });
    });
    connect(w, &QLineEdit::editingFinished, this, [this, id, w, typing] {
        // Leaving a field that was not typed in, for example by tabbing through it, does nothing.
        if (!typing->active) return;
        typing->active = false;
        run([&] {
            try {
                state_.form.leaveField(id, ustr(w->text()));
            } catch (const ConversionError& e) {
                const std::string kept = form::Form::inNotation(id, state_.doc.controls.text(id), state_.locale);
                throw Error(form::Form::notANumberMessage(id, ustr(w->text()), kept, e.what()));
            }
        });
        if (!w->hasFocus()) w->setCursorPosition(0);
    });
    syncers_.push_back([this, id, w, typing] {
        const std::string& stored = state_.doc.controls.text(id);
        if (typing->active) {
            // While the stored text is still what the last keystroke left, the typed text stays
            // untouched in the widget.
            if (stored == typing->stored) return;
            // The store has changed by some other route, so typing ends and the widget is
            // overwritten below.
            typing->active = false;
        }
        const QString text = qstr(form::Form::inNotation(id, stored, state_.locale));
        if (w->text() != text) {
            const QSignalBlocker block(w);
            w->setText(text);
            w->setCursorPosition(0);  // a long number shows its sign and integer part
        }
    });
    return w;
}

QComboBox* Bindings::editableCombo(form::TextId id, QComboBox* w) {
    w->setObjectName(form::name(id));
    connect(w, &QComboBox::textActivated, this,
            [this, id](const QString& text) { run([&] { state_.form.setText(id, ustr(text)); }); });
    syncers_.push_back([this, id, w] {
        const QString text = qstr(state_.doc.controls.text(id));
        if (w->currentText() != text) {
            const QSignalBlocker block(w);
            w->setCurrentText(text);
        }
    });
    return w;
}

QCheckBox* Bindings::check(form::FlagId id, QCheckBox* w) {
    w->setObjectName(form::name(id));
    connect(w, &QCheckBox::clicked, this,
            [this, id](bool checked) { run([&] { state_.form.setChecked(id, checked); }); });
    syncers_.push_back([this, id, w] {
        const QSignalBlocker block(w);
        // Any nonzero flag counts as checked.
        w->setChecked(state_.doc.controls.flag(id) != 0);
    });
    return w;
}

QToolButton* Bindings::toggle(form::FlagId id, QToolButton* w) {
    w->setObjectName(form::name(id));
    // Without this, the syncer's setChecked would have no effect.
    w->setCheckable(true);
    syncers_.push_back([this, id, w] {
        const QSignalBlocker block(w);
        w->setChecked(state_.doc.controls.flag(id) != 0);
    });
    return w;
}

// No syncer is added, because the arrows show no control state.
UpDownButtons* Bindings::upDown(form::NumberId id, UpDownButtons* w) {
    w->setObjectName(form::name(id));
    connect(w, &UpDownButtons::stepped, this, [this, id](bool up) { run([&] { state_.form.upDownClick(id, up); }); });
    return w;
}

std::pair<int, int> Bindings::rangeOf(form::NumberId id) {
    const form::Field* f = form::fieldOf(id);
    // The bounds of the field's notation are truncated to int.
    if (f && f->kind == form::FieldKind::Integer) return {int(f->notation.lo), int(f->notation.hi)};
    return {0, 255};  // the ink sliders: a channel of the colour each
}

QSpinBox* Bindings::spin(form::NumberId id, QSpinBox* w) {
    w->setObjectName(form::name(id));
    // The range is set before connecting, so any clamp during setRange does not reach the form.
    w->setRange(rangeOf(id).first, rangeOf(id).second);
    connect(w, &QSpinBox::valueChanged, this, [this, id](int v) { run([&] { state_.form.setNumber(id, v); }); });
    syncers_.push_back([this, id, w] {
        // Setting the same value would rewrite "999" with "200" under the
        // user's typing; the box shows its bound when it is left.
        if (w->value() == state_.doc.controls.number(id)) return;
        const QSignalBlocker block(w);
        w->setValue(state_.doc.controls.number(id));
    });
    return w;
}

QSlider* Bindings::slider(form::NumberId id, QSlider* w) {
    w->setObjectName(form::name(id));
    w->setRange(rangeOf(id).first, rangeOf(id).second);
    connect(w, &QSlider::valueChanged, this, [this, id](int v) { run([&] { state_.form.setNumber(id, v); }); });
    // Unlike spin, this syncer always sets the value; the blocker keeps that from calling the
    // handler.
    syncers_.push_back([this, id, w] {
        const QSignalBlocker block(w);
        w->setValue(state_.doc.controls.number(id));
    });
    return w;
}

void Bindings::sync() {
    for (const auto& s : syncers_) s();
}

}  // namespace orvex::app
