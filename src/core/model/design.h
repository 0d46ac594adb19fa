// The seal design: one plain record with fixed-size arrays that the whole
// program shares. Lengths are millimetres (origin at the seal centre, x right,
// y down), font sizes points, percentages integers with 100 meaning unchanged,
// colours TColor, flags 0/1 bytes. Defaults are those of a fresh design.
#pragma once

#include <array>
#include <cstdint>

#include "core/base/color.h"
#include "core/model/one_based.h"
#include "core/raster/bitmap.h"
#include "core/text/styled_text.h"

namespace orvex::model {

// Outline kinds as stored (one byte). 0 occurs only while a file is read.
enum TOutlineKind : uint8_t {
    kOutlineNone = 0,
    kOutlinePolyline = 1,   // "Ломанная линия"
    kOutlinePolygon = 2,    // "Правильный многоугольник"
    kOutlineEllipse = 3,    // "Эллипс"
    kOutlineCircle = 4,     // "Окружность"
    kOutlineRectangle = 5,  // "Прямоугольник"
};

struct TOutlineSegment {
    double x1 = 0, y1 = 0;  // start point, mm
    double x2 = 0, y2 = 0;  // end point, mm
    bool operator==(const TOutlineSegment&) const = default;
};

// The stored outline holds records 0..1000: 1..segmentCount are the outline,
// 0 and segmentCount + 1 are neighbours for editing and wrap-around.
constexpr int kOutlineRecords = 1001;
constexpr int kMaxSegments = 1000;
// A parameter file stores segmentCount + 5 records of the 1001, so an outline
// that is to be saved has at most 996 segments.
constexpr int kMaxStoredSegments = kOutlineRecords - 5;

struct TOutline {
    uint8_t outlineKind = kOutlineCircle;
    int32_t formSizeMm = 40;        // mm spanned by the shorter side of every surface, 1..200
    double outlineRadius = 19.0;    // circle and polygon radius
    double outlineRadiusX = 19.0;   // ellipse X semi-axis, rectangle half-width
    double outlineRadiusY = 19.0;   // ellipse Y semi-axis, rectangle half-height
    int32_t polygonCornerCount = 3; // 3..100
    int32_t segmentCount = 0;
    std::array<TOutlineSegment, kOutlineRecords> outlineSegments{};
    uint8_t outlineSet = 1;          // kinds 2..5 placed by a click on the thumbnail
    uint8_t polylineDrawing = 0;     // a polyline segment follows the mouse
    uint8_t polylineOpenSegment = 0; // the last polyline segment is not rendered yet
    int32_t outlineRadiusPx = 71;    // thumbnail pixels of the three radii
    int32_t outlineRadiusXPx = 71;
    int32_t outlineRadiusYPx = 71;
    int32_t thumbMouseX = 0;         // last mouse position over the thumbnail
    int32_t thumbMouseY = 0;

    bool operator==(const TOutline&) const = default;
};

// The settings record that the band drawer receives (16 bytes in files).
struct TPictureRingSettings {
    double thickness = 0;
    int32_t count = 0;
    uint8_t uniform = 0;
    uint8_t eachSide = 0;
};

struct TBorder {
    uint8_t pictureBorder = 0;          // "Рамка из рисунков"
    double borderLine1Thickness = 0.4;  // "Толщина линии 1", outer line
    double borderLine2Thickness = 0.2;  // "Толщина линии 2", inner line
    double borderGap = 0.4;             // "Интервал"
    TColor borderColor = clBlack;
    double pictureBorderThickness = 1.5;  // "Толщина" of the picture ring
    int32_t pictureBorderCount = 40;      // "Кол-во рисунков"
    uint8_t pictureBorderUniform = 1;     // "Равномерность"
    uint8_t pictureBorderEachSide = 0;    // "На каждую сторону"
    raster::Bitmap pictureBorderImage;    // 1-bit; not stored in parameter files
    double pictureBorderThicknessInitial = 1.5;
    int32_t pictureBorderCountInitial = 40;

    TPictureRingSettings pictureRingSettings() const {
        return {pictureBorderThickness, pictureBorderCount, pictureBorderUniform, pictureBorderEachSide};
    }
    bool operator==(const TBorder&) const = default;
};

enum LinePlacement : int32_t { kPlaceBelow = 0, kPlaceAbove = 1, kPlaceMiddle = 2 };
// The placements as the list names them, in the order of their values.
inline constexpr const char* kPlacementNames[3] = {"Снизу", "Сверху", "Посередине"};

struct TRingLine {
    uint8_t starKind = 1;              // 1..17, index into the star table
    double underlineThickness = 0;     // 0: no underline
    int32_t underlinePictureCount = 40;
    uint8_t underlineUniform = 1;
    uint8_t underlineEachSide = 0;
    int32_t charWidthPercent = 100;
    int32_t charHeightPercent = 100;
    int32_t linePlacement = kPlaceBelow;  // "Снизу", "Сверху", "Посередине"
    double topOffset = 0.0;
    double bottomOffset = 0.1;
    uint8_t underlineFromPictures = 0;
    uint8_t inverted = 0;
    int32_t shiftPercent = 0;          // -100..100
    TColor underlineColor = clBlack;

