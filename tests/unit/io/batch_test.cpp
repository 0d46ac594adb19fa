// Rows of a client table planned into jobs: which column a placeholder takes,
// what a row's values may hold, and the output names a row makes.
#include "core/io/batch.h"

#include <gtest/gtest.h>

#include "core/base/error.h"

namespace orvex::io {
namespace {

using Cells = std::vector<std::string>;

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

// A header as office programs write it names the template's placeholders.
TEST(Batch, HeaderCellsNamePlaceholdersWhateverTheirCaseSpacesOrYo) {
    BatchPlanner planner({" инн ", "НАЗВАНИЕ\xC2\xA0", "\tЁлка", "Прочее"}, {"Название", "Елка", "ИНН"}, "{ИНН}.rvx");
    BatchJob job;
    BatchProblem problem;
    ASSERT_TRUE(planner.plan({2, {"7707083893", "РОМАШКА", "ель", "x"}}, job, problem)) << problem.message;
    EXPECT_EQ(job.values, (std::map<std::string, std::string>{{"Название", "РОМАШКА"}, {"Елка", "ель"}, {"ИНН", "7707083893"}}));
    EXPECT_EQ(job.output, "7707083893.rvx");

    EXPECT_EQ(errorOf([] { BatchPlanner({"Название", " инн"}, {"Название", "ОГРН", "Город"}, "{ИНН}.png"); }),
              "в заголовке таблицы нет столбцов «ОГРН», «Город»; в нём: «Название», « инн»");
    EXPECT_EQ(errorOf([] { BatchPlanner({"ИНН", "инн "}, {"ИНН"}, "x.png"); }),
              "в заголовке таблицы два столбца для «ИНН»: «ИНН» и «инн »");
    EXPECT_EQ(errorOf([] { BatchPlanner({}, {"ИНН"}, "x.png"); }).rfind("таблица пуста", 0), 0u);
}

// A line break in a ring text would start another ring line: the row is
// refused naming the column; in the center text it is a paragraph.
TEST(Batch, LineBreaksAreParagraphsOnlyOutsideRings) {
    BatchPlanner planner({"Название", "Город"}, {"Название", "Город"}, "{Город}.rvx", {"Название"});
    BatchJob job;
    BatchProblem problem;
    ASSERT_TRUE(planner.plan({2, {"РОМАШКА", "г. Тула,\r\nЦентр\rЮг"}}, job, problem)) << problem.message;
    EXPECT_EQ(job.values["Город"], "г. Тула,\nЦентр\nЮг");
    EXPECT_FALSE(planner.plan({3, {"ООО\nРОМАШКА", "Тверь"}}, job, problem));
    EXPECT_EQ(problem.line, 3);
    EXPECT_EQ(problem.column, "Название");
    EXPECT_EQ(problem.message, "перенос строки в тексте по кругу");
}

// Output names every system takes and a reader sees as they are, still
// within the pattern's folder.
TEST(Batch, OutputNamesAreSafeEverywhere) {
    struct Case {
        std::string pattern, cell, output;
    } cases[] = {
        {"out/{X}.png", "a\"b*c:d<e>f?g|h\\i/j", "out/a_b_c_d_e_f_g_h_i_j.png"},
        {"out/{X}.png", "ООО «РОМАШКА» №1", "out/ООО «РОМАШКА» №1.png"},
        {"out/{X}.png", "a\tb\x1B[2J\x7F", "out/a_b_[2J_.png"},
        {"out/{X}.png", "\xC2\x85x", "out/_x.png"},                                     // C1 control
        {"out/{X}.png", "счёт\u202Egnp.exe", "out/счёт_gnp.exe.png"},                 // right-to-left override
        {"out/{X}.png", "\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069\u200E\u200F", "out/__________.png"},
        {"out/{X}.png", "con", "out/_.png"},
        {"out/{X}.png", "Com1", "out/_.png"},
        {"out/{X}.png", "LPT9.old", "out/_.old.png"},
        {"out/{X}.png", "nul ", "out/_.png"},
        {"out/{X}.png", "AUX", "out/_.png"},
        {"out/{X}.png", "prn", "out/_.png"},
        {"out/{X}.png", "COM10", "out/COM10.png"},
        {"out/{X}.png", "CONSOLE", "out/CONSOLE.png"},
        {"out/{X}.png", "LPT0", "out/LPT0.png"},
        {"out/{X}", "ООО. ", "out/ООО__"},
        {"out/{X}", ".", "out/_"},
        {"out/{X}", "..", "out/__"},
        {"out/{X}{X}", ".", "out/__"},
        {"{X}/a.png", "Aux.txt", "_.txt/a.png"},
        {"{X}/a.png", "..", "__/a.png"},
        {"con/{X}.png", "1", "con/1.png"},  // the pattern's own names stay as given
    };
    for (const Case& c : cases) {
        BatchPlanner planner({"X"}, {}, c.pattern);
        BatchJob job;
        BatchProblem problem;
        ASSERT_TRUE(planner.plan({2, {c.cell}}, job, problem)) << c.cell << ": " << problem.message;
        EXPECT_EQ(job.output, c.output) << c.cell;
    }
    // Cells that differ only in what was replaced name one file.
    BatchPlanner planner({"X"}, {}, "{X}.png");
    BatchJob job;
    BatchProblem problem;
    EXPECT_TRUE(planner.plan({2, {"a|b"}}, job, problem));
    EXPECT_FALSE(planner.plan({3, {"a?b"}}, job, problem));
    EXPECT_EQ(problem.message, "имя файла «a_b.png» уже у строки 2");
}

}  // namespace
}  // namespace orvex::io
