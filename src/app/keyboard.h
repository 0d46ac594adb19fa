// The window by keyboard alone: every control takes the focus in turn and is
// pressed with Space or Enter; Up and Down (PageUp, PageDown by ten) in a
// number field act as its arrows; Ctrl+B, Ctrl+I, Ctrl+U style the text
// editors and Tab leaves them (Ctrl+Tab types a tab); Ctrl+Z in a field or an
// editor undoes the design step; a kind of outline chosen by keyboard is
// placed at once with the dimensions of its fields; every control carries its
// caption as its accessible name.
#pragma once

class QTabWidget;
class QWidget;

namespace orvex::app {

struct AppState;
class Bindings;

// Sets this up on a built window, once its pages exist.
void makeKeyboardReachable(QWidget* window, AppState& state, Bindings& bindings);

// Alt and the marked letter of a page's caption opens it in either keyboard
// layout (the letter is matched by the key it is on), before any shortcut
// whose letter shares that key in the other layout.
void takePageKeys(QTabWidget* tabs);

}  // namespace orvex::app
