// Golden renders: each case is a folder under tests/golden/cases holding
// design.txt (the edits `orvex-cli set` takes, one KEY=VALUE a line, applied
// to the design a fresh window has; '#' starts a comment line) and
// expected.png (the seal bitmap it renders to). A text with several fonts or
// sizes is an RTF file beside it (upperText=@upper.rtf), loaded as the
// window's editor loads a document. A case renders in a fresh orvex-cli
// process with the tests' own font configuration, so nothing of an earlier
// render carries over.
//
// scripts/update-goldens.sh rewrites the expected pictures deliberately.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/raster/bitmap.h"

namespace orvex::golden {

constexpr int kGoldenSize = 480;  // pixels a side: small files, yet every stage shows

struct GoldenCase {
    std::string name;                 // the case's folder name
    std::filesystem::path folder;
    std::vector<std::string> edits;   // KEY=VALUE, in order; @FILE values are relative to the folder
};

inline void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// A case's folder read; every folder under tests/golden/cases, sorted by name.
GoldenCase loadCase(const std::filesystem::path& folder);
std::vector<GoldenCase> allCases();

// GoogleTest name of a case: its folder name with '-' as '_'.
std::string testName(const GoldenCase& c);

// Extra environment for the orvex-cli processes.
using Environment = std::vector<std::pair<std::string, std::string>>;

// The tests' own font configuration (only the faces scripts/deps.sh installs).
std::string testFontConfig();

// Writes the case's design as a parameter file with orvex-cli new + set.
void writeDesign(const GoldenCase& c, const std::filesystem::path& rvx, const Environment& env = {});

// Renders a parameter file with orvex-cli render (the seal bitmap, as
// "Создать" makes it) into a 16-bit BMP file; returns its path.
std::filesystem::path renderDesign(const std::filesystem::path& rvx, const std::filesystem::path& bmp,
                                   int size = kGoldenSize, const Environment& env = {});

// The case rendered at kGoldenSize with the tests' font configuration.
raster::Bitmap renderCase(const GoldenCase& c);

// Compares a render with a stored picture, pixel by pixel. On a difference
// writes build/golden/NAME.png (the new render) and NAME-diff.png and says how
// many pixels changed and where. With ORVEX_UPDATE_GOLDEN=1 in the
// environment it writes the stored picture instead.
::testing::AssertionResult matchesGolden(const std::string& name, const std::filesystem::path& expected,
                                         const raster::Bitmap& actual);

// True when ORVEX_UPDATE_GOLDEN asks for the stored results to be rewritten.
bool updatingGoldens();

// A scratch folder for one test, emptied first.
std::filesystem::path scratchFolder(const std::string& name);

}  // namespace orvex::golden
