// What the window says when a design or a picture cannot be opened or saved:
// the file or the folder that is the obstacle, what to do, the system's text
// in brackets.
#include "core/io/file_messages.h"

#include "core/base/files.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace orvex::io {
namespace {

namespace fs = std::filesystem;

class FileMessages : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("orvex-messages-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "seal.rvx") << "x";
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(FileMessages, SayWhichFileOrFolderAndWhatToDo) {
    struct Case { std::string message, expected; };
    const Case cases[] = {
        {openFailureMessage(at("none.rvx"), "File not found"),
         "Файл «none.rvx» не найден в папке «" + dir_.string() + "»: выберите другой (File not found)"},
        {openFailureMessage(at("gone/x.rvx"), "File not found"),
         "Папка «" + at("gone") + "» не найдена: выберите файл в другой папке (File not found)"},
        {openFailureMessage(at("seal.rvx"), "Read beyond end of file"),
         "Файл «seal.rvx» не открыт: Read beyond end of file"},
        {saveFailureMessage(at("gone/x.rvx"), "File not found"),
         "Папка «" + at("gone") + "» не найдена: выберите другую (File not found)"},
        {saveFailureMessage(at("seal.rvx"), "Disk full"),
         "Не хватает места на диске для «seal.rvx»: освободите место или выберите другую папку (Disk full)"},
        {saveFailureMessage("seal.rvx", "Bad thing"), "Файл «seal.rvx» не сохранён в папке «.» (Bad thing)"},
        // A folder where a file was meant is called a folder, not a file one may not read or write.
        {openFailureMessage(at("seal.rvx"), fileErrorMessage(EISDIR)),
         "«seal.rvx» — папка, а не файл: выберите файл в ней (File access denied (it is a folder))"},
        {saveFailureMessage(at("seal.rvx"), fileErrorMessage(EISDIR)),
         "На месте «seal.rvx» — папка: выберите другое имя (File access denied (it is a folder))"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.message, c.expected);
}

// The obstacle is the file when it exists and may not be written, else the
// folder when it takes no new files; the save's own reason says which.
TEST_F(FileMessages, WriteProtectedFileOrFolder) {
    EXPECT_EQ(saveFailureMessage(at("new.rvx"), "File access denied (the folder takes no new files)"),
              "Папка «" + dir_.string() +
                  "» защищена от записи: выберите другую (File access denied (the folder takes no new files))");
    EXPECT_EQ(saveFailureMessage(at("seal.rvx"), "File access denied (the file is write-protected)"),
              "Файл «seal.rvx» защищён от записи: сохраните под другим именем (File access denied (the file is "
              "write-protected))");
}

// Without the save's reason the folder itself is looked at.
TEST_F(FileMessages, WriteProtectedFolderLookedAt) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(saveFailureMessage(at("new.rvx"), "File access denied"),
              "Папка «" + dir_.string() + "» защищена от записи: выберите другую (File access denied)");
}

}  // namespace
}  // namespace orvex::io
