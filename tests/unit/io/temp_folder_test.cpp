#include "core/io/temp_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Ended by a signal, a process still takes its folder away, then dies of
// the signal as it would have.
class TempFolderSignal : public testing::TestWithParam<int> {};

TEST_P(TempFolderSignal, RemovesTheFolder) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        alarm(20);                        // never hang the suite
        signal(GetParam(), SIG_DFL);      // a shell may have started the tests with it ignored
        TempFolder folder;
        std::ofstream(folder.undoFile(1)) << "x";
        (void)!write(fds[1], folder.path().data(), folder.path().size());
        close(fds[1]);
        for (;;) pause();
    }
    close(fds[1]);
    std::string path;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) path.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    ASSERT_TRUE(fs::exists(path));
    kill(child, GetParam());
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_FALSE(fs::exists(path));
}

INSTANTIATE_TEST_SUITE_P(TempFolder, TempFolderSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

// Folders of processes that no longer run go at start; the living keep theirs,
// and nothing that is not a folder of ours is touched.
TEST(TempFolder, RemovesStaleFoldersOfItsOwnKind) {
    const fs::path base = fs::temp_directory_path() / ("orvex-stale-test-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);  // reaped: its id now names no process
    const std::string dead = "orvex-" + std::to_string(gone) + "-Ab12Cd";
    const std::string living = "orvex-" + std::to_string(getppid()) + "-Ab12Cd";
    fs::create_directories(base / dead / "sub");
    std::ofstream((base / dead / "orvextemp").string()) << "x";
    fs::create_directory(base / living);
    fs::create_directory(base / ("orvex-" + std::to_string(gone) + "-short"));  // not a name we make
    fs::create_directory(base / "other");
    fs::create_directory(base / "target");
    fs::create_directory_symlink(base / "target", base / ("orvex-" + std::to_string(gone) + "-Link12"));
    std::string own;
    {
        TempFolder folder(base.string());
        own = fs::path(folder.path()).parent_path().filename().string();
        EXPECT_TRUE(own.starts_with("orvex-" + std::to_string(getpid()) + "-"));
        EXPECT_FALSE(fs::exists(base / dead));
        EXPECT_TRUE(fs::exists(base / living));
        EXPECT_TRUE(fs::exists(base / ("orvex-" + std::to_string(gone) + "-short")));
        EXPECT_TRUE(fs::exists(base / "other"));
        EXPECT_TRUE(fs::is_symlink(base / ("orvex-" + std::to_string(gone) + "-Link12")));
        EXPECT_TRUE(fs::exists(base / "target"));
    }
    if (geteuid() == 0) {  // someone else's folder stays, whatever its process
        fs::create_directory(base / dead);
        ASSERT_EQ(chown((base / dead).c_str(), 4321, 4321), 0);
        EXPECT_EQ(TempFolder::removeStale(base.string()), 0);
        EXPECT_TRUE(fs::exists(base / dead));
    }
    fs::remove_all(base);
}

}  // namespace
}  // namespace orvex::io
