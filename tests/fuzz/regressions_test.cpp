// Every input that ever broke a fuzz target, replayed against the target's
// property by the ordinary suite. A finding goes into regressions/<target>/
// (the file libFuzzer saved, under a name saying what it broke) with its fix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "properties.h"

namespace orvex::fuzz {
namespace {

namespace fs = std::filesystem;

using Check = std::string (*)(const uint8_t*, size_t);

struct Regression {
    std::string name;  // target and file, for the test's name
    fs::path file;
    Check check;
};

std::vector<Regression> regressions() {
    const std::pair<const char*, Check> targets[] = {
        {"bmp", checkBmp},
        {"rtf", checkRtf},
        {"parameters_roundtrip", checkParameterRoundTrip},
        {"parameters_render", [](const uint8_t* d, size_t n) { return checkParameterRender(d, n); }},
        {"parameters_write", checkDocumentWrite},
    };
    std::vector<Regression> out;
    for (const auto& [target, check] : targets) {
        const fs::path dir = fs::path(ORVEX_FUZZ_REGRESSIONS) / target;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string name = std::string(target) + "_" + entry.path().filename().string();
            for (char& c : name)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            out.push_back({name, entry.path(), check});
        }
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

class FuzzRegression : public testing::TestWithParam<Regression> {};

TEST_P(FuzzRegression, HoldsTheProperty) {
    std::ifstream in(GetParam().file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(GetParam().check(bytes.data(), bytes.size()), "");
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzRegression, testing::ValuesIn(regressions()),
                         [](const testing::TestParamInfo<Regression>& info) { return info.param.name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzRegression);

}  // namespace
}  // namespace orvex::fuzz
