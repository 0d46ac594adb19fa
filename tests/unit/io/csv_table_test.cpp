// Client tables as offices export them: encodings, separators, quotes.
#include "core/io/csv_table.h"

#include <gtest/gtest.h>

#include "core/base/error.h"
#include "core/text/codepage.h"
#include "core/text/utf8.h"

namespace orvex::io {
namespace {

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

using Cells = std::vector<std::string>;

// A table whose rows after the first megabyte come from its source a byte at
// a time: every state a record carries across chunks (a quote, a doubled
// quote, CR before LF, a UTF-8 sequence) is cut somewhere.
std::vector<CsvRecord> readStreamed(const std::string& text, size_t step) {
    size_t at = 0;
    CsvReader reader([&](uint8_t* into, size_t most) {
        const size_t n = std::min({most, step, text.size() - at});
        std::copy_n(text.data() + at, n, into);
        at += n;
        return n;
    });
    std::vector<CsvRecord> records;
    for (CsvRecord r; reader.next(r);) records.push_back(std::move(r));
    return records;
}

TEST(Csv, SeparatorsQuotesAndLineBreaks) {
    struct Case {
        const char* name;
        std::string text;
        char separator;
        Cells header;
        std::vector<Cells> rows;
        std::vector<int> lines;
    } cases[] = {
        {"comma", "Название,ИНН\nРОМАШКА,7707083893\n", ',', {"Название", "ИНН"}, {{"РОМАШКА", "7707083893"}}, {2}},
        {"semicolon, CRLF, no final break", "Название;ИНН\r\nРОМАШКА;7707083893\r\nЛЮТИК;500100732259",
         ';', {"Название", "ИНН"}, {{"РОМАШКА", "7707083893"}, {"ЛЮТИК", "500100732259"}}, {2, 3}},
        {"quotes with separators, doubled quotes and a line break",
         "Название;Адрес\n\"ООО \"\"РОМАШКА\"\"\";\"г. Москва;\nул. Ленина, 1\"\nЛЮТИК;Тверь\n", ';',
         {"Название", "Адрес"}, {{"ООО \"РОМАШКА\"", "г. Москва;\nул. Ленина, 1"}, {"ЛЮТИК", "Тверь"}}, {2, 4}},
        {"blank lines are no rows, empty cells are", "a,b\n\n1,\n\n,2\n", ',', {"a", "b"}, {{"1", ""}, {"", "2"}},
         {3, 5}},
        {"tabs", "a\tb\n1\t2\n", '\t', {"a", "b"}, {{"1", "2"}}, {2}},
        {"a quote inside an unquoted field is a character", "a,b\nx\"y,2\n", ',', {"a", "b"}, {{"x\"y", "2"}}, {2}},
        {"a lone CR breaks a line, CRLF inside quotes is kept", "a;b\r1;\"x\r\ny\"\r\n2;3", ';', {"a", "b"},
         {{"1", "x\r\ny"}, {"2", "3"}}, {2, 4}},
        {"text after a closing quote joins the cell", "a,b\n\"x\"y,\"\"\n", ',', {"a", "b"}, {{"xy", ""}}, {2}},
        {"cells lose spaces, tabs and no-break spaces at their ends, quoted or not",
         "a; b \n  1 ;\t\xC2\xA0x y\xC2\xA0 \n\"  z  \";\" \"\n", ';', {"a", "b"}, {{"1", "x y"}, {"z", ""}}, {2, 3}},
        {"rows of separators or spaces are blank", "a;b\n;\n   \n;;;\n\t; \xC2\xA0;\"\"\n1;2\n;\n", ';', {"a", "b"},
         {{"1", "2"}}, {6}},
        {"ragged rows keep their cells", "a;b;c\n1;2\n1;2;3;4\n", ';', {"a", "b", "c"}, {{"1", "2"}, {"1", "2", "3", "4"}},
         {2, 3}},
    };
    for (const Case& c : cases) {
        const CsvTable t = readCsv(bytes(c.text));
        EXPECT_EQ(t.separator, c.separator) << c.name;
        EXPECT_EQ(t.header, c.header) << c.name;
        ASSERT_EQ(t.rows.size(), c.rows.size()) << c.name;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(t.rows[i].cells, c.rows[i]) << c.name << " row " << i;
            EXPECT_EQ(t.rows[i].line, c.lines[i]) << c.name << " row " << i;
        }
        EXPECT_FALSE(t.windows1251) << c.name;

        // The same rows past the head, read a byte at a time, are the same
        // records on lines further down.
        const size_t breakAt = c.text.find_first_of("\r\n");
        const std::string header = c.text.substr(0, breakAt) + "\n";
        std::string padded = header;
        int padLines = 0;
        while (padded.size() <= kCsvEncodingHeadBytes) padded += header, ++padLines;
        padded += c.text.substr(breakAt + (c.text.compare(breakAt, 2, "\r\n") == 0 ? 2 : 1));
        const std::vector<CsvRecord> streamed = readStreamed(padded, 1);
        ASSERT_EQ(streamed.size(), 1 + padLines + c.rows.size()) << c.name;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const CsvRecord& r = streamed[1 + padLines + i];
            EXPECT_EQ(r.cells, c.rows[i]) << c.name << " streamed row " << i;
            EXPECT_EQ(r.line, c.lines[i] + padLines) << c.name << " streamed row " << i;
        }
    }
}

