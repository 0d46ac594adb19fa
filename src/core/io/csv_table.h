// Client tables as offices export them: CSV in UTF-8 (with or without a byte
// order mark) or Windows-1251, fields separated by commas, semicolons or
// tabs (whichever the header row uses most), quoted as RFC 4180 has it:
// "…" around a field that holds a separator, a quote ("") or a line break.
// The first record is the header that names the columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::io {

struct CsvTable {
    std::vector<std::string> header;  // UTF-8
    struct Row {
        int line = 0;  // the line of the file the record starts on, from 1
        std::vector<std::string> cells;
    };
    std::vector<Row> rows;  // blank lines are no rows
    char separator = ',';
    bool windows1251 = false;  // the file was not UTF-8
};

// Throws orvex::Error for a quote left open at the end of the file.
CsvTable readCsv(const std::vector<uint8_t>& bytes);

}  // namespace orvex::io
