// Placeholders of templates: found in text order, filled in the placeholder's
// own style, malformed braces left alone, missing values reported.
#include "core/model/placeholders.h"

#include <gtest/gtest.h>

#include "core/text/utf8.h"

namespace orvex::model {
namespace {

text::StyledText plain(const std::string& utf8, const text::CharStyle& style = {}) {
    text::StyledText t;
    t.setPlain(text::fromUtf8(utf8), style);
    return t;
}

TEST(Placeholders, NamesInTheOrderTheyFirstAppear) {
    TSealDesign d;
    d.upperText = plain("ООО «{Название}» * {Город} *\nОГРН {ОГРН}");
    d.lowerText = plain("{Город} {ИНН}");
    d.center.centerText = plain("{Название}\n{Дата}");
    EXPECT_EQ(placeholderNames(d), (std::vector<std::string>{"Название", "Город", "ОГРН", "ИНН", "Дата"}));
}

TEST(Placeholders, BracesThatAreNoPlaceholderStay) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"{}", {}},
        {"{", {}},
        {"a}b{", {}},
        {"{a{b}", {"b"}},          // the inner pair
        {"{a\nb}", {}},             // no line break inside
        {"{{x}}", {"x"}},
        {"{12345678901234567890123456789012345678901234567890123456789012345}", {}},  // 65 characters
    };
    for (const Case& c : cases) {
        TSealDesign d;
        d.upperText = plain(c.text);
        EXPECT_EQ(placeholderNames(d), c.names) << c.text;
        const TSealDesign before = d;
        fillPlaceholders(d, {{"a", "A"}});
        EXPECT_EQ(d.upperText.text(), before.upperText.text()) << c.text;
    }
}

TEST(Placeholders, FilledInThePlaceholdersStyle) {
    text::CharStyle normal, bold;
    bold.bold = true;
    bold.sizePt = 20;
    TSealDesign d;
    d.upperText = plain("ООО «", normal);
    d.upperText.append(U"{Название}", bold);
    d.upperText.append(U"» {Город} {Нет}", normal);
    const std::vector<std::string> missing = fillPlaceholders(d, {{"Название", "РОМАШКА"}, {"Город", "Москва\nРоссия"}});
    EXPECT_EQ(missing, std::vector<std::string>{"Нет"});
    EXPECT_EQ(text::toUtf8(d.upperText.text()), "ООО «РОМАШКА» Москва\nРоссия {Нет}");
    const auto& styles = d.upperText.styles();
    ASSERT_EQ(styles.size(), d.upperText.text().size());
    EXPECT_EQ(styles[4], normal);  // «
    for (int i = 5; i < 12; ++i) EXPECT_EQ(styles[static_cast<size_t>(i)], bold) << i;
    EXPECT_EQ(styles[12], normal);  // »
    EXPECT_EQ(d.upperText.paragraphCount(), 2);
    // Every placeholder of a name takes the value; a filled design has none.
    TSealDesign twice;
    twice.center.centerText = plain("{X}-{X}");
    EXPECT_TRUE(fillPlaceholders(twice, {{"X", "1"}}).empty());
    EXPECT_EQ(text::toUtf8(twice.center.centerText.text()), "1-1");
    EXPECT_TRUE(placeholderNames(twice).empty());
}

// A value given as NAME=VALUE reaches a placeholder whose name holds '=':
// the template's own names are matched first, the longest winning.
// A value typed with its quotes where the template quotes the placeholder
// itself keeps one pair (the template's); anywhere else a value is put in
// as it is.
TEST(Placeholders, QuotesAroundAQuotedPlaceholderAreNotDoubled) {
    struct Case {
        const char* text;
        const char* value;
        const char* filled;
    } cases[] = {
        {"ООО «{Н}» *", "«РОМАШКА»", "ООО «РОМАШКА» *"},
        {"ООО «{Н}» *", "РОМАШКА", "ООО «РОМАШКА» *"},
        {"ООО \"{Н}\"", "\"РОМАШКА\"", "ООО \"РОМАШКА\""},
        {"«{Н}»", "\"РОМАШКА\"", "«РОМАШКА»"},  // in the template's quotes
        {"«{Н}»", "«ООО» «РОМАШКА»", "«ООО» «РОМАШКА»"},  // the value as it came
        {"«{Н}»", "«", "««»"},
        {"{Н}", "«РОМАШКА»", "«РОМАШКА»"},                        // the template has none
        {"«{Н} »", "«РОМАШКА»", "««РОМАШКА» »"},
    };
    for (const Case& c : cases) {
        TSealDesign d;
        d.upperText = plain(c.text);
        fillPlaceholders(d, {{"Н", c.value}});
        EXPECT_EQ(text::toUtf8(d.upperText.text()), c.filled) << c.text << " + " << c.value;
    }
}

TEST(Placeholders, NameValueWordsSplitAtAFieldsName) {
    const std::vector<std::string> fields = {"a", "a=b", "Город", "x=y=z"};
    struct Case {
        const char* word;
        size_t nameEnd;
    } cases[] = {
        {"a=b=1", 3},         // "a=b" is longer than "a"
        {"a=b", 1},           // "a" given the value "b"
        {"a=", 1},            // an empty value
        {"x=y=z=Тверь", 5},
        {"x=y=1", 1},         // no field "x=y": the first '='
        {"Город=Тверь", 10},  // bytes, not characters
        {"Города=1", 12},     // a longer word is not the field
        {"=1", 0},
        {"abc", std::string::npos},
    };
    for (const Case& c : cases) EXPECT_EQ(placeholderNameEnd(c.word, fields), c.nameEnd) << c.word;
    EXPECT_EQ(placeholderNameEnd("a=b=1", {}), 1u);
}

}  // namespace
}  // namespace orvex::model
