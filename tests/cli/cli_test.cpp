// The command-line contract, tried through the real binary.
#include <gtest/gtest.h>
#include <unistd.h>

#include "cli_folder.h"
#include "cli_run.h"
#include "json_flat.h"
#include "../support/png_pixels.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/base/files.h"
#include "core/raster/bmp_codec.h"
#include "core/text/codepage.h"
#include "core/text/utf8.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh, empty folder from CliFolderTest, named with the prefix "cli", the
// process id and the test's name. Every path() below points into it, and the folder and its
// contents are removed at TearDown.
class Cli : public CliFolderTest {
protected:
    // The "cli" prefix goes into the folder name, orvex-cli-PID-TEST, so these folders never clash
    // with other suites that use CliFolderTest.
    Cli() : CliFolderTest("cli") {}
    // The company seal's batch over a table of these bytes, into a fresh out/.
    CliRun batchOfTable(const std::string& bytes) {
        {
            // Binary mode makes the bytes land exactly as given. The tests depend on that: a byte
            // order mark, CR LF line ends and Windows-1251 or UTF-16 text are the very things
            // batch must read.
            std::ofstream f(path("clients.csv"), std::ios::binary);
            f << bytes;
        }
        // out/ is removed before each batch so the existence checks that follow see only what this
        // run made. A second call in the same test would otherwise find the first call's files
        // there.
        std::filesystem::remove_all(path("out"));
        // The pattern's {ИНН} names each row's file after that row's ИНН cell, so two rows with
        // the same ИНН aim at one file. The run uses --jobs 2.
        return run("batch 'Печать организации' '" + path("clients.csv") + "' '" + path("out") + "/{ИНН}.rvx' --jobs 2");
    }
};

// Both --version and --help exit 0. An empty command line and an unknown command are usage errors
// and exit 2.
TEST_F(Cli, VersionAndHelp) {
    CliRun v = run("--version");
    EXPECT_EQ(v.status, 0);
    // The whole output is compared, trailing newline included, so any extra line printed with the
    // version fails the test.
    EXPECT_EQ(v.output, "Orvex 0.82\n");
    CliRun h = run("--help");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.output.find("orvex-cli render"), std::string::npos);
    // run("") leaves only the quoted binary path, so this is the binary run with no arguments at
    // all.
    EXPECT_EQ(run("").status, 2);
    EXPECT_EQ(run("frobnicate").status, 2);
}

TEST_F(Cli, RenderWritesEachFormat) {
    // --size 300 gives a 300×300 image. The output type follows from the extension alone, as the
    // loop below shows with .png, .jpg, an upper-case .PNG and a preview.
    ASSERT_EQ(run("render --size 300 '" + path("seal.bmp") + "'").status, 0);
    const orvex::raster::Bitmap bmp = orvex::raster::loadBmpFile(path("seal.bmp"));
    EXPECT_EQ(bmp.width(), 300);
    EXPECT_EQ(bmp.height(), 300);
    const auto bytes = orvex::readFile(path("seal.bmp"), 1 << 24);
    EXPECT_EQ(bytes[28], 16);  // bits per pixel of the seal bitmap
    EXPECT_EQ(bmp.pixel(0, 0), orvex::clWhite);
    // The centre is at column 150. The border sits 19 mm out at 7.5 px per mm, which is 142.5 px,
    // so column 150 − 142 = 8 on the middle row falls on the border line.
    EXPECT_EQ(bmp.pixel(150 - 142, 150), orvex::clBlack);  // the border at 19 mm, 7.5 px per mm

    for (const char* name : {"seal.png", "seal.jpg", "SEAL.PNG", "preview.png"}) {
        // Only preview.png is drawn with --preview. SEAL.PNG checks that the extension is matched
        // whatever its case.
        const std::string extra = std::string(name) == "preview.png" ? "--preview " : "";
        ASSERT_EQ(run("render " + extra + "--size 200 '" + path(name) + "'").status, 0) << name;
        // This is only a lower bound. It catches an empty or header-only file without tying the
        // test to any encoder's exact output.
        EXPECT_GT(fs::file_size(path(name)), 100u) << name;
    }
    const auto png = orvex::readFile(path("seal.png"), 1 << 24);
    // Bytes 1 to 3 of a PNG signature are the letters "PNG". Byte 0 is not compared.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    const auto jpg = orvex::readFile(path("seal.jpg"), 1 << 24);
    // 0xFF 0xD8 is JPEG's start-of-image marker.
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
}

// The PNG's layout is the writer's choice; its pixels are the seal bitmap's,
// with the paper clear when asked and the ink opaque.
TEST_F(Cli, PngHoldsTheSealBitmapsPixels) {
    // A BMP of the same size is the reference: every PNG pixel must equal the BMP pixel at the
    // same place.
    ASSERT_EQ(run("render --size 100 '" + path("seal.bmp") + "'").status, 0);
    ASSERT_EQ(run("render --size 100 '" + path("o.png") + "'").status, 0);
    ASSERT_EQ(run("render --transparent --size 100 '" + path("t.png") + "'").status, 0);
    const orvex::raster::Bitmap seal = orvex::raster::loadBmpFile(path("seal.bmp"));
    for (const char* name : {"o.png", "t.png"}) {
        SCOPED_TRACE(name);
        // Only t.png was rendered with --transparent, so only there may white pixels have alpha 0.
        const bool clear = std::string(name) == "t.png";
        const auto png = orvex::testing::decodePng(orvex::readFile(path(name), 1 << 24));
        ASSERT_EQ(png.width, 100);
        ASSERT_EQ(png.height, 100);
        int ink = 0, wrong = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                // TColor is laid out 0x00BBGGRR. colorRed, colorGreen and colorBlue pick out the
                // channels to compare with the PNG's bytes p[0], p[1], p[2]. p[3] is alpha.
                const orvex::TColor c = seal.pixel(x, y);
                const uint8_t* p = png.at(x, y);
                // Counting the non-white seal pixels keeps a blank image from passing: the check
                // at the end wants more than 100 of the 10000.
                ink += c != orvex::clWhite;
                // Each mismatching pixel counts once. Alpha must be 0 exactly where the seal is
                // white in t.png, and 255 everywhere in o.png and on the ink of t.png.
                wrong += p[0] != orvex::colorRed(c) || p[1] != orvex::colorGreen(c) || p[2] != orvex::colorBlue(c) ||
                         p[3] != (clear && c == orvex::clWhite ? 0 : 255);
            }
        EXPECT_GT(ink, 100);
        EXPECT_EQ(wrong, 0);
    }
}

// Each case is run with dir_ as the working folder, so a file written by mistake under a relative
// name would land in dir_ and fail the emptiness check at the end.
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
        "render --design '' x.png",                 // an empty file name names nothing
        "render --design a.rvx --design '' x.png",  // given twice
        "render --size 50 --size 60 x.png",
        "sheet --design '' x.pdf",
        "sheet --seal '' x.pdf",
    };
    // Every case must exit 2 and must print a reason. Covered are: a repeated option, an option
    // missing its value, an empty file name, a type the command cannot write, and transparency
    // asked of a BMP.
    for (const char* args : cases) {
        CliRun r = run(args, dir_);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_FALSE(r.output.empty()) << args;
    }
    // After all the cases dir_ must still be empty, so none of the refused commands made even part
    // of a file.
    EXPECT_TRUE(fs::is_empty(dir_));
}