TEST(Csv, ByteOrderMarkAndWindows1251) {
    const CsvTable bom = readCsv(bytes("\xEF\xBB\xBFНазвание;ИНН\nРОМАШКА;1\n"));
    EXPECT_EQ(bom.header.front(), "Название");
    // The same table as Excel saves it on a Russian Windows.
    const std::string cp1251 = text::toCp1251(U"Название;Город\n\"ООО «РОМАШКА»\";Москва\n");
    const CsvTable t = readCsv(bytes(cp1251));
    EXPECT_TRUE(t.windows1251);
    EXPECT_EQ(t.header, (Cells{"Название", "Город"}));
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].cells, (Cells{"ООО «РОМАШКА»", "Москва"}));
}

std::string utf16(const std::u32string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    auto unit = [&](uint32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    };
    for (const char32_t c : text) {
        if (c < 0x10000) unit(c);
        else unit(0xD800 + ((c - 0x10000) >> 10)), unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    return out;
}

// Excel's "Unicode text": UTF-16 with a byte order mark, tab-separated.
// Read whole and a byte at a time, a unit and a surrogate pair are cut
// everywhere; the separator is found in the converted text.
TEST(Csv, Utf16WithByteOrderMark) {
    const std::u32string table = U"Название\tИНН\n\"ООО «ЛУЧ» 𝔸\"\t 7707083893 \r\n\t\n\"г. Тула,\nЦентр\"\t1\n";
    for (const bool bigEndian : {false, true}) {
        const std::string text = utf16(table, bigEndian);
        for (const size_t step : {text.size(), size_t{1}}) {
            const std::vector<CsvRecord> r = readStreamed(text, step);
            ASSERT_EQ(r.size(), 3u) << bigEndian << step;
            EXPECT_EQ(r[0].cells, (Cells{"Название", "ИНН"}));
            EXPECT_EQ(r[1].cells, (Cells{"ООО «ЛУЧ» 𝔸", "7707083893"}));
            EXPECT_EQ(r[2].cells, (Cells{"г. Тула,\nЦентр", "1"}));
            EXPECT_EQ(r[2].line, 4);
        }
        EXPECT_EQ(readCsv(bytes(text)).separator, '\t');
        EXPECT_FALSE(readCsv(bytes(text)).windows1251);
    }
    // A lone half of a surrogate pair, or a byte left over at the end, is
    // named by its line and its byte.
    const std::string before = utf16(U"a\tb\n1\t", false);  // 14 bytes with the mark
    for (const std::string& broken : {before + std::string("\x00\xD8", 2) + utf16(U"x\n", false).substr(2),
                                      before + std::string("\x00\xDC", 2), before + "x"}) {
        try {
            readCsv(bytes(broken));
            FAIL() << "read";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "строка 2, байт 14: текст UTF-16 повреждён (половина пары знаков или лишний байт)");
        }
    }
}

