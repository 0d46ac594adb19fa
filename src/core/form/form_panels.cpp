// The panels of a ring line and a center picture refilled from their
// records, the panel after a file is read, colours and pictures chosen.
#include "core/form/form.h"

#include <algorithm>

#include "core/form/form_p.h"
#include "core/model/design_limits.h"
#include "core/raster/mask.h"

namespace orvex::form {

using namespace detail;

void Form::changel() { refill(Scope::RingLine); }

void Form::showPicture(int k) {
    design_.currentCenterPicture = std::clamp(k, 1, model::kCenterPictureCount);
    refill(Scope::CenterPicture);
}

// The panel of a ring line or a picture shows another record: every control
// whose shown value changes runs its handler, which stores the value again.
void Form::refill(Scope scope) {
    std::vector<std::pair<const Field*, double>> shown;
    for (const Field& f : fields())
        if (f.scope == scope) shown.emplace_back(&f, fieldValue(f, design_, indexOf(f, design_)));
    // Values are taken before any handler stores one back.
    for (const auto& [f, v] : shown) {
        if (f->hook == Hook::StarKind || f->hook == Hook::Placement || f->hook == Hook::PanelColour ||
            f->refill == Refill::Quiet) {
            showField(controls_, *f, design_, locale_);  // set by program: no handler
            continue;
        }
        if (f->hook == Hook::ReadOnly || f->hook == Hook::Picture) continue;
        switch (f->control.type) {
            case Control::Flag: setChecked(f->control.flag(), v != 0); break;
            case Control::Number: setNumber(f->control.number(), static_cast<int32_t>(v)); break;
            case Control::Text:
                if (f->refill == Refill::ViaUpDown) setNumber(*attachedUpDown(f->control.text()), static_cast<int32_t>(v));
                else setText(f->control.text(), f->notation.format(v, locale_));
                break;
            case Control::None: break;
        }
    }
}

void Form::refreshAfterRead() {
    changel();
    // The picture panel is filled without its handlers.
    for (const Field& f : fields())
        if (f.scope == Scope::CenterPicture) showField(controls_, f, design_, locale_);
    if (auto mm = fontMmText(controls_, false, design_.ringMmPerPt, locale_.decimal))
        controls_.text(fontMmField(false)) = *mm;
}

void Form::chooseBorderColor(TColor c) {
    design_.border.borderColor = c;
    controls_.number(panelColor(3)) = c;
    controls_.number(panelFontColor(3)) = inverseColor(c);
    showr();
}

void Form::chooseUnderlineColor(TColor c) {
    ringLine().underlineColor = c;
    controls_.number(panelColor(4)) = c;
    controls_.number(panelFontColor(4)) = inverseColor(c);
    showr();
}

void Form::choosePictureColor(TColor c) {
    picture().color = c;
    controls_.number(panelColor(5)) = c;
    controls_.number(panelFontColor(5)) = inverseColor(c);
    showr();
}

void Form::chooseInkColor(TColor c) {
    setNumber(NumberId::TrackBar2, c & 0xFF);
    setNumber(NumberId::TrackBar3, (c >> 8) & 0xFF);
    setNumber(NumberId::TrackBar4, (c >> 16) & 0xFF);
}

void Form::choosePlacement(int index) {
    index = std::clamp(index, 0, 2);
    controls_.text(TextId::ComboBox1) = model::kPlacementNames[index];
    ringLine().linePlacement = index;
    showr();
}

void Form::chooseRetouchMode(bool blur) {
    controls_.flag(speedButton(28)) = blur;
    controls_.flag(speedButton(29)) = !blur;
    design_.retouchMode = blur ? 1 : 0;
}

int Form::openingBrightness(PictureSlot slot) const {
    return slot == PictureSlot::Center ? design_.pictureBrightness : model::kDefaultPictureBrightness;
}

namespace {

// A logo opened into a center picture is drawn in its own proportions: its
// longer side takes the larger of the box's two percentages, so a box the
// user sized keeps its size, and opening one logo after another of another
// shape never shrinks it; the shorter side follows. With "Авторазмер" the
// percentages are of the circle inside the rings, so they take the picture's
// proportions; without it they scale the picture's own pixels, so they are
// made equal. Either can be changed afterwards.
void keepProportions(model::TCenterPicture& p, int width, int height) {
    const int32_t kept = std::max(p.widthPercent, p.heightPercent);
    if (kept <= 0 || width <= 0 || height <= 0) return;  // nothing is drawn either way
    const auto follow = [&](int shorter, int longer) {
        if (!p.autoSize) return kept;
        return static_cast<int32_t>(std::max<int64_t>(1, (int64_t(kept) * shorter * 2 + longer) / (int64_t(longer) * 2)));
    };
    p.widthPercent = width >= height ? kept : follow(width, height);
    p.heightPercent = height >= width ? kept : follow(height, width);
}

}  // namespace

void Form::openPicture(PictureSlot slot, const raster::Bitmap& loaded, int brightness) {
    brightness = std::clamp(brightness, 0, model::kMaxPictureBrightness);
    // A file must hold what is opened into it, or the design could not be
    // saved; the border picture is not kept in files.
    if (slot == PictureSlot::Center) model::requirePictureRoom(design_, picture().bitmap, loaded);
    if (slot == PictureSlot::Underline)
        model::requirePictureRoom(design_, design_.underlinePictures[currentRingLineIndex()], loaded);
    const raster::Bitmap mask = raster::uncolor(loaded, model::pictureThreshold(brightness), clBlack, raster::PixelFormat::Mono1);
    switch (slot) {
        case PictureSlot::Center: {
            if (brightness != design_.pictureBrightness) {
                setNumber(NumberId::TrackBar1, brightness);
                design_.pictureBrightness = brightness;
            }
            model::TCenterPicture& p = picture();
            p.colorAtLoad = p.color;
            p.bitmap = mask;
            keepProportions(p, mask.width(), mask.height());
            for (const TextId percent : {labeledEdit(11), labeledEdit(12)}) {
                showField(controls_, *fieldOf(percent), design_, locale_);  // stored already: no handler
                followEdit(controls_, percent, locale_);
            }
            break;
        }
        case PictureSlot::Underline: design_.underlinePictures[currentRingLineIndex()] = mask; break;
        case PictureSlot::Border: design_.border.pictureBorderImage = mask; break;
    }
    showr();
}

}  // namespace orvex::form
