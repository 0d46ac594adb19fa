#include "app/keyboard.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <vector>

#include "app/app_state.h"
#include "app/bindings.h"
#include "core/form/fields.h"

namespace orvex::app {

namespace {

// Runs `onKey` for key presses of a widget; true from it eats the key.
class KeyFilter : public QObject {
public:
    KeyFilter(QObject* parent, std::function<bool(QKeyEvent*)> onKey) : QObject(parent), onKey_(std::move(onKey)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && onKey_(static_cast<QKeyEvent*>(event))) return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent*)> onKey_;
};

void onKeys(QWidget* w, std::function<bool(QKeyEvent*)> onKey) {
    w->installEventFilter(new KeyFilter(w, std::move(onKey)));
}

// Undo and redo keys pass a field or an editor by, to the window's "Отменить"
// and "Повторить": a design edit typed there is undone as a whole step, as
// everywhere else (the widget's own undo would know only its last letters).
class UndoKeysToWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo) ||
                k->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y))
                return true;  // not taken: the shortcut runs
        }
        return QObject::eventFilter(watched, event);
    }
};

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

QString plain(QString text) { return text.remove('&'); }

bool insideArrows(const QWidget* w) { return qobject_cast<const UpDownButtons*>(w->parentWidget()) != nullptr; }

// The editors and the style buttons that act on them.
struct EditorKeys {
    const char* editor;
    const char* bold;
    const char* italic;
};
const EditorKeys kEditors[] = {
    {"Editor1", "BoldButton", "ItalicButton"},
    {"Editor2", "BoldButton", "ItalicButton"},
    {"editorc", "SpeedButton11", "SpeedButton12"},
};

// The key a letter is on, as X numbers it (the same whichever layout is
// active): the Latin letters of the QWERTY rows and the Cyrillic letters of
// the ЙЦУКЕН rows that share their keys. 0 for any other character.
int keyOfLetter(QChar letter) {
    static const char16_t* const rows[][2] = {
        {u"qwertyuiop", u"йцукенгшщз"}, {u"asdfghjkl", u"фывапролд"}, {u"zxcvbnm", u"ячсмить"}};
    static const int firstKey[] = {24, 38, 52};
    const QChar c = letter.toLower();
    for (int r = 0; r < 3; ++r)
        for (int column = 0; rows[r][0][column]; ++column)
            if (c.unicode() == rows[r][0][column] || c.unicode() == rows[r][1][column]) return firstKey[r] + column;
    return 0;
}

// Alt and a page's marked letter opens the page in either keyboard layout: a
// Russian caption's letter is matched by the key it is on, so the English
// layout finds it too, and the key is claimed before any shortcut, so a menu
// whose letter shares the key in the other layout does not take it.
class PageKeys : public QObject {
public:
    PageKeys(QTabWidget* tabs) : QObject(tabs), tabs_(tabs) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QString caption = tabs->tabText(i);
            const qsizetype mark = caption.indexOf('&');
            keys_.push_back(mark >= 0 && mark + 1 < caption.size() ? keyOfLetter(caption[mark + 1]) : 0);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (key->modifiers() != Qt::AltModifier || !widget || widget->window() != tabs_->window()) return false;
        const auto at = std::find(keys_.begin(), keys_.end(), static_cast<int>(key->nativeScanCode()));
        if (key->nativeScanCode() == 0 || at == keys_.end()) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            key->accept();  // the key press comes to us, not to a shortcut
            return true;
        }
        tabs_->setCurrentIndex(static_cast<int>(at - keys_.begin()));
        return true;
    }

private:
    QTabWidget* tabs_;
    std::vector<int> keys_;
};

}  // namespace

void takePageKeys(QTabWidget* tabs) { qApp->installEventFilter(new PageKeys(tabs)); }

