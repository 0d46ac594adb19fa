// One design per row of a client table: which rows can be made, under which
// output names, and why the others cannot. The table's header names the
// columns; a template's placeholders and the output pattern's {Column}s take
// the row's cells. A header cell names a placeholder whatever its case, its
// spaces at the ends, and ё or е (" инн " is {ИНН}).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/io/csv_table.h"

namespace orvex::io {

struct BatchJob {
    int line = 0;  // of the table, for messages
    std::map<std::string, std::string> values;  // by placeholder name; line breaks as \n
    std::string output;
    std::string proof;  // the client's proof beside the output, when asked
};

struct BatchProblem {
    int line = 0;
    std::string column;   // the header's name of the column at fault, or empty
    std::string message;  // "нет значения для «ИНН»"
};

// The {Name}s of an output pattern such as "out/{ИНН}.pdf".
std::vector<std::string> patternNames(const std::string& pattern);

// What a header cell and a placeholder name are compared as: the ends
// trimmed (spaces, tabs, no-break spaces), lower case, ё as е.
std::string columnKey(const std::string& name);

// A cell as part of a file name that every system takes and a reader sees
// as it is: path separators, "*:<>?| and control characters, and the
// controls that turn text around (U+202A..U+202E, U+2066..U+2069, U+200E,
// U+200F) become "_", so a table cannot name a file outside the pattern's
// folder nor disguise its extension.
std::string fileNamePart(const std::string& cell);

// A whole file or folder name made from cells: its trailing dots and spaces
// (which Windows drops) become "_", and so does a name Windows keeps for its
// devices (CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9, in any case, with or
// without an extension: "con.png" is "_.png"). "." and ".." become "_" and "__".
std::string safeFileName(const std::string& name);

// Rows planned one at a time, as the table is read: what a row needs and the
// output names earlier rows took.
class BatchPlanner {
public:
    // Throws orvex::Error for an empty table (no header), and naming the
    // columns the header lacks (the template's placeholders and the pattern's
    // names) beside those it holds. `singleLine` are the placeholders whose
    // value must not break a line (those of ring texts: a break there would
    // start another ring line). A proof pattern, when given, names each
    // row's proof by the same rules as its output.
    BatchPlanner(std::vector<std::string> header, const std::vector<std::string>& placeholders, std::string pattern,
                 const std::vector<std::string>& singleLine = {}, std::string proofPattern = {});

    // A row's job, or why it is skipped: a number of cells other than the
    // header's, no value for a placeholder or pattern name, a line break in a
    // single-line value, or an output or proof name an earlier row (or the
    // row's other file) has.
    bool plan(const CsvRecord& row, BatchJob& job, BatchProblem& problem);

private:
    std::vector<std::string> header_, needed_, singleLine_;
    std::vector<size_t> columns_;  // of each needed name, in the header
    std::string pattern_, proofPattern_;
    std::map<std::string, int> taken_;  // output name -> the line that has it
};

}  // namespace orvex::io
