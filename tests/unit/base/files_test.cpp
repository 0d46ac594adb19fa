#include "core/base/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <grp.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <random>
#include <future>
#include <sstream>
#include <thread>

#include "core/base/error.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t> kNew = {'n', 'e', 'w', '\n'};
const std::string kOld = "old contents\n";

// Opens a FIFO for reading without waiting for a writer, says so, then reads
// what the first writer sends until it closes.
std::string readFifo(const fs::path& p, std::promise<void>& opened) {
    const int fd = open(p.c_str(), O_RDONLY | O_NONBLOCK);
    opened.set_value();
    if (fd < 0) return "cannot open: " + std::string(std::strerror(errno));
    pollfd pfd{fd, POLLIN, 0};
    while (poll(&pfd, 1, 10000) == 1 && !(pfd.revents & (POLLIN | POLLHUP))) {
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fd);
    return out;
}

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
    return st.st_mode;
}

void writeOld(const fs::path& p, mode_t mode) {
    std::ofstream(p, std::ios::binary) << kOld;
    ASSERT_EQ(chmod(p.c_str(), mode), 0);
}

// One saving target: how it is made in an empty folder, what the save must
// report ("" for success), and what must hold on disk afterwards.
struct Target {
    std::string name;
    // Makes the target; returns the path to save to, or "" to skip with the reason in skip.
    std::function<fs::path(const fs::path& dir, std::string& skip)> make;
    std::string message;
    std::function<void(const fs::path& dir, const fs::path& path)> check;
    // Saved by an ordinary user: this process when it is one, else a child
    // that has become "nobody" (permissions bind only ordinary users).
    bool ordinaryUser = false;
};

constexpr uid_t kNobody = 65534;
constexpr uid_t kSomeoneElse = 4321;

// Saves bytes to path in a child process once `prepare` has run there (a
// lowered limit, another user): the save's message, "" for success, or what
// went wrong around it. The child must end with a message, not by a signal.
std::string saveInChild(const fs::path& path, const std::vector<uint8_t>& bytes,
                        const std::function<std::string()>& prepare) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        std::string outcome = prepare();
        if (outcome.empty()) {
            try {
                writeFileAtomically(path.string(), bytes);
            } catch (const Error& e) {
                outcome = e.what();
            }
        }
        (void)!write(pipeFds[1], outcome.data(), outcome.size());
        _exit(0);
    }
    close(pipeFds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child was ended by signal " + std::to_string(WTERMSIG(status));
    return out;
}

std::string saveAsNobody(const fs::path& path) {
    return saveInChild(path, kNew, [] {
        const bool nobody = setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
                            setresuid(kNobody, kNobody, kNobody) == 0;
        return nobody ? std::string() : std::string("cannot become nobody");
    });
}

// A file of another user's in dir, writable by all.
fs::path foreignFile(const fs::path& dir, std::string& skip) {
    writeOld(dir / "seal.rvx", 0666);
    if (geteuid() != 0 || chown((dir / "seal.rvx").c_str(), kSomeoneElse, kSomeoneElse) != 0)
        skip = "only root can give a file to another user";
    return dir / "seal.rvx";
}

void expectOwner(const fs::path& p, uid_t uid) {
    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, uid);
}

// Saves in a child with the file-size limit of `ulimit -f` lowered: the
// process must get a message, not be ended by SIGXFSZ.
std::string saveUnderSizeLimit(const fs::path& path, rlim_t limit) {
    return saveInChild(path, std::vector<uint8_t>(100000, 'x'), [limit] {
        const rlimit lim{limit, limit};
        setrlimit(RLIMIT_FSIZE, &lim);
        return std::string();
    });
}

