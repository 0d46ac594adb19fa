/*
 * Plans one output per table row. BatchPlanner's constructor gathers the needed names: template
 * placeholders first, then the names in both patterns, without duplicates. It matches each name to
 * exactly one header column through columnKey and throws when a column is missing or doubled. plan
 * then reads a row's cells for those names and builds output and proof paths with filledName,
 * which passes cells through fileNamePart and safeFileName. taken_ grows with each accepted row,
 * so the duplicate-name check covers every row planned before.
 */
#include "core/io/batch.h"

#include <algorithm>
#include <array>

#include "core/base/error.h"
#include "core/base/quoting.h"
#include "core/text/utf8.h"

namespace orvex::io {

namespace {

bool isPad(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0'; }

// Characters no file name on some system takes, or that make a name read
// other than it is.
bool unsafeInName(char32_t c) {
    // C0 and C1 controls and DEL first, then the bidirectional marks and embeddings, then path and
    // wildcard punctuation.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    if (c == U'\u200E' || c == U'\u200F' || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return true;
    return std::u32string_view(U"\"*:<>?|\\/").find(c) != std::u32string_view::npos;
}

bool reservedOnWindows(std::string stem) {
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    // Trailing spaces are dropped and ASCII letters are upper-cased, so "con " and "Con" both
    // match "CON".
    for (char& c : stem) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    static constexpr std::array<const char*, 4> plain = {"CON", "PRN", "AUX", "NUL"};
    if (std::find_if(plain.begin(), plain.end(), [&](const char* r) { return stem == r; }) != plain.end()) return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' &&
           stem[3] <= '9';
}

std::string lineBreaksAsLf(const std::string& cell) {
    std::string out;
    for (size_t i = 0; i < cell.size(); ++i) {
        // A CR followed by LF is dropped and a lone CR becomes LF. Example: "a\r\nb\rc" gives
        // "a\nb\nc".
        if (cell[i] != '\r') out += cell[i];
        else if (i + 1 == cell.size() || cell[i + 1] != '\n') out += '\n';
    }
    return out;
}

}  // namespace

std::vector<std::string> patternNames(const std::string& pattern) {
    std::vector<std::string> names;
    for (size_t i = 0; (i = pattern.find('{', i)) != std::string::npos;) {
        const size_t end = pattern.find('}', i + 1);
        if (end == std::string::npos) break;
        const std::string name = pattern.substr(i + 1, end - i - 1);
        // Empty names and names holding another '{' are skipped, and a repeated name is kept once,
        // in first-seen order. Example: "{a{b}" yields nothing.
        if (!name.empty() && name.find('{') == std::string::npos &&
            std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
        i = end + 1;
    }
    return names;
}

std::string columnKey(const std::string& name) {
    std::u32string s = text::fromUtf8(name);
    size_t begin = 0, end = s.size();
    while (begin < end && isPad(s[begin])) ++begin;
    while (end > begin && isPad(s[end - 1])) --end;
    s = s.substr(begin, end - begin);
    for (char32_t& c : s) {
        if (c >= U'A' && c <= U'Z') c += 0x20;
        else if (c >= U'А' && c <= U'Я') c += 0x20;
        else if (c >= U'\u0400' && c <= U'\u040F') c += 0x50;
        // Runs after the case shift: Ё first becomes ё through the 0x50 step and then becomes е.
        if (c == U'ё') c = U'е';
    }
    return text::toUtf8(s);
}

std::string fileNamePart(const std::string& cell) {
    std::u32string s = text::fromUtf8(cell);
    for (char32_t& c : s)
        if (unsafeInName(c)) c = U'_';
    return text::toUtf8(s);
}

std::string safeFileName(const std::string& name) {
    std::string out = name;
    // Each trailing dot or space is replaced, not removed, so ".." becomes "__".
    for (size_t end = out.size(); end > 0 && (out[end - 1] == '.' || out[end - 1] == ' '); --end) out[end - 1] = '_';
    const size_t dot = out.find('.');
    // The stem is the text before the first dot. Example: "con.png" has the reserved stem "con",
    // so the name becomes "_" followed by ".png".
    if (reservedOnWindows(out.substr(0, dot))) {
        std::string renamed(1, '_');
        if (dot != std::string::npos) renamed.append(out, dot);
        out = std::move(renamed);
    }
    return out;
}

namespace {

// The pattern with each {Name} the values have replaced by its value. Each
// folder and file name that takes a cell is made safe as a whole; the
// pattern's own names stay as given, and other braces as they are.
std::string filledName(const std::string& pattern, const std::map<std::string, std::string>& values) {
    std::string out;
    // The pattern is handled one folder or file name at a time, between slashes. from <= size
    // keeps a last, possibly empty, part after a trailing slash.
    for (size_t from = 0; from <= pattern.size();) {
        const size_t slash = std::min(pattern.find('/', from), pattern.size());
        const std::string part = pattern.substr(from, slash - from);
        std::string made;
        bool filled = false;
        for (size_t i = 0; i < part.size();) {
            const size_t open = part.find('{', i);
            const size_t close = open == std::string::npos ? std::string::npos : part.find('}', open + 1);
            if (close == std::string::npos) {
                made += part.substr(i);
                break;
            }
            made += part.substr(i, open - i);
            const auto v = values.find(part.substr(open + 1, close - open - 1));
            // A brace name that has no value is copied back with its braces.
            if (v != values.end()) made += fileNamePart(v->second), filled = true;
            else made += part.substr(open, close - open + 1);
            i = close + 1;
        }
        // Only parts that took a cell are checked against the Windows rules. Example:
        // "out/{ИНН}.pdf" with ИНН = "con" gives "out/_.pdf".
        out += filled ? safeFileName(made) : made;
        if (slash < pattern.size()) out += '/';
        from = slash + 1;
    }
    return out;
}

}  // namespace

BatchPlanner::BatchPlanner(std::vector<std::string> header, const std::vector<std::string>& placeholders,
                           std::string pattern, const std::vector<std::string>& singleLine, std::string proofPattern)
    : header_(std::move(header)), needed_(placeholders), singleLine_(singleLine), pattern_(std::move(pattern)),
      proofPattern_(std::move(proofPattern)) {
    if (header_.empty()) throw Error("таблица пуста: в ней нет даже строки с названиями столбцов");
    for (const std::string* p : {&pattern_, &proofPattern_})
        for (const std::string& n : patternNames(*p))
            if (std::find(needed_.begin(), needed_.end(), n) == needed_.end()) needed_.push_back(n);
    std::string lacking;
    for (const std::string& n : needed_) {
        const std::string key = columnKey(n);
        const auto at = std::find_if(header_.begin(), header_.end(), [&](const std::string& h) { return columnKey(h) == key; });
        if (at == header_.end()) {
            lacking += (lacking.empty() ? "«" : ", «") + n + "»";
            continue;
        }
        // A second column with the same key would leave the value ambiguous, so it is refused.
        const auto again = std::find_if(at + 1, header_.end(), [&](const std::string& h) { return columnKey(h) == key; });
        if (again != header_.end())
            throw Error("в заголовке таблицы два столбца для «" + n + "»: «" + quotedName(*at) + "» и «" +
                        quotedName(*again) + "»");
        // columns_ gets an entry only for found names, but any missing name throws below. After
        // construction, columns_[i] is therefore the column of needed_[i].
        columns_.push_back(static_cast<size_t>(at - header_.begin()));
    }
    if (!lacking.empty()) {
        std::string held;
        for (const std::string& h : header_) held += (held.empty() ? "«" : ", «") + quotedName(h) + "»";
        throw Error("в заголовке таблицы нет столбцов " + lacking + "; в нём: " + held);
    }
}

bool BatchPlanner::plan(const CsvRecord& row, BatchJob& job, BatchProblem& problem) {
    auto skip = [&](const std::string& why, std::string column = {}) {
        problem = {row.line, std::move(column), why};
        return false;
    };
    // A row with a different cell count is skipped before any value is read.
    if (row.cells.size() != header_.size())
        return skip("ячеек " + std::to_string(row.cells.size()) + ", а столбцов " + std::to_string(header_.size()));
    job = {row.line, {}, {}, {}};
    for (size_t i = 0; i < needed_.size(); ++i) {
        const std::string& name = needed_[i];
        const std::string& column = header_[columns_[i]];
        std::string value = lineBreaksAsLf(row.cells[columns_[i]]);
        if (value.empty()) return skip("нет значения для «" + name + "»");
        const bool oneLine = std::find(singleLine_.begin(), singleLine_.end(), name) != singleLine_.end();
        if (oneLine && value.find('\n') != std::string::npos) return skip("перенос строки в тексте по кругу", column);
        job.values[name] = std::move(value);
    }
    job.output = filledName(pattern_, job.values);
    if (!proofPattern_.empty()) job.proof = filledName(proofPattern_, job.values);
    // Equal output and proof names are refused. With no proof pattern, proof is empty, so this
    // fires only for an empty output.
    if (job.proof == job.output) return skip("имя файла «" + quotedName(job.output) + "» у вывода и у макета");
    for (const std::string* name : {&job.output, &job.proof})
        if (const auto at = taken_.find(*name); at != taken_.end())
            return skip("имя файла «" + quotedName(*name) + "» уже у строки " + std::to_string(at->second));
    // Names are recorded only for accepted rows, so a skipped row leaves its names free for later
    // rows.
    taken_.emplace(job.output, row.line);
    if (!job.proof.empty()) taken_.emplace(job.proof, row.line);
    return true;
}

}  // namespace orvex::io
