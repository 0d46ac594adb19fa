// The gallery's templates filled with real clients' data measure what a
// shop orders them by: the ink of the PDF, drawn by poppler's own
// rasteriser, is the template's size (or the one --size-mm asks) to a tenth
// of a millimetre, and the data fits.
#include <gtest/gtest.h>

#include "cli_folder.h"
#include "cli_run.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "../unit/io/export_tools.h"

namespace {

class TemplateSizes : public CliFolderTest {
protected:
    TemplateSizes() : CliFolderTest("template-sizes") {}
};

struct Extent {
    double width = 0, height = 0;
};

// The extent of the ink pdftoppm draws, in mm, at 1200 dpi (0.02 mm a pixel).
Extent inkExtentMm(const std::string& pdf) {
    constexpr int kDpi = 1200;
    const std::string png = pdf + "-page";
    if (runShell("pdftoppm -png -singlefile -r " + std::to_string(kDpi) + " '" + pdf + "' '" + png + "'").status != 0)
        return {};
    const auto ink = orvex::io::testing::inkBox(orvex::io::testing::readPngMask(png + ".png"));
    if (ink.right < 0) return {};
    const double mmPerPixel = 25.4 / kDpi;
    return {ink.width() * mmPerPixel, ink.height() * mmPerPixel};
}

struct Case {
    const char* templateName;
    const char* sizeMm;  // --size-mm, or "" for the template's own size
    double width, height;
    std::vector<std::string> values;
};

const std::vector<std::string> kCompany{"Название=ЭНЕРГОСТРОЙ", "ОГРН=1027700132195", "ИНН=7707083893",
                                        "Город=г. Москва"};
const std::vector<std::string> kCopy{"Должность=Генеральный директор", "ФИО=А.В. Константинопольская"};

TEST_F(TemplateSizes, FilledTemplatesMeasureTheirSize) {
    if (!orvex::io::testing::requireTool("pdftoppm")) return;
    const std::vector<Case> cases{
        {"Печать организации", "", 40, 40, kCompany},
        {"Печать организации", "42", 42, 42, kCompany},
        {"Печать организации", "45", 45, 45, kCompany},
        {"Индивидуальный предприниматель", "", 40, 40,
         {"ФИО=Кузнецова Екатерина Александровна", "ОГРНИП=304770000123456", "ИНН=770123456789",
          "Город=г. Тверь"}},
        {"Акционерное общество", "", 40, 40, {"Название=СЕВЕРСТАЛЬ", "Город=г. Череповец"}},
        {"Для документов", "", 40, 40, {"Название=ТЕХНОСЕРВИС", "Город=г. Екатеринбург"}},
        {"Врач", "", 30, 30, {"ФИО=Петрова Анна Владимировна", "Специальность=врач-терапевт", "Номер=7701234"}},
        {"Копия верна", "", 58, 22, kCopy},
        {"Копия верна", "64x26", 64, 26, kCopy},
        {"Копия верна", "70×30", 70, 30, kCopy},
        {"Входящий номер", "", 58, 22, {"Название=ООО «Северо-Западная компания»"}},
        {"Входящий номер", "47х18", 47, 18, {"Название=ООО «Ромашка»"}},
        {"Оплачено", "", 44, 28, {"Название=ООО «Северо-Западная компания»", "Дата=14.12.2026"}},
        {"Оплачено", "55x35", 55, 35, {"Название=ООО «Ромашка» г. Москва", "Дата=14.12.2026"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string what = std::string(c.templateName) + " " + c.sizeMm;
        const std::string rvx = path(std::to_string(++n) + ".rvx"), pdf = path(std::to_string(n) + ".pdf");
        std::string fill = "fill '" + std::string(c.templateName) + "' '" + rvx + "'";
        for (const std::string& v : c.values) fill += " '" + v + "'";
        if (*c.sizeMm) fill += " --size-mm '" + std::string(c.sizeMm) + "'";
        const CliRun filled = run(fill);
        ASSERT_EQ(filled.status, 0) << what << "\n" << filled.output;
        // A shop's real data fits the seal it is ordered for.
        EXPECT_EQ(filled.output, "") << what;
        ASSERT_EQ(run("render --design '" + rvx + "' '" + pdf + "'").status, 0) << what;
        const Extent ink = inkExtentMm(pdf);
        EXPECT_NEAR(ink.width, c.width, 0.1) << what;
        EXPECT_NEAR(ink.height, c.height, 0.1) << what;
    }
}

// batch makes the whole table at the size asked, and says so of no row that fits.
TEST_F(TemplateSizes, BatchMakesTheSizeAsked) {
    {
        std::ofstream table(path("t.csv"), std::ios::binary);
        table << "Название;ОГРН;ИНН;Город\nРОМАШКА;1027700132195;7707083893;г. Тверь\n";
    }
    const CliRun r = run("batch 'Печать организации' '" + path("t.csv") + "' '" + path("{ИНН}.rvx") + "' --size-mm 45");
    ASSERT_EQ(r.status, 0) << r.output;
    const CliRun dump = run("dump '" + path("7707083893.rvx") + "'");
    EXPECT_NE(dump.output.find("\"outlineRadius\": 22.5,"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("\"formSizeMm\": 47,"), std::string::npos) << dump.output;
}

}  // namespace
