/*
 * Gives the form's controls their window names and captions, and describes each up-down arrow. The
 * name lists are built once, in enum order, from the control counts, and static_asserts tie those
 * counts to the enum sizes. Name lookups index a list by enum value and by-name lookups search it,
 * so a name's position in its list must equal its enum value. storedNumberOrder fixes the order in
 * which numbers are stored. upDownInfo reads a table indexed by up-down number, with slot 0 as the
 * fallback.
 */
#include "core/form/controls.h"

#include <iterator>
#include <string>
#include <vector>

#include "core/model/design.h"

namespace orvex::form {

namespace {

// Names are generated once from the enum order, which mirrors the window;
// the counts below are the enums' own.
constexpr int kLabeledEdits = 21, kEdits = 18, kCheckBoxes = 14, kSpeedButtons = 35, kPanels = 7, kTrackBars = 4;
// The 5 counts the fixed texts before LabeledEdit1. In the flag sum, the 2 is BoldButton and
// ItalicButton. In the number sum, the 2 is the two spin edits, and each panel adds a colour and a
// font colour.
static_assert(5 + kLabeledEdits + kEdits == kTextCount);
static_assert(kCheckBoxes + 2 + kSpeedButtons == kFlagCount);
static_assert(2 + 2 * kPanels + kTrackBars + kUpDownCount == kNumberCount);

struct Names {
    std::vector<std::string> texts, flags, numbers;
    Names() {
        // Spellings are kept exactly as written, including "fontnamec" and "spinedit2", because
        // find compares names exactly.
        texts = {"ComboBox1", "fontnamec", "FontName", "Fontsizec", "FontSize"};
        for (int k = 1; k <= kLabeledEdits; ++k) texts.push_back("LabeledEdit" + std::to_string(k));
        for (int k = 1; k <= kEdits; ++k) texts.push_back("Edit" + std::to_string(k));
        for (int k = 1; k <= kCheckBoxes; ++k) flags.push_back("CheckBox" + std::to_string(k));
        flags.push_back("BoldButton");
        flags.push_back("ItalicButton");
        for (int k = 1; k <= kSpeedButtons; ++k) flags.push_back("SpeedButton" + std::to_string(k));
        numbers = {"SpinEdit1", "spinedit2"};
        for (int k = 1; k <= kPanels; ++k) {
            numbers.push_back("Panel" + std::to_string(k) + ".Color");
            numbers.push_back("Panel" + std::to_string(k) + ".Font.Color");
        }
        for (int k = 1; k <= kTrackBars; ++k) numbers.push_back("TrackBar" + std::to_string(k));
        for (int k = 1; k <= kUpDownCount; ++k) numbers.push_back("UpDown" + std::to_string(k));
    }
};

const Names& names() {
    static const Names n;
    return n;
}

template <typename Id>
std::optional<Id> find(const std::vector<std::string>& list, std::string_view name) {
    // The index of the first matching name becomes the enum value; an unknown name gives nullopt.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<Id>(i);
    return std::nullopt;
}

}  // namespace

// id must be a value of its enum, because the index is not range-checked.
const char* name(TextId id) { return names().texts[static_cast<size_t>(id)].c_str(); }
const char* name(FlagId id) { return names().flags[static_cast<size_t>(id)].c_str(); }
const char* name(NumberId id) { return names().numbers[static_cast<size_t>(id)].c_str(); }
std::optional<TextId> textIdByName(std::string_view n) { return find<TextId>(names().texts, n); }
std::optional<NumberId> numberIdByName(std::string_view n) { return find<NumberId>(names().numbers, n); }

const std::array<NumberId, kStoredNumberCount>& storedNumberOrder() {
    // Built by the lambda on the first call. UpDown1 is never listed and UpDown9 takes two slots,
    // so a position in this array is not a NumberId value.
    static const std::array<NumberId, kStoredNumberCount> order = [] {
        std::array<NumberId, kStoredNumberCount> o{};
        size_t i = 0;
        o[i++] = NumberId::SpinEdit1;
        o[i++] = NumberId::spinedit2;
        for (int k = 1; k <= kPanels; ++k) {
            o[i++] = panelColor(k);
            o[i++] = panelFontColor(k);
        }
        for (auto t : {NumberId::TrackBar1, NumberId::TrackBar2, NumberId::TrackBar3, NumberId::TrackBar4}) o[i++] = t;
        for (int k = 2; k <= 9; ++k) o[i++] = upDown(k);
        o[i++] = upDown(9);  // stored a second time
        for (int k = 10; k <= kUpDownCount; ++k) o[i++] = upDown(k);
        return o;
    }();
    return order;
}

const char* caption(TextId id) {
    static constexpr const char* kCaptions[] = {
        "Расположение строки", "Шрифт (центр)", "Шрифт (строки)", "Размер шрифта (центр)",
        "Размер шрифта (строки)",
        // LabeledEdit1..21
        "Отступ сверху", "Отступ снизу", "Смещение в %", "Ширина симв.", "Толщина подчёркивания",
        "Высота сиволов в %", "Кол-во рисунков подчёркивания", "Вид \"Звёзды\"", "Ширина симв. (центр)",
        "Высота сиволов в % (центр)", "Ширина рисунка в %", "Высота рисунка в %", "Толщина обвода",
        "Смещение рисунка по Y", "Смещение рисунка по X", "Интервал между символами (центр)",
        "Интервал между строками (центр)", "Ширина листа в см", "Высота листа в см", "Размещение по X",
        "Размещение по Y",
        // Edit1..18
        "Толщина линии 1", "Толщина линии 2", "Интервал (рамка)", "Толщина (рамка из рисунков)",
        "Кол-во рисунков (рамка)", "Радиус", "Радиус Y", "X2", "Y2", "Интервал между символами",
        "мм на пт (строки)", "Размер в мм (строки)", "Разрешение в пикселях", "Угол поворота",
        "мм на пт (центр)", "Размер в мм (центр)", "Кол-во линий", "Допуск"};
    // The captions must follow the texts list: five fixed fields, then LabeledEdit1..21, then
    // Edit1..18.
    static_assert(std::size(kCaptions) == kTextCount);
    return kCaptions[static_cast<size_t>(id)];
}

const UpDownInfo& upDownInfo(NumberId id) {
    // min, max, start position, attached edit. Unattached up-downs step their
    // field by 0.1 or run a click handler; their position does not matter.
    static const std::array<UpDownInfo, kUpDownCount + 1> table = [] {
        // Slot 0, and every up-down not set below, keeps the full int16 range, start position 0
        // and no attached edit.
        std::array<UpDownInfo, kUpDownCount + 1> t{};
        for (auto& u : t) u = {-32768, 32767, 0, std::nullopt, false};
        auto set = [&](int k, int16_t lo, int16_t hi, int16_t start, std::optional<TextId> to = std::nullopt,
                       bool thousands = false) { t[static_cast<size_t>(k)] = {lo, hi, start, to, thousands}; };
        set(5, 1, 1000, 40, edit(5));
        set(13, -100, 100, 0, labeledEdit(3));
        set(14, 1, 300, 15, TextId::FontSize);
        set(17, 1, 999, 40, labeledEdit(7));
        set(18, 1, 999, 100, labeledEdit(4));
        set(19, 1, 999, 100, labeledEdit(6));
        set(20, 1, model::kStarKinds, 1);
        set(21, 1, model::kRingLineCount, model::kRingLineCount);
        set(22, 250, 2800, 1000);
        set(23, 1, 300, 15, TextId::Fontsizec);
        set(25, 1, 999, 100, labeledEdit(9));
        set(26, 1, 999, 100, labeledEdit(10));
        set(27, 1, 999, 90, labeledEdit(11));
        set(28, 1, 999, 90, labeledEdit(12));
        set(32, 1, model::kCenterPictureCount, model::kCenterPictureCount);
        set(39, -360, 360, 0);
        set(40, 1, 10000, 1000, edit(17), true);
        set(41, 1, 20, 3, edit(18));
        // The arrows that step a decimal field by 0.1: the border widths and
        // gap never go below 0 (their absolute value is stepped), the outline
        // points and the picture offsets may.
        auto steps = [&](int k, TextId field, bool nonNegative) {
            // Only the stepped field and the sign rule change, so each of these arrows keeps the
            // default range set above.
            t[static_cast<size_t>(k)].steps = field;
            t[static_cast<size_t>(k)].nonNegative = nonNegative;
        };
        for (int k = 1; k <= 4; ++k) steps(k, edit(k), true);
        for (int k = 6; k <= 9; ++k) steps(k, edit(k), false);
        steps(10, edit(10), true);
        steps(11, labeledEdit(1), true);
        steps(12, labeledEdit(2), true);
        steps(15, labeledEdit(5), true);
        steps(16, edit(11), true);
        steps(24, edit(15), true);
        steps(29, labeledEdit(13), true);
        steps(30, labeledEdit(14), false);
        steps(31, labeledEdit(15), false);
        steps(33, labeledEdit(16), true);
        steps(34, labeledEdit(17), true);
        // UpDown35..38 step LabeledEdit18..21.
        for (int k = 35; k <= 38; ++k) steps(k, labeledEdit(k - 17), true);
        return t;
    }();
    // Up-down ids are treated as consecutive from UpDown1, so UpDown5 gives k = 5. An id outside
    // that run, such as SpinEdit1, gives a k out of range and reads slot 0.
    const int k = static_cast<int>(id) - static_cast<int>(NumberId::UpDown1) + 1;
    return table[static_cast<size_t>(k >= 1 && k <= kUpDownCount ? k : 0)];
}

}  // namespace orvex::form
