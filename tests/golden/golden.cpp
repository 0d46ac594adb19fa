/*
 * Builds and checks golden seal renders. allCases reads each case folder's design.txt into a list
 * of edits; writeDesign turns those edits into a parameter file by running orvex-cli (fill for a
 * template, otherwise new then set, with RTF texts loaded in this process between the two);
 * renderDesign renders that file to a BMP; and matchesGolden compares the result with the stored
 * PNG. Every orvex-cli run gets the tests' font configuration, followed by any extra environment
 * the caller passes. Scratch folders and failure output go under ORVEX_GOLDEN_OUT.
 */
#include "golden.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "core/base/files.h"
#include "core/form/form.h"
#include "core/io/parameters.h"
#include "core/raster/bmp_codec.h"
#include "core/text/rtf.h"
#include "golden_image.h"
#include "support/process.h"

namespace orvex::golden {

namespace fs = std::filesystem;

GoldenCase loadCase(const fs::path& folder) {
    GoldenCase c;
    c.name = folder.filename().string();
    c.folder = folder;
    std::ifstream in(folder / "design.txt");
    if (!in) throw std::runtime_error((folder / "design.txt").string() + ": cannot be read");
    std::string line;
    while (std::getline(in, line)) {
        // Dropping a trailing CR makes a design.txt saved with Windows line endings give the same
        // edits.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        c.edits.push_back(line);
    }
    return c;
}

std::vector<GoldenCase> allCases() {
    std::vector<GoldenCase> cases;
    for (const auto& e : fs::directory_iterator(ORVEX_GOLDEN_CASES))
        if (e.is_directory() && fs::exists(e.path() / "design.txt")) cases.push_back(loadCase(e.path()));
    // Directory order is unspecified, so sorting by folder name keeps the case list, and the test
    // order, the same on every run.
    std::sort(cases.begin(), cases.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return cases;
}

std::string testName(const GoldenCase& c) {
    std::string n = c.name;
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
}

std::string testFontConfig() { return ORVEX_TEST_FONTCONFIG; }

namespace {

void runCli(std::vector<std::string> args, const fs::path& cwd, const Environment& env) {
    args.insert(args.begin(), ORVEX_CLI);
    Environment all{{"FONTCONFIG_FILE", testFontConfig()}};
    all.insert(all.end(), env.begin(), env.end());
    const testing::ProcessResult r = testing::runProcess(args, cwd, all);
    // The exception carries the whole command line and its output, so a failing test shows what
    // ran.
    if (r.status != 0) {
        std::string command;
        for (const std::string& a : args) command += a + ' ';
        throw std::runtime_error(command + "exited with " + std::to_string(r.status) + ": " + r.output);
    }
}

}  // namespace

namespace {

// The editor a text key names, for texts given as RTF files.
std::optional<form::Editor> editorOf(const std::string& key) {
    if (key == "upperText") return form::Editor::Upper;
    if (key == "lowerText") return form::Editor::Lower;
    if (key == "center.centerText") return form::Editor::Center;
    return std::nullopt;
}

// Texts with several fonts and sizes come as RTF files (KEY=@FILE.rtf): they
// are loaded into the design the way the window's editor loads a document.
void loadStyledTexts(const GoldenCase& c, const fs::path& rvx, std::vector<std::string>& edits) {
    std::vector<std::pair<form::Editor, fs::path>> texts;
    std::erase_if(edits, [&](const std::string& e) {
        const size_t eq = e.find('=');
        const auto editor = editorOf(e.substr(0, eq));
        // An edit is taken out only when its key names an editor and its value starts with '@' and
        // ends in ".rtf": "upperText=@upper.rtf" becomes (Upper, folder/upper.rtf), while
        // "upperText=Hello" stays for orvex-cli set.
        if (!editor || eq + 1 >= e.size() || e[eq + 1] != '@' || !e.ends_with(".rtf")) return false;
        texts.emplace_back(*editor, c.folder / e.substr(eq + 2));
        return true;
    });
    // Without RTF texts the parameter file is not loaded and saved again.
    if (texts.empty()) return;
    io::Document doc;
    io::loadParameters(rvx.string(), doc, form::NumberLocale{});
    form::Form f(doc.design, doc.controls, form::NumberLocale{});
    // Each text is put on the design and then editorChanged is told which editor it was, in the
    // order the files were listed.
    for (const auto& [editor, file] : texts) {
        const std::vector<uint8_t> bytes = readFile(file.string(), text::kMaxRtfBytes);
        const text::StyledText t = text::readRtf(bytes.data(), bytes.size());
        if (editor == form::Editor::Upper) doc.design.upperText = t;
        else if (editor == form::Editor::Lower) doc.design.lowerText = t;
        else doc.design.center.centerText = t;
        f.editorChanged(editor);
    }
    // The styled texts are saved into the file before set runs, so set's remaining edits apply on
    // top of them.
    io::saveParameters(rvx.string(), doc);
}

}  // namespace

void writeDesign(const GoldenCase& c, const fs::path& rvx, const Environment& env) {
    // "template=NAME" first: the gallery's template filled with the
    // NAME=VALUE lines that follow, as orvex-cli fill does.
    if (!c.edits.empty() && c.edits.front().starts_with("template=")) {
        // substr(9) drops "template=", so "template=Врач" names the template "Врач"; the remaining
        // lines become fill's NAME=VALUE arguments.
        std::vector<std::string> args{"fill", c.edits.front().substr(9), rvx.string()};
        args.insert(args.end(), c.edits.begin() + 1, c.edits.end());
        runCli(args, c.folder, env);
        // A template case ends here, with no RTF loading and no set.
        return;
    }
    runCli({"new", rvx.string()}, c.folder, env);
    std::vector<std::string> edits = c.edits;
    loadStyledTexts(c, rvx, edits);
    // When every edit was an RTF text, set is not run at all.
    if (edits.empty()) return;
    // The same path is passed as input and output, so set rewrites the file in place.
    std::vector<std::string> args{"set", rvx.string(), rvx.string()};
    args.insert(args.end(), edits.begin(), edits.end());
    runCli(args, c.folder, env);
}

fs::path renderDesign(const fs::path& rvx, const fs::path& bmp, int size, const Environment& env) {
    runCli({"render", "--design", rvx.string(), "--size", std::to_string(size), bmp.string()}, rvx.parent_path(),
           env);
    return bmp;
}

raster::Bitmap renderCase(const GoldenCase& c) {
    // The folder is emptied first, so a design or bitmap left by an earlier run cannot be picked
    // up.
    const fs::path dir = scratchFolder("golden-" + c.name);
    writeDesign(c, dir / "design.rvx");
    return raster::loadBmpFile(renderDesign(dir / "design.rvx", dir / "seal.bmp").string());
}

::testing::AssertionResult matchesGolden(const std::string& name, const fs::path& expected,
                                         const raster::Bitmap& actual) {
    // In update mode the render becomes the stored picture and the check passes.
    if (updatingGoldens()) {
        writePalettedPng(expected, actual);
        return ::testing::AssertionSuccess() << "wrote " << expected;
    }
    if (!fs::exists(expected))
        return ::testing::AssertionFailure() << expected << " is missing; scripts/update-goldens.sh makes it";
    const raster::Bitmap stored = readPng(expected);
    const Difference d = compare(stored, actual);
    // A size difference or even one changed pixel fails the check.
    if (!d.sizeDiffers && d.count == 0) return ::testing::AssertionSuccess();
    const fs::path out = fs::path(ORVEX_GOLDEN_OUT);
    writePalettedPng(out / (name + ".png"), actual);
    // With differing sizes only the new render is written, and the message leaves out the
    // difference path.
    if (!d.sizeDiffers) writePalettedPng(out / (name + "-diff.png"), differencePicture(stored, actual));
    return ::testing::AssertionFailure() << name << ": " << d.describe() << " from " << expected.string()
                                         << "\n  new render: " << (out / (name + ".png")).string()
                                         << (d.sizeDiffers ? "" : "\n  difference: " + (out / (name + "-diff.png")).string());
}

bool updatingGoldens() {
    const char* update = std::getenv("ORVEX_UPDATE_GOLDEN");
    // Any non-empty value other than "0" turns update mode on; unset, "" and "0" leave it off.
    return update && *update && std::string(update) != "0";
}

fs::path scratchFolder(const std::string& name) {
    const fs::path dir = fs::path(ORVEX_GOLDEN_OUT) / "scratch" / name;
    // Removing a folder that does not exist is not an error, so a new name works just as well as a
    // reused one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace orvex::golden
