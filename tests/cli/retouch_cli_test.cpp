// orvex-cli retouch, tried through the real binary.
#include <gtest/gtest.h>
#include <unistd.h>

#include "cli_folder.h"
#include "cli_run.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/base/files.h"
#include "core/raster/bmp_codec.h"
#include "core/raster/canvas.h"

namespace {

namespace fs = std::filesystem;
using orvex::raster::Bitmap;
using orvex::raster::PixelFormat;

// Reads the whole file, passing 1 << 26 to readFile as its limit.
std::vector<uint8_t> bytesOf(const std::string& path) { return orvex::readFile(path, 1 << 26); }

class Retouch : public CliFolderTest {
protected:
    Retouch() : CliFolderTest("retouch") {}
    // Runs before every test, so each test starts with in.bmp in the folder.
    void SetUp() override {
        CliFolderTest::SetUp();
        // A small seal: a black ring and a dot right of the centre, 16 bits.
        Bitmap seal(300, 300, PixelFormat::Rgb555);
        // The outer black ellipse spans 40..260, and the white one at 60..240 hollows it out,
        // leaving a ring 20 px wide around the centre (150, 150). The dot at (160, 150) lies 10 px
        // right of that centre.
        orvex::raster::fillEllipse(seal, 40, 40, 260, 260, orvex::clBlack);
        orvex::raster::fillEllipse(seal, 60, 60, 240, 240, orvex::clWhite);
        seal.setPixel(160, 150, orvex::clBlack);
        // The file is saved at 16 bits per pixel, and the later byte-28 checks expect the output
        // to keep this depth.
        orvex::raster::saveBmpFile(path("in.bmp"), seal, 16);
    }
    // Wraps the full path in single quotes for the command line; a name that contains a quote
    // would break the quoting.
    std::string quoted(const std::string& name) const {
        std::string q(1, '\'');
        q += path(name);
        q += '\'';
        return q;
    }
};

TEST_F(Retouch, SameSeedGivesTheSameBytes) {
    const std::string in = quoted("in.bmp");
    for (const char* out : {"a.bmp", "b.bmp"})
        ASSERT_EQ(run("retouch " + in + " " + quoted(out) + " --seed 7 --lines 500 auto").status, 0) << out;
    // Here --seed comes before the positional words, so options are accepted in either place.
    ASSERT_EQ(run("retouch --seed 8 " + in + " " + quoted("c.bmp") + " --lines 500 auto").status, 0);
    EXPECT_EQ(bytesOf(path("a.bmp")), bytesOf(path("b.bmp")));
    EXPECT_NE(bytesOf(path("a.bmp")), bytesOf(path("c.bmp")));
    EXPECT_NE(bytesOf(path("a.bmp")), bytesOf(path("in.bmp")));
    // Byte 28 of a BMP file is the low byte of the info header's bit count, which sits 14 bytes
    // into the 40-byte header after the 14-byte file header.
    EXPECT_EQ(bytesOf(path("a.bmp"))[28], 16);  // bits per pixel
}

TEST_F(Retouch, OperationsRunInOrder) {
    const std::string in = quoted("in.bmp");
    ASSERT_EQ(run("retouch " + in + " " + quoted("nn.bmp") + " negative negative").status, 0);
    // Two negatives in a row give back the input byte for byte, which holds only if each operation
    // works on the result of the one before.
    EXPECT_EQ(bytesOf(path("nn.bmp")), bytesOf(path("in.bmp")));

    // A quarter turn takes the dot right of the centre to just below it; the
    // fill then paints the outer paper with the ink (RRGGBB: blue here).
    ASSERT_EQ(run("retouch " + in + " " + quoted("r.bmp") + " rotate:90 fill:0,0 --ink 0000FF").status, 0);
    const Bitmap r = orvex::raster::loadBmpFile(path("r.bmp"));
    // The dot moves from (160, 150), 10 px right of the centre, to (150, 160), 10 px below it.
    EXPECT_EQ(r.pixel(150, 160), orvex::clBlack);
    EXPECT_EQ(r.pixel(160, 150), orvex::clWhite);
    EXPECT_EQ(r.pixel(0, 0), orvex::makeColor(0, 0, 255));
    // (150, 90) lies between the inner edge at y = 60 and the centre, so the fill started at (0,
    // 0) stops at the ring.
    EXPECT_EQ(r.pixel(150, 150 - 60), orvex::clWhite);  // the paper inside the ring is another area

    ASSERT_EQ(run("retouch " + in + " " + quoted("m.png") + " mirror blur:0,150 inaccuracy:299,150 --seed 1").status, 0);
    ASSERT_EQ(run("retouch " + in + " " + quoted("m.jpg") + " --tolerance 20 --lines 10000 blur:-500,9999").status, 0);
    EXPECT_EQ(bytesOf(path("m.png"))[1], 'P');
    EXPECT_EQ(bytesOf(path("m.jpg"))[0], 0xFF);
}

TEST_F(Retouch, AnyBmpDepthIsTakenIn) {
    Bitmap rgb(50, 40, PixelFormat::Rgb32);
    rgb.setPixel(10, 10, orvex::makeColor(255, 0, 0));
    orvex::raster::saveBmpFile(path("rgb.bmp"), rgb, 24);
    ASSERT_EQ(run("retouch " + quoted("rgb.bmp") + " " + quoted("o.bmp") + " mirror").status, 0);
    const Bitmap o = orvex::raster::loadBmpFile(path("o.bmp"));
    EXPECT_EQ(bytesOf(path("o.bmp"))[28], 16);
    // Mirroring across a width of 50 takes x = 10 to 50 - 1 - 10 = 39, and the 24-bit input still
    // comes out at 16 bits.
    EXPECT_EQ(o.pixel(39, 10), orvex::makeColor(255, 0, 0));
}

// The bounds are shown by neighbouring cases: --lines must be 1..10000 and --tolerance at most 20.
// A seed of -1 or 4294967296 (2^32) is refused, and --seed given last with no value is refused
// too.
TEST_F(Retouch, UsageErrorsExitTwoNamingTheWordAndWriteNothing) {
    struct Case {
        const char* args;
        const char* named;
    } cases[] = {
        {"", "input"},
        {"in.bmp", "output"},
        {"in.bmp out.png", "operation"},
        {"in.bmp out.gif negative", "out.gif"},
        {"in.bmp out.png spin", "spin"},
        {"in.bmp out.png rotate:400", "rotate:400"},
        {"in.bmp out.png rotate:", "rotate:"},
        {"in.bmp out.png rotate:1.5", "rotate:1.5"},
        {"in.bmp out.png blur:1", "blur:1"},
        {"in.bmp out.png blur:1,2,3", "blur:1,2,3"},
        {"in.bmp out.png fill:a,b", "fill:a,b"},
        {"in.bmp out.png negative:1", "negative:1"},
        {"in.bmp out.png --lines 0 auto", "--lines"},
        {"in.bmp out.png --lines 10001 auto", "--lines"},
        {"in.bmp out.png --tolerance 21 auto", "--tolerance"},
        {"in.bmp out.png --ink 12345 auto", "--ink"},
        {"in.bmp out.png --ink GG0000 auto", "--ink"},
        {"in.bmp out.png --seed -1 auto", "--seed"},
        {"in.bmp out.png --seed 4294967296 auto", "--seed"},
        {"in.bmp out.png auto --seed", "--seed"},
        {"in.bmp out.png --bogus auto", "--bogus"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(std::string("retouch ") + c.args, dir_);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.named), std::string::npos) << c.args << "\n" << r.output;
    }
    // Only in.bmp remains in the folder, which proves that none of the refused commands created an
    // output file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // in.bmp alone
}

// Unlike the usage errors, read and write failures exit 1, and the message starts with the file
// name followed by ": ".
TEST_F(Retouch, UnreadableInputOrUnwritableOutputExitsOne) {
    const CliRun missing = run("retouch " + quoted("none.bmp") + " " + quoted("out.png") + " negative");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("none.bmp: "), std::string::npos) << missing.output;
    EXPECT_FALSE(fs::exists(path("out.png")));

    // The file has a .bmp name but text content, so it is damaged input rather than missing input.
    std::ofstream(path("text.bmp")) << "not a picture";
    const CliRun damaged = run("retouch " + quoted("text.bmp") + " " + quoted("out.png") + " negative");
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.output.find("text.bmp: "), std::string::npos) << damaged.output;
    EXPECT_FALSE(fs::exists(path("out.png")));

    // The folder no/dir does not exist, so the output cannot be created.
    const CliRun unwritable = run("retouch " + quoted("in.bmp") + " " + quoted("no/dir/out.png") + " negative");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.output.find("out.png: "), std::string::npos) << unwritable.output;
    // Two entries mean that neither out.png nor a no folder was created by any of the three runs.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);  // in.bmp, text.bmp
}

}  // namespace
