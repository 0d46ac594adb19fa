/*
 * Checks that lazySymbol finds a function in a shared library by file name, returns the same
 * address when asked again, and throws an Error naming the library or the function it could not
 * find.
 */
#include "core/platform/libraries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/base/error.h"

namespace orvex {
namespace {

TEST(LazyLibrary, FindsAFunctionAndNamesWhatIsMissing) {
    using Cos = double (*)(double);
    const auto cosine = reinterpret_cast<Cos>(lazySymbol("libm.so.6", "cos"));
    EXPECT_EQ(cosine(0.5), std::cos(0.5));
    EXPECT_EQ(lazySymbol("libm.so.6", "cos"), reinterpret_cast<void*>(cosine));  // opened once

    // Each try expects lazySymbol to throw; FAIL() is reached only if it returns instead.
    try {
        lazySymbol("libnot-installed-anywhere.so.7", "f");
        FAIL() << "a missing library must be an error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("libnot-installed-anywhere.so.7"), std::string::npos) << e.what();
    }
    try {
        lazySymbol("libm.so.6", "no_such_function_here");
        FAIL() << "a missing function must be an error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_function_here"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace orvex
