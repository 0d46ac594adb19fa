/*
 * Gives each field its presentation: the page it is edited on, the caption beside it, the named
 * options of a choice, and whether an outline field applies to an outline kind. pageOf sorts
 * fields by a prefix or the exact name of their key, so a new key lands on a page only if one of
 * its tests matches it. captionOf looks first in a table keyed by the field's key, then falls back
 * to the text control's own caption, then to the key itself. optionsOf picks a table by the
 * field's hook. shownForOutline asks the outline model which dimensions a kind uses.
 */
#include "core/form/field_captions.h"

#include <cstring>
#include <string_view>

#include "core/model/outline_kind.h"

namespace orvex::form {

namespace {

// Each entry pairs a page with its tab caption, and pages() returns them in this order.
constexpr PageInfo kPages[] = {
    // Alt and the marked letter opens a page.
    {Page::RingText, "&Строки"},
    {Page::RingParams, "Параметры стро&к"},  // not а: its key is the F of "&File"
    {Page::Center, "&Центр"},
    {Page::Outline, "&Форма"},
    {Page::Seal, "Создание и &редактирование"},
};

// True when key begins with head. substr clamps to the key's length, so a key shorter than head
// compares unequal instead of throwing.
bool startsWith(std::string_view key, std::string_view head) { return key.substr(0, head.size()) == head; }

// Captions of the fields whose control has none of its own (check boxes,
// buttons, editors) or shares one with another field.
struct Named {
    // Compared with Field::key by strcmp, so it must be the table key verbatim, including the '*'
    // of indexed rows.
    const char* key;
    const char* caption;
};
// captionOf scans this array in order and takes the first exact match, so a key listed here
// overrides the caption of its text control.
constexpr Named kCaptions[] = {
    {"outline.outlineKind", "Форма"},
    {"outline.formSizeMm", "Размер формы в мм"},
    {"outline.outlineRadius", "Радиус"},
    {"outline.outlineRadiusX", "Радиус X"},
    {"outline.outlineRadiusY", "Радиус Y"},
    {"outline.polygonCornerCount", "Кол-во углов"},
    {"outline.outlineSegments", "Ломанная линия"},
    {"border.pictureBorder", "Рамка из рисунков"},
    {"border.borderColor", "Цвет рамки"},
    {"border.pictureBorderThickness", "Толщина (рамка из рисунков)"},
    {"border.pictureBorderCount", "Кол-во рисунков (рамка)"},
    {"border.pictureBorderUniform", "Равномерность (рамка)"},
    {"border.pictureBorderEachSide", "На каждую сторону (рамка)"},
    {"ringLines.*.starKind", "Вид \"Звёзды\""},
    {"ringLines.*.underlineUniform", "Равномерность"},
    {"ringLines.*.underlineEachSide", "На каждую сторону"},
    {"ringLines.*.underlineFromPictures", "Подчёркивание из рисунков"},
    {"ringLines.*.inverted", "Инверсия"},
    {"ringLines.*.underlineColor", "Цвет подчёркивания"},
    {"ringLines.*.underlinePicture", "Рисунок подчёркивания"},
    {"upperText", "Верхние строки"},
    {"lowerText", "Нижние строки"},
    {"autoDistribution", "Автораспределение"},
    {"minimalIndent", "Минимальный отступ"},
    {"splitBySides", "Разбиение по сторонам"},
    {"angleQuotes", "Угловые кавычки"},
    {"center.centerText", "Строки в центре печати"},
    {"centerPictures.*.enabled", "Рисунок в центре"},
    {"centerPictures.*.autoSize", "Авторазмер"},
    {"centerPictures.*.color", "Цвет рисунка"},
    {"centerPictures.*.bitmap", "Рисунок"},
    {"pictureBrightness", "Яркость"},
    {"inkColor", "Цвет"},
    {"retouchMode", "Размытие / Неточность"},
    {"currentRingLine", "Строка"},
    {"currentCenterPicture", "Рисунок"},
    {"activeRingEditor", "Редактор строк"},
};

// Values are the model's outline kind constants, listed in the order the window offers them rather
// than in numeric order.
constexpr ChoiceOption kOutlineKinds[] = {
    {model::kOutlinePolyline, "Ломанная линия"}, {model::kOutlinePolygon, "Правильный многоугольник"},
    {model::kOutlineEllipse, "Эллипс"},          {model::kOutlineCircle, "Окружность"},
    {model::kOutlineRectangle, "Прямоугольник"},
};
constexpr ChoiceOption kPlacements[] = {{0, "Снизу"}, {1, "Сверху"}, {2, "Посередине"}};
// The order is the window's, not the values': 1 is offered before 0.
constexpr ChoiceOption kRetouchModes[] = {{1, "Размытие"}, {0, "Неточность"}};
constexpr ChoiceOption kRingEditors[] = {{1, "Верхние строки"}, {2, "Нижние строки"}};

}  // namespace

// The table is chosen by the field's hook, not its key. Choices with any other hook, such as the
// star kind or the current line, get an empty span.
std::span<const ChoiceOption> optionsOf(const Field& f) {
    switch (f.hook) {
        case Hook::OutlineKind: return kOutlineKinds;
        case Hook::Placement: return kPlacements;
        case Hook::RetouchMode: return kRetouchModes;
        case Hook::ActiveEditor: return kRingEditors;
        default: return {};
    }
}

std::span<const PageInfo> pages() { return kPages; }

// Fields that are not editable go nowhere. The tests run in order and the first match wins. The
// 'center' prefix also catches centerPictures.* keys, and 'retouch' catches retouchMode as well as
// retouch.* keys. Keys no test names, such as sheet.*, return None.
Page pageOf(const Field& f) {
    if (!f.editable()) return Page::None;
    const std::string_view key = f.key;
    if (startsWith(key, "outline.") || startsWith(key, "border.")) return Page::Outline;
    if (key == "upperText" || key == "lowerText" || key == "ringMmPerPt" || key == "activeRingEditor") return Page::RingText;
    if (startsWith(key, "ringLines.") || key == "charInterval" || key == "autoDistribution" || key == "minimalIndent" ||
        key == "splitBySides" || key == "angleQuotes" || key == "currentRingLine")
        return Page::RingParams;
    if (startsWith(key, "center") || key == "pictureBrightness" || key == "outlineLineThickness") return Page::Center;
    if (startsWith(key, "retouch") || key == "inkColor") return Page::Seal;
    return Page::None;
}

// A linear scan by exact key. A field with no entry and a text control takes that control's window
// caption; any other field shows its raw key.
const char* captionOf(const Field& f) {
    for (const Named& n : kCaptions)
        if (std::strcmp(n.key, f.key) == 0) return n.caption;
    if (f.control.type == Control::Text) return caption(f.control.text());
    return f.key;
}

// Only the five outline dimension keys depend on the kind, and every other field returns true. The
// separate X and Y radii show only when the kind uses neither one radius nor segments.
bool shownForOutline(const Field& f, int kind) {
    const model::OutlineFields shown = model::fieldsOf(kind);
    const std::string_view key = f.key;
    if (key == "outline.outlineSegments") return shown.segments;
    if (key == "outline.polygonCornerCount") return shown.corners;
    if (key == "outline.outlineRadius") return shown.oneRadius;
    if (key == "outline.outlineRadiusX" || key == "outline.outlineRadiusY") return !shown.oneRadius && !shown.segments;
    return true;
}

}  // namespace orvex::form
