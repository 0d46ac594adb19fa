#include "core/io/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace orvex::io {
namespace {

namespace fs = std::filesystem;

TEST(TempFolder, PrivateFolderWithTheFixedNamesRemovedAtExit) {
    std::string path;
    {
        TempFolder a, b;
        path = a.path();
        EXPECT_NE(a.path(), b.path());  // two instances never share files
        struct stat st {};
        ASSERT_EQ(stat(a.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(a.newDesignTemplate(), a.path() + "orvexnew");
        EXPECT_EQ(a.scratch(), a.path() + "orvextemp");
        EXPECT_EQ(a.undoFile(3), a.path() + "orvexundo3.bmp");
        std::ofstream(a.newDesignTemplate()) << "x";
        std::ofstream(a.undoFile(1)) << "x";
        std::ofstream(a.undoFile(2)) << "x";
        a.removeFiles(2);  // the scratch file is missing: not an error
        EXPECT_FALSE(fs::exists(a.newDesignTemplate()));
        EXPECT_FALSE(fs::exists(a.undoFile(2)));
        std::ofstream(a.undoFile(7)) << "x";
    }
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace orvex::io
