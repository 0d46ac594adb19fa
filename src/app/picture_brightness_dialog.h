// "Яркость рисунка": the brightness a logo, border or underline picture is
// made one-colour at, chosen while watching the result. The picture beside
// its mask; the mask follows the slider at once.
#pragma once

#include <QDialog>

#include "core/raster/bitmap.h"

class QLabel;
class QSlider;
class QSpinBox;

namespace orvex::app {

class PictureBrightnessDialog : public QDialog {
    Q_OBJECT
public:
    PictureBrightnessDialog(const raster::Bitmap& picture, int brightness, QWidget* parent);
    int brightness() const;
    void setBrightness(int brightness);

private:
    void showMask();

    raster::Bitmap sample_;  // the picture at about the preview's resolution
    QLabel* mask_ = nullptr;
    QLabel* threshold_ = nullptr;
    QSlider* slider_ = nullptr;
    QSpinBox* spin_ = nullptr;
};

// Asks for the brightness, starting at `brightness`; false when cancelled.
bool askPictureBrightness(QWidget* parent, const raster::Bitmap& picture, int& brightness);

}  // namespace orvex::app
