#include "core/retouch/seal_view.h"

#include <algorithm>

#include "core/raster/canvas.h"

namespace orvex::retouch {

SealView::SealView() : picture_(kViewControlSize, kViewControlSize, raster::PixelFormat::Rgb32) {}

void SealView::setScroll(int x, int y) {
    const int hi = std::max(0, scrollMax());
    scrollX_ = std::clamp(x, 0, hi);
    scrollY_ = std::clamp(y, 0, hi);
}

void SealView::resetForSide(int n) {
    side_ = n;
    setScroll(initialScrollPosition(n), initialScrollPosition(n));
}

void SealView::centre() { setScroll(centredScrollPosition(scrollMax()), centredScrollPosition(scrollMax())); }

// The reduced view divides by the control's 201 pixels, not the picture's
// 200, so a click on the last drawn column lands a few pixels short of the
// bitmap's edge; the mouse tools have always aimed that way.
int SealView::mapx(int x) const {
    return zoomed_ ? x + scrollX_ : static_cast<int>(truncDiv(int64_t(x) * side_, kViewControlSize));
}

int SealView::mapy(int y) const {
    return zoomed_ ? y + scrollY_ : static_cast<int>(truncDiv(int64_t(y) * side_, kViewControlSize));
}

void SealView::refresh(const raster::Bitmap& seal) {
    if (zoomed_) {
        raster::copyRect(seal, scrollX_, scrollY_, kViewPictureSize, kViewPictureSize, picture_, 0, 0);
    } else {
        // AND-reduction keeps thin dark ink visible at 1:14.
        raster::stretchBlackOnWhite(seal, 0, 0, seal.width(), seal.height(), picture_, 0, 0, kViewPictureSize,
                                    kViewPictureSize);
    }
}

void SealView::mark(int x, int y) { picture_.setPixel(x, y, makeColor(255, 0, 0)); }

}  // namespace orvex::retouch
