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
#include "core/render/renderer.h"

namespace orvex::cli {

std::string batchHelp() {
    return std::string() +
           "usage: orvex-cli batch TEMPLATE TABLE.csv OUT-PATTERN [--jobs N] [--size N | --dpi D]\n"
           "                       [--preview] [--transparent] " + kExportUsage + "\n"
           "                       " + kVectorUsage + "\n"
           "                       " + kTraceUsage + "\n"
           "                       [--proof PROOF-PATTERN [--shop TEXT]]\n"
           "\n"
           "Makes one output per row of TABLE: the template filled with the row's cells and\n"
           "written under OUT-PATTERN with {Column} replaced by the row's cell, e.g.\n"
           "'out/{ИНН}.pdf' (any output render writes, or .rvx). The table is CSV as offices\n"
           "export it: UTF-8 (with or without BOM) or Windows-1251, commas or semicolons,\n"
           "\"quoted\" fields with line breaks; its first row names the columns, which must\n"
           "include every placeholder of the template and every {Column} of the pattern.\n"
           "A row with a missing value, a ring text that does not fit its ring or an\n"
           "output name an earlier row has is reported with its line and skipped; the\n"
           "others are still made. A / in a cell becomes _ in the file name.\n"
           "Exit status 1 when any row failed. A summary goes to stderr at the end.\n"
           "Options:\n"
           "  --jobs N         rows made at once (default: the processor count)\n"
           "  --proof PATTERN  also the client's proof of each row (see orvex-cli proof),\n"
           "                   named as OUT-PATTERN is, e.g. 'proofs/{ИНН}.pdf'\n"
           "  --shop TEXT      the shop's name on the proofs (default: $ORVEX_SHOP_NAME)\n"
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
    if (!renderer.overflows().empty()) return render::describeOverflow(renderer.overflows().front());
    if (s.rvx) io::saveParameters(job.output, doc);
    else io::saveSealPicture(job.output, designPicture(seal, doc.design, s.options, s.transparent));
    if (!job.proof.empty())
        saveTemplateProof(job.proof, doc.design, s.templatePath, templateDoc.design, job.values, s.shop);
    return {};
}

struct Child {
    pid_t pid;
    int pipe;
    int line;
    std::string said;
};

// The table file, read through its descriptor alone: the children forked
// while it is open share its offset, and must find no stdio buffer of it to
// flush.
class TableFile {
public:
    explicit TableFile(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0) throw FileError(path, fileErrorMessage(errno));
    }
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
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    while (in.more()) {
        const std::string a = in.next();
        if (a == "--jobs") jobs = in.intValue(a, 1, 256);
        else if (a == "--size") s.size = in.intValue(a, 1, io::kMaxExportSize);
        else if (a == "--preview") s.previewMode = true;
        else if (a == "--transparent") s.transparent = true;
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
    const io::Document templateDoc = loadDocument(templatePath);
    // The table is read twice, a record at a time: first for what is wrong
    // with it as a whole (a quote left open, a row past the limits, a column
    // missing) and how many rows it has, before anything is made; then each
    // row is made as it is read.
    TableFile tableFile(words[1]);
    const std::vector<std::string> placeholders = model::placeholderNames(templateDoc.design);
    size_t rows = 0;
    io::CsvRecord record;
    namingFile(words[1], [&] {
        io::CsvReader check = tableFile.reader();
        std::vector<std::string> header;
        if (check.next(record)) header = std::move(record.cells);
        while (check.next(record)) ++rows;
        io::BatchPlanner{std::move(header), placeholders, pattern, s.proof};
    });
    io::CsvReader reader = tableFile.reader();
    record = {};
    namingFile(words[1], [&] { return reader.next(record); });
    io::BatchPlanner planner(std::move(record.cells), placeholders, pattern, s.proof);

    // The font engine and the template are read once, before the children share them.
    {
        model::TSealDesign warm = templateDoc.design;
        render::Renderer renderer(warm);
        raster::Bitmap tiny(16, 16, raster::PixelFormat::Rgb555);
        renderer.preview(tiny, 1);
    }

    // The failed rows reported are the first by line, whatever order the
    // children end in; past those only their count is kept, so a table of a
    // million bad rows does not hold a million messages.
    constexpr size_t kMostReported = 1000;
    std::map<int, std::string> failures;  // line -> why
    size_t failed = 0;
    auto fail = [&](int line, std::string why) {
        ++failed;
        failures[line] = std::move(why);
        if (failures.size() > kMostReported) failures.erase(std::prev(failures.end()));
    };
    TerminalProgress terminal;
    ProgressSink* bar = terminal.ifTerminal();
    std::vector<Child> running;
    size_t planned = 0, jobsFailed = 0, seen = 0;
    auto reap = [&] {
        // Wait for any child, then read what it said.
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        const auto it = std::find_if(running.begin(), running.end(), [&](const Child& c) { return c.pid == pid; });
        if (it == running.end()) return;
        char buf[4096];
        for (ssize_t n; (n = ::read(it->pipe, buf, sizeof buf)) > 0;) it->said.append(buf, static_cast<size_t>(n));
        ::close(it->pipe);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fail(it->line, it->said.empty() ? "не сделана (процесс прерван)" : it->said);
            ++jobsFailed;
        }
        running.erase(it);
    };
    for (;;) {
        if (static_cast<int>(running.size()) >= jobs) {
            reap();
            continue;
        }
        if (!namingFile(words[1], [&] { return reader.next(record); })) break;
        if (bar) bar->progress("Строки таблицы: ", static_cast<int>(++seen * 100 / std::max<size_t>(1, rows)));
        io::BatchJob job;
        io::BatchProblem problem;
        if (!planner.plan(record, job, problem)) {
            fail(problem.line, std::move(problem.message));
            continue;
        }
        ++planned;
        // The folders the pattern names are made, as a shop expects of "out/{ИНН}.pdf".
        if (const size_t slash = job.output.rfind('/'); slash != std::string::npos && slash != 0) {
            std::error_code ignored;
            std::filesystem::create_directories(job.output.substr(0, slash), ignored);
        }
        std::fflush(nullptr);
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw FileError(words[1], "no pipe for a row");
        const pid_t pid = ::fork();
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
        running.push_back({pid, fds[0], job.line, {}});
    }
    while (!running.empty()) reap();
    if (bar) bar->clear();

    for (const auto& [line, why] : failures)
        std::fprintf(stderr, "%s, строка %d: %s\n", quotedName(words[1]).c_str(), line, printableMessage(why).c_str());
    if (failed > failures.size()) std::fprintf(stderr, "… и ещё строк с ошибками: %zu\n", failed - failures.size());
    std::fprintf(stderr, "сделано %zu из %zu строк%s\n", planned - jobsFailed, rows,
                 failed == 0 ? "" : (", с ошибками: " + std::to_string(failed)).c_str());
    return failed == 0 ? kExitOk : kExitIo;
}

}  // namespace orvex::cli
