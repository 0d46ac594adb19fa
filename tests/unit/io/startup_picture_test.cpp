/*
 * Checks how the startup design gets its centre pictures from a rusgerb.bmp in a given folder. A
 * colour file is thresholded to one bit per pixel. A missing or unreadable file is not an error:
 * the design keeps the builtin emblem. Each test runs in a fresh folder of its own, which the
 * fixture removes afterwards.
 */
#include "core/io/startup_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/model/builtin_pictures.h"
#include "core/raster/bmp_codec.h"

namespace orvex::io {
namespace {

namespace fs = std::filesystem;

class StartupPicture : public testing::Test {
protected:
    void SetUp() override {
        // Joining the run's random seed and the test's name gives each test its own folder, so one
        // test's rusgerb.bmp never leaks into another.
        dir_ = fs::temp_directory_path() / ("orvex-startup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(StartupPicture, MissingFileKeepsTheEmblem) {
    EXPECT_FALSE(loadStartupPicture(dir_.string()).has_value());
    const model::TSealDesign d = startupDesign(dir_.string());
    EXPECT_EQ(d.centerPictures[1].bitmap, model::builtinEmblem());
}

// The first two pixels sit on either side of 128, one at the threshold and one just above it.
TEST_F(StartupPicture, ColourPictureIsThresholdedAt128) {
    raster::Bitmap picture(4, 2, raster::PixelFormat::Rgb32);
    picture.setPixel(0, 0, makeColor(128, 255, 255));  // at the threshold: ink
    picture.setPixel(1, 0, makeColor(129, 129, 129));  // just above: paper
    picture.setPixel(2, 1, makeColor(10, 20, 30));
    raster::saveBmpFile((dir_ / "rusgerb.bmp").string(), picture, 24);
    const model::TSealDesign d = startupDesign(dir_.string());
    // Every centre picture slot from 1 to kCenterPictureCount gets the same thresholded bitmap, so
    // each is checked.
    for (int k = 1; k <= model::kCenterPictureCount; ++k) {
        const raster::Bitmap& b = d.centerPictures[k].bitmap;
        ASSERT_EQ(b.width(), 4);
        EXPECT_EQ(b.format(), raster::PixelFormat::Mono1);
        EXPECT_EQ(b.pixel(0, 0), clBlack);
        EXPECT_EQ(b.pixel(1, 0), clWhite);
        EXPECT_EQ(b.pixel(2, 1), clBlack);
        EXPECT_EQ(b.pixel(3, 1), clWhite);
    }
    // Of the slots filled, the first is enabled and the second is not.
    EXPECT_EQ(d.centerPictures[1].enabled, 1);
    EXPECT_EQ(d.centerPictures[2].enabled, 0);
}

TEST_F(StartupPicture, UnreadableFileIsNotAnError) {
    // The file exists but holds text, so loading yields no value rather than throwing.
    std::ofstream(dir_ / "rusgerb.bmp") << "not a bitmap";
    EXPECT_FALSE(loadStartupPicture(dir_.string()).has_value());
    // The fallback emblem reaches slots other than the first, too.
    EXPECT_EQ(startupDesign(dir_.string()).centerPictures[3].bitmap, model::builtinEmblem());
}

}  // namespace
}  // namespace orvex::io
