// The stored state of the window's controls: the edit texts, the check box and
// speed button states and the numeric positions that parameter files carry
// beside the design. Each control is known by the window's name for it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::form {

// Controls with a text, in the order parameter files store them.
enum class TextId : uint8_t {
    ComboBox1, fontnamec, FontName, Fontsizec, FontSize,
    LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit5, LabeledEdit6, LabeledEdit7,
    LabeledEdit8, LabeledEdit9, LabeledEdit10, LabeledEdit11, LabeledEdit12, LabeledEdit13, LabeledEdit14,
    LabeledEdit15, LabeledEdit16, LabeledEdit17, LabeledEdit18, LabeledEdit19, LabeledEdit20, LabeledEdit21,
    Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14,
    Edit15, Edit16, Edit17, Edit18,
    Count
};

// Check boxes and toggle buttons, in file order.
enum class FlagId : uint8_t {
    CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8, CheckBox9,
    CheckBox10, CheckBox11, CheckBox12, CheckBox13, CheckBox14,
    BoldButton, ItalicButton,
    SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7,
    SpeedButton8, SpeedButton9, SpeedButton10, SpeedButton11, SpeedButton12, SpeedButton13, SpeedButton14,
    SpeedButton15, SpeedButton16, SpeedButton17, SpeedButton18, SpeedButton19, SpeedButton20, SpeedButton21,
    SpeedButton22, SpeedButton23, SpeedButton24, SpeedButton25, SpeedButton26, SpeedButton27, SpeedButton28,
    SpeedButton29, SpeedButton30, SpeedButton31, SpeedButton32, SpeedButton33, SpeedButton34, SpeedButton35,
    Count
};

// Controls with a number: spin edits, panel colours, track bars, up-downs.
enum class NumberId : uint8_t {
    SpinEdit1, spinedit2,
    Panel1Color, Panel1FontColor, Panel2Color, Panel2FontColor, Panel3Color, Panel3FontColor,
    Panel4Color, Panel4FontColor, Panel5Color, Panel5FontColor, Panel6Color, Panel6FontColor,
    Panel7Color, Panel7FontColor,
    TrackBar1, TrackBar2, TrackBar3, TrackBar4,
    UpDown1, UpDown2, UpDown3, UpDown4, UpDown5, UpDown6, UpDown7, UpDown8, UpDown9, UpDown10,
    UpDown11, UpDown12, UpDown13, UpDown14, UpDown15, UpDown16, UpDown17, UpDown18, UpDown19, UpDown20,
    UpDown21, UpDown22, UpDown23, UpDown24, UpDown25, UpDown26, UpDown27, UpDown28, UpDown29, UpDown30,
    UpDown31, UpDown32, UpDown33, UpDown34, UpDown35, UpDown36, UpDown37, UpDown38, UpDown39, UpDown40,
    UpDown41,
    Count
};

constexpr int kTextCount = static_cast<int>(TextId::Count);      // 44
constexpr int kFlagCount = static_cast<int>(FlagId::Count);      // 51
constexpr int kNumberCount = static_cast<int>(NumberId::Count);  // 61 controls (UpDown1 is never stored)
constexpr int kUpDownCount = static_cast<int>(NumberId::UpDown41) - static_cast<int>(NumberId::UpDown1) + 1;  // 41

// The caption a text control has in the window, with its place where the
// same caption stands twice ("Толщина (рамка из рисунков)").
const char* caption(TextId id);
const char* name(TextId id);
const char* name(FlagId id);
const char* name(NumberId id);
std::optional<TextId> textIdByName(std::string_view name);
std::optional<NumberId> numberIdByName(std::string_view name);

// The number items of a parameter file, in order: UpDown1 is left out and
// UpDown9 stands twice, 61 items in all.
constexpr int kStoredNumberCount = 61;
const std::array<NumberId, kStoredNumberCount>& storedNumberOrder();

inline NumberId upDown(int k) { return static_cast<NumberId>(static_cast<int>(NumberId::UpDown1) + k - 1); }
inline NumberId panelColor(int k) { return static_cast<NumberId>(static_cast<int>(NumberId::Panel1Color) + 2 * (k - 1)); }
inline NumberId panelFontColor(int k) { return static_cast<NumberId>(static_cast<int>(NumberId::Panel1FontColor) + 2 * (k - 1)); }
inline FlagId speedButton(int k) { return static_cast<FlagId>(static_cast<int>(FlagId::SpeedButton1) + k - 1); }
inline FlagId checkBox(int k) { return static_cast<FlagId>(static_cast<int>(FlagId::CheckBox1) + k - 1); }
inline TextId labeledEdit(int k) { return static_cast<TextId>(static_cast<int>(TextId::LabeledEdit1) + k - 1); }
inline TextId edit(int k) { return static_cast<TextId>(static_cast<int>(TextId::Edit1) + k - 1); }

// Texts are UTF-8 in memory and code page 1251 in files.
struct ControlState {
    std::array<std::string, kTextCount> texts{};
    std::array<uint8_t, kFlagCount> flags{};
    std::array<int32_t, kNumberCount> numbers{};

    std::string& text(TextId id) { return texts[static_cast<size_t>(id)]; }
    const std::string& text(TextId id) const { return texts[static_cast<size_t>(id)]; }
    uint8_t& flag(FlagId id) { return flags[static_cast<size_t>(id)]; }
    uint8_t flag(FlagId id) const { return flags[static_cast<size_t>(id)]; }
    int32_t& number(NumberId id) { return numbers[static_cast<size_t>(id)]; }
    int32_t number(NumberId id) const { return numbers[static_cast<size_t>(id)]; }

    bool operator==(const ControlState&) const = default;
};

// Range and attachment of an up-down: an attached one shows its position in
// its edit (Associate); the others only report which arrow was pressed.
struct UpDownInfo {
    int16_t min, max, start;
    std::optional<TextId> attachedTo;
    bool thousands = false;  // the attached edit groups thousands
    // An unattached up-down whose arrows step a decimal field by 0.1 (and
    // whether the field stays at or above 0), or none.
    std::optional<TextId> steps = std::nullopt;
    bool nonNegative = false;
};
const UpDownInfo& upDownInfo(NumberId upDown);

}  // namespace orvex::form
