// How a field is presented: its caption and the page of the window it stands
// on. The window's tabs and the browser's page, which builds its form from the
// field table, read them here.
#pragma once

#include <span>

#include "core/form/fields.h"

namespace orvex::form {

// The window's pages, in the order of its tabs.
enum class Page : uint8_t { RingText, RingParams, Center, Outline, Seal, None };
struct PageInfo {
    Page page;
    const char* caption;  // with the '&' of its Alt key
};
std::span<const PageInfo> pages();  // the five tabs

// The page a field is edited on; None for what no page shows (the sheet's
// placement lives in the print dialog; computed values nowhere).
Page pageOf(const Field& field);

// The caption beside the field's control.
const char* captionOf(const Field& field);

// The named values of a choice, in the order the window offers them; empty
// for a choice of plain numbers (a star kind, a line, a picture).
struct ChoiceOption {
    int value;
    const char* caption;
};
std::span<const ChoiceOption> optionsOf(const Field& field);

// Whether an outline field is shown for an outline kind (the others always are).
bool shownForOutline(const Field& field, int outlineKind);

}  // namespace orvex::form
