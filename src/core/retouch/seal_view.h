// The seal bitmap as the user sees it: the 201 x 201 view that shows either the
// whole bitmap reduced or a 200 x 200 window of it at one to one, the scroll
// positions of that window, and the mapping from view positions back to
// bitmap pixels used by the mouse tools.
#pragma once

#include <functional>
#include <string_view>

#include "core/base/numbers.h"
#include "core/raster/bitmap.h"

namespace orvex::retouch {

// What every retouching command answers before the first creation.
inline constexpr std::string_view kNoSealMessage = "Создайте печать!";

// How the program shows its own messages (a message box in the window).
using MessageFn = std::function<void(std::string_view)>;

// True when there is a seal bitmap to work on. Otherwise the user is told to
// create one first (when show is set) and the caller must do nothing.
inline bool checkm(bool sealCreated, const MessageFn& show) {
    if (!sealCreated && show) show(kNoSealMessage);
    return sealCreated;
}

// The view control is 201 pixels square but the picture takes only its top-left
// 200 x 200; column and row 200 stay as they are.
constexpr int kViewControlSize = 201;
constexpr int kViewPictureSize = 200;

// Scroll bar range and positions for a bitmap of side n. Positions are the
// bitmap column and row of the zoomed window's top-left pixel.
constexpr int scrollMaximum(int n) { return n - kViewPictureSize; }
inline int initialScrollPosition(int n) { return static_cast<int>(truncDiv(scrollMaximum(n), 2)); }
// The "C" button: centres the window on the bitmap.
inline int centredScrollPosition(int maximum) {
    return static_cast<int>(truncDiv(maximum + kViewPictureSize, 2)) - kViewPictureSize / 2;
}

class SealView {
public:
    SealView();

    // The view's own picture (Rgb32, 201 x 201).
    const raster::Bitmap& picture() const { return picture_; }

    bool zoomed() const { return zoomed_; }
    void setZoomed(bool zoomed) { zoomed_ = zoomed; }

    // Bitmap side the scroll range was set up for.
    int side() const { return side_; }
    int scrollMax() const { return scrollMaximum(side_); }
    int scrollX() const { return scrollX_; }
    int scrollY() const { return scrollY_; }
    // Like a scroll bar, a position is held within 0..scrollMax().
    void setScroll(int x, int y);

    // Creation: range 0..n - 200, both positions (n - 200) div 2.
    void resetForSide(int n);
    // "C": both positions (maximum + 200) div 2 - 100.
    void centre();

    // View position -> bitmap column / row. Not limited to the bitmap: a held
    // mouse button keeps reporting positions outside the view.
    int mapx(int x) const;
    int mapy(int y) const;

    // showim: copies the visible part of the seal into the picture.
    void refresh(const raster::Bitmap& seal);
    // The red mark a recorded stroke point leaves until the next refresh.
    void mark(int x, int y);

private:
    raster::Bitmap picture_;
    bool zoomed_ = false;
    int side_ = 1000;
    int scrollX_ = 400, scrollY_ = 400;
};

}  // namespace orvex::retouch
