// The public test corpora (the BMP suite, RTF documents from other projects)
// are not part of the repository. ORVEX_TESTDATA_DIR names their folder
// (../shared/testdata beside the clone unless CMake is told another); the
// tests that read them are skipped, naming the folder, where it is missing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orvex::testing {

inline std::filesystem::path corpusFolder(const std::string& corpus) {
    return std::filesystem::path(ORVEX_TESTDATA_DIR) / corpus;
}

inline bool hasCorpus(const std::string& corpus) { return std::filesystem::is_directory(corpusFolder(corpus)); }

}  // namespace orvex::testing

// In a test body or a fixture's SetUp: skip the test without the corpus.
#define ORVEX_SKIP_WITHOUT_CORPUS(corpus)                                                               \
    if (!::orvex::testing::hasCorpus(corpus))                                                           \
    GTEST_SKIP() << "test corpus not found: " << ::orvex::testing::corpusFolder(corpus).string()        \
                 << " (set ORVEX_TESTDATA_DIR when configuring to run these tests)"