// What goes to stdout must arrive: /dev/full or a closed stdout fail every
// printing command with the reason on stderr, never a truncated output with
// status 0. The design's JSON fills more than one stdio buffer, so its first
// spill meets the full disk long before the last flush.
TEST_F(Cli, StdoutWriteErrorsFail) {
    // This is a real design to dump. A copy goes into a gallery folder that ORVEX_TEMPLATES points
    // to, so templates has a line to print.
    ASSERT_EQ(run("new '" + path("seal.rvx") + "'").status, 0);
    fs::create_directory(path("gallery"));
    fs::copy_file(path("seal.rvx"), path("gallery/Бланк.rvx"));
    const std::string err = path("err.txt");
    // command is the word the error message must start with. For "dump --help" that word is still
    // dump, not --help.
    struct Case {
        std::string args, command;
    } cases[] = {
        {"dump '" + path("seal.rvx") + "'", "dump"},
        {"templates", "templates"},
        {"--help", "--help"},
        {"--version", "--version"},
        {"dump --help", "dump"},
    };
    for (const Case& c : cases) {
        // >/dev/full makes every write fail with a full disk, and >&- runs the command with stdout
        // closed. Both must end in status 1.
        for (const std::string target : {">/dev/full", ">&-"}) {
            SCOPED_TRACE(c.args + " " + target);
            // stderr goes to err.txt, so the pipe receives only the status line from echo. The
            // comparison below is therefore exact: "status=1" and nothing else.
            const CliRun r = runShell("ORVEX_TEMPLATES='" + path("gallery") + "' '" ORVEX_CLI "' " + c.args + " " +
                                      target + " 2>'" + err + "'; echo status=$?");
            EXPECT_EQ(r.output, "status=1\n");
            std::ifstream in(err);
            const std::string message((std::istreambuf_iterator<char>(in)), {});
            // Every message starts with "orvex-cli COMMAND: стандартный вывод: " followed by the
            // reason. Only for /dev/full is the reason's text fixed, as "Disk full".
            const std::string said = "orvex-cli " + c.command + ": стандартный вывод: ";
            EXPECT_EQ(message.substr(0, said.size()), said) << message;
            if (target == ">/dev/full") {
                EXPECT_EQ(message, said + "Disk full\n");
            }
        }
    }
}