    TPictureRingSettings underlineSettings() const {
        return {underlineThickness, underlinePictureCount, underlineUniform, underlineEachSide};
    }
    bool operator==(const TRingLine&) const = default;
};

struct TCenterText {
    text::StyledText centerText;
    double centerMmPerPt = 0.5;
    int32_t centerCharWidthPercent = 100;
    int32_t centerCharHeightPercent = 100;
    double centerCharSpacing = 0.1;
    double centerLineSpacing = 0.1;
    bool operator==(const TCenterText&) const = default;
};

struct TCenterPicture {
    uint8_t enabled = 0;
    uint8_t autoSize = 1;
    int32_t widthPercent = 90;
    int32_t heightPercent = 90;
    double offsetX = 0.0;
    double offsetY = 0.0;
    TColor color = clBlack;
    TColor colorAtLoad = clBlack;
    raster::Bitmap bitmap;  // 1-bit mask: black ink on white paper
    bool operator==(const TCenterPicture&) const = default;
};

struct TSheetLayout {
    double sheetWidthCm = 21.0;
    double sheetHeightCm = 29.7;
    double placementXCm = 10.5;
    double placementYCm = 10.0;
    bool operator==(const TSheetLayout&) const = default;
};

// Settings of the seal bitmap tab that live only in the window's controls but
// that creation and the retouching tools read.
struct TRetouchSettings {
    int32_t resolution = 1000;  // "Разрешение в пикселях", 250..2800
    int32_t rotationAngle = 0;  // "Угол поворота", degrees, -360..360
    int32_t lineCount = 1000;   // "Кол-во линий", 1..10000
    int32_t tolerance = 3;      // "Допуск", 1..20
    bool operator==(const TRetouchSettings&) const = default;
};

constexpr int kRingLineCount = 50;
constexpr int kCenterPictureCount = 5;
constexpr int kMaxLineChars = 1000;
// "Яркость": a picture opens with threshold 255 - brightness.
constexpr int kDefaultPictureBrightness = 127;
constexpr int kMaxPictureBrightness = 254;
constexpr int pictureThreshold(int brightness) { return 255 - brightness; }

struct TSealDesign {
    TOutline outline;
    TBorder border;
    OneBased<TRingLine, kRingLineCount> ringLines;
    OneBased<raster::Bitmap, kRingLineCount> underlinePictures;  // 1-bit, per ring line
    text::StyledText upperText;  // "Верхние строки": paragraph k feeds ring line k
    text::StyledText lowerText;  // "Нижние строки"
    double ringMmPerPt = 0.2;
    double charInterval = 0.2;
    uint8_t autoDistribution = 1;
    uint8_t minimalIndent = 0;
    uint8_t splitBySides = 0;
    uint8_t angleQuotes = 0;
    TCenterText center;
    OneBased<TCenterPicture, kCenterPictureCount> centerPictures;
    int32_t pictureBrightness = kDefaultPictureBrightness;  // 0..kMaxPictureBrightness
    double outlineLineThickness = 0.3;
    TColor inkColor = clBlack;
    uint8_t retouchMode = 1;  // 1 blur "Размытие", 0 inaccuracy "Неточность"
    TRetouchSettings retouch;
    TSheetLayout sheet;
    uint8_t currentRingLine = 1;       // 1..50
    uint8_t activeRingEditor = 1;      // 1 upper, 2 lower
    int32_t currentCenterPicture = 1;  // 1..5

    // Working values that travel with the design in files.
    uint8_t renderLineIndex = 0;
    uint8_t renderFull = 0;
    uint8_t fontControlsUpdating = 0;
    uint8_t lowerTextActive = 0;
    double pathLength = 0;
    double lastIncrement = 0;
    double innerRadius = 0;  // free radius inside the outline, from getradius
    int32_t spareInt = 0;
    uint8_t spareFlag = 0;

    bool operator==(const TSealDesign&) const = default;
};

// The glyph a '*' of the ring text is drawn as, by starKind.
struct StarGlyph {
    const char* fontName;
    uint8_t code;  // character code in that font
};
constexpr int kStarKinds = 17;
const StarGlyph& starGlyph(int starKind);  // starKind outside 1..17 gives kind 1

}  // namespace orvex::model
