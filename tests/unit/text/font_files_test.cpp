// The font files of the pinned faces, found from the system's font folders
// alone: the same files the whole configuration finds, at a fraction of the cost.
#include "core/platform/font_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/text/symbol_fonts.h"

namespace orvex::text {
namespace {

// Only dir and cachedir elements survive, with their attributes, each re-emitted on its own line
// under a fresh header. The DOCTYPE, comments (including a dir inside one), match and include are
// all dropped.
TEST(FolderConfiguration, KeepsFontAndCacheFoldersOnly) {
    const std::string main =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
        "<!-- Font directory list -->\n"
        "\t<dir>/usr/share/fonts</dir>\n"
        "\t<dir prefix=\"xdg\">fonts</dir>\n"
        "\t<!-- the following element will be removed in the future: <dir>/old/fonts</dir> -->\n"
        "\t<dir>~/.fonts</dir>\n"
        "<match target=\"pattern\"><test name=\"family\"><string>mono</string></test></match>\n"
        "\t<include ignore_missing=\"yes\">conf.d</include>\n"
        "\t<cachedir>/var/cache/fontconfig</cachedir>\n"
        "\t<cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
        "</fontconfig>\n";
    EXPECT_EQ(folderConfiguration(main),
              "<?xml version=\"1.0\"?>\n<fontconfig>\n"
              "<dir>/usr/share/fonts</dir>\n<dir prefix=\"xdg\">fonts</dir>\n<dir>~/.fonts</dir>\n"
              "<cachedir>/var/cache/fontconfig</cachedir>\n<cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
              "</fontconfig>\n");
}

// When no font folder survives, the result is empty. That covers an include alone, a dir only
// inside a comment, and empty text.
TEST(FolderConfiguration, NoFontFolderNoConfiguration) {
    EXPECT_FALSE(folderConfiguration("<fontconfig><include>conf.d</include></fontconfig>"));
    EXPECT_FALSE(folderConfiguration("<fontconfig><!-- <dir>/usr/share/fonts</dir> --></fontconfig>"));
    EXPECT_FALSE(folderConfiguration(""));
}

TEST(SystemFolderConfig, StepsAsideForAChosenConfiguration) {
    // The current value is saved first so it can be restored afterwards. Without that, later tests
    // in the same process would see the nonexistent path.
    const char* before = std::getenv("FONTCONFIG_FILE");
    const std::string kept = before ? before : "";
    setenv("FONTCONFIG_FILE", "/nonexistent/fonts.conf", 1);
    // A FONTCONFIG_FILE setting makes systemFolderConfig return nullptr instead of a
    // configuration.
    EXPECT_EQ(systemFolderConfig(), nullptr);
    if (before) setenv("FONTCONFIG_FILE", kept.c_str(), 1);
    else unsetenv("FONTCONFIG_FILE");
}

// A configuration read from a file or from text, with its fonts loaded.
FcConfig* loaded(const std::string& file, const std::string& text) {
    // The caller owns the returned configuration and must destroy it. On any failure the
    // configuration is destroyed here and nullptr is returned.
    FcConfig* c = FcConfigCreate();
    const bool ok = file.empty() ? FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue)
                                 : FcConfigParseAndLoad(c, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue);
    // The fonts are built here so the configuration actually lists the files in its folders, not
    // just the folder names.
    if (!ok || !FcConfigBuildFonts(c)) {
        FcConfigDestroy(c);
        return nullptr;
    }
    return c;
}

// Loads the system configuration twice, once whole and once trimmed to its folders, and requires
// each pinned face to resolve to the same file in both.
TEST(SystemFolderConfig, FindsEveryPinnedFaceWhereTheWholeConfigurationDoes) {
    const std::string system = "/etc/fonts/fonts.conf";
    std::ifstream in(system);
    // Without a system configuration there is nothing to compare, so the test is skipped rather
    // than failed.
    if (!in) GTEST_SKIP() << system << " is missing";
    const auto folders = folderConfiguration({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    ASSERT_TRUE(folders);
    FcConfig* whole = loaded(system, "");
    FcConfig* light = loaded("", *folders);
    ASSERT_TRUE(whole && light);
    const auto all = fontFilesByName(whole), fromFolders = fontFilesByName(light);
    std::vector<const char*> pinned(symbolPictureFaces().begin(), symbolPictureFaces().end());
    for (const char* family : {"Arial", "Times New Roman", "Courier New"})
        for (int style = 0; style < 4; ++style) pinned.push_back(windowsFamilyFace(family, style & 1, style & 2));
    int installed = 0;
    for (const char* name : pinned) {
        // windowsFamilyFace can return null, and such entries are skipped.
        if (!name) continue;
        const auto a = all.find(name), f = fromFolders.find(name);
        // A face the whole configuration lacks must also be missing from the trimmed one.
        if (a == all.end()) {  // a fallback face this machine lacks
            EXPECT_EQ(f, fromFolders.end()) << name;
            continue;
        }
        ++installed;
        ASSERT_NE(f, fromFolders.end()) << name;
        // Finding the same file path by name shows the trimmed configuration resolves faces the
        // same way as the whole one.
        EXPECT_EQ(f->second, a->second) << name;
    }
    EXPECT_GT(installed, 12);  // Liberation's twelve and a symbol face
    FcConfigDestroy(whole);
    FcConfigDestroy(light);
}

}  // namespace
}  // namespace orvex::text
