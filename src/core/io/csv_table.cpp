#include "core/io/csv_table.h"

#include <algorithm>

#include "core/base/error.h"
#include "core/base/quoting.h"
#include "core/text/codepage.h"
#include "core/text/utf8.h"

namespace orvex::io {

namespace {

// The separator the header row uses most, outside quotes.
char separatorOf(const std::string& text) {
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r')) break;
        else if (!quoted) comma += c == ',', semicolon += c == ';', tab += c == '\t';
    }
    if (tab > comma && tab > semicolon) return '\t';
    return semicolon >= comma && semicolon > 0 ? ';' : ',';
}

}  // namespace

CsvTable readCsv(const std::vector<uint8_t>& bytes) {
    CsvTable table;
    std::string text(bytes.begin(), bytes.end());
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    if (!isUtf8(text)) {
        text = text::toUtf8(text::fromCp1251(text));
        table.windows1251 = true;
    }
    table.separator = separatorOf(text);

    std::vector<std::vector<std::string>> records;
    std::vector<int> lines;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false, fieldStarted = false, recordHasText = false;
    int line = 1, recordLine = 1;
    auto endField = [&] {
        record.push_back(field);
        field.clear();
        fieldStarted = false;
    };
    auto endRecord = [&] {
        endField();
        if (recordHasText) {
            records.push_back(std::move(record));
            lines.push_back(recordLine);
        }
        record.clear();
        recordHasText = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == '"' && !fieldStarted) {
            quoted = fieldStarted = recordHasText = true;
        } else if (c == table.separator) {
            endField();
            recordHasText = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRecord();
            ++line;
            recordLine = line;
        } else {
            field += c;
            fieldStarted = recordHasText = true;
        }
    }
    if (quoted) throw Error("строка " + std::to_string(recordLine) + ": кавычка не закрыта до конца файла");
    endRecord();

    if (records.empty()) return table;
    table.header = std::move(records.front());
    for (size_t r = 1; r < records.size(); ++r) table.rows.push_back({lines[r], std::move(records[r])});
    return table;
}

}  // namespace orvex::io
