// Saves under faults, as a database tests its commits: the process killed at
// an exact step, an ending signal while another thread writes, a disk that
// fills, a write that fails. After each, the file holds one whole version
// (its other names the same), or a whole copy of the new bytes lies beside
// it under the name the next open reports - and nothing else is left.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "core/base/error.h"
#include "core/base/files.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kChunk = uint64_t(1) << 20;  // what the overwrite copies at a time

// Bytes no step of a save makes by chance: no zeros, and old and new differ everywhere.
std::vector<uint8_t> pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(1 + (i * 7 + seed) % 127) | uint8_t(seed & 0x80);
    return out;
}
const std::vector<uint8_t> kOldBytes = pattern(kChunk + kChunk / 2, 0x80);
const std::vector<uint8_t> kNewBytes = pattern(3 * kChunk + 123, 0x01);

std::vector<uint8_t> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What the hook does, set in the child before it saves.
struct Fault {
    SaveStep step = SaveStep::TempWrite;
    uint64_t at = 0;  // the first offset at or past which it strikes
    enum class Action { Kill, SignalAndWait, Fail } action = Action::Kill;
    int err = 0;  // the error a Fail gives, the signal a SignalAndWait sends
};
Fault planned;
bool struck = false;

int strike(SaveStep step, uint64_t offset) {
    if (struck || step != planned.step || offset < planned.at) return 0;
    struck = true;
    switch (planned.action) {
        case Fault::Action::Kill: raise(SIGKILL); return 0;
        case Fault::Action::SignalAndWait:
            // Sent to the process: any thread that does not hold it may take it.
            kill(getpid(), planned.err);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return 0;
        case Fault::Action::Fail: return planned.err;
    }
    return 0;
}

// How a save in a child ended: its message ("" for success), or the signal
// that ended the child.
struct Outcome {
    std::string message;
    int signal = 0;
};

// Saves kNewBytes to target in a child process with the fault planned; with
// `fromThread`, the save runs in a second thread while the first waits for
// it, as a render writes its file while it draws.
Outcome saveWithFault(const fs::path& target, const std::optional<Fault>& fault, bool fromThread = false) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {"pipe failed", 0};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        const rlimit noCore{0, 0};  // SIGQUIT ends the child without a core file
        setrlimit(RLIMIT_CORE, &noCore);
        if (fault) {
            planned = *fault;
            setSaveFaultHook(strike);
        }
        std::string message;
        auto save = [&] {
            try {
                writeFileAtomically(target.string(), kNewBytes);
            } catch (const Error& e) {
                message = e.what();
            }
        };
        if (fromThread) {
            std::thread writer(save);
            writer.join();
        } else {
            save();
        }
        (void)!write(pipeFds[1], message.data(), message.size());
        _exit(0);
    }
    close(pipeFds[1]);
    Outcome out;
    char buf[512];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) out.message.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) out.signal = WTERMSIG(status);
    return out;
}

// What must hold on disk after a case.
enum class Left { Old, New, NewAndCopy, CutShortAndCopy };

struct Case {
    std::string name;
    bool hardLinked;  // a second name: written in place
    std::optional<Fault> fault;
    bool fromThread;
    std::string message;  // "" for success; a kept copy's name is checked apart
    int signal;
    Left left;
};

