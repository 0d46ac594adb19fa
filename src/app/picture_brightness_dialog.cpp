/*
 * Shows a picture beside its one-colour mask and lets the user choose the brightness at which the
 * mask is made. The constructor reduces the picture once to a sample at most twice the preview
 * side. The slider and spin box are kept in step, and each slider change rebuilds the mask from
 * that sample through the model's brightness-to-threshold mapping. askPictureBrightness runs the
 * dialog modally and writes the value back only when it is accepted.
 */
#include "app/picture_brightness_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/dialog_fit.h"
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>

#include "app/bitmap_image.h"
#include "core/model/design.h"
#include "core/raster/mask.h"

namespace orvex::app {

namespace {

// Side in pixels of each preview frame. The sample is taken at twice this size, and the previews
// are scaled down to it.
constexpr int kPreviewSide = 260;

// Every pixel of the sample is a pixel of the picture (nearest, not blended),
// so its mask is exactly the picture's mask seen at this size.
raster::Bitmap sampleOf(const raster::Bitmap& picture, int side) {
    const int w = picture.width(), h = picture.height();
    // A picture that already fits within the side is used as it is, without sampling.
    if (w <= side && h <= side) return picture;
    // Scaling by the longer side keeps the proportions: a 1000 x 500 picture with side 520 gets
    // scale 0.52, which gives 520 x 260.
    const double scale = static_cast<double>(side) / std::max(w, h);
    // max(1, ...) keeps a very thin picture at least one pixel wide or high.
    const int sw = std::max(1, static_cast<int>(w * scale)), sh = std::max(1, static_cast<int>(h * scale));
    raster::Bitmap sample(sw, sh, raster::PixelFormat::Rgb32);
    for (int y = 0; y < sh; ++y) {
        // Each sample pixel reads the source pixel under its centre. For h = 500 and sh = 260, row
        // 0 reads 0.5*500/260 = 0.96, which is source row 0, and row 259 reads 499.04, which is
        // row 499.
        const int py = static_cast<int>((y + 0.5) * h / sh);
        for (int x = 0; x < sw; ++x) sample.setPixel(x, y, picture.pixel(static_cast<int>((x + 0.5) * w / sw), py));
    }
    return sample;
}

QPixmap shown(const raster::Bitmap& bitmap) {
    QImage image = toImage(bitmap);
    // Images are only shrunk; a smaller one is shown at its own size, centred by the frame.
    if (image.width() > kPreviewSide || image.height() > kPreviewSide)
        image = image.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(image);
}

QLabel* frame(QWidget* parent) {
    auto* label = new QLabel(parent);
    // The extra 4 pixels leave room for the styled frame around a full-size preview.
    label->setFixedSize(kPreviewSide + 4, kPreviewSide + 4);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setStyleSheet("background: white");
    return label;
}

}  // namespace

PictureBrightnessDialog::PictureBrightnessDialog(const raster::Bitmap& picture, int brightness, QWidget* parent)
    : QDialog(parent), sample_(sampleOf(picture, 2 * kPreviewSide)) {
    setWindowTitle("Яркость рисунка");
    auto* grid = new QGridLayout;

    auto* original = frame(this);
    original->setObjectName("PictureOriginal");
    original->setPixmap(shown(sample_));
    mask_ = frame(this);
    mask_->setObjectName("PictureMask");
    grid->addWidget(new QLabel("Рисунок", this), 0, 0);
    grid->addWidget(new QLabel("Что останется на оттиске", this), 0, 1);
    grid->addWidget(original, 1, 0);
    grid->addWidget(mask_, 1, 1);

    auto* row = new QHBoxLayout;
    auto* caption = new QLabel("&Яркость", this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName("BrightnessSlider");
    slider_->setRange(0, model::kMaxPictureBrightness);
    slider_->setPageStep(16);
    spin_ = new QSpinBox(this);
    spin_->setObjectName("BrightnessSpin");
    spin_->setRange(0, model::kMaxPictureBrightness);
    caption->setBuddy(slider_);
    threshold_ = new QLabel(this);
    threshold_->setMinimumWidth(threshold_->fontMetrics().horizontalAdvance("порог 255") + 8);
    row->addWidget(caption);
    row->addWidget(slider_, 1);
    row->addWidget(spin_);
    row->addWidget(threshold_);
    grid->addLayout(row, 2, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("Открыть");
    buttons->button(QDialogButtonBox::Cancel)->setText("Отмена");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scrolling(grid, this), 1);
    layout->addWidget(buttons);
    keepOnScreen(this);

    // Only the slider's handler redraws the mask; the spin box just forwards its value to the
    // slider. The round trip stops because setValue emits valueChanged only when the value
    // actually changes.
    connect(slider_, &QSlider::valueChanged, this, [this](int v) {
        spin_->setValue(v);
        showMask();
    });
    connect(spin_, &QSpinBox::valueChanged, slider_, &QSlider::setValue);
    // If the clamped brightness equals the slider's starting value, no valueChanged fires, so
    // showMask is called explicitly right after.
    setBrightness(brightness);
    showMask();
    slider_->setFocus();
}

int PictureBrightnessDialog::brightness() const { return slider_->value(); }

void PictureBrightnessDialog::setBrightness(int brightness) {
    // An out-of-range brightness is clamped into 0..kMaxPictureBrightness before it reaches the
    // slider.
    slider_->setValue(std::clamp(brightness, 0, model::kMaxPictureBrightness));
}

void PictureBrightnessDialog::showMask() {
    const int threshold = model::pictureThreshold(brightness());
    threshold_->setText(QString("порог %1").arg(threshold));
    // The mask is built from the reduced sample, not the full picture. Because sampling copies
    // pixels without blending, the result matches the full mask seen at this size.
    mask_->setPixmap(shown(raster::uncolor(sample_, threshold, clBlack, raster::PixelFormat::Mono1)));
}

bool askPictureBrightness(QWidget* parent, const raster::Bitmap& picture, int& brightness) {
    PictureBrightnessDialog dialog(picture, brightness, parent);
    // On cancel, brightness is left as the caller passed it.
    if (dialog.exec() != QDialog::Accepted) return false;
    brightness = dialog.brightness();
    return true;
}

}  // namespace orvex::app
