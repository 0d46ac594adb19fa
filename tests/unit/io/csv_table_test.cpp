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

TEST(Csv, QuoteLeftOpenNamesItsLine) {
    try {
        readCsv(bytes("a;b\n1;2\n\"open;3\n4;5\n"));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("строка 3"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(readCsv({}).header.empty());
}

}  // namespace
}  // namespace orvex::io
