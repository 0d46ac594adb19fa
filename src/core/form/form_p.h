// What the form's files share and nothing outside the form uses.
#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "core/base/number_text.h"
#include "core/form/controls.h"

namespace orvex::form::detail {

// An attached up-down follows its edit's number when it reads as one.
inline void followEdit(ControlState& c, TextId id, const NumberLocale& locale) {
    for (int k = 1; k <= kUpDownCount; ++k) {
        const UpDownInfo& info = upDownInfo(upDown(k));
        if (info.attachedTo == id) {
            int32_t v;
            if (readWhole(c.text(id), locale, info.thousands, v))
                c.number(upDown(k)) = std::clamp<int32_t>(v, info.min, info.max);
        }
    }
}

// The up-down whose position follows a text control, if any.
inline std::optional<NumberId> attachedUpDown(TextId id) {
    for (int k = 1; k <= kUpDownCount; ++k)
        if (upDownInfo(upDown(k)).attachedTo == id) return upDown(k);
    return std::nullopt;
}

// The read-only field beside a font size shows the size in millimetres: the
// points the size field holds times mm per point (nothing while it does not
// read as a whole number).
inline TextId fontMmField(bool center) { return center ? edit(16) : edit(12); }
inline std::optional<std::string> fontMmText(const ControlState& c, bool center, double mmPerPt, char decimal) {
    int32_t size;
    if (!tryParseInt(c.text(center ? TextId::Fontsizec : TextId::FontSize), size)) return std::nullopt;
    return formatGeneral(size * mmPerPt, decimal);
}

inline int upDownNumber(NumberId id) { return static_cast<int>(id) - static_cast<int>(NumberId::UpDown1) + 1; }
inline bool isUpDown(NumberId id) { return id >= NumberId::UpDown1 && id <= NumberId::UpDown41; }
inline int panelNumber(NumberId colour) {
    return (static_cast<int>(colour) - static_cast<int>(NumberId::Panel1Color)) / 2 + 1;
}

}  // namespace orvex::form::detail
