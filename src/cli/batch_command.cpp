// orvex-cli batch: one output per row of a client table, made from a template
// on every core at once. Each row is made by a process of its own (the
// renderer and the font engine are not shared between threads), which writes
// its file atomically and tells the parent what went wrong, if anything.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <deque>
#include <filesystem>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/export_options.h"
#include "cli/terminal_progress.h"
#include "core/base/error.h"
#include "core/base/files.h"
#include "core/geometry/outline.h"
#include "core/io/batch.h"
#include "core/io/csv_table.h"
#include "core/io/seal_picture.h"
#include "core/io/smooth_pictures.h"
#include "core/io/templates.h"
#include "core/model/placeholders.h"
#include "core/platform/signals.h"
#include "core/render/renderer.h"

namespace orvex::cli {

std::string batchHelp() {
    return std::string() +
           "usage: orvex-cli batch TEMPLATE TABLE.csv OUT-PATTERN [--jobs N] [--skip-existing]\n"
           "                       [--allow-overflow] [--size-mm S]\n"
           "                       [--size N | --dpi D]\n"
           "                       [--preview] [--transparent] " + kExportUsage + "\n"
           "                       " + kVectorUsage + "\n"
           "                       " + kTraceUsage + "\n"
           "                       [--proof PROOF-PATTERN [--shop TEXT]]\n"
           "\n"
           "Makes one output per row of TABLE: the template filled with the row's cells and\n"
           "written under OUT-PATTERN with {Column} replaced by the row's cell, e.g.\n"
           "'out/{ИНН}.pdf' (any output render writes, or .rvx). The table is CSV as offices\n"
           "export it: UTF-8 (with or without BOM), Windows-1251 or UTF-16 with BOM (Excel's\n"
           "Unicode text), commas, semicolons or tabs, \"quoted\" fields with line breaks;\n"
           "cells lose the spaces at their ends and empty rows (;;;) are skipped. Its first\n"
           "row names the columns, which must include every placeholder of the template and\n"
           "every {Column} of the pattern, whatever their case, spaces or ё/е.\n"
           "A line break in a cell is a line break in the center text and an error in a\n"
           "ring text. A row with a missing value, a ring text that does not fit its ring,\n"
           "a center line or picture whose ink reaches past the innermost ring or frame\n"
           "or an output name an earlier row has is reported with its line as soon as the\n"
           "rows before it are done, and skipped; the others are still made. In file\n"
           "names / \\ \" * : < > ? |, control and text-direction characters, trailing dots\n"
           "and spaces and the device names of Windows (CON, NUL, COM1...) become _.\n"
           "Exit status 1 when any row failed. A summary goes to stderr at the end, also\n"
           "when Ctrl+C or SIGTERM stops the batch (which then ends as the signal ends it).\n"
           "Options:\n"
           "  --jobs N         rows made at once (default: the processor count)\n"
           "  --allow-overflow rows whose texts or pictures do not fit are made all the same\n"
           "  --skip-existing  rows whose output file exists count as made and are not made\n"
           "                   again: a second run finishes an interrupted batch\n"
           "  --proof PATTERN  also the client's proof of each row (see orvex-cli proof),\n"
           "                   named as OUT-PATTERN is, e.g. 'proofs/{ИНН}.pdf'\n"
           "  --shop TEXT      the shop's name on the proofs (default: $ORVEX_SHOP_NAME)\n" +
           kSizeMmHelp +
           "  --size N, --dpi D, --preview, --transparent and the maker options as for render\n";
}

namespace {

struct Settings {
    ExportOptions options;
    int size = 0;
    bool previewMode = false, transparent = false;
    io::PictureKind kind = io::PictureKind::Unknown;
    bool rvx = false;
    std::string proof, shop, templatePath;  // batch --proof
    bool allowOverflow = false;  // made even where a text or picture does not fit
};

// Makes one row's output; an empty string when it was written, else why not.
std::string makeRow(const io::Document& templateDoc, const io::BatchJob& job, const Settings& s) {
    io::Document doc = templateDoc;
    model::fillPlaceholders(doc.design, job.values);
    const double sizeMm = doc.design.outline.formSizeMm;
    int side = s.size;
    if (s.options.dpi > 0) side = io::exportSideForDpi(s.options.dpi, sizeMm);
    if (side == 0) side = s.rvx ? 300 : io::isVectorPicture(s.kind) ? io::tracingSize(sizeMm) : 1000;
    model::TSealDesign design = doc.design;
    if (!s.rvx && io::isVectorPicture(s.kind)) io::smoothPictures(design, side);
    raster::Bitmap seal(side, side, s.previewMode ? raster::PixelFormat::Rgb32 : raster::PixelFormat::Rgb555,
                        raster::Bitmap::Unfilled{});
    render::Renderer renderer(design);
    if (!renderer.preview(seal, s.previewMode ? 0 : 1)) return geometry::kOutlineNotReadyMessage;
    if (!renderer.overflows().empty() && !s.allowOverflow) return render::describeOverflow(renderer.overflows().front());
    // A batch stopped meanwhile ends this row after its save rather than in
    // the middle, where the save's temporary file could be left behind.
    {
        const HoldEndingSignals hold;
        if (s.rvx) io::saveParameters(job.output, doc);
        else io::saveSealPicture(job.output, designPicture(seal, doc.design, s.options, s.transparent));
    }
    if (!job.proof.empty())
        saveTemplateProof(job.proof, doc.design, s.templatePath, templateDoc.design, job.values, s.shop);
    return {};
}

struct Child {
    pid_t pid;
    int pipe;
    uint64_t seq;  // the row's place among those read
    std::string said;
};

// SIGINT, SIGTERM and SIGHUP noted through a pipe while rows are made, so
// the batch can stop, say what it knows and then end as the signal would
// have ended it. The rows' own processes keep the default actions.
class EndingSignals {
public:
    EndingSignals() {
        if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw IoError(fileErrorMessage(errno));
        writeEnd = pipe_[1];
        struct sigaction act {};
        act.sa_handler = noted;
        sigemptyset(&act.sa_mask);
        // A signal ignored when we started (nohup) stays ignored.
        for (size_t i = 0; i < std::size(kSignals); ++i)
            if (::sigaction(kSignals[i], nullptr, &old_[i]) == 0 && old_[i].sa_handler != SIG_IGN)
                ::sigaction(kSignals[i], &act, nullptr);
    }
    ~EndingSignals() {
        restore();
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    int fd() const { return pipe_[0]; }
    // The first signal that came, or 0.
    int arrived() {
        for (uint8_t b; first_ == 0 && ::read(pipe_[0], &b, 1) == 1;) first_ = b;
        return first_;
    }
    // A process for a row, with the default actions (a signal between the
    // fork and their return waits for them).
    pid_t fork() {
        sigset_t all, old;
        sigemptyset(&all);
        for (int sig : kSignals) sigaddset(&all, sig);
        ::pthread_sigmask(SIG_BLOCK, &all, &old);
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (int sig : kSignals) ::signal(sig, SIG_DFL);
            ::close(pipe_[0]);
            ::close(pipe_[1]);
        }
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        return pid;
    }
    // Ends the process by the signal, as it would have ended without us.
    [[noreturn]] void endBy(int sig) {
        restore();
        std::fflush(nullptr);
        ::raise(sig);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, sig);
        ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        ::_exit(128 + sig);
    }

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    static inline int writeEnd = -1;
    static void noted(int sig) {
        const int saved = errno;
        const auto b = static_cast<uint8_t>(sig);
        (void)!::write(writeEnd, &b, 1);
        errno = saved;
    }
    void restore() {
        for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &old_[i], nullptr);
    }

