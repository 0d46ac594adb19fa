// One design per row of a client table: which rows can be made, under which
// output names, and why the others cannot. The table's header names the
// columns; a template's placeholders and the output pattern's {Column}s take
// the row's cells.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/io/csv_table.h"

namespace orvex::io {

struct BatchJob {
    int line = 0;  // of the table, for messages
    std::map<std::string, std::string> values;
    std::string output;
    std::string proof;  // the client's proof beside the output, when asked
};

struct BatchProblem {
    int line = 0;
    std::string message;  // "нет значения для «ИНН»"
};

struct BatchPlan {
    std::vector<BatchJob> jobs;
    std::vector<BatchProblem> problems;  // rows skipped, in table order
};

// The {Name}s of an output pattern such as "out/{ИНН}.pdf".
std::vector<std::string> patternNames(const std::string& pattern);

// A cell as part of a file name: path separators and control characters
// become "_", so a table cannot name a file outside the pattern's folder.
std::string fileNamePart(const std::string& cell);

// Rows planned one at a time, as the table is read: what a row needs and the
// output names earlier rows took.
class BatchPlanner {
public:
    // Throws orvex::Error naming the columns the header lacks (the template's
    // placeholders and the patterns' names). A proof pattern, when given,
    // names each row's proof by the same rules as its output.
    BatchPlanner(std::vector<std::string> header, const std::vector<std::string>& placeholders, std::string pattern,
                 std::string proofPattern = {});

    // A row's job, or why it is skipped: a number of cells other than the
    // header's, no value for a placeholder or pattern name, or an output or
    // proof name an earlier row (or the row's other file) has.
    bool plan(const CsvRecord& row, BatchJob& job, BatchProblem& problem);

private:
    std::vector<std::string> header_, needed_;
    std::string pattern_, proofPattern_;
    std::map<std::string, int> taken_;  // output name -> the line that has it
};

// The whole table planned at once.
BatchPlan planBatch(const CsvTable& table, const std::vector<std::string>& placeholders, const std::string& pattern);

}  // namespace orvex::io
