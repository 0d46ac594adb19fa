// Windows that fit a small screen (1366 × 768 at 2×: 683 × 384 logical
// pixels): a body that scrolls when the window is smaller than it, and a
// window that opens at its preferred size only as far as the screen has room,
// wholly on the screen.
#pragma once

class QLayout;
class QScrollArea;
class QWidget;

namespace orvex::app {

// The smallest screen the windows are made for, in logical pixels, less
// what a window manager's panel and frame take.
constexpr int kSmallScreenWidth = 683, kSmallScreenHeight = 380;

// A scroll area without a frame holding `body` laid out by `layout`.
QScrollArea* scrolling(QLayout* layout, QWidget* parent);

// `window` at its preferred size bounded by the available area of its
// screen, moved wholly onto it; for windows that place themselves when shown.
void fitOnScreen(QWidget* window);

// From now on, each time `window` is shown it takes its preferred size
// bounded by the available area of its screen, and is moved wholly onto it.
void keepOnScreen(QWidget* window);

}  // namespace orvex::app