// Which encoding a table is in, decided on its head, and the bytes no
// encoding of the table explains, named by line and offset.
TEST(Csv, MixedAndUndefinedBytesAreNamed) {
    struct Case {
        const char* name;
        std::string text;
        std::string refusal;  // empty: read as Windows-1251
    } cases[] = {
        {"a UTF-8 table with one line from Windows-1251",
         "Название;Город\nРОМАШКА;Москва\n" + text::toCp1251(U"ЛЮТИК;Тверь") + "\nВАСИЛЁК;Тула\n",
         "строка 3, байт 56: текст не в UTF-8, хотя остальная таблица в UTF-8"},
        {"a UTF-8 byte order mark before Windows-1251", "\xEF\xBB\xBF" + text::toCp1251(U"Название;Город\n"),
         "строка 1, байт 3: текст не в UTF-8, хотя остальная таблица в UTF-8"},
        // "Р»" is D0 BB, well-formed UTF-8 (л); the rest is not.
        {"Windows-1251 with a pair that reads as UTF-8", text::toCp1251(U"Название;Город\n«ВЕТЕР»;Москва\n"), ""},
        {"0x98, which Windows-1251 leaves undefined", text::toCp1251(U"Название;Город\nЛУЧ;Тверь") + "\x98\n",
         "строка 2, байт 24: байта 0x98 нет в кодировке Windows-1251"},
    };
    for (const Case& c : cases) {
        try {
            const CsvTable t = readCsv(bytes(c.text));
            EXPECT_TRUE(c.refusal.empty()) << c.name << ": read";
            EXPECT_TRUE(t.windows1251) << c.name;
            EXPECT_EQ(t.header, (Cells{"Название", "Город"})) << c.name;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.refusal, 0), 0u) << c.name << ": " << e.what();
            EXPECT_FALSE(c.refusal.empty()) << c.name;
        }
    }
}

TEST(Csv, QuoteLeftOpenNamesItsLine) {
    try {
        readCsv(bytes("a;b\n1;2\n\"open;3\n4;5\n"));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("строка 3"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(readCsv({}).header.empty());
}

// The limits at their boundary: a table at a limit is read, one past it is
// refused naming the record's line and the column.
TEST(Csv, LimitsNameTheLineAndTheColumn) {
    auto columns = [](size_t n, const std::string& cell) {
        std::string row = cell;
        for (size_t i = 1; i < n; ++i) row += ";" + cell;
        return row + "\n";
    };
    const std::string cell(kMaxCsvCellBytes, 'a');
    const std::string cyrillic = text::toCp1251(std::u32string(kMaxCsvCellBytes / 2, U'Я'));  // 2 UTF-8 bytes each
    const size_t fullCells = kMaxCsvRecordBytes / kMaxCsvCellBytes;
    struct Case {
        const char* name;
        std::string text;
        std::string refusal;  // empty: read
    } cases[] = {
        {"columns at the limit", columns(kMaxCsvColumns, "h") + columns(kMaxCsvColumns, "1"), ""},
        {"a header a column over", columns(kMaxCsvColumns + 1, "h"),
         "строка 1, столбец 1025: в таблице не больше 1024 столбцов"},
        {"a row a column over", "a;b\n\n" + columns(kMaxCsvColumns + 1, ""),
         "строка 3, столбец 1025: в таблице не больше 1024 столбцов"},
        {"a cell at the limit", "a;b\n1;" + cell + "\n", ""},
        {"a cell a byte over", "a;b\n1;" + cell + "b\n", "строка 2, столбец 2: в ячейке не больше 16384 байт"},
        {"a quoted cell over, begun on an earlier line", "a;b\n1;2\n\"x\n" + cell + "\";3\n",
         "строка 3, столбец 1: в ячейке не больше 16384 байт"},
        {"a Windows-1251 cell counts its UTF-8", "a;b\n1;" + cyrillic + "\xDF\n",
         "строка 2, столбец 2: в ячейке не больше 16384 байт"},
        {"a record at the limit", "a;b\n" + columns(fullCells, cell), ""},
        {"a record a byte over", "a;b\n" + columns(fullCells, cell).substr(0, fullCells * (cell.size() + 1) - 1) + ";x\n",
         "строка 2, столбец 17: в строке таблицы не больше 262144 байт"},
    };
    for (const Case& c : cases) {
        try {
            const CsvTable t = readCsv(bytes(c.text));
            EXPECT_TRUE(c.refusal.empty()) << c.name << ": read";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), c.refusal) << c.name;
        }
    }
}