std::vector<Case> cases() {
    using A = Fault::Action;
    const auto tempFull = Fault{SaveStep::TempWrite, kChunk, A::Fail, ENOSPC};
    return {
        {"InPlaceLargerThanAChunk", true, std::nullopt, false, "", 0, Left::New},
        {"KillBeforeTheBlocksAreReserved", true, Fault{SaveStep::Reserve, 0, A::Kill}, false, "", SIGKILL, Left::Old},
        {"KillAtTheFirstWrite", true, Fault{SaveStep::OverwriteWrite, 0, A::Kill}, false, "", SIGKILL,
         Left::CutShortAndCopy},
        {"KillAfterTheFirstChunk", true, Fault{SaveStep::OverwriteWrite, kChunk, A::Kill}, false, "", SIGKILL,
         Left::CutShortAndCopy},
        {"KillOnceWrittenAndSynced", true, Fault{SaveStep::Overwritten, 0, A::Kill}, false, "", SIGKILL,
         Left::NewAndCopy},
        {"TermWhileAnotherThreadOverwrites", true, Fault{SaveStep::OverwriteWrite, kChunk, A::SignalAndWait, SIGTERM},
         true, "", SIGTERM, Left::New},
        {"CtrlCWhileAnotherThreadOverwrites", true, Fault{SaveStep::OverwriteWrite, kChunk, A::SignalAndWait, SIGINT},
         true, "", SIGINT, Left::New},
        {"HangupWhileAnotherThreadOverwrites", true, Fault{SaveStep::OverwriteWrite, kChunk, A::SignalAndWait, SIGHUP},
         true, "", SIGHUP, Left::New},
        {"QuitWhileAnotherThreadOverwrites", true, Fault{SaveStep::OverwriteWrite, kChunk, A::SignalAndWait, SIGQUIT},
         true, "", SIGQUIT, Left::New},
        {"TermWhileAnotherThreadWritesTheTemporary", false, Fault{SaveStep::TempWrite, kChunk, A::SignalAndWait, SIGTERM},
         true, "", SIGTERM, Left::Old},
        {"DiskFillsAfterTheFirstChunk", false, tempFull, false, "Disk full", 0, Left::Old},
        {"DiskFillsAfterTheFirstChunkInPlace", true, tempFull, false, "Disk full", 0, Left::Old},
        {"DiskFullForTheReservation", true, Fault{SaveStep::Reserve, 0, A::Fail, ENOSPC}, false, "Disk full", 0,
         Left::Old},
        {"WriteFailsMidway", true, Fault{SaveStep::OverwriteWrite, kChunk, A::Fail, EIO}, false,
         std::string("I/O error: ") + std::strerror(EIO), 0, Left::CutShortAndCopy},
    };
}

class SaveFault : public testing::TestWithParam<Case> {};

TEST_P(SaveFault, KeepsAWholeVersion) {
    const Case& c = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("orvex-faults-" + std::to_string(getpid()) + "-" + c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "seal.bmp", other = dir / "other-name.bmp";
    std::ofstream(target, std::ios::binary).write(reinterpret_cast<const char*>(kOldBytes.data()),
                                                  static_cast<std::streamsize>(kOldBytes.size()));
    if (c.hardLinked) fs::create_hard_link(target, other);

    const Outcome out = saveWithFault(target, c.fault, c.fromThread);
    EXPECT_EQ(out.signal, c.signal);

    const std::string copy = keptCopyName(target.string());
    const bool copyLeft = c.left == Left::NewAndCopy || c.left == Left::CutShortAndCopy;
    if (copyLeft && !c.message.empty()) {
        EXPECT_EQ(out.message, c.message + " (the file was written only in part; the whole new file is " + copy + ")");
    } else {
        EXPECT_EQ(out.message, c.message);
    }
    const std::vector<uint8_t> now = bytesOf(target);
    switch (c.left) {
        case Left::Old: EXPECT_TRUE(now == kOldBytes) << "the old file is not whole"; break;
        case Left::New:
        case Left::NewAndCopy: EXPECT_TRUE(now == kNewBytes) << "the new file is not whole"; break;
        case Left::CutShortAndCopy: EXPECT_FALSE(now == kNewBytes || now == kOldBytes); break;
    }
    if (c.hardLinked) {
        EXPECT_TRUE(bytesOf(other) == now) << "the file's names disagree";
    }
    std::vector<std::string> expected = {"seal.bmp"};
    if (c.hardLinked) expected.push_back("other-name.bmp");
    if (copyLeft) {
        expected.push_back(fs::path(copy).filename().string());
        EXPECT_TRUE(bytesOf(copy) == kNewBytes) << "the kept copy is not whole";
        const std::vector<KeptCopy> found = keptCopiesBeside(target.string());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].path, copy);
        EXPECT_EQ(found[0].file, c.left == Left::NewAndCopy ? KeptCopy::State::Same : KeptCopy::State::CutShort);
    } else {
        EXPECT_TRUE(keptCopiesBeside(target.string()).empty());
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir), expected);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFault, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The file as it was before the save was interrupted, whole beside the copy.
TEST(SaveFaults, AFileUntouchedSinceItsCopyIsToldFromOneCutShort) {
    const fs::path dir = fs::temp_directory_path() / ("orvex-faults-" + std::to_string(getpid()) + "-states");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "seal.rvx";
    auto put = [](const fs::path& p, std::vector<uint8_t> bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    const std::vector<uint8_t> fresh = {'n', 'e', 'w', 0, 'x', 'y'};
    put(keptCopyName(target.string()), fresh);
    struct Row {
        std::vector<uint8_t> file;
        KeptCopy::State state;
    };
    for (const Row& row : {Row{fresh, KeptCopy::State::Same}, Row{{'n', 'e', 0, 0, 0, 0}, KeptCopy::State::CutShort},
                           Row{{'n', 'e', 'w'}, KeptCopy::State::CutShort}, Row{{}, KeptCopy::State::CutShort},
                           Row{{'o', 'l', 'd'}, KeptCopy::State::Different},
                           Row{{'n', 'e', 'w', 0, 'x', 'y', 'z'}, KeptCopy::State::Different},
                           Row{{'n', 'e', 0, 0, 'x', 0}, KeptCopy::State::Different}}) {
        put(target, row.file);
        const std::vector<KeptCopy> found = keptCopiesBeside(target.string());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].file, row.state) << std::string(row.file.begin(), row.file.end());
    }
    // A second interrupted save's copy is found too; a name past a gap is not looked for.
    put(keptCopyName(target.string(), 2), fresh);
    put(keptCopyName(target.string(), 4), fresh);
    EXPECT_EQ(keptCopiesBeside(target.string()).size(), 2u);
    fs::remove_all(dir);
}

