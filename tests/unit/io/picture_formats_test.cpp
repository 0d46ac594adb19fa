/*
 * Checks how picture file names and formats are resolved. withPictureExtension appends the chosen
 * kind's extension only when the name lacks a known one: case is ignored, ".jpeg" counts, and a
 * dot in a folder name does not. Each row of pictureFormats() must be found by its filter caption
 * and map back to its kind through its extension.
 */
#include "core/io/picture_formats.h"

#include <gtest/gtest.h>

namespace orvex::io {
namespace {

struct NameCase {
    const char* label;
    const char* name;
    PictureKind chosen;
    // The name expected back; it equals `name` whenever that already ends in a known extension,
    // whatever `chosen` says.
    const char* written;
};

class PictureName : public testing::TestWithParam<NameCase> {};

TEST_P(PictureName, ExtensionOfTheChosenFormatOnlyWhenTheNameHasNone) {
    EXPECT_EQ(withPictureExtension(GetParam().name, GetParam().chosen), GetParam().written);
}

// "seal." becomes "seal..bmp": an empty extension after the dot is treated as none, so the dot is
// kept and another is added.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureName,
    testing::Values(NameCase{"BareJpeg", "seal", PictureKind::Jpeg, "seal.jpg"}, NameCase{"BarePng", "seal", PictureKind::Png, "seal.png"},
                    NameCase{"BareBmp", "seal", PictureKind::Bmp16, "seal.bmp"},
                    NameCase{"UpperCasePngKept", "a/seal.PNG", PictureKind::Jpeg, "a/seal.PNG"},
                    NameCase{"JpegSpelledOutKept", "seal.jpeg", PictureKind::Bmp16, "seal.jpeg"},
                    NameCase{"DotInFolderOnly", "a.b/seal", PictureKind::Jpeg, "a.b/seal.jpg"},
                    NameCase{"UnknownExtension", "seal.v2", PictureKind::Png, "seal.v2.png"},
                    NameCase{"TrailingDot", "seal.", PictureKind::Bmp16, "seal..bmp"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST(PictureFormats, EveryFilterFindsItsRow) {
    for (const PictureFormat& f : pictureFormats()) {
        // The pointer must be the row itself from the table pictureFormats() returns. ASSERT stops
        // at the first caption that misses.
        ASSERT_EQ(pictureFormatByFilter(f.filterCaption), &f);
        EXPECT_EQ(pictureKindOf(std::string("x") + f.extension), f.kind);
    }
    // A caption that is not in the table, such as this catch-all filter, yields nullptr.
    EXPECT_EQ(pictureFormatByFilter("All files (*)"), nullptr);
}

}  // namespace
}  // namespace orvex::io
