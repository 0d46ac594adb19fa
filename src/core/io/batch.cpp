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

BatchPlan planBatch(const CsvTable& table, const std::vector<std::string>& placeholders, const std::string& pattern) {
    std::vector<std::string> needed = placeholders;
    for (const std::string& n : patternNames(pattern))
        if (std::find(needed.begin(), needed.end(), n) == needed.end()) needed.push_back(n);
    std::string lacking;
    for (const std::string& n : needed)
        if (std::find(table.header.begin(), table.header.end(), n) == table.header.end())
            lacking += (lacking.empty() ? "«" : ", «") + n + "»";
    if (!lacking.empty()) throw Error("в заголовке таблицы нет столбцов " + lacking);

    BatchPlan plan;
    std::map<std::string, int> taken;  // output name -> the line that has it
    for (const CsvTable::Row& row : table.rows) {
        auto skip = [&](const std::string& why) { plan.problems.push_back({row.line, why}); };
        if (row.cells.size() != table.header.size()) {
            skip("ячеек " + std::to_string(row.cells.size()) + ", а столбцов " + std::to_string(table.header.size()));
            continue;
        }
        BatchJob job{row.line, {}, {}};
        for (size_t c = 0; c < table.header.size(); ++c) job.values[table.header[c]] = row.cells[c];
        const auto empty = std::find_if(needed.begin(), needed.end(), [&](const std::string& n) {
            return job.values[n].find_first_not_of(" \t") == std::string::npos;
        });
        if (empty != needed.end()) {
            skip("нет значения для «" + *empty + "»");
            continue;
        }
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
            const auto v = job.values.find(name);
            out += v != job.values.end() ? fileNamePart(v->second) : pattern.substr(open, close - open + 1);
            i = close + 1;
        }
        const auto [at, fresh] = taken.emplace(out, row.line);
        if (!fresh) {
            skip("имя файла «" + out + "» уже у строки " + std::to_string(at->second));
            continue;
        }
        job.output = out;
        plan.jobs.push_back(std::move(job));
    }
    return plan;
}

}  // namespace orvex::io
