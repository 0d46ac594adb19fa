// The picture formats the seal can be saved in, one row each: the extension
// that selects it, the caption of the save dialog's filter, and whether it is
// drawn as curves. The window's dialog and the command line read this table.
#pragma once

#include <string>
#include <vector>

namespace orvex::io {

// What saving a picture without pixels says, whatever the format.
inline constexpr const char* kEmptyPictureMessage = "Пустой рисунок не записывается";

enum class PictureKind { Bmp16, Png, Jpeg, Tiff, Svg, Pdf, Eps, Dxf, Unknown };

struct PictureFormat {
    PictureKind kind;
    const char* extension;       // with its dot; what a name without one gets
    const char* otherExtension;  // also read as this format, or nullptr
    const char* filterCaption;   // "Bitmap 16 bit (*.bmp)"
    bool vector;                 // traced into curves
};

// In the order the save dialog lists them.
const std::vector<PictureFormat>& pictureFormats();
const PictureFormat& pictureFormat(PictureKind kind);

// The row whose filter caption this is, or nullptr.
const PictureFormat* pictureFormatByFilter(const std::string& filterCaption);

// By the file name's extension, case-insensitive.
PictureKind pictureKindOf(const std::string& path);

// The name a picture of this kind is written under: unchanged when it ends in
// an extension of the table, else with the kind's extension added.
std::string withPictureExtension(const std::string& path, PictureKind kind);
inline bool isVectorPicture(PictureKind kind) {
    return kind != PictureKind::Unknown && pictureFormat(kind).vector;
}

// ".bmp, .png, .jpg, ... or .eps", for messages about a wrong extension.
std::string pictureExtensionList();

}  // namespace orvex::io