// Anything but a regular file given where a design or a picture is read is
// refused at once by every reading command, a FIFO with a writer or without
// one alike; a FIFO named like the start-up picture is passed over.
TEST_F(Cli, SpecialInputsAreRefusedAtOnce) {
    ASSERT_EQ(run("new '" + path("seal.rvx") + "'").status, 0);
    // lonely.fifo has no writer, so opening it for reading would block. Each command must refuse
    // it without trying.
    ASSERT_EQ(mkfifo(path("lonely.fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(path("written.fifo").c_str(), 0600), 0);
    const int writer = open(path("written.fifo").c_str(), O_RDWR | O_NONBLOCK);  // holds both ends open
    ASSERT_GE(writer, 0);
    // A bound Unix-domain socket leaves a socket-type entry in the folder. It is one more kind of
    // file that is neither regular nor a folder.
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = path("socket");
    // sun_path must hold the path plus a terminating zero. The address was zero-initialized, so
    // copying only the characters leaves the terminator in place.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A folder that carries a design's extension has to be told apart as "it is a folder".
    fs::create_directory(path("folder.rvx"));
    // /dev/zero is a character device that never reaches end of file, so a command that read it as
    // a design would not stop on its own.
    const std::string inputs[] = {path("lonely.fifo"), path("written.fifo"), socketPath, path("folder.rvx"),
                                  "/dev/zero"};
    const std::string commands[] = {
        "dump 'IN'",
        "render --design 'IN' out.png",
        "set 'IN' out.rvx inkColor=255",
        "set seal.rvx out.rvx centerPictures.1.bitmap=@'IN'",
        "retouch 'IN' out.bmp rotate:90",
        "sheet --seal 'IN' out.pdf",
        "sheet --design 'IN' out.pdf",
        "batch 'Печать организации' 'IN' 'out/{ИНН}.png'",
    };
    for (const std::string& input : inputs)
        for (const std::string& command : commands) {
            std::string args = command;
            // The placeholder is the first upper-case "IN" in every command string (the other
            // words are lower-case or Cyrillic), so find lands on it.
            args.replace(args.find("IN"), 2, input);
            // timeout 20 turns a hang into status 124, which fails the "status=1" check instead of
            // stalling the suite. </dev/null keeps the command off the test's own stdin.
            const CliRun r = runShell("{ timeout 20 '" ORVEX_CLI "' " + args + " </dev/null; echo status=$?; }", dir_);
            SCOPED_TRACE(args);
            EXPECT_NE(r.output.find("status=1"), std::string::npos) << r.output;
            EXPECT_NE(r.output.find("File access denied"), std::string::npos) << r.output;
            // For the folder, the reason must also say that it is a folder.
            if (input == path("folder.rvx")) {
                EXPECT_NE(r.output.find("File access denied (it is a folder)"), std::string::npos) << r.output;
            }
            // These names are relative to dir_, the working folder. No output may appear for any
            // refused input.
            EXPECT_FALSE(fs::exists(path("out.png")) || fs::exists(path("out.rvx")) || fs::exists(path("out.bmp")) ||
                         fs::exists(path("out.pdf")));
        }
    // lonely.fifo is removed, so the next FIFO is the only special file that matters.
    fs::remove(path("lonely.fifo"));
    // A FIFO under the start-up picture's name, rusgerb.bmp (the file
    // StartupPictureFromTheWorkingFolder feeds in as a real picture). new must pass it over and
    // succeed rather than block on it.
    ASSERT_EQ(mkfifo(path("rusgerb.bmp").c_str(), 0600), 0);
    const CliRun fresh = runShell("{ timeout 20 '" ORVEX_CLI "' new fresh.rvx; echo status=$?; }", dir_);
    EXPECT_NE(fresh.output.find("status=0"), std::string::npos) << fresh.output;
    close(writer);
    close(sock);
}

// Names holding control characters or bytes that are not UTF-8 are quoted
// the way a shell reads them back, so they cannot work on the terminal.
TEST_F(Cli, NamesWithControlCharactersAreQuoted) {
    // The name holds an escape sequence and a line break followed by text shaped like a second
    // "orvex-cli:" message.
    const std::string name = "a\033[2Jb\norvex-cli: forged.rvx";
    // The shell's printf turns \033 and \n into the real bytes. The double quotes keep the result
    // as one argument.
    const CliRun r = run("dump \"$(printf '" + name + "')\"", dir_);
    EXPECT_EQ(r.status, 1);
    // No raw escape byte may reach the output. The name must appear in the $'...' form a shell
    // reads back.
    EXPECT_EQ(r.output.find('\033'), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("$'a\\033[2Jb\\norvex-cli: forged.rvx'"), std::string::npos) << r.output;
    // A single newline means the forged text did not become a line of its own.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

TEST_F(Cli, UnwritableOutputExitsOneAndNamesTheFile) {
    // The parent folders do not exist and are not created. The arguments are valid, so the status
    // is 1, not the usage status 2.
    CliRun r = run("render --size 50 '" + path("missing/dir/seal.png") + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("seal.png"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(dir_));
}

// A whole copy an interrupted in-place save left beside a design is named
// when the design is opened, with what the design itself holds.
TEST_F(Cli, AnInterruptedSavesCopyIsNamedOnOpen) {
    ASSERT_EQ(run("new '" + path("seal.rvx") + "'").status, 0);
    // keptCopyName gives the name of the copy an in-place save keeps beside the design. Here that
    // is seal.rvx.orvex-new, as the message below spells out.
    const std::string copy = orvex::keptCopyName(path("seal.rvx"));
    fs::copy_file(path("seal.rvx"), copy);
    CliRun same = run("dump '" + path("seal.rvx") + "'");
    EXPECT_EQ(same.status, 0) << same.output;
    EXPECT_NE(same.output.find("«seal.rvx.orvex-new» — копия прерванного сохранения; файлы одинаковы"),
              std::string::npos) << same.output;

    // Cut short as a killed overwrite leaves it: the start of the new bytes, then blocks not yet written.
    const auto size = fs::file_size(path("seal.rvx"));
    // Shrinking to 100 bytes and then growing back to the old size keeps the first 100 bytes and
    // zero-fills the rest. The file keeps its full length but loses its content.
    fs::resize_file(path("seal.rvx"), 100);
    fs::resize_file(path("seal.rvx"), size);
    CliRun cut = run("dump '" + path("seal.rvx") + "'");
    EXPECT_NE(cut.output.find("Сохранение в «seal.rvx» было прервано, и файл записан не полностью; целый новый "
                              "файл — «seal.rvx.orvex-new»"),
              std::string::npos) << cut.output;
    // The kept copy is itself a whole design and opens cleanly.
    EXPECT_EQ(run("dump '" + copy + "'").status, 0);
}

TEST_F(Cli, FailedRenderLeavesAnExistingFileIntact) {
    // keep.png holds "old". The render targets the folder keep.png.d, which cannot be replaced,
    // and keep.png must come through the failure unchanged.
    std::ofstream(path("keep.png")) << "old";
    fs::create_directory(path("keep.png.d"));
    // A directory in the way of the output cannot be replaced.
    CliRun r = run("render --size 50 '" + path("keep.png.d") + "'");
    // Only a failure is required here, not a particular status.
    EXPECT_NE(r.status, 0);
    std::ifstream in(path("keep.png"));
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
}

// What is already at the output path is respected: standard output through a
// link goes into the pipe, a read-only file is refused and kept.
TEST_F(Cli, OutputsThatAreNotPlainFiles) {
    ASSERT_EQ(run("new '" + path("plain.rvx") + "'").status, 0);
    // stdout.rvx is a link to /dev/stdout. Writing through it must send the design into the pipe
    // and leave the link a link, not replace it with a regular file.
    fs::create_symlink("/dev/stdout", path("stdout.rvx"));
    CliRun piped = run("new '" + path("stdout.rvx") + "' | cat > '" + path("piped.rvx") + "'");
    EXPECT_EQ(piped.status, 0) << piped.output;
    EXPECT_TRUE(fs::is_symlink(path("stdout.rvx")));
    // cat's copy must be byte-for-byte as long as the design written to a plain file.
    EXPECT_EQ(fs::file_size(path("piped.rvx")), fs::file_size(path("plain.rvx")));

    std::ofstream(path("locked.rvx")) << "old";
    // The file is read-only for everyone. new must refuse with status 1 and leave the three bytes
    // "old" in place.
    fs::permissions(path("locked.rvx"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    CliRun locked = run("new '" + path("locked.rvx") + "'");
    EXPECT_EQ(locked.status, 1);
    EXPECT_NE(locked.output.find("locked.rvx: File access denied"), std::string::npos) << locked.output;
    EXPECT_EQ(fs::file_size(path("locked.rvx")), 3u);
}

TEST_F(Cli, StartupPictureFromTheWorkingFolder) {
    // The picture is 20×20 and all black. It is saved under the start-up picture's name in dir_,
    // and render is run with dir_ as its working folder so it picks the picture up.
    orvex::raster::Bitmap square(20, 20, orvex::raster::PixelFormat::Rgb32);  // an all-black picture
    square.fill(orvex::clBlack);
    orvex::raster::saveBmpFile(path("rusgerb.bmp"), square, 24);
    ASSERT_EQ(run("render --size 400 seal.bmp", dir_).status, 0);
    const auto seal = orvex::raster::loadBmpFile(path("seal.bmp"));
    // A solid square fills the middle where the emblem would leave paper.
    for (int d = -100; d <= 100; d += 20) EXPECT_EQ(seal.pixel(200 + d, 200 + d), orvex::clBlack) << d;
}

}  // namespace

namespace {

// True if needle occurs anywhere in hay. An empty needle always matches.
bool has(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

// The dump entries a test expects, by key path (arrays from 0): ring line k
// of the design is ringLines.(k-1).
void expectEntries(const JsonLeaves& dump, const std::vector<std::pair<std::string, std::string>>& expected) {
    // Each expected key is looked up on its own. A missing key is reported and the loop goes on,
    // so one run lists every absent or wrong entry.
    for (const auto& [key, value] : expected) {
        const auto it = dump.find(key);
        if (it == dump.end()) {
            ADD_FAILURE() << key << " is missing from the dump";
            continue;
        }
        // Values are compared as the dump's text: "0.2" and "0.20" would differ.
        EXPECT_EQ(it->second, value) << key;
    }
}

TEST_F(Cli, NewWritesTheStartupDesignAndDumpShowsIt) {
    ASSERT_EQ(run("new '" + path("d.rvx") + "'").status, 0);
    // 4 bytes of count, 5 segment records, then 55 BMP and 3 RTF blobs, ...
    const auto bytes = orvex::readFile(path("d.rvx"), 1 << 24);
    // The OR is zero only when all four count bytes are zero.
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0);
    // At offset 4 + 160 + 4 = 168 the first blob must begin with 'B', the first letter of a BMP
    // file's "BM" signature.
    EXPECT_EQ(bytes[4 + 160 + 4], 'B');
    const CliRun dump = run("dump '" + path("d.rvx") + "'");
    ASSERT_EQ(dump.status, 0) << dump.output;
    const JsonLeaves j = jsonLeaves(dump.output);
    // Dump keys count from 0. The first ring line's topOffset 0.2 is ringLines.0.topOffset.
    expectEntries(j, {{"ringLines.0.topOffset", "0.2"},
                      {"ringLines.1.topOffset", "0"},
                      {"sheet.sheetWidthCm", "21"},
                      {"sheet.sheetHeightCm", "29.7"},
                      {"ringMmPerPt", "0.2"},
                      {"outline.outlineKind", "4"},
                      {"controls.texts.Edit1", "0.4"},
                      {"controls.numbers.UpDown9", "0"},
                      {"centerPictures.0.bitmap.width", "125"}});
    // The arrows stepping a text field keep no number of their own.
    EXPECT_EQ(j.count("controls.numbers.UpDown1"), 0u);
}

TEST_F(Cli, SetAppliesTheWindowsRules) {
    ASSERT_EQ(run("new '" + path("d.rvx") + "'").status, 0);
    // set's indexes count from 1 while dump's count from 0. ringLines.2, ringLines.3 and
    // centerPictures.1 here show up as ringLines.1, ringLines.2 and centerPictures.0 in the dump.
    const CliRun set = run("set '" + path("d.rvx") + "' '" + path("e.rvx") +
                           "' border.borderLine1Thickness=-3 ringLines.2.topOffset=0.5 ringLines.3.charWidthPercent=0"
                           " 'upperText=ООО «Ромашка»\\nг. Москва' centerPictures.1.enabled=0 ringMmPerPt=0"
                           " outline.outlineKind=5 outline.outlineRadiusX=10 outline.outlineRadiusY=5");
    ASSERT_EQ(set.status, 0) << set.output;
    const JsonLeaves j = jsonLeaves(run("dump '" + path("e.rvx") + "'").output);
    // Values out of range are brought into range rather than refused: thickness −3 becomes 0,
    // charWidthPercent 0 becomes 1, ringMmPerPt 0 becomes 0.1. Outline kind 5 with radii 10 and 5
    // gives 4 segments, the first running from (−10,−5) to (10,−5).
    expectEntries(j, {{"border.borderLine1Thickness", "0"},
                      {"ringLines.1.topOffset", "0.5"},
                      {"ringLines.0.topOffset", "0.2"},
                      {"ringLines.2.charWidthPercent", "1"},
                      {"upperText.text", "ООО «Ромашка»\nг. Москва"},
                      {"centerPictures.0.enabled", "0"},
                      {"ringMmPerPt", "0.1"},
                      {"controls.texts.Edit11", "0.1"},
                      {"outline.segmentCount", "4"},
                      {"outline.outlineSegments.0.0", "-10"},
                      {"outline.outlineSegments.0.1", "-5"},
                      {"outline.outlineSegments.0.2", "10"},
                      {"outline.outlineSegments.0.3", "-5"},
                      {"currentRingLine", "1"}});  // the panel went back to line 1

    // The clamped and rebuilt design must still render.
    ASSERT_EQ(run("render --design '" + path("e.rvx") + "' --size 200 '" + path("e.png") + "'").status, 0);
}

TEST_F(Cli, SetPolylineAndPictures) {
    ASSERT_EQ(run("new '" + path("d.rvx") + "'").status, 0);
    orvex::raster::Bitmap pic(8, 8, orvex::raster::PixelFormat::Rgb32);
    // One pixel at (3,3) is set to black. The dump's inkPixels of 1 below counts it.
    pic.setPixel(3, 3, orvex::clBlack);
    orvex::raster::saveBmpFile(path("p.bmp"), pic, 24);
    // The polyline is written as a JSON-like list of [x1,y1,x2,y2] segments. @ makes the value the
    // contents of a picture file. centerPictures.2 lands at dump index 1.
    const CliRun set = run("set '" + path("d.rvx") + "' '" + path("f.rvx") +
                           "' outline.outlineKind=1 'outline.outlineSegments=[[-15,5,0,-15],[0,-15,15,5]]'"
                           " centerPictures.2.bitmap=@'" + path("p.bmp") + "' border.pictureBorder=1");
    ASSERT_EQ(set.status, 0) << set.output;
    const JsonLeaves j = jsonLeaves(run("dump '" + path("f.rvx") + "'").output);
    // Two segments are stored, the second ending at y 5. The first center picture keeps its
    // 125-wide bitmap.
    expectEntries(j, {{"outline.segmentCount", "2"},
                      {"outline.outlineSegments.1.3", "5"},
                      {"centerPictures.1.bitmap.width", "8"},
                      {"centerPictures.1.bitmap.height", "8"},
                      {"centerPictures.1.bitmap.inkPixels", "1"},
                      {"centerPictures.0.bitmap.width", "125"},
                      {"border.pictureBorder", "1"}});
}

TEST_F(Cli, TemplatesAreListedAndFilled) {
    const CliRun list = run("templates");
    // The list has eight lines in all, of which these five are checked. Its columns are
    // tab-separated: name, size (one number for a round seal, W×H for a two-sided one), the
    // fields, and a fourth column.
    ASSERT_EQ(list.status, 0) << list.output;
    // Each with the size it is made at: the ink's extent, as a mount is ordered.
    for (const char* line : {"Печать организации\t40\tНазвание, ОГРН, ИНН, Город\t", "Врач\t30\tФИО, Специальность, Номер\t",
                             "Копия верна\t58×22\tДолжность, ФИО\t", "Оплачено\t44×28\tНазвание, Дата\t",
                             "Входящий номер\t58×22\tНазвание\t"})
        EXPECT_TRUE(has(list.output, line)) << line << "\n" << list.output;
    EXPECT_EQ(std::count(list.output.begin(), list.output.end(), '\n'), 8);

    // The template's own wording is expanded around the values: the ОГРН and ИНН go into the upper
    // text, and the name and the city form the center text on two lines.
    const CliRun fill = run("fill 'Печать организации' '" + path("o.rvx") +
                            "' 'Название=РОМАШКА' 'ОГРН=1027700132195' 'ИНН=7707083893' 'Город=г. Москва'");
    ASSERT_EQ(fill.status, 0) << fill.output;
    const JsonLeaves j = jsonLeaves(run("dump '" + path("o.rvx") + "'").output);
    expectEntries(j, {{"upperText.text", "ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ * «РОМАШКА» *\n"
                                         "ОГРН 1027700132195 * ИНН 7707083893 *"},
                      {"center.centerText.text", "РОМАШКА\nг. Москва"},
                      {"centerPictures.0.enabled", "0"}});
    ASSERT_EQ(run("render --design '" + path("o.rvx") + "' --size 300 '" + path("o.png") + "'").status, 0);
    // This fill fits, so it prints no "не помещается" warning.
    EXPECT_FALSE(has(fill.output, "не помещается")) << fill.output;
    // Values that run the center text across the inner ring: written, and said.
    const CliRun across = run("fill 'Печать организации' '" + path("s.rvx") +
                              "' 'Название=РОМАШКА' 'ОГРН=1027700132195' 'ИНН=7707083893' 'Город=г. Санкт-Петербург'");
    EXPECT_EQ(across.status, 0) << across.output;
    EXPECT_TRUE(has(across.output, "s.rvx: Центральная строка 2 не помещается: нужно 27 мм, есть 24 мм"))
        << across.output;
    const CliRun rendered = run("render --design '" + path("s.rvx") + "' --size 300 '" + path("s.png") + "'");
    // Rendering the saved design repeats the same warning.
    EXPECT_TRUE(has(rendered.output, "Центральная строка 2 не помещается")) << rendered.output;

    struct Case {
        std::string args, mentions;
    } errors[] = {
        {"fill 'Нет такого' x.rvx", "no template is named"},
        {"fill 'Копия верна' x.rvx 'Должность=Директор'", "no value for ФИО"},
        {"fill 'Копия верна' x.rvx 'Должность=Директор' 'ФИО=И' 'Город=Тверь'", "the template has no field Город"},
        {"fill 'Копия верна' x.rvx ФИО", "is not NAME=VALUE"},
        {"fill 'Копия верна' x.rvx 'Должность=Д' 'ФИО=И' --size-mm 40", "--size-mm: у этой печати две стороны"},
        {"fill 'Врач' x.rvx ФИО=И Специальность=С Номер=1 --size-mm 40x42", "--size-mm: у круглой печати один размер"},
        {"fill 'Врач' x.rvx ФИО=И Специальность=С Номер=1 --size-mm 5", "размер печати от 10 до 190 мм"},
        {"fill 'Врач' x.rvx ФИО=И Специальность=С Номер=1 --size-mm 4O", "размер «4O» не читается"},
        {"fill 'Врач' x.rvx ФИО=И Специальность=С Номер=1 --size-mm", "--size-mm needs a value"},
    };
    // Every case is a usage error, status 2, with its reason in the output. x.rvx must never be
    // written to dir_.
    for (const Case& c : errors) {
        const CliRun r = run(c.args, dir_);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_TRUE(has(r.output, c.mentions)) << c.args << "\n" << r.output;
        EXPECT_FALSE(fs::exists(fs::path(dir_) / "x.rvx")) << c.args;
    }
}

// A template's names come from its file and may hold anything but braces and
// line breaks: listed, an escape sequence (here one setting the terminal's
// title) or a tab is quoted, so neither works on the terminal nor breaks the
// listing's columns; filled, a name holding '=' is still found.
TEST_F(Cli, TemplateNamesWithControlCharactersAndEquals) {
    // printf notation: \033 and \007 are control bytes and \t a tab. The name also holds '='.
    const std::string name = R"(a\033]0;x\007\tb=c)";  // as printf reads it
    const std::string quoted = R"($'a\033]0;x\007\tb=c')";
    ASSERT_EQ(run("new d.rvx", dir_).status, 0);
    fs::create_directory(path("gallery"));
    const CliRun made =
        run("set d.rvx \"$(printf 'gallery/Бланк\\t1.rvx')\" \"upperText=$(printf '{Город} {" + name + "}')\"", dir_);
    ASSERT_EQ(made.status, 0) << made.output;
    // This prefix points ORVEX_TEMPLATES at the gallery, so templates and fill see Бланк<TAB>1 as
    // a template.
    const std::string gallery = "ORVEX_TEMPLATES='" + path("gallery") + "' '" ORVEX_CLI "' ";

    const CliRun list = runShell(gallery + "templates", dir_);
    ASSERT_EQ(list.status, 0) << list.output;
    // Neither the escape byte nor the bell byte may appear raw in the listing.
    EXPECT_EQ(list.output.find_first_of("\033\007"), std::string::npos) << list.output;
    // The name, the fields and the path are each quoted as $'...' wherever a control character
    // appears. 38 is the size column.
    const std::string line = "$'Бланк\\t1'\t38\tГород, " + quoted + "\t$'" + path("gallery") + "/Бланк\\t1.rvx'\n";
    EXPECT_TRUE(has(list.output, line)) << list.output;
    // Exactly three tabs per line, the column separators, shows that no tab inside a name reached
    // the output unquoted.
    EXPECT_EQ(std::count(list.output.begin(), list.output.end(), '\t'),
              3 * std::count(list.output.begin(), list.output.end(), '\n'))
        << list.output;

    const std::string fill = gallery + "fill \"$(printf 'Бланк\\t1')\" o.rvx Город=Тверь ";
    // The argument is NAME=1=2, where NAME itself contains "b=c". The field is still found, and
    // the value keeps its own '=', so the upper text becomes "Тверь 1=2".
    const CliRun filled = runShell(fill + "\"$(printf '" + name + "=1=2')\"", dir_);
    ASSERT_EQ(filled.status, 0) << filled.output;
    expectEntries(jsonLeaves(run("dump o.rvx", dir_).output), {{"upperText.text", "Тверь 1=2"}});

    // A name the template lacks is said quoted, with the template's own.
    const CliRun wrong = runShell(fill + "\"$(printf 'a\\033]0;x\\007\\tb=d=1')\"", dir_);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.output, "orvex-cli fill: the template has no field $'a\\033]0;x\\007\\tb'; its fields: Город, " +
                                quoted + "\n");
}

// Every file a failing command names is named once: the commands wrap the
// readers' and writers' own reasons, which must not name it again.
TEST_F(Cli, AMissingFileIsNamedOnce) {
    // d.rvx and seal.bmp exist, so in each case the only missing piece is the file named.
    ASSERT_EQ(run("new d.rvx", dir_).status, 0);
    ASSERT_EQ(run("render --size 50 seal.bmp", dir_).status, 0);
    struct Case {
        const char* args;
        const char* file;
    } cases[] = {
        {"dump gone.rvx", "gone.rvx"},
        {"set gone.rvx out.rvx inkColor=1", "gone.rvx"},
        {"set d.rvx out.rvx centerPictures.1.bitmap=@gone.bmp", "gone.bmp"},
        {"set d.rvx out.rvx --edits gone.txt", "gone.txt"},
        {"set d.rvx nowhere/out.rvx inkColor=1", "nowhere/out.rvx"},
        {"new nowhere/out.rvx", "nowhere/out.rvx"},
        {"render --design gone.rvx out.png", "gone.rvx"},
        {"render nowhere/out.png", "nowhere/out.png"},
        {"render nowhere/out.pdf", "nowhere/out.pdf"},
        {"retouch gone.bmp out.bmp rotate:90", "gone.bmp"},
        {"retouch seal.bmp nowhere/out.bmp rotate:90", "nowhere/out.bmp"},
        {"sheet --design gone.rvx out.pdf", "gone.rvx"},
        {"sheet --seal gone.bmp out.pdf", "gone.bmp"},
        {"sheet nowhere/out.pdf", "nowhere/out.pdf"},
        {"fill gone.rvx out.rvx a=1", "gone.rvx"},
        {"fill d.rvx nowhere/out.rvx", "nowhere/out.rvx"},
        {"batch gone.rvx t.csv 'out/{a}.rvx'", "gone.rvx"},
        {"batch d.rvx gone.csv 'out/{a}.rvx'", "gone.csv"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args, dir_);
        SCOPED_TRACE(c.args);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_TRUE(has(r.output, std::string(c.file) + ": File not found")) << r.output;
        size_t named = 0;
        // The search restarts one character past each hit. The file must be named exactly once,
        // even though the command's message wraps the reader's or writer's own reason.
        for (size_t at = r.output.find(c.file); at != std::string::npos; at = r.output.find(c.file, at + 1)) ++named;
        EXPECT_EQ(named, 1u) << r.output;
    }
    // The out folder a batch would create must not exist either.
    EXPECT_FALSE(fs::exists(path("out.rvx")) || fs::exists(path("out.png")) || fs::exists(path("out.bmp")) ||
                 fs::exists(path("out.pdf")) || fs::exists(path("out")));
}

// A ring text too long for its ring is rendered squeezed and said on stderr;
// the command still succeeds.
TEST_F(Cli, RenderSaysWhenARingTextDoesNotFit) {
    ASSERT_EQ(run("new '" + path("d.rvx") + "'").status, 0);
    // The long upper text is set without complaint. Only render measures it against the ring.
    ASSERT_EQ(run("set '" + path("d.rvx") + "' '" + path("long.rvx") +
                  "' 'upperText=ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ «ОЧЕНЬ ДЛИННОЕ НАЗВАНИЕ КОМПАНИИ РОМАШКА»'")
                  .status,
              0);
    const CliRun r = run("render --design '" + path("long.rvx") + "' --size 300 '" + path("long.png") + "'");
    EXPECT_EQ(r.status, 0);
    // The message names long.rvx and the ring line, and the status stays 0.
    EXPECT_TRUE(has(r.output, "long.rvx: Верхняя строка 1 не помещается: нужно ")) << r.output;
    const CliRun fits = run("render --design '" + path("d.rvx") + "' --size 300 '" + path("d.png") + "'");
    EXPECT_EQ(fits.status, 0);
    EXPECT_FALSE(has(fits.output, "не помещается")) << fits.output;
}

// One output per row: Windows-1251 or UTF-8, semicolons, quotes with line
// breaks; the broken, the overflowing and the repeated rows are reported by
// their line and skipped, the others made.
TEST_F(Cli, BatchMakesOneOutputPerRow) {
    const std::string header = "Название;ИНН;Город;ОГРН\r\n";
    const std::string rows =
        "\"ООО \"\"РОМАШКА\"\"\";7707083893;\"г. Москва\";1027700132195\r\n"   // line 2: across the inner ring
        "ЛЮТИК;500100732259;Тверь\r\n"                                            // 3: a cell short
        "ВАСИЛЁК;7707083894;\"г. Тула,\nЦентр\";1027700132196\r\n"              // 4-5: a line break
        "ДУБЛЬ;7707083893;Москва;1;\r\n"                                           // 6: five cells
        "ОЧЕНЬ ДЛИННОЕ НАЗВАНИЕ КОТОРОЕ НЕ ПОМЕЩАЕТСЯ В КОЛЬЦО ПЕЧАТИ;7707083895;Москва;1\r\n"  // 7
        "ПОВТОР;7707083894;Москва;1\r\n";                                          // 8: same ИНН as line 4
    for (const bool cp1251 : {false, true}) {
        const std::string table = header + rows;
        // One run reads the text as Windows-1251 bytes, the other as UTF-8 with the byte order
        // mark EF BB BF.
        std::string bytes = cp1251 ? orvex::text::toCp1251(orvex::text::fromUtf8(table)) : "\xEF\xBB\xBF" + table;
        const CliRun r = batchOfTable(bytes);
        // Status 1 because some rows failed. The rows that worked are still made.
        EXPECT_EQ(r.status, 1) << r.output;
        for (const char* said : {"строка 2: Центральная строка 1 не помещается: нужно 26 мм, есть 25 мм",
                                 "строка 3: ячеек 3, а столбцов 4", "строка 6: ячеек 5, а столбцов 4",
                                 "строка 7: Верхняя строка 1 не помещается", "строка 8: имя файла",
                                 "сделано 1 из 6 строк, с ошибками: 5"})
            EXPECT_TRUE(has(r.output, said)) << said << "\n" << r.output;
        EXPECT_FALSE(fs::exists(path("out/7707083893.rvx")));
        EXPECT_TRUE(fs::exists(path("out/7707083894.rvx")));
        EXPECT_FALSE(fs::exists(path("out/7707083895.rvx")));
        const JsonLeaves j = jsonLeaves(run("dump '" + path("out/7707083894.rvx") + "'").output);
        expectEntries(j, {{"center.centerText.text", "ВАСИЛЁК\nг. Тула,\nЦентр"}});
    }
    // --allow-overflow makes the rows whose texts do not fit all the same.
    fs::remove_all(path("out"));
    const CliRun anyway = run("batch 'Печать организации' '" + path("clients.csv") + "' '" + path("out") +
                              "/{ИНН}.rvx' --allow-overflow");
    EXPECT_TRUE(has(anyway.output, "сделано 3 из 6 строк, с ошибками: 3")) << anyway.output;
    EXPECT_TRUE(fs::exists(path("out/7707083893.rvx")));
    EXPECT_TRUE(fs::exists(path("out/7707083895.rvx")));
    // A column the template needs is missing: nothing is made.
    {
        std::ofstream f(path("short.csv"));
        // Comma-separated with only two columns. Batch must name both missing ones and create no x
        // folder.
        f << "Название,ИНН\nА,1\n";
    }
    const CliRun lacking = run("batch 'Печать организации' '" + path("short.csv") + "' '" + path("x") + "/{ИНН}.png'");
    EXPECT_EQ(lacking.status, 1);
    EXPECT_TRUE(has(lacking.output, "в заголовке таблицы нет столбцов «ОГРН», «Город»")) << lacking.output;
    EXPECT_FALSE(fs::exists(path("x")));
}

// A table past a limit is refused as a whole before any row is made, naming
// the line and the column; what batch reports does not depend on --jobs.
TEST_F(Cli, BatchChecksTheTableBeforeMakingRows) {
    std::string wide = "x";
    // "x" followed by 1024 repeats of ";x" gives 1025 cells, one over the limit.
    for (int i = 0; i < 1024; ++i) wide += ";x";
    {
        std::ofstream f(path("wide.csv"), std::ios::binary);
        f << "Название;ИНН;Город;ОГРН\nА;1;Тверь;1\n" << wide << "\n";
    }
    const CliRun r = run("batch 'Печать организации' '" + path("wide.csv") + "' '" + path("w") + "/{ИНН}.rvx'");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.output, "wide.csv: строка 3, столбец 1025: в таблице не больше 1024 столбцов")) << r.output;
    EXPECT_FALSE(fs::exists(path("w")));

    {
        std::ofstream f(path("mixed.csv"), std::ios::binary);
        f << "Название;ИНН;Город;ОГРН\n";
        for (int i = 0; i < 12; ++i)
            f << (i % 4 == 1 ? "" : "Р" + std::to_string(i)) << ";" << 100 + i % 10 << ";Тверь;" << i << "\n";
    }
    std::string first;
    for (const char* jobs : {"1", "3", "8"}) {
        fs::remove_all(path("m"));
        const CliRun m = run("batch 'Печать организации' '" + path("mixed.csv") + "' '" + path("m") +
                             "/{ИНН}.rvx' --jobs " + jobs);
        EXPECT_EQ(m.status, 1);
        EXPECT_TRUE(has(m.output, "сделано 8 из 12 строк, с ошибками: 4")) << m.output;
        if (first.empty()) first = m.output;
        // The output must be byte-identical for 1, 3 and 8 jobs, message order included.
        EXPECT_EQ(m.output, first) << jobs;
    }
}

// Tables as office programs write them: a header cell " инн ", padded cells,
// ";;;" rows and lines of spaces, a line break in a cell, and Excel's
// "Unicode text" (UTF-16 with a byte order mark, tab-separated) give the
// seals a person expects.
TEST_F(Cli, BatchTakesTablesAsOfficesWriteThem) {
    const std::vector<std::vector<std::string>> table = {
        {" инн ", "название", "ГОРОД", "огрн "},                             // line 1
        {"7707083893", "  РОМАШКА  ", "\xC2\xA0Москва ", "1027700132195"},   // 2
        {"", "", "", ""},                                                    // 3
        {"   "},                                                             // 4
        {"7707083894", "ВАСИЛЁК", "\"г. Тула,\nЦентр\"", "1"},              // 5-6
        {"7707083895", "\"ООО\nЛЮТИК\"", "Тверь", "1"},                     // 7-8
    };
    auto written = [&](const std::string& separator) {
        std::string text;
        for (const auto& row : table) {
            // Cells are joined by the separator and each row ends with CR LF.
            for (size_t i = 0; i < row.size(); ++i) text += (i ? separator : "") + row[i];
            text += "\r\n";
        }
        return text;
    };
    auto utf16le = [](const std::string& utf8) {
        // FF FE is the little-endian UTF-16 byte order mark. Each code point becomes two bytes,
        // which holds only below U+10000, as every character in this table is.
        std::string out = "\xFF\xFE";
        for (const char32_t c : orvex::text::fromUtf8(utf8)) out += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        return out;
    };
    // The same table is fed as semicolon text and as tab-separated UTF-16.
    for (const std::string& bytes : {written(";"), utf16le(written("\t"))}) {
        const CliRun r = batchOfTable(bytes);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_TRUE(has(r.output, "clients.csv, строка 7, столбец «название»: перенос строки в тексте по кругу\n"))
            << r.output;
        EXPECT_TRUE(has(r.output, "сделано 2 из 3 строк, с ошибками: 1")) << r.output;
        // Padding and the leading no-break space (C2 A0 in UTF-8) are trimmed, giving "РОМАШКА"
        // and "Москва".
        expectEntries(jsonLeaves(run("dump '" + path("out/7707083893.rvx") + "'").output),
                      {{"center.centerText.text", "РОМАШКА\nМосква"},
                       {"upperText.text",
                        "ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ * «РОМАШКА» *\nОГРН 1027700132195 * ИНН 7707083893 *"}});
        expectEntries(jsonLeaves(run("dump '" + path("out/7707083894.rvx") + "'").output),
                      {{"center.centerText.text", "ВАСИЛЁК\nг. Тула,\nЦентр"}});
        EXPECT_FALSE(fs::exists(path("out/7707083895.rvx")));
    }
    // An empty file says so, and a header without a column lists what it holds.
    struct Case {
        std::string bytes, says;
    } cases[] = {
        {"", "таблица пуста"},
        {"\xEF\xBB\xBF Название ;ИНН\nА;1\n", "нет столбцов «ОГРН», «Город»; в нём: «Название», «ИНН»"},
    };
    for (const Case& c : cases) {
        {
            std::ofstream f(path("odd.csv"), std::ios::binary);
            f << c.bytes;
        }
        // An empty table, and a header without the needed columns, are refused with status 1
        // before any row is made.
        const CliRun r = run("batch 'Печать организации' '" + path("odd.csv") + "' '" + path("o") + "/{ИНН}.rvx'");
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(has(r.output, c.says)) << r.output;
    }
}

// A re-run with --skip-existing makes only the rows whose files are missing.
TEST_F(Cli, BatchSkipsFilesAlreadyMade) {
    {
        std::ofstream f(path("c.csv"));
        f << "Название;ИНН;Город;ОГРН\nА;1;Тверь;1\nБ;2;Тверь;1\nВ;3;Тверь;1\n";
    }
    const std::string batch = "batch 'Печать организации' '" + path("c.csv") + "' '" + path("out") + "/{ИНН}.rvx'";
    // The first run makes 1.rvx, 2.rvx and 3.rvx.
    ASSERT_EQ(run(batch).status, 0);
    fs::remove(path("out/2.rvx"));
    {
        std::ofstream f(path("out/3.rvx"));
        f << "kept";
    }
    // 2.rvx was removed and 3.rvx was replaced by "kept". Only 2.rvx is made again; 1.rvx and
    // 3.rvx count as "пропущено 2 готовых".
    const CliRun r = run(batch + " --skip-existing");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "сделано 3 из 3 строк, пропущено 2 готовых\n")) << r.output;
    EXPECT_TRUE(fs::exists(path("out/2.rvx")));
    // The four bytes "kept" show 3.rvx was not touched.
    EXPECT_EQ(fs::file_size(path("out/3.rvx")), 4u);
}

// Ctrl+C (SIGINT to the whole process group) or SIGTERM (to batch alone) in
// the middle of a batch: the errors said so far stay said, the summary
// follows, the rows' processes end too, and batch ends by the signal.
TEST_F(Cli, BatchStoppedBySignalStillSummarises) {
    {
        std::ofstream f(path("long.csv"));
        f << "Название;ИНН;Город;ОГРН\nА;1;Тверь;1\n;2;Тверь;1\n";
        for (int i = 3; i < 3000; ++i) f << "Р" << i << ";" << i << ";Тверь;1\n";
    }
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        fs::remove_all(path("out"));
        int err[2];
        ASSERT_EQ(pipe(err), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child starts its own process group, so kill(-pid) reaches batch and the
            // processes it starts without touching the test runner.
            setpgid(0, 0);
            dup2(err[1], 2);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            close(err[0]);
            const std::string table = path("long.csv"), pattern = path("out") + "/{ИНН}.rvx";
            execl(ORVEX_CLI, "orvex-cli", "batch", "Печать организации", table.c_str(), pattern.c_str(), "--jobs", "2",
                  static_cast<char*>(nullptr));
            // Reached only if execl fails.
            _exit(127);
        }
        setpgid(pid, pid);  // whichever of the two runs first
        // The parent closes its write end, so its reads see end of file once batch and every
        // process holding stderr have exited. Otherwise the read loop after the signal would block
        // forever.
        close(err[1]);
        std::string said;
        char buf[4096];
        ssize_t n = 0;
        // Row 3 is said as soon as row 2 is made, long before the table ends.
        while (!has(said, "строка 3: нет значения") && (n = read(err[0], buf, sizeof buf)) > 0)
            said.append(buf, static_cast<size_t>(n));
        ASSERT_TRUE(has(said, "строка 3: нет значения для «Название»")) << said;
        // SIGINT goes to the whole group, as Ctrl+C sends it; SIGTERM goes to batch alone.
        ASSERT_EQ(sig == SIGINT ? kill(-pid, sig) : kill(pid, sig), 0);
        while ((n = read(err[0], buf, sizeof buf)) > 0) said.append(buf, static_cast<size_t>(n));
        close(err[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Batch must end by the same signal, not by an exit status.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_TRUE(has(said, "прервано: сделано ")) << said;
        // The summary gives the total of 2999 rows and the single error.
        EXPECT_TRUE(has(said, " из 2999 строк, с ошибками: 1\n")) << said;
        // Signal 0 to the group only tests for its members. −1 means none is left.
        EXPECT_EQ(kill(-pid, 0), -1) << "a row's process outlived batch";
        EXPECT_FALSE(fs::exists(path("out/2999.rvx")));
        for (const auto& e : fs::directory_iterator(path("out")))  // no save's temporary file is left
            EXPECT_EQ(e.path().extension(), ".rvx") << e.path();
    }
}

TEST_F(Cli, SetReadsEditsFromAFile) {
    ASSERT_EQ(run("new '" + path("d.rvx") + "'").status, 0);
    {
        std::ofstream edits(path("edits.txt"));
        // The edits file has a comment line, an empty line and CR LF line ends. \n in a value
        // becomes a line break.
        edits << "# a comment\r\n\nringMmPerPt=0.3\r\nupperText=A\\nB\n";
    }
    // Edits read from the file and an edit given on the command line are both applied.
    const CliRun r = run("set '" + path("d.rvx") + "' '" + path("e.rvx") + "' --edits '" + path("edits.txt") +
                         "' border.borderGap=0.5");
    ASSERT_EQ(r.status, 0) << r.output;
    expectEntries(jsonLeaves(run("dump '" + path("e.rvx") + "'").output),
                  {{"ringMmPerPt", "0.3"}, {"upperText.text", "A\nB"}, {"border.borderGap", "0.5"}});
    // --edits without a file name is a usage error.
    EXPECT_EQ(run("set '" + path("d.rvx") + "' '" + path("f.rvx") + "' --edits").status, 2);
}

TEST_F(Cli, SetAndDumpErrors) {
    ASSERT_EQ(run("new '" + path("d.rvx") + "'").status, 0);
    struct Case { std::string args; int status; std::string mentions; };
    // Bad keys, values or indexes are usage errors, status 2. A missing design or picture is
    // status 1, and the file is named.
    const Case cases[] = {
        {"set '" + path("d.rvx") + "' '" + path("x.rvx") + "' border.nonsense=1", 2, "border.nonsense"},
        {"set '" + path("d.rvx") + "' '" + path("x.rvx") + "' border.borderGap=abc", 2, "border.borderGap"},
        {"set '" + path("d.rvx") + "' '" + path("x.rvx") + "' ringLines.51.topOffset=1", 2, "ringLines.51"},
        {"set '" + path("d.rvx") + "' '" + path("x.rvx") + "' splitBySides=2", 2, "splitBySides"},
        {"set '" + path("d.rvx") + "' '" + path("x.rvx") + "' noequals", 2, "noequals"},
        {"set '" + path("missing.rvx") + "' '" + path("x.rvx") + "' splitBySides=1", 1, "missing.rvx: File not found"},
        {"set '" + path("d.rvx") + "' '" + path("x.rvx") + "' centerPictures.1.bitmap=@" + path("none.bmp"), 1, "none.bmp"},
        {"dump '" + path("missing.rvx") + "'", 1, "missing.rvx: File not found"},
        {"dump", 2, "usage"},
        {"new", 2, "usage"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_TRUE(has(r.output, c.mentions)) << c.args << "\n" << r.output;
    }
    // None of the failing cases wrote x.rvx.
    EXPECT_FALSE(fs::exists(path("x.rvx")));
    // A three-byte file ends before the design's first fields do.
    std::ofstream(path("short.rvx")) << "abc";
    const CliRun r = run("dump '" + path("short.rvx") + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.output, "short.rvx: Read beyond end of file")) << r.output;
}

}  // namespace

namespace {

// Every command explains itself: exit 0, its options listed.
struct HelpCase {
    // The command word, which is also the test's name.
    const char* command;
    // Texts the help must contain.
    std::vector<std::string> mentions;
};

class CommandHelp : public testing::TestWithParam<HelpCase> {};

TEST_P(CommandHelp, ListsItsOptions) {
    const HelpCase& c = GetParam();
    for (const char* flag : {" --help", " -h"}) {
        // Each command is asked with both --help and -h. Each answer must exit 0, hold "usage:
        // orvex-cli COMMAND" and hold every mention.
        const CliRun r = run(std::string(c.command) + flag);
        EXPECT_EQ(r.status, 0) << c.command << flag << "\n" << r.output;
        EXPECT_NE(r.output.find(std::string("usage: orvex-cli ") + c.command), std::string::npos) << r.output;
        for (const auto& m : c.mentions) EXPECT_NE(r.output.find(m), std::string::npos) << c.command << ": " << m;
    }
}

const HelpCase kHelp[] = {
    {"new", {"OUT.rvx"}},
    {"dump", {"IN.rvx", "0x00BBGGRR"}},
    {"set", {"KEY=VALUE", "#RRGGBB", "0x00BBGGRR", "@FILE", "BMP, PNG, JPEG or SVG", "[[x1,y1,x2,y2],...]"}},
    {"render", {"--design", "--size", "--preview", "--transparent", "Установите форму!"}},
    {"retouch",
     {"--seed", "--lines", "--tolerance", "--ink RRGGBB", "rotate:A", "negative", "mirror", "blur:X,Y",
      "inaccuracy:X,Y", "auto", "fill:X,Y"}},
    {"proof", {"DESIGN.rvx OUT.pdf", "--order", "--client", "--shop", "ORVEX_SHOP_NAME", "3:1", "2:1"}},
    {"batch", {"--proof", "--shop"}},
};

// Each case is named after its command, e.g. Commands/CommandHelp.ListsItsOptions/render.
INSTANTIATE_TEST_SUITE_P(Commands, CommandHelp, testing::ValuesIn(kHelp),
                         [](const testing::TestParamInfo<HelpCase>& i) { return std::string(i.param.command); });

TEST_F(Cli, UnknownOperationListsTheValidOnes) {
    orvex::raster::Bitmap pic(4, 4, orvex::raster::PixelFormat::Rgb32);
    orvex::raster::saveBmpFile(path("in.bmp"), pic, 24);
    // twirl is no operation, so retouch exits 2 and lists the ones it knows, without writing
    // out.bmp.
    const CliRun r = run("retouch '" + path("in.bmp") + "' '" + path("out.bmp") + "' --seed 1 twirl:3");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(has(r.output, "the operations are: rotate, negative, mirror, blur, inaccuracy, auto, fill")) << r.output;
    EXPECT_FALSE(fs::exists(path("out.bmp")));
}

TEST_F(Cli, WholeNumberOptionsAreDecimal) {
    for (const char* args : {"render --size 0x100 x.png", "render --size +100 x.png", "render --size ' 100' x.png",
                             "render --size 1e3 x.png"}) {
        const CliRun r = run(args, dir_);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_TRUE(has(r.output, "--size takes a whole number from 1 to 10000")) << r.output;
    }
    // None of the refused renders wrote a file into dir_.
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(Cli, AFileThatIsNoDesignIsNamedSo) {
    // A real PNG and a text file named .rvx are the two kinds of file that are not designs.
    ASSERT_EQ(run("render --size 50 '" + path("seal.png") + "'").status, 0);
    std::ofstream(path("notes.rvx")) << "These are my notes about the seal.\n";
    for (const char* file : {"seal.png", "notes.rvx"}) {
        for (const std::string& cmd : {"dump '" + path(file) + "'",
                                       "render --design '" + path(file) + "' '" + path("out.png") + "'"}) {
            const CliRun r = run(cmd);
            EXPECT_EQ(r.status, 1) << cmd;
            // Both dump and render must say the file is not an Orvex parameters file, naming it,
            // with status 1.
            EXPECT_TRUE(has(r.output, std::string(file) + ": это не файл параметров Orvex")) << r.output;
        }
    }
    EXPECT_FALSE(fs::exists(path("out.png")));
}

TEST_F(Cli, RenderRefusesAnOutlineThatIsNotPlaced) {
    ASSERT_EQ(run("new '" + path("d.rvx") + "'").status, 0);
    // A polyline chosen but not drawn: "Создать" would refuse it.
    ASSERT_EQ(run("set '" + path("d.rvx") + "' '" + path("poly.rvx") + "' outline.outlineKind=1").status, 0);
    const CliRun r = run("render --design '" + path("poly.rvx") + "' '" + path("out.png") + "'");
    EXPECT_EQ(r.status, 1) << r.output;
    // render refuses with the same "Установите форму!" that the help of render lists, and writes
    // no out.png.
    EXPECT_TRUE(has(r.output, "poly.rvx: Установите форму!")) << r.output;
    EXPECT_FALSE(fs::exists(path("out.png")));
}

}  // namespace
