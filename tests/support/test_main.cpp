// The main of every GoogleTest program: the C library's locale is set from the
// environment first, as a real start of either program sets it, so the suite
// run under ru_RU.UTF-8 meets the decimal comma our users have.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::setlocale(LC_ALL, "")) {
        const char* asked = std::getenv("LC_ALL");
        std::fprintf(stderr, "the locale %s is not installed (scripts/deps.sh makes ru_RU.UTF-8)\n",
                     asked ? asked : "of the environment");
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
