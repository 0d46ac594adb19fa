/*
 * Keeps the table of picture formats, which is built once on the first call, and answers lookups
 * against it: by kind, by the save dialog's filter caption, and by a path's extension.
 * withPictureExtension relies on pictureKindOf, so a name gets an extension only when none from
 * the table is recognised. The table's order sets both the dialog's list and pictureExtensionList.
 */
#include "core/io/picture_formats.h"

#include <algorithm>
#include <cctype>

namespace orvex::io {

const std::vector<PictureFormat>& pictureFormats() {
    static const std::vector<PictureFormat> formats = {
        {PictureKind::Bmp16, ".bmp", nullptr, "Bitmap 16 bit (*.bmp)", false},
        {PictureKind::Jpeg, ".jpg", ".jpeg", "JPEG (*.jpg)", false},
        {PictureKind::Png, ".png", nullptr, "PNG (*.png)", false},
        {PictureKind::Tiff, ".tif", ".tiff", "TIFF, 1 бит (*.tif)", false},
        {PictureKind::Svg, ".svg", nullptr, "SVG (*.svg)", true},
        {PictureKind::Pdf, ".pdf", nullptr, "PDF (*.pdf)", true},
        {PictureKind::Eps, ".eps", nullptr, "EPS (*.eps)", true},
        {PictureKind::Dxf, ".dxf", nullptr, "DXF (*.dxf)", true},
    };
    return formats;
}

const PictureFormat& pictureFormat(PictureKind kind) {
    for (const PictureFormat& f : pictureFormats())
        if (f.kind == kind) return f;
    // A kind that has no row, such as Unknown, gets the first row, Bmp16.
    return pictureFormats().front();
}

const PictureFormat* pictureFormatByFilter(const std::string& filterCaption) {
    for (const PictureFormat& f : pictureFormats())
        if (filterCaption == f.filterCaption) return &f;
    return nullptr;
}

PictureKind pictureKindOf(const std::string& path) {
    const auto dot = path.find_last_of('.');
    // A dot before a later slash belongs to a directory name, so "out.v2/seal" has no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return PictureKind::Unknown;
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const PictureFormat& f : pictureFormats())
        if (ext == f.extension || (f.otherExtension && ext == f.otherExtension)) return f.kind;
    return PictureKind::Unknown;
}

std::string withPictureExtension(const std::string& path, PictureKind kind) {
    // Any extension in the table keeps the name, even one of another kind: "seal.png" stays
    // unchanged when saving a JPEG.
    if (pictureKindOf(path) != PictureKind::Unknown) return path;
    return path + pictureFormat(kind == PictureKind::Unknown ? PictureKind::Bmp16 : kind).extension;
}

std::string pictureExtensionList() {
    std::string out;
    const auto& formats = pictureFormats();
    for (size_t i = 0; i < formats.size(); ++i) {
        // With eight rows, ", " goes before rows 2 to 7 and " or " before the eighth.
        if (i > 0) out += i + 1 == formats.size() ? " or " : ", ";
        out += formats[i].extension;
    }
    return out;
}

}  // namespace orvex::io