    int pipe_[2] = {-1, -1};
    int first_ = 0;
    struct sigaction old_[std::size(kSignals)] {};
};

// The table file, read through its descriptor alone: the children forked
// while it is open share its offset, and must find no stdio buffer of it to
// flush.
class TableFile {
public:
    explicit TableFile(const std::string& path)
        : path_(path), fd_(namingFile(path, [&] { return openRegularFile(path); })) {}
    ~TableFile() { ::close(fd_); }
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    // A reader from the table's first byte.
    io::CsvReader reader() {
        if (::lseek(fd_, 0, SEEK_SET) != 0) throw FileError(path_, fileErrorMessage(errno));
        return io::CsvReader([this](uint8_t* into, size_t most) {
            for (;;) {
                const ssize_t n = ::read(fd_, into, most);
                if (n >= 0) return static_cast<size_t>(n);
                if (errno != EINTR) throw IoError(fileErrorMessage(errno));
            }
        });
    }

private:
    std::string path_;
    int fd_;
};

}  // namespace

int runBatch(const std::vector<std::string>& args) {
    ArgReader in(args);
    std::vector<std::string> words;
    Settings s;
    bool skipExisting = false;
    std::string sizeMm;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    while (in.more()) {
        const std::string a = in.next();
        if (a == "--jobs") jobs = in.intValue(a, 1, 256);
        else if (a == "--size") s.size = in.intValue(a, 1, io::kMaxExportSize);
        else if (a == "--preview") s.previewMode = true;
        else if (a == "--transparent") s.transparent = true;
        else if (a == "--skip-existing") skipExisting = true;
        else if (a == "--allow-overflow") s.allowOverflow = true;
        else if (a == "--size-mm") sizeMm = in.value(a);
        else if (a == "--proof") s.proof = in.value(a);
        else if (a == "--shop") s.shop = in.value(a);
        else if (readExportOption(a, in, s.options)) continue;
        else if (isOption(a)) throw unknownOption(a);
        else words.push_back(a);
    }
    if (words.size() != 3) throw UsageError("usage: orvex-cli batch TEMPLATE TABLE.csv OUT-PATTERN (see orvex-cli batch --help)");
    const std::string& pattern = words[2];
    s.rvx = pattern.size() > 4 && pattern.compare(pattern.size() - 4, 4, ".rvx") == 0;
    if (!s.rvx) {
        s.kind = outputKind(pattern);
        if (s.transparent && s.kind != io::PictureKind::Png) throw UsageError("--transparent needs a .png output");
        checkExportOptions(s.options, s.kind, false);
        if (s.size > 0 && s.options.dpi > 0) throw UsageError("--size and --dpi both set the size; give one");
    }
    if (!s.proof.empty() && io::pictureKindOf(s.proof) != io::PictureKind::Pdf)
        throw UsageError("--proof must end in .pdf: " + quotedName(s.proof));
    const std::string templatePath = s.templatePath = io::templatePath(words[0]);
    if (templatePath.empty()) throw UsageError("no template is named " + quotedName(words[0]));
    io::Document templateDoc = loadDocument(templatePath);
    if (!sizeMm.empty()) resizeForOrder(templateDoc, sizeMm);
    // The table is read twice, a record at a time: first for what is wrong
    // with it as a whole (a quote left open, a row past the limits, a column
    // missing) and how many rows it has, before anything is made; then each
    // row is made as it is read.
    TableFile tableFile(words[1]);
    const std::vector<std::string> placeholders = model::placeholderNames(templateDoc.design);
    const std::vector<std::string> ringPlaceholders = model::ringPlaceholderNames(templateDoc.design);
    size_t rows = 0;
    io::CsvRecord record;
    namingFile(words[1], [&] {
        io::CsvReader check = tableFile.reader();
        std::vector<std::string> header;
        if (check.next(record)) header = std::move(record.cells);
        while (check.next(record)) ++rows;
        io::BatchPlanner{std::move(header), placeholders, pattern, ringPlaceholders, s.proof};
    });
    io::CsvReader reader = tableFile.reader();
    record = {};
    namingFile(words[1], [&] { return reader.next(record); });
    io::BatchPlanner planner(std::move(record.cells), placeholders, pattern, ringPlaceholders, s.proof);

    // The font engine and the template are read once, before the children share them.
    {
        model::TSealDesign warm = templateDoc.design;
        render::Renderer renderer(warm);
        raster::Bitmap tiny(16, 16, raster::PixelFormat::Rgb555);
        renderer.preview(tiny, 1);
    }

    // Rows end in any order; what is said of them goes out in table order as
    // soon as the rows before are done, so an interrupted batch has said all
    // it knew. The failed rows reported are the first by line; past those
    // only their count is kept, so a table of a million bad rows does not
    // print a million messages. Rows read ahead of one still being made are
    // held up to a bound, so memory stays bounded too.
    constexpr size_t kMostReported = 1000, kMostWaiting = 4096;
    struct Said {
        enum State { Making, Made, Failed, Stopped } state;
        int line;
        std::string column, why;
    };
    std::deque<Said> said;  // from the oldest row not yet reported
    uint64_t saidFirst = 0;  // the sequence number of said.front()
    size_t made = 0, skipped = 0, failed = 0;
    TerminalProgress terminal;
    ProgressSink* bar = terminal.ifTerminal();
    auto report = [&] {
        for (; !said.empty() && said.front().state != Said::Making; said.pop_front(), ++saidFirst) {
            const Said& r = said.front();
            if (r.state != Said::Failed) continue;
            if (++failed > kMostReported) continue;
            if (bar) bar->clear();
            const std::string where = r.column.empty() ? "" : ", столбец «" + quotedName(r.column) + "»";
            std::fprintf(stderr, "%s, строка %d%s: %s\n", quotedName(words[1]).c_str(), r.line, where.c_str(),
                         printableMessage(r.why).c_str());
        }
    };
    EndingSignals signals;
    std::vector<Child> running;
    size_t seen = 0;
    auto reap = [&](Child& c, bool interrupted) {
        char buf[4096];
        for (ssize_t n; (n = ::read(c.pipe, buf, sizeof buf)) > 0;) c.said.append(buf, static_cast<size_t>(n));
        ::close(c.pipe);
        int status = 0;
        while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {}
        Said& r = said[c.seq - saidFirst];
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) r.state = Said::Made, ++made;
        else if (interrupted && WIFSIGNALED(status)) r.state = Said::Stopped;
        else r.state = Said::Failed, r.why = c.said.empty() ? "не сделана (процесс прерван)" : c.said;
    };
    // Waits for a child to end or a signal to come; false on a signal.
    auto waitForAny = [&] {
        std::vector<pollfd> fds{{signals.fd(), POLLIN, 0}};
        for (const Child& c : running) fds.push_back({c.pipe, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) throw IoError(fileErrorMessage(errno));
        if (signals.arrived()) return false;
        for (size_t i = fds.size() - 1; i > 0; --i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            // The child's pipe is read to its end when it exits: it writes at most 4000 bytes.
            reap(running[i - 1], false);
            running.erase(running.begin() + static_cast<ptrdiff_t>(i - 1));
        }
        report();
        return true;
    };
    bool tableDone = false;
    while (!signals.arrived()) {
        const bool full = static_cast<int>(running.size()) >= jobs || (said.size() >= kMostWaiting && !running.empty());
        if (tableDone && running.empty()) break;
        if (tableDone || full) {
            if (!waitForAny()) break;
            continue;
        }
        if (!namingFile(words[1], [&] { return reader.next(record); })) {
            tableDone = true;
            continue;
        }
        if (bar) bar->progress("Строки таблицы: ", static_cast<int>(++seen * 100 / std::max<size_t>(1, rows)));
        io::BatchJob job;
        io::BatchProblem problem;
        if (!planner.plan(record, job, problem)) {
            said.push_back({Said::Failed, problem.line, std::move(problem.column), std::move(problem.message)});
            report();
            continue;
        }
        if (skipExisting && ::access(job.output.c_str(), F_OK) == 0) {
            said.push_back({Said::Made, job.line, {}, {}});
            ++skipped;
            report();
            continue;
        }
        // The folders the pattern names are made, as a shop expects of "out/{ИНН}.pdf".
        if (const size_t slash = job.output.rfind('/'); slash != std::string::npos && slash != 0) {
            std::error_code ignored;
            std::filesystem::create_directories(job.output.substr(0, slash), ignored);
        }
        std::fflush(nullptr);
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw FileError(words[1], "no pipe for a row");
        const pid_t pid = signals.fork();
        if (pid < 0) throw FileError(words[1], "no process for a row");
        if (pid == 0) {
            ::close(fds[0]);
            std::string why;
            try {
                why = makeRow(templateDoc, job, s);
            } catch (const std::exception& e) {
                why = quotedName(job.output) + ": " + e.what();
            }
            if (!why.empty()) (void)!::write(fds[1], why.data(), std::min<size_t>(why.size(), 4000));
            ::_exit(why.empty() ? 0 : 1);
        }
        ::close(fds[1]);
        said.push_back({Said::Making, job.line, {}, {}});
        running.push_back({pid, fds[0], saidFirst + said.size() - 1, {}});
    }
    // On a signal the rows being made end with it (a Ctrl+C has reached them
    // already); what is known is still said.
    const int signal = signals.arrived();
    for (const Child& c : running) ::kill(c.pid, SIGTERM);
    for (Child& c : running) reap(c, signal != 0);
    running.clear();
    report();
    if (bar) bar->clear();

    if (failed > kMostReported) std::fprintf(stderr, "… и ещё строк с ошибками: %zu\n", failed - kMostReported);
    std::string summary = (signal ? "прервано: сделано " : "сделано ") + std::to_string(made + skipped) + " из " +
                          std::to_string(rows) + " строк";
    if (skipped > 0) summary += ", пропущено " + std::to_string(skipped) + " готовых";
    if (failed > 0) summary += ", с ошибками: " + std::to_string(failed);
    std::fprintf(stderr, "%s\n", summary.c_str());
    if (signal) signals.endBy(signal);
    return failed == 0 ? kExitOk : kExitIo;
}

}  // namespace orvex::cli
