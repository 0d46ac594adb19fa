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

// Throws orvex::Error naming the columns the header lacks (the template's
// placeholders and the pattern's names); every row is then checked: the
// number of cells, a value for every placeholder and pattern name, and an
// output name no earlier row has.
BatchPlan planBatch(const CsvTable& table, const std::vector<std::string>& placeholders, const std::string& pattern);

}  // namespace orvex::io