std::vector<Target> targets() {
    std::vector<Target> t;
    t.push_back({"NewFile", [](const fs::path& d, std::string&) { return d / "seal.rvx"; }, "",
                 [](const fs::path&, const fs::path& p) {
                     EXPECT_EQ(contents(p), "new\n");
                     const mode_t mask = umask(0);
                     umask(mask);
                     EXPECT_EQ(modeOf(p) & 0777, 0666 & ~mask);
                 }});
    t.push_back({"RegularFile",
                 [](const fs::path& d, std::string&) {
                     writeOld(d / "seal.rvx", 0640);
                     return d / "seal.rvx";
                 },
                 "",
                 [](const fs::path&, const fs::path& p) {
                     EXPECT_EQ(contents(p), "new\n");
                     EXPECT_EQ(modeOf(p) & 07777, 0640u);
                 }});
    t.push_back({"PrivateFile",
                 [](const fs::path& d, std::string&) {
                     writeOld(d / "seal.rvx", 0600);
                     return d / "seal.rvx";
                 },
                 "",
                 [](const fs::path&, const fs::path& p) {
                     EXPECT_EQ(contents(p), "new\n");
                     EXPECT_EQ(modeOf(p) & 07777, 0600u);  // a private design stays private
                 }});
    t.push_back({"ReadOnlyFile",
                 [](const fs::path& d, std::string&) {
                     writeOld(d / "seal.rvx", 0444);
                     return d / "seal.rvx";
                 },
                 "File access denied (the file is write-protected)",
                 [](const fs::path&, const fs::path& p) {
                     EXPECT_EQ(contents(p), kOld);
                     EXPECT_EQ(modeOf(p) & 07777, 0444u);
                 }});
    // Another name of the same file sees the new contents: it is written in place.
    t.push_back({"HardLink",
                 [](const fs::path& d, std::string&) {
                     writeOld(d / "seal.rvx", 0640);
                     fs::create_hard_link(d / "seal.rvx", d / "copy.rvx");
                     return d / "seal.rvx";
                 },
                 "",
                 [](const fs::path& d, const fs::path& p) {
                     EXPECT_EQ(contents(p), "new\n");
                     EXPECT_EQ(contents(d / "copy.rvx"), "new\n");
                     EXPECT_EQ(fs::hard_link_count(p), 2u);
                     EXPECT_EQ(modeOf(p) & 07777, 0640u);
                 }});
    t.push_back({"ExtendedAttributes",
                 [](const fs::path& d, std::string& skip) {
                     writeOld(d / "seal.rvx", 0644);
                     if (setxattr((d / "seal.rvx").c_str(), "user.orvex.client", "Ромашка", 14, 0) != 0)
                         skip = std::string("this file system keeps no user attributes: ") + std::strerror(errno);
                     return d / "seal.rvx";
                 },
                 "",
                 [](const fs::path&, const fs::path& p) {
                     EXPECT_EQ(contents(p), "new\n");
                     char value[64] = {};
                     EXPECT_EQ(getxattr(p.c_str(), "user.orvex.client", value, sizeof value), 14);
                     EXPECT_STREQ(value, "Ромашка");
                 }});
    // An ordinary user saving another user's writable file: it stays theirs,
    // in a folder that would take a replacement and in a sticky one (/tmp),
    // where only a file's owner may replace it.
    for (const auto& [name, folderMode] : {std::pair{"ForeignOwnerByAnOrdinaryUser", 0777},
                                           std::pair{"StickyFolderForeignFile", 01777}})
        t.push_back({name,
                     [folderMode](const fs::path& d, std::string& skip) {
                         chmod(d.c_str(), static_cast<mode_t>(folderMode));
                         return foreignFile(d, skip);
                     },
                     "",
                     [](const fs::path&, const fs::path& p) {
                         expectOwner(p, kSomeoneElse);
                         EXPECT_EQ(contents(p), "new\n");
                     },
                     true});
    // A writable file in a folder that takes no new files is still saved.
    t.push_back({"WritableFileInReadOnlyFolder",
                 [](const fs::path& d, std::string&) {
                     writeOld(d / "seal.rvx", 0666);
                     chmod(d.c_str(), 0555);
                     return d / "seal.rvx";
                 },
                 "",
                 [](const fs::path& d, const fs::path& p) {
                     EXPECT_EQ(contents(p), "new\n");
                     EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 1);
                 },
                 true});
    t.push_back({"NewFileInReadOnlyFolder",
                 [](const fs::path& d, std::string&) {
                     chmod(d.c_str(), 0555);
                     return d / "seal.rvx";
                 },
                 "File access denied (the folder takes no new files)",
                 [](const fs::path&, const fs::path& p) { EXPECT_FALSE(fs::exists(p)); }, true});
    t.push_back({"ForeignOwner",
                 [](const fs::path& d, std::string& skip) {
                     writeOld(d / "seal.rvx", 0644);
                     if (geteuid() != 0 || chown((d / "seal.rvx").c_str(), 4321, 4321) != 0)
                         skip = "only root can give a file to another user";
                     return d / "seal.rvx";
                 },
                 "",
                 [](const fs::path&, const fs::path& p) {
                     struct stat st {};
                     ASSERT_EQ(stat(p.c_str(), &st), 0);
                     EXPECT_EQ(st.st_uid, 4321u);
                     EXPECT_EQ(st.st_gid, 4321u);
                     EXPECT_EQ(contents(p), "new\n");
                 }});
    t.push_back({"Symlink",
                 [](const fs::path& d, std::string&) {
                     fs::create_directory(d / "real");
                     writeOld(d / "real" / "seal.rvx", 0600);
                     fs::create_symlink("real/seal.rvx", d / "link.rvx");
                     return d / "link.rvx";
                 },
                 "",
                 [](const fs::path& d, const fs::path& p) {
                     EXPECT_TRUE(S_ISLNK(modeOf(p)));  // the link stays a link
                     EXPECT_EQ(contents(d / "real" / "seal.rvx"), "new\n");
                     EXPECT_EQ(modeOf(d / "real" / "seal.rvx") & 07777, 0600u);
                 }});
    t.push_back({"DanglingSymlink",
                 [](const fs::path& d, std::string&) {
                     fs::create_directory(d / "real");
                     fs::create_symlink("real/missing.rvx", d / "link.rvx");
                     return d / "link.rvx";
                 },
                 "",
                 [](const fs::path& d, const fs::path& p) {
                     EXPECT_TRUE(S_ISLNK(modeOf(p)));
                     EXPECT_EQ(contents(d / "real" / "missing.rvx"), "new\n");  // the file it names is made
                 }});
    t.push_back({"FifoWithReader",
                 [](const fs::path& d, std::string&) {
                     EXPECT_EQ(mkfifo((d / "pipe.rvx").c_str(), 0600), 0);
                     return d / "pipe.rvx";
                 },
                 "",  // the reader is started by the test body
                 [](const fs::path&, const fs::path& p) { EXPECT_TRUE(S_ISFIFO(modeOf(p))); }});
    t.push_back({"FifoWithoutReader",
                 [](const fs::path& d, std::string&) {
                     EXPECT_EQ(mkfifo((d / "pipe.rvx").c_str(), 0600), 0);
                     return d / "pipe.rvx";
                 },
                 "File access denied (no process reads from it)",
                 [](const fs::path&, const fs::path& p) { EXPECT_TRUE(S_ISFIFO(modeOf(p))); }});
    t.push_back({"DeviceNode",
                 [](const fs::path& d, std::string& skip) {
                     // The numbers of /dev/null: a device node, harmless to write.
                     if (mknod((d / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                         skip = std::string("mknod is not permitted here: ") + std::strerror(errno);
                     return d / "null";
                 },
                 "",
                 [](const fs::path&, const fs::path& p) {
                     EXPECT_TRUE(S_ISCHR(modeOf(p)));  // written in place, never replaced
                 }});
    t.push_back({"Directory",
                 [](const fs::path& d, std::string&) {
                     fs::create_directory(d / "folder.rvx");
                     return d / "folder.rvx";
                 },
                 "File access denied (it is a folder)",
                 [](const fs::path&, const fs::path& p) { EXPECT_TRUE(fs::is_directory(p)); }});
    t.push_back({"Socket",
                 [](const fs::path& d, std::string& skip) {
                     if (mknod((d / "socket").c_str(), S_IFSOCK | 0600, 0) != 0)
                         skip = std::string("mknod of a socket is not permitted here: ") + std::strerror(errno);
                     return d / "socket";
                 },
                 "File access denied (it is not a regular file, a pipe or a character device)",
                 [](const fs::path&, const fs::path& p) { EXPECT_TRUE(S_ISSOCK(modeOf(p))); }});
    t.push_back({"NameOf250Bytes", [](const fs::path& d, std::string&) { return d / (std::string(246, 'n') + ".rvx"); },
                 "", [](const fs::path&, const fs::path& p) { EXPECT_EQ(contents(p), "new\n"); }});
    t.push_back({"MissingFolder", [](const fs::path& d, std::string&) { return d / "no" / "seal.rvx"; },
                 "File not found", [](const fs::path& d, const fs::path&) { EXPECT_FALSE(fs::exists(d / "no")); }});
    return t;
}

class SaveTarget : public testing::TestWithParam<Target> {};

TEST_P(SaveTarget, IsRespected) {
    const Target& t = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("orvex-files-test-" + std::to_string(getpid()) + "-" + t.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string skip;
    const fs::path path = t.make(dir, skip);
    if (!skip.empty()) {
        fs::remove_all(dir);
        GTEST_SKIP() << skip;
    }
    std::future<std::string> reader;
    if (t.name == "FifoWithReader") {
        // The reader holds its end open before the save starts (the writer
        // refuses a pipe nobody reads) and never sees a writer but the save.
        std::promise<void> opened;
        std::future<void> isOpen = opened.get_future();
        reader = std::async(std::launch::async,
                            [&path, opened = std::move(opened)]() mutable { return readFifo(path, opened); });
        isOpen.wait();
    }
    std::string message;
    if (t.ordinaryUser && geteuid() == 0) {
        chmod(dir.c_str(), modeOf(dir) | 0555);  // nobody may look into the folder
        message = saveAsNobody(path);
    } else {
        try {
            writeFileAtomically(path.string(), kNew);
        } catch (const Error& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(message, t.message);
    if (reader.valid()) {
        EXPECT_EQ(reader.get(), "new\n");
    }
    t.check(dir, path);
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find(".orvex-save-"), std::string::npos)
            << "temporary file left: " << entry.path();
        EXPECT_EQ(entry.path().filename().string().find(".orvex-new"), std::string::npos)
            << "copy left: " << entry.path();
    }
    chmod(dir.c_str(), 0700);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Files, SaveTarget, testing::ValuesIn(targets()),
                         [](const testing::TestParamInfo<Target>& info) { return info.param.name; });

// `ulimit -f` below the file's size: a message with the reason, the old file
// as it was, no temporary file, and the process still running.
TEST(Files, FileSizeLimitIsAMessage) {
    const fs::path dir = fs::temp_directory_path() / ("orvex-files-test-" + std::to_string(getpid()) + "-limit");
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeOld(dir / "seal.rvx", 0644);
    EXPECT_EQ(saveUnderSizeLimit(dir / "seal.rvx", 4096),
              "Disk full (the file would pass the size limit set for this process)");
    EXPECT_EQ(contents(dir / "seal.rvx"), kOld);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

// A writer that knows its size has the blocks reserved up front; one that
// writes less than it said leaves no reserved blocks behind its end.
TEST(Files, BlocksReservedForASaveArePastItsEndNoLonger) {
    const fs::path dir = fs::temp_directory_path() / ("orvex-files-test-" + std::to_string(getpid()) + "-reserve");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string text(100, 'x');
    for (uint64_t expected : {uint64_t(100), uint64_t(8) << 20}) {
        writeFileAtomically((dir / "seal.bmp").string(), [&](std::FILE* f) { writeBytes(f, text.data(), text.size()); },
                            expected);
        struct stat st {};
        ASSERT_EQ(stat((dir / "seal.bmp").c_str(), &st), 0);
        EXPECT_EQ(st.st_size, 100) << expected;
        EXPECT_LT(uint64_t(st.st_blocks) * 512, uint64_t(1) << 20) << expected;
        EXPECT_EQ(contents(dir / "seal.bmp"), text);
    }
    fs::remove_all(dir);
}

fs::path freshFolder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("orvex-files-test-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Saves killed outright at any moment leave nothing beside the file once the
// next save into the folder has run; the file holds one whole version.
TEST(Files, KilledSavesLeaveNothingBehind) {
    const fs::path dir = freshFolder("kills");
    const fs::path target = dir / "seal.bmp";
    const std::vector<uint8_t> big(size_t(3) << 20, 'b');
    std::mt19937 random(7);
    for (int kill = 0; kill < 60; ++kill) {
        const pid_t child = fork();
        if (child == 0) {
            for (;;) writeFileAtomically(target.string(), big);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 20000)(random)));
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    writeFileAtomically(target.string(), kNew);
    EXPECT_EQ(contents(target), "new\n");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"seal.bmp"});
    fs::remove_all(dir);
}

// What a save removes beside its file: temporary files of this user's
// processes that have ended, by their exact name; those of running
// processes, of other users, and every name a person could have chosen stay.
TEST(Files, SavesSweepOnlyTheTemporariesOfEndedProcesses) {
    const fs::path dir = freshFolder("sweep");
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string deadPid = std::to_string(ended);
    const std::vector<std::string> swept = {
        ".orvex-save-" + deadPid + "-0a1b2c3d",  // as saves name them now
        ".orvex-save-" + deadPid + "-aB3xYz",    // as earlier versions did
    };
    std::vector<std::string> kept = {
        ".orvex-save-1-0a1b2c3d",  // init runs as long as the machine
        ".orvex-save-" + std::to_string(getpid()) + "-0a1b2c3d",
        ".orvex-save-999999-notes",  // a user's own file
        ".orvex-save-" + deadPid + "-0a1b2c3",   // one short
        ".orvex-save-" + deadPid + "-0a1b2c3d4",  // one long
        ".orvex-save-" + deadPid + "-0A1B2C3D",  // not the alphabet
        ".orvex-save-" + deadPid + "-ab-c12",
        ".orvex-save-0" + deadPid + "-0a1b2c3d",
        ".orvex-save-+" + deadPid + "-0a1b2c3d",
        ".orvex-save--0a1b2c3d",
        ".orvex-save-notapid",
        "other",
    };
    for (const std::string& name : swept) std::ofstream(dir / name) << "x";
    for (const std::string& name : kept) std::ofstream(dir / name) << "x";
    const std::string foreign = ".orvex-save-" + deadPid + "-1a1b2c3d";
    std::ofstream(dir / foreign) << "x";
    const bool foreignMade = geteuid() == 0 && chown((dir / foreign).c_str(), kSomeoneElse, kSomeoneElse) == 0;
    if (foreignMade) kept.push_back(foreign);
    writeFileAtomically((dir / "seal.rvx").string(), kNew);
    for (const std::string& name : swept) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    fs::remove_all(dir);
}

TEST(Files, EveryErrorHasAReadableMessage) {
    EXPECT_EQ(fileErrorMessage(ENOENT), "File not found");
    EXPECT_EQ(fileErrorMessage(ENOSPC), "Disk full");
    EXPECT_EQ(fileErrorMessage(ETXTBSY), "File access denied");
    EXPECT_EQ(fileErrorMessage(EMLINK), std::string("I/O error: ") + std::strerror(EMLINK));
}

// A reader looks at a file's head before the rest is read: a header that
// declares too much refuses the file without its body being read at all.
TEST(Files, ReadChecksTheHeadFirst) {
    const fs::path dir = freshFolder("head");
    std::ofstream(dir / "small") << "abc";
    std::ofstream(dir / "large") << "header";
    fs::resize_file(dir / "large", uint64_t(64) << 20);  // sparse
    std::vector<size_t> seen;
    auto look = [&](const uint8_t* data, size_t size) {
        seen.push_back(size);
        if (std::string(reinterpret_cast<const char*>(data), std::min<size_t>(size, 6)) == "header")
            throw IoError("refused by its head");
    };
    EXPECT_EQ(readFile((dir / "small").string(), 100, {16, look}), (std::vector<uint8_t>{'a', 'b', 'c'}));
    try {
        readFile((dir / "large").string(), uint64_t(1) << 30, {16, look});
        ADD_FAILURE() << "read";
    } catch (const IoError& e) {
        EXPECT_STREQ(e.what(), "refused by its head");
    }
    EXPECT_EQ(seen, (std::vector<size_t>{3, 16}));
    fs::remove_all(dir);
}

TEST(Files, ReadRefusesWhatIsNotAFile) {
    EXPECT_THROW(readFile("/nonexistent/seal.rvx", 100), IoError);
    try {
        readFile(fs::temp_directory_path().string(), 100);
        ADD_FAILURE() << "a folder was read";
    } catch (const IoError& e) {
        EXPECT_STREQ(e.what(), "File access denied (it is a folder)");
    }
}

// A FIFO given as an input is refused at once, writer or not, instead of
// waiting for one (every command and the window would hang).
TEST(Files, ReadRefusesAFifoWithoutWaiting) {
    const fs::path fifo = fs::temp_directory_path() / ("orvex-fifo-" + std::to_string(getpid()) + ".rvx");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto read = std::async(std::launch::async, [&] {
        try {
            readFile(fifo.string(), 100);
            return std::string("read");
        } catch (const IoError& e) {
            return std::string(e.what());
        }
    });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // lets the stuck read go
        ADD_FAILURE() << "the read waits for a writer";
        if (writer >= 0) close(writer);
    }
    EXPECT_EQ(read.get(), "File access denied (it is not a regular file)");
    fs::remove(fifo);
}

}  // namespace
}  // namespace orvex