void makeKeyboardReachable(QWidget* window, AppState& state, Bindings& bindings) {
    // Buttons: reachable by Tab (a click still leaves the focus where it
    // was, so an editor keeps its caret), pressed with Space or Enter.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (insideArrows(b)) continue;
        if (b->focusPolicy() == Qt::NoFocus) b->setFocusPolicy(Qt::TabFocus);
        if (b->accessibleName().isEmpty()) b->setAccessibleName(plain(b->text().isEmpty() ? b->toolTip() : b->text()));
        onKeys(b, [b](QKeyEvent* e) {
            if (!isEnter(e) || e->modifiers() & ~Qt::KeypadModifier) return false;
            b->click();
            return true;
        });
    }
    // Arrows without a field of their own take the focus themselves.
    for (UpDownButtons* u : window->findChildren<UpDownButtons*>()) {
        const auto id = form::numberIdByName(u->objectName().toStdString());
        bool hasField = false;
        for (int k = 0; k < form::kTextCount && id; ++k)
            hasField |= form::Form::arrowsOf(static_cast<form::TextId>(k)) == *id;
        if (!hasField) u->setFocusPolicy(Qt::StrongFocus);
        if (u->accessibleName().isEmpty()) u->setAccessibleName(u->toolTip().isEmpty() ? u->objectName() : u->toolTip());
    }
    // Captions name the fields they stand for.
    for (QLabel* l : window->findChildren<QLabel*>())
        if (QWidget* buddy = l->buddy(); buddy && buddy->accessibleName().isEmpty())
            buddy->setAccessibleName(plain(l->text()));
    // Number fields: the arrow keys step them as their arrows do.
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        const auto id = form::textIdByName(e->objectName().toStdString());
        if (!id) continue;
        if (e->focusPolicy() == Qt::NoFocus || e->focusPolicy() == Qt::ClickFocus) e->setFocusPolicy(Qt::StrongFocus);
        if (e->accessibleName().isEmpty()) e->setAccessibleName(QString::fromUtf8(form::caption(*id)));
        e->installEventFilter(new UndoKeysToWindow(e));
        const auto arrows = form::Form::arrowsOf(*id);
        if (!arrows) continue;
        onKeys(e, [&state, &bindings, id = *arrows](QKeyEvent* k) {
            const auto presses = arrowPresses(k);
            if (!presses) return false;
            bindings.run([&] {
                for (int i = 0; i < presses->second; ++i) state.form.upDownClick(id, presses->first);
            });
            return true;
        });
    }
    // The text editors: Tab moves on, Ctrl+Tab types a tab, Ctrl+B/I/U style.
    for (const EditorKeys& keys : kEditors) {
        auto* editor = window->findChild<QTextEdit*>(keys.editor);
        if (!editor) continue;
        editor->setTabChangesFocus(true);
        editor->installEventFilter(new UndoKeysToWindow(editor));
        QWidget* page = editor->parentWidget();
        auto* bold = page->findChild<QAbstractButton*>(keys.bold);
        auto* italic = page->findChild<QAbstractButton*>(keys.italic);
        onKeys(editor, [editor, bold, italic](QKeyEvent* e) {
            const bool ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
            if (!ctrl) return false;
            switch (e->key()) {
                case Qt::Key_Tab: editor->insertPlainText("\t"); return true;
                case Qt::Key_B: if (bold) bold->click(); return true;
                case Qt::Key_I: if (italic) italic->click(); return true;
                case Qt::Key_U: editor->setFontUnderline(!editor->fontUnderline()); return true;
                default: return false;
            }
        });
    }
    // A kind of outline chosen by keyboard is placed at once, at the
    // thumbnail's centre with the dimensions its fields show, so they can be
    // typed into straight away. (A mouse user places it with a click.)
    for (int kind = model::kOutlinePolygon; kind <= model::kOutlineRectangle; ++kind) {
        auto* b = window->findChild<QAbstractButton*>(form::name(form::speedButton(kind + 3)));
        if (!b) continue;
        onKeys(b, [b, kind, &state, &bindings](QKeyEvent* e) {
            if (!isEnter(e) && e->key() != Qt::Key_Space) return false;
            b->click();
            const form::FieldAt at = form::findField("outline.outlineKind");
            bindings.run([&] { state.form.placeOutline({{at.field, double(kind)}}); });
            return true;
        });
    }
}

}  // namespace orvex::app
