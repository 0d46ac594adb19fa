#include "app/bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/error.h"
#include "core/form/fields.h"

namespace orvex::app {

QString qstr(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
std::string ustr(const QString& text) { return text.toUtf8().toStdString(); }

QColor qcolor(TColor c) {
    const TColor rgb = colorToRgb(c);
    return QColor(colorRed(rgb), colorGreen(rgb), colorBlue(rgb));
}

UpDownButtons::UpDownButtons(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (bool up : {true, false}) {
        auto* b = new QToolButton(this);
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(15, 10);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, up] { emit stepped(up); });
    }
    setFixedSize(15, 20);
}

Bindings::Bindings(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

void Bindings::run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Error& e) {
        if (state_.showMessage) state_.showMessage(e.what());
    }
    if (state_.syncPages) state_.syncPages();
}

QLineEdit* Bindings::edit(form::TextId id, QLineEdit* w) {
    w->setObjectName(form::name(id));
    connect(w, &QLineEdit::textEdited, this,
            [this, id](const QString& text) { run([&] { state_.form.setText(id, ustr(text)); }); });
    syncers_.push_back([this, id, w] {
        const QString text = qstr(state_.doc.controls.text(id));
        if (w->text() != text) {
            const QSignalBlocker block(w);
            w->setText(text);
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
        w->setChecked(state_.doc.controls.flag(id) != 0);
    });
    return w;
}

QToolButton* Bindings::toggle(form::FlagId id, QToolButton* w) {
    w->setObjectName(form::name(id));
    w->setCheckable(true);
    syncers_.push_back([this, id, w] {
        const QSignalBlocker block(w);
        w->setChecked(state_.doc.controls.flag(id) != 0);
    });
    return w;
}

UpDownButtons* Bindings::upDown(form::NumberId id, UpDownButtons* w) {
    w->setObjectName(form::name(id));
    connect(w, &UpDownButtons::stepped, this, [this, id](bool up) { run([&] { state_.form.upDownClick(id, up); }); });
    return w;
}

std::pair<int, int> Bindings::rangeOf(form::NumberId id) {
    const form::Field* f = form::fieldOf(id);
    if (f && f->kind == form::FieldKind::Integer) return {int(f->notation.lo), int(f->notation.hi)};
    return {0, 255};  // the ink sliders: a channel of the colour each
}

QSpinBox* Bindings::spin(form::NumberId id, QSpinBox* w) {
    w->setObjectName(form::name(id));
    w->setRange(rangeOf(id).first, rangeOf(id).second);
    connect(w, &QSpinBox::valueChanged, this, [this, id](int v) { run([&] { state_.form.setNumber(id, v); }); });
    syncers_.push_back([this, id, w] {
        const QSignalBlocker block(w);
        w->setValue(state_.doc.controls.number(id));
    });
    return w;
}

QSlider* Bindings::slider(form::NumberId id, QSlider* w) {
    w->setObjectName(form::name(id));
    w->setRange(rangeOf(id).first, rangeOf(id).second);
    connect(w, &QSlider::valueChanged, this, [this, id](int v) { run([&] { state_.form.setNumber(id, v); }); });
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
