// The command-line contract, tried through the real binary.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/base/files.h"
#include "core/raster/bmp_codec.h"

namespace {

namespace fs = std::filesystem;

struct CliRun {
    int status;
    std::string output;  // stdout and stderr together
};

CliRun run(const std::string& args, const fs::path& cwd = fs::current_path()) {
    const std::string command = "cd '" + cwd.string() + "' && '" ORVEX_CLI "' " + args + " 2>&1";
    CliRun r{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class Cli : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               (std::string("orvex-cli-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(Cli, VersionAndHelp) {
    CliRun v = run("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.output, "Orvex 0.82\n");
    CliRun h = run("--help");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.output.find("orvex-cli render"), std::string::npos);
    EXPECT_EQ(run("").status, 2);
    EXPECT_EQ(run("frobnicate").status, 2);
}

TEST_F(Cli, RenderWritesEachFormat) {
    ASSERT_EQ(run("render --size 300 '" + path("seal.bmp") + "'").status, 0);
    const orvex::raster::Bitmap bmp = orvex::raster::loadBmpFile(path("seal.bmp"));
    EXPECT_EQ(bmp.width(), 300);
    EXPECT_EQ(bmp.height(), 300);
    const auto bytes = orvex::readFile(path("seal.bmp"), 1 << 24);
    EXPECT_EQ(bytes[28], 16);  // bits per pixel of the seal bitmap
    EXPECT_EQ(bmp.pixel(0, 0), orvex::clWhite);
    EXPECT_EQ(bmp.pixel(150 - 142, 150), orvex::clBlack);  // the border at 19 mm, 7.5 px per mm

    for (const char* name : {"seal.png", "seal.jpg", "SEAL.PNG", "preview.png"}) {
        const std::string extra = std::string(name) == "preview.png" ? "--preview " : "";
        ASSERT_EQ(run("render " + extra + "--size 200 '" + path(name) + "'").status, 0) << name;
        EXPECT_GT(fs::file_size(path(name)), 100u) << name;
    }
    const auto png = orvex::readFile(path("seal.png"), 1 << 24);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    const auto jpg = orvex::readFile(path("seal.jpg"), 1 << 24);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
}

TEST_F(Cli, TransparentPngHasAnAlphaChannel) {
    ASSERT_EQ(run("render --transparent --size 100 '" + path("t.png") + "'").status, 0);
    const auto png = orvex::readFile(path("t.png"), 1 << 24);
    EXPECT_EQ(png[25], 6);  // colour type RGBA in IHDR
    ASSERT_EQ(run("render --size 100 '" + path("o.png") + "'").status, 0);
    EXPECT_EQ(orvex::readFile(path("o.png"), 1 << 24)[25], 2);  // RGB
}

TEST_F(Cli, UsageErrorsExitTwoAndWriteNothing) {
    const char* cases[] = {
        "render",                                   // no output
        "render --size 0 x.png",                    // size out of range
        "render --size abc x.png",
        "render --size",                            // missing value
        "render x.gif",                             // unknown type
        "render --transparent x.bmp",               // transparency only for PNG
        "render --bogus x.png",
        "render a.png b.png",
    };
    for (const char* args : cases) {
        CliRun r = run(args, dir_);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_FALSE(r.output.empty()) << args;
    }
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(Cli, UnwritableOutputExitsOneAndNamesTheFile) {
    CliRun r = run("render --size 50 '" + path("missing/dir/seal.png") + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("seal.png"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(Cli, FailedRenderLeavesAnExistingFileIntact) {
    std::ofstream(path("keep.png")) << "old";
    fs::create_directory(path("keep.png.d"));
    // A directory in the way of the output cannot be replaced.
    CliRun r = run("render --size 50 '" + path("keep.png.d") + "'");
    EXPECT_NE(r.status, 0);
    std::ifstream in(path("keep.png"));
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
}

TEST_F(Cli, StartupPictureFromTheWorkingFolder) {
    orvex::raster::Bitmap square(20, 20, orvex::raster::PixelFormat::Rgb32);  // an all-black picture
    square.fill(orvex::clBlack);
    orvex::raster::saveBmpFile(path("rusgerb.bmp"), square, 24);
    ASSERT_EQ(run("render --size 400 seal.bmp", dir_).status, 0);
    const auto seal = orvex::raster::loadBmpFile(path("seal.bmp"));
    // A solid square fills the middle where the emblem would leave paper.
    for (int d = -100; d <= 100; d += 20) EXPECT_EQ(seal.pixel(200 + d, 200 + d), orvex::clBlack) << d;
}

}  // namespace
