/*
 * Checks that quotedName keeps a name whole when it is printable text. Otherwise it writes the
 * name in the shell's $'...' form: octal escapes for control bytes, broken or overlong UTF-8 and
 * DEL, \n and \t for newline and tab, and escaped quotes and backslashes. printableMessage keeps
 * newlines but escapes other controls.
 */
#include "core/base/quoting.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(Quoting, NamesWithControlsOrBadBytesAreQuotedForTheShell) {
    struct Case {
        std::string name, shown;
    };
    const Case cases[] = {
        {"seal.rvx", "seal.rvx"},
        {"Печать ООО «Ромашка».rvx", "Печать ООО «Ромашка».rvx"},  // any text that is no control stays
        {"it's a\\b.rvx", "it's a\\b.rvx"},
        {"a\033[2Jb.rvx", "$'a\\033[2Jb.rvx'"},
        {"two\nlines", "$'two\\nlines'"},
        {"tab\there 'q' \\", "$'tab\\there \\'q\\' \\\\'"},
        {"cp1251 \xCF\xE5\xF7\xE0\xF2\xFC", "$'cp1251 \\317\\345\\367\\340\\362\\374'"},
        {"c1 \xC2\x9B" "2J", "$'c1 \\302\\2332J'"},        // U+009B, the one-byte escape of some terminals
        {"cut \xD0", "$'cut \\320'"},                      // a sequence cut short
        {"long \xC0\xAF", "$'long \\300\\257'"},           // an overlong '/'
        {"del \x7F", "$'del \\177'"},
    };
    for (const Case& c : cases) EXPECT_EQ(quotedName(c.name), c.shown) << c.name;
}

TEST(Quoting, MessagesKeepTheirLinesAndLoseTheirControls) {
    EXPECT_EQ(printableMessage("Файл «x»\nне открыт"), "Файл «x»\nне открыт");
    // Bell and carriage return have no short escape here, so they come out in octal.
    EXPECT_EQ(printableMessage("\033]0;title\a\r"), "\\033]0;title\\007\\015");
}

}  // namespace
}  // namespace orvex
