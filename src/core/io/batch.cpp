#include "core/io/batch.h"

#include <algorithm>

#include "core/base/error.h"

namespace orvex::io {

std::vector<std::string> patternNames(const std::string& pattern) {
    std::vector<std::string> names;
    for (size_t i = 0; (i = pattern.find('{', i)) != std::string::npos;) {
        const size_t end = pattern.find('}', i + 1);
        if (end == std::string::npos) break;
        const std::string name = pattern.substr(i + 1, end - i - 1);
        if (!name.empty() && name.find('{') == std::string::npos &&
            std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
        i = end + 1;
    }
    return names;
}

std::string fileNamePart(const std::string& cell) {
    std::string out;
    for (const char c : cell) out += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    if (out == "." || out == "..") out = "_";
    return out;
}

namespace {

// A pattern with each {Name} the values have replaced by its value as part of
// a file name; other braces stay as they are.
std::string filled(const std::string& pattern, const std::map<std::string, std::string>& values) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const size_t open = pattern.find('{', i);
        const size_t close = open == std::string::npos ? std::string::npos : pattern.find('}', open + 1);
        if (close == std::string::npos) {
            out += pattern.substr(i);
            break;
        }
        const std::string name = pattern.substr(open + 1, close - open - 1);
        out += pattern.substr(i, open - i);
        const auto v = values.find(name);
        out += v != values.end() ? fileNamePart(v->second) : pattern.substr(open, close - open + 1);
        i = close + 1;
    }
    return out;
}

}  // namespace

BatchPlanner::BatchPlanner(std::vector<std::string> header, const std::vector<std::string>& placeholders,
                           std::string pattern, std::string proofPattern)
    : header_(std::move(header)), needed_(placeholders), pattern_(std::move(pattern)),
      proofPattern_(std::move(proofPattern)) {
    for (const std::string* p : {&pattern_, &proofPattern_})
        for (const std::string& n : patternNames(*p))
            if (std::find(needed_.begin(), needed_.end(), n) == needed_.end()) needed_.push_back(n);
    std::string lacking;
    for (const std::string& n : needed_)
        if (std::find(header_.begin(), header_.end(), n) == header_.end())
            lacking += (lacking.empty() ? "«" : ", «") + n + "»";
    if (!lacking.empty()) throw Error("в заголовке таблицы нет столбцов " + lacking);
}

bool BatchPlanner::plan(const CsvRecord& row, BatchJob& job, BatchProblem& problem) {
    auto skip = [&](const std::string& why) {
        problem = {row.line, why};
        return false;
    };
    if (row.cells.size() != header_.size())
        return skip("ячеек " + std::to_string(row.cells.size()) + ", а столбцов " + std::to_string(header_.size()));
    job = {row.line, {}, {}, {}};
    for (size_t c = 0; c < header_.size(); ++c) job.values[header_[c]] = row.cells[c];
    const auto empty = std::find_if(needed_.begin(), needed_.end(), [&](const std::string& n) {
        return job.values[n].find_first_not_of(" \t") == std::string::npos;
    });
    if (empty != needed_.end()) return skip("нет значения для «" + *empty + "»");
    job.output = filled(pattern_, job.values);
    if (!proofPattern_.empty()) job.proof = filled(proofPattern_, job.values);
    if (job.proof == job.output) return skip("имя файла «" + job.output + "» у вывода и у макета");
    for (const std::string* name : {&job.output, &job.proof})
        if (const auto at = taken_.find(*name); at != taken_.end())
            return skip("имя файла «" + *name + "» уже у строки " + std::to_string(at->second));
    taken_.emplace(job.output, row.line);
    if (!job.proof.empty()) taken_.emplace(job.proof, row.line);
    return true;
}


BatchPlan planBatch(const CsvTable& table, const std::vector<std::string>& placeholders, const std::string& pattern) {
    BatchPlanner planner(table.header, placeholders, pattern);
    BatchPlan plan;
    for (const CsvTable::Row& row : table.rows) {
        BatchJob job;
        BatchProblem problem;
        if (planner.plan(row, job, problem)) plan.jobs.push_back(std::move(job));
        else plan.problems.push_back(std::move(problem));
    }
    return plan;
}

}  // namespace orvex::io