// An endless row of separators and endless quoted cells are refused once
// the reader has taken the head and a chunk, holding no more than those and
// one record at the limits.
TEST(Csv, AnEndlessRowIsRefusedInBoundedMemory) {
    // A quote, then the pattern over and over; in UTF-16 each character takes
    // two bytes after the byte order mark, and the converter one more chunk.
    for (const bool utf16 : {false, true}) {
        for (const std::string pattern : {";", "a", "a\n"}) {
            uint64_t given = 0;
            auto character = [&](uint64_t k) { return k == 0 ? '"' : pattern[k % pattern.size()]; };
            CsvReader reader([&](uint8_t* into, size_t most) {
                if (given >= (uint64_t{64} << 20)) return size_t{0};  // an end, so a missed limit fails instead of hanging
                for (size_t i = 0; i < most; ++i) {
                    const uint64_t k = given + i;
                    into[i] = !utf16 ? static_cast<uint8_t>(character(k))
                              : k < 2 ? (k == 0 ? 0xFF : 0xFE)
                              : (k - 2) % 2 == 0 ? static_cast<uint8_t>(character((k - 2) / 2))
                                                 : 0;
                }
                given += most;
                return most;
            });
            CsvRecord record;
            EXPECT_THROW(reader.next(record), Error) << pattern << utf16;
            EXPECT_EQ(reader.utf16(), utf16);
            const size_t converter = utf16 ? kCsvChunkBytes : 0;
            EXPECT_LE(given, (utf16 ? 2 : 1) * (kCsvEncodingHeadBytes + kCsvChunkBytes) + converter) << pattern << utf16;
            EXPECT_LE(reader.heldBytes(), kCsvEncodingHeadBytes + kMaxCsvRecordBytes + kMaxCsvCellBytes +
                                              kMaxCsvColumns * sizeof(std::string) + converter + 16)
                << pattern << utf16;
        }
    }
}

// UTF-8 is decided on the first megabyte: a table that is UTF-8 there and
// Windows-1251 further on is refused at the line that is not, not misread.
TEST(Csv, EncodingIsDecidedOnTheHead) {
    std::string head = "a;b\n";
    int lines = 1;
    while (head.size() <= kCsvEncodingHeadBytes) head += "Я;1\n", ++lines;
    try {
        readCsv(bytes(head + "1;" + text::toCp1251(U"Москва") + "\n"));
        FAIL() << "read";
    } catch (const Error& e) {
        // The stray byte is the first of "Москва", after the line's "1;".
        EXPECT_EQ(std::string(e.what()).rfind("строка " + std::to_string(lines + 1) + ", байт " +
                                                  std::to_string(head.size() + 2) + ": текст не в UTF-8",
                                              0),
                  0u)
            << e.what();
    }
    // A UTF-8 sequence cut by the head's end is judged with its rest.
    std::string cut = "a\n";
    while (cut.size() < kCsvEncodingHeadBytes - 200) cut += std::string(99, 'x') + "\n";
    cut += std::string(kCsvEncodingHeadBytes - 1 - cut.size(), 'x') + "Я\n";
    ASSERT_EQ(cut[kCsvEncodingHeadBytes - 1], '\xD0');
    const CsvTable t = readCsv(bytes(cut));
    EXPECT_FALSE(t.windows1251);
    EXPECT_EQ(t.rows.back().cells[0].substr(t.rows.back().cells[0].size() - 2), "Я");
}

}  // namespace
}  // namespace orvex::io