// A name too long for a copy's suffix is shortened, never cut inside a character.
TEST(SaveFaults, KeptCopyNamesFitTheFolder) {
    std::string name = "/d/a";
    for (int i = 0; i < 126; ++i) name += "\xD0\x96";  // Ж: 253 bytes in all
    const std::string kept = keptCopyName(name, 12);
    EXPECT_EQ(kept.size() - 3, size_t(NAME_MAX) - 1);  // a whole Ж less, not half of one
    EXPECT_TRUE(kept.ends_with("\xD0\x96.orvex-new-12")) << kept;
    EXPECT_EQ(keptCopyName("seal.rvx"), "seal.rvx.orvex-new");
    EXPECT_EQ(keptCopyName("/a/seal.rvx", 2), "/a/seal.rvx.orvex-new-2");
}

// A real full disk, where this machine lets the test make a small file
// system: the save finds it before the file is touched.
TEST(SaveFaults, ARealFullDiskLeavesTheOldFile) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const fs::path dir = fs::temp_directory_path() / ("orvex-faults-" + std::to_string(getpid()) + "-tmpfs");
    fs::create_directories(dir);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        auto say = [&](const std::string& s) {
            (void)!write(pipeFds[1], s.data(), s.size());
            _exit(0);
        };
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4m") != 0)
            say(std::string("skip: no small file system can be made here: ") + std::strerror(errno));
        std::string report;
        // 1 MiB old; 2.5 MiB new takes room for its copy, but not for the file to grow into.
        // Then a new file larger than all the room there is.
        const std::vector<uint8_t> old(size_t(1) << 20, 'o');
        struct Try {
            const char* name;
            size_t bytes;
            bool linked;
        };
        for (const Try& t : {Try{"in place", (size_t(5) << 19), true}, Try{"replaced", size_t(7) << 19, false},
                             Try{"replaced, streamed", size_t(7) << 19, false}}) {
            const fs::path target = dir / "seal.bmp";
            std::ofstream(target, std::ios::binary).write(reinterpret_cast<const char*>(old.data()), old.size());
            if (t.linked) fs::create_hard_link(target, dir / "other.bmp");
            const std::vector<uint8_t> bytes(t.bytes, 'n');
            std::string message;
            try {
                if (std::string(t.name).ends_with("streamed"))
                    writeFileAtomically(target.string(), [&](std::FILE* f) { writeBytes(f, bytes.data(), bytes.size()); });
                else
                    writeFileAtomically(target.string(), bytes);
            } catch (const Error& e) {
                message = e.what();
            }
            std::vector<std::string> names = namesIn(dir);
            std::string listed;
            for (const std::string& n : names) listed += n + " ";
            const bool whole = bytesOf(target) == old && (!t.linked || bytesOf(dir / "other.bmp") == old);
            if (message != "Disk full" || !whole || names.size() != (t.linked ? 2u : 1u))
                report += std::string(t.name) + ": message '" + message + "', old file " + (whole ? "whole" : "torn") +
                          ", left: " + listed + "\n";
            fs::remove(target);
            fs::remove(dir / "other.bmp");
        }
        say(report);
    }
    close(pipeFds[1]);
    std::string report;
    char buf[512];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    fs::remove_all(dir);
    if (report.starts_with("skip: ")) GTEST_SKIP() << report.substr(6);
    EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace orvex
