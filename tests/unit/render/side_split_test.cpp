/*
 * Tests the side-split helpers on small exact cases. splitIntoWords cuts a text's characters into
 * words with widths, chooseSplitSide picks how many leading sides the upper text gets, and
 * bestGrouping spreads word widths over those sides. The fast bestGrouping is checked against
 * bestGroupingReference, the literal enumeration, on hand-picked ties, non-finite widths and
 * seeded random inputs. groupingScore is checked on worked numbers. Small helpers turn a string
 * into space flags and advances, and read widths back out of words.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/render/side_split.h"

namespace orvex::render {
namespace {

// A text as the word cutter sees it: letters advance 2 mm, spaces 1 mm, so
// every width below is an exact small number.
struct TextChars {
    std::vector<bool> isSpace;
    std::vector<double> advances;
};
// Both vectors get one entry per char of the text, so the 1-based first and last positions of each
// expected word count characters of the string; for example "AB" is word {1, 2, 4}.
TextChars charsOf(const std::string& text) {
    TextChars t;
    for (char ch : text) {
        t.isSpace.push_back(ch == ' ');
        t.advances.push_back(ch == ' ' ? 1.0 : 2.0);
    }
    return t;
}

// Seventeen significant digits make doubles that differ only in their last bits print differently
// in a failure trace, as 0.1 + 0.2 and 0.3 do.
std::string describe(const std::vector<double>& values) {
    std::ostringstream out;
    out.precision(17);
    out << '{';
    for (std::size_t k = 0; k < values.size(); ++k) out << (k ? ", " : "") << values[k];
    out << '}';
    return out.str();
}

// bestGrouping and bestGroupingReference take bare widths, so first and last are dropped here.
std::vector<double> widthsOf(const std::vector<SideWord>& words) {
    std::vector<double> widths;
    for (const SideWord& w : words) widths.push_back(w.width);
    return widths;
}

// ---------------------------------------------------------------- words

struct WordCase {
    std::string name;
    std::string text;
    // Each expected word is {first, last, width}: 1-based character positions, and the sum of the
    // charsOf advances in that range. A word with last below first, such as {1, 0, 0}, is empty.
    std::vector<SideWord> expected;
};

// Worked case "AB   CD": characters 3 to 5 are spaces. Character 3 trails AB, giving {1, 3, 2 + 2
// + 1 = 5}. Character 4 belongs to no word. Character 5 leads CD, giving {5, 7, 1 + 2 + 2 = 5}.
TEST(SplitIntoWords, CutsAtSpacesFollowedByNonSpaces) {
    const std::vector<WordCase> cases = {
        {"empty text", "", {}},
        {"one word", "AB", {{1, 2, 4}}},
        {"single spaces belong to no word", "AB CD EF", {{1, 2, 4}, {4, 5, 4}, {7, 8, 4}}},
        {"one-letter words", "A B", {{1, 1, 2}, {3, 3, 2}}},
        {"two spaces: one trails, one is free", "AB  CD", {{1, 3, 5}, {5, 6, 4}}},
        {"three spaces: one trails, one free, one leads", "AB   CD", {{1, 3, 5}, {5, 7, 5}}},
        {"four spaces: two trail, one free, one leads", "AB    CD", {{1, 4, 6}, {6, 8, 5}}},
        {"five spaces: two trail, one free, two lead", "AB     CD", {{1, 4, 6}, {6, 9, 6}}},
        {"leading space gives an empty first word", " A", {{1, 0, 0}, {2, 2, 2}}},
        {"two leading spaces: the second word keeps one", "  A", {{1, 0, 0}, {2, 3, 3}}},
        {"three leading spaces: the second word keeps two", "   A", {{1, 0, 0}, {2, 4, 4}}},
        {"leading space and more words", " A B", {{1, 0, 0}, {2, 2, 2}, {4, 4, 2}}},
        {"trailing spaces stay with the last word", "AB  ", {{1, 4, 6}}},
        {"a space only is one word", " ", {{1, 1, 1}}},
        {"spaces only are one word", "   ", {{1, 3, 3}}},
        {"last word of one letter", "ABC D", {{1, 3, 6}, {5, 5, 2}}},
    };
    for (const WordCase& c : cases) {
        // The text is put in brackets so leading and trailing spaces show in the trace.
        SCOPED_TRACE(c.name + " [" + c.text + "]");
        const TextChars t = charsOf(c.text);
        const std::vector<SideWord> words = splitIntoWords(t.isSpace, t.advances);
        // An ASSERT leaves the whole test body, so a count mismatch also skips every later case in
        // the table.
        ASSERT_EQ(words.size(), c.expected.size());
        for (std::size_t k = 0; k < words.size(); ++k) {
            SCOPED_TRACE("word " + std::to_string(k + 1));
            EXPECT_EQ(words[k].first, c.expected[k].first);
            EXPECT_EQ(words[k].last, c.expected[k].last);
            EXPECT_EQ(words[k].width, c.expected[k].width);
        }
    }
}

TEST(SplitIntoWords, WidthIsTheSumOfTheWordsOwnAdvances) {
    // Distinct advances show which characters each word sums.
    const std::vector<bool> isSpace = {false, false, true, true, true, false, false};  // "AB   CD"
    // Advances are distinct powers of two, so each width can only be formed from one set of
    // characters.
    const std::vector<double> advances = {1, 2, 4, 8, 16, 32, 64};
    const std::vector<SideWord> words = splitIntoWords(isSpace, advances);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].width, 1 + 2 + 4);     // AB and one trailing space
    EXPECT_EQ(words[1].width, 16 + 32 + 64);  // one leading space and CD; the space of 8 is in no word
}

TEST(SplitIntoWords, MissingAdvancesCountAsZero) {
    // Three characters but only one advance: word 1 is character 1 with 3.0. The single space is
    // in no word. Word 2 is character 3, which has no advance.
    const std::vector<SideWord> words = splitIntoWords({false, true, false}, {3.0});
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].width, 3.0);
    EXPECT_EQ(words[1].width, 0.0);
}

// ---------------------------------------------------------------- split side

struct SideCase {
    std::string name;
    std::vector<double> sides;
    double upperWidth, lowerWidth;
    bool upper, lower;
    // The number of leading sides given to the upper text; the lower text gets the rest.
    int expected;
};

TEST(ChooseSplitSide, BalancesWidthPerMillimetre) {
    // The tie case's comment shows the score: upper width per millimetre of the first m sides
    // against lower width per millimetre of the rest. For the hexagon with 40 and 20, m = 4 gives
    // 40 / 50 = 0.8 and 20 / 25 = 0.8, an exact balance.
    const std::vector<double> square(4, 20.0), hexagon(6, 12.5);
    const std::vector<SideCase> cases = {
        {"hexagon, equal widths: the balance point", hexagon, 30, 30, true, true, 3},
        {"hexagon, upper twice the lower", hexagon, 40, 20, true, true, 4},
        {"hexagon, lower twice the upper", hexagon, 20, 40, true, true, 2},
        {"square, equal widths", square, 10, 10, true, true, 2},
        {"tie keeps the smaller side: |3 - 1| = |1 - 3|", {1, 2, 1}, 3, 3, true, true, 1},
        {"both widths zero: every side ties", hexagon, 0, 0, true, true, 1},
        {"no lower text: the upper takes every side", square, 10, 10, true, false, 4},
        {"no lower text on a hexagon", hexagon, 1, 1000, true, false, 6},
        {"no upper text: the lower takes every side", square, 10, 10, false, true, 0},
        {"single side with both texts: the upper gets none", {30}, 10, 10, true, true, 0},
        {"single side with the upper text only", {30}, 10, 0, true, false, 1},
        {"no sides", {}, 10, 10, true, true, 0},
        // Zero sums: the first run of sides is empty (s := 1e-06), or the
        // rest is (s := s - 1e-06). Without these stand-ins side 2 would
        // divide 0 by 0 and lose to side 1.
        {"empty rest: upper only has width", {0, 10, 0}, 5, 0, true, true, 2},
        {"empty first run: lower only has width", {0, 10, 0}, 0, 5, true, true, 1},
        {"all sides zero: no NaN, the first side", {0, 0, 0}, 1, 1, true, true, 1},
        {"leading zero sides", {0, 0, 10, 10}, 1, 1, true, true, 3},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooseSplitSide(c.sides, c.upperWidth, c.lowerWidth, c.upper, c.lower), c.expected);
    }
}

// ---------------------------------------------------------------- grouping

TEST(BestGrouping, SquareWithThreeWordsAndNoLowerText) {
    const std::vector<double> square(4, 15.0);
    const TextChars t = charsOf("AB CD EF");
    const std::vector<SideWord> words = splitIntoWords(t.isSpace, t.advances);
    ASSERT_EQ(words.size(), 3u);
    const double upperWidth = 8 * 2.0 + 2 * 1.0;
    // With the lower text absent, the upper takes every side whatever the widths are, as the table
    // above checks.
    const int m = chooseSplitSide(square, upperWidth, 0.0, true, false);
    EXPECT_EQ(m, 4);
    // The first m sides are the run that the upper text's words are spread over.
    const std::vector<double> upperSides(square.begin(), square.begin() + m);
    // Fewer words than sides: one word per side, sides 1..3; side 4 is empty.
    EXPECT_EQ(bestGrouping(widthsOf(words), upperSides), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(bestGroupingReference(widthsOf(words), upperSides), (std::vector<int>{0, 1, 2, 3}));
}

struct GroupCase {
    std::string name;
    std::vector<double> widths;
    std::vector<double> sides;
    // Cut positions into the widths: group k holds words cuts[k] up to cuts[k + 1]. There are
    // min(words, sides) + 1 cuts, and none when either list is empty. For example, {0, 1, 3} puts
    // word 0 on side 1 and words 1 and 2 on side 2.
    std::vector<int> expected;
};

TEST(BestGrouping, ChosenGroupings) {
    const std::vector<GroupCase> cases = {
        {"no words", {}, {10, 10}, {}},
        {"no sides", {1, 2}, {}, {}},
        {"one side takes every word", {1, 2, 3}, {10}, {0, 3}},
        {"as many words as sides", {5, 1, 1}, {1, 10, 10}, {0, 1, 2, 3}},
        {"fewer words than sides", {1, 2}, {10, 10, 10}, {0, 1, 2}},
        {"one word on many sides", {4}, {0, 0, 0}, {0, 1}},
        // |2 - 1| + |2 - 3| = |2 - 3| + |2 - 1|: the shorter first group wins.
        {"equal scores: shorter first group", {1, 2, 1}, {1, 1}, {0, 1, 3}},
        {"equal widths on equal sides: even split", {1, 1, 1, 1}, {5, 5}, {0, 2, 4}},
        {"equal widths, odd count: the tie goes to the shorter first group", {1, 1, 1}, {5, 5}, {0, 1, 3}},
        {"widths follow the side lengths", {1, 1, 1, 1}, {3, 1}, {0, 3, 4}},
        {"a wide word takes a side of its own", {9, 1, 1, 1}, {10, 10}, {0, 1, 4}},
        {"all widths zero: every grouping scores 0", {0, 0, 0, 0}, {1, 2, 3}, {0, 1, 2, 4}},
        {"zero-length side gets the narrowest group", {3, 1, 3, 3}, {5, 0, 5}, {0, 1, 2, 4}},
        {"zero-length side takes the empty word", {2, 0, 2, 2}, {5, 0, 5}, {0, 1, 2, 4}},
        // Two prefixes tie in exact arithmetic but not in doubles; the
        // zero-length side's huge term then absorbs the difference. The
        // enumeration keeps the first grouping; a best-prefix-per-state
        // search would have kept the other prefix.
        {"absorbed difference behind a zero-length side", {1, 0.1, 0.7, 0.5}, {10, 10, 0}, {0, 1, 3, 4}},
        {"absorbed difference between positive sides", {2, 0.1, 0.2, 0.3, 0.3}, {0.3, 3, 3, 1}, {0, 1, 2, 4, 5}},
        {"absorbed difference, longer", {0.7, 0.5, 0.1, 3, 0.5, 0.5}, {10, 10, 5, 0.1, 0.2}, {0, 1, 3, 4, 5, 6}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name + " widths " + describe(c.widths) + " sides " + describe(c.sides));
        EXPECT_EQ(bestGroupingReference(c.widths, c.sides), c.expected);
        // Both the enumeration and the fast search must give the same expected cuts, including
        // which of two equal scores wins.
        EXPECT_EQ(bestGrouping(c.widths, c.sides), c.expected);
    }
}

// Each group adds |A/B - group width / side length| to the score, where A is the total width and B
// the summed length of the sides in use.
TEST(BestGrouping, ScoreFollowsTheWorkedFormula) {
    // A = 4, B = 2: |2 - 1/1| + |2 - 3/1| = 2.
    EXPECT_EQ(groupingScore({1, 2, 1}, {1, 1}, {0, 1, 3}), 2.0);
    // Fewer words than sides: B sums only the used sides. A = 3, B = 3:
    // |1 - 1/1| + |1 - 2/2| = 0.
    EXPECT_EQ(groupingScore({1, 2}, {1, 2, 100}, {0, 1, 2}), 0.0);
    // A zero-length side counts as 1e-06 mm: finite, and proportional to the
    // text put on it.
    const double onZero = groupingScore({1, 1}, {1, 0}, {0, 1, 2});
    EXPECT_TRUE(std::isfinite(onZero));
    EXPECT_DOUBLE_EQ(onZero, std::abs(2.0 - 1.0) + std::abs(2.0 - 1.0 / 1e-06));
    // Every side zero and no width: 0 / 1e-06 everywhere.
    EXPECT_EQ(groupingScore({0, 0}, {0, 0}, {0, 1, 2}), 0.0);
}

// No particular grouping is asserted for infinities or NaN; the two searches only have to agree.
TEST(BestGrouping, NonFiniteWidthsStillGiveTheEnumerationsWinner) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> widthSets = {
        {1, inf, 1, 1}, {inf, inf, 1}, {nan, 1, 1, 1}, {1, 1, nan, 2, 3}};
    for (const auto& widths : widthSets) {
        SCOPED_TRACE("widths " + describe(widths));
        for (const std::vector<double>& sides : {std::vector<double>{1, 2}, {3, 0, 1}, {0, 0}}) {
            SCOPED_TRACE("sides " + describe(sides));
            EXPECT_EQ(bestGrouping(widths, sides), bestGroupingReference(widths, sides));
        }
    }
}

// Random groupings against the literal enumeration. The value pools are
// chosen to make exact ties (equal widths, equal sides, zeros) and near ties
// (0.1 + 0.2 != 0.3) frequent, besides plain random reals.
class RandomGroupings {
public:
    explicit RandomGroupings(unsigned seed) : rng_(seed) {}

    // style selects the pool: 0 picks from the fixed values, 1 picks uniform reals in [0, 20), 2
    // repeats one pool value, 3 gives zero one time in three and a real otherwise, and any other
    // style mixes the repeated value with pool picks. same is drawn on every call, so the
    // generator's stream does not depend on the style.
    std::vector<double> values(int count, int style) {
        static const double pool[] = {0, 0.1, 0.2, 0.3, 0.5, 0.7, 1, 1.5, 2, 3, 1e-3, 10};
        std::uniform_real_distribution<double> real(0.0, 20.0);
        std::vector<double> out(static_cast<std::size_t>(count));
        const double same = pool[pick(12)];
        for (double& v : out) {
            switch (style) {
                case 0: v = pool[pick(12)]; break;
                case 1: v = real(rng_); break;
                case 2: v = same; break;
                case 3: v = pick(3) == 0 ? 0.0 : real(rng_); break;
                default: v = pick(2) == 0 ? same : pool[pick(12)]; break;
            }
        }
        return out;
    }
    // Inclusive range 0 to n - 1; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

private:
    std::mt19937 rng_;
};

// Counts run from 0 up to maxWords and maxSides inclusive, so empty lists come up too. The first
// mismatch is reported with its inputs and ends the run.
void compareRandom(unsigned seed, int cases, int maxWords, int maxSides) {
    RandomGroupings gen(seed);
    for (int k = 0; k < cases; ++k) {
        // Draw order is fixed (word count, style, then side count and style), so a given seed
        // always yields the same sequence of cases.
        const std::vector<double> widths = gen.values(gen.pick(maxWords + 1), gen.pick(5));
        const std::vector<double> sides = gen.values(gen.pick(maxSides + 1), gen.pick(5));
        const std::vector<int> expected = bestGroupingReference(widths, sides);
        const std::vector<int> got = bestGrouping(widths, sides);
        if (got != expected) {
            ADD_FAILURE() << "widths " << describe(widths) << " sides " << describe(sides);
            return;
        }
    }
}

TEST(BestGrouping, MatchesTheEnumerationOnSmallRandomCases) { compareRandom(20240611u, 20000, 12, 6); }

// Fewer cases with more words and sides, since the enumeration's cost grows with both.
TEST(BestGrouping, MatchesTheEnumerationOnLargerRandomCases) { compareRandom(7u, 300, 16, 8); }

TEST(BestGrouping, ResultIsAValidGroupingForManyWords) {
    // Too many groupings to enumerate; check the shape and that no single
    // move of one cut improves the score.
    RandomGroupings gen(99u);
    const std::vector<double> widths = gen.values(60, 1);
    const std::vector<double> sides = gen.values(12, 1);
    const std::vector<int> cuts = bestGrouping(widths, sides);
    // 60 words on 12 sides give 12 groups, hence 13 cuts.
    ASSERT_EQ(cuts.size(), 13u);
    EXPECT_EQ(cuts.front(), 0);
    EXPECT_EQ(cuts.back(), 60);
    // Strictly increasing cuts mean no group is empty.
    for (std::size_t c = 1; c < cuts.size(); ++c) EXPECT_LT(cuts[c - 1], cuts[c]);
    const double score = groupingScore(widths, sides, cuts);
    // Only interior cuts move; the first and last stay pinned at 0 and 60.
    for (std::size_t c = 1; c + 1 < cuts.size(); ++c)
        for (int delta : {-1, 1}) {
            std::vector<int> moved = cuts;
            moved[c] += delta;
            // Moves that would empty a group are not valid groupings and are skipped.
            if (moved[c] <= moved[c - 1] || moved[c] >= moved[c + 1]) continue;
            EXPECT_GE(groupingScore(widths, sides, moved), score) << "cut " << c << " moved by " << delta;
        }
}

}  // namespace
}  // namespace orvex::render
