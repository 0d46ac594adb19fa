// Side-by-side ring text: word cutting, the split side and the grouping of
// words onto sides.
//
// Why the grouping search is not the plain "best prefix per state" dynamic
// programme: a score is a left fold x := x + term over the groups, and
// floating-point addition is monotone but not strictly so. Two prefixes that
// reach the same state with partial scores x1 < x2 can become equal after a
// later, larger term absorbs the difference (it happens readily with a
// zero-length side, whose terms are about 1e6 times the text width). Keeping
// only the smallest prefix then yields the right minimum but can lose the
// enumeration's winner: the dropped prefix x2 may be the lexicographically
// smaller one, and it ties at the end. So the search runs in three passes:
//   1. forward: the smallest partial score of every state. By monotonicity the
//      minimum of the fold over all complete groupings is reached through
//      per-state minima, so this gives the exact best score S*.
//   2. backward: for every state the largest partial score from which some
//      completion still ends at a score <= S* (hence == S*). The set of such
//      partial scores is closed downwards because every completion is a
//      monotone function of its start, so one number per state describes it.
//   3. forward again, greedily: at each group take the smallest cut whose new
//      partial score still fits under that state's bound. That is the
//      lexicographically smallest cut sequence scoring exactly S*, which is
//      the first grouping the depth-first enumeration meets with the smallest
//      score, and the enumeration never replaces it (it only replaces on a
//      strictly smaller score).
// Every score and every partial score is formed with the same operations in
// the same order as the enumeration forms them (group widths folded word by
// word, terms added group by group starting from 0), so the comparisons see
// bit-identical numbers.
#include "core/render/side_split.h"

#include <cstring>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvex::render {

namespace {

std::uint64_t bitsOf(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
double doubleOf(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A bound below every partial score: the state cannot end at the best score.
constexpr double kUnreachable = -1.0;

double perLength(double width, double length) {
    return width / (length == 0.0 ? kZeroLengthStandIn : length);
}

// |A/B - width/length| for one group; never NaN, so scores order totally.
double groupTerm(double overall, double groupWidth, double sideLength) {
    const double d = std::abs(overall - perLength(groupWidth, sideLength));
    return std::isnan(d) ? kInfinity : d;
}

double foldSum(const std::vector<double>& values, std::size_t count) {
    double sum = 0.0;
    for (std::size_t k = 0; k < count; ++k) sum += values[k];
    return sum;
}

// The largest x >= 0 with x + term <= limit as the machine adds, or
// kUnreachable when even x = 0 does not fit. term >= 0 and is not NaN; limit
// is kUnreachable or in [0, +inf]. x + term is monotone in x, so the fitting
// x form a prefix of the non-negative doubles, which are ordered like their
// bit patterns; absorption can make that prefix end far from limit - term, so
// the exact end is found by bisection on the bits when the direct guess is
// not already the boundary.
double largestFittingStart(double term, double limit) {
    const auto fits = [term, limit](double x) { return x + term <= limit; };
    if (!fits(0.0)) return kUnreachable;
    if (fits(kInfinity)) return kInfinity;
    const double guess = limit - term;
    if (guess >= 0.0 && guess < kInfinity && fits(guess) && !fits(std::nextafter(guess, kInfinity))) return guess;
    std::uint64_t lo = 0;                                    // fits
    std::uint64_t hi = bitsOf(kInfinity);  // does not fit
    while (hi - lo > 1) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (fits(doubleOf(mid)))
            lo = mid;
        else
            hi = mid;
    }
    return doubleOf(lo);
}

std::vector<int> oneWordPerGroup(int words) {
    std::vector<int> cuts(static_cast<std::size_t>(words) + 1);
    for (int c = 0; c <= words; ++c) cuts[static_cast<std::size_t>(c)] = c;
    return cuts;
}

}  // namespace

std::vector<SideWord> splitIntoWords(const std::vector<bool>& isSpace, const std::vector<double>& advances) {
    const int count = static_cast<int>(isSpace.size());
    const auto space = [&](int i) { return static_cast<bool>(isSpace[static_cast<std::size_t>(i - 1)]); };
    const auto advance = [&](int i) {
        const auto k = static_cast<std::size_t>(i - 1);
        return k < advances.size() ? advances[k] : 0.0;
    };

    std::vector<SideWord> words;
    int first = 1;
    int lastNonSpace = 0;  // over the whole text; only counts when >= first
    for (int i = 1; i <= count; ++i) {
        if (!space(i)) lastNonSpace = i;
        const bool lastChar = i == count;
        if (!lastChar && !(space(i) && !space(i + 1))) continue;
        int last;
        if (lastChar)
            last = count;
        else if (lastNonSpace >= first)
            last = lastNonSpace + (i - lastNonSpace) / 2;
        else
            last = first - 1;
        double width = 0.0;
        for (int k = first; k <= last; ++k) width += advance(k);
        words.push_back({first, last, width});
        first = last + 2;
    }
    return words;
}

int chooseSplitSide(const std::vector<double>& sideLengths, double upperWidth, double lowerWidth, bool upperHasChars,
                    bool lowerHasChars) {
    const int n = static_cast<int>(sideLengths.size());
    if (n == 0) return 0;
    if (upperHasChars && !lowerHasChars) return n;
    if (lowerHasChars && !upperHasChars) return 0;

    const double total = foldSum(sideLengths, sideLengths.size());
    int m = n;
    bool haveBest = false;
    double best = 0.0;
    double prefix = 0.0;
    for (int j = 1; j <= n - 1; ++j) {
        prefix += sideLengths[static_cast<std::size_t>(j - 1)];
        double s = prefix;
        if (s == 0.0) s = kZeroLengthStandIn;
        if (total - s == 0.0) s -= kZeroLengthStandIn;
        double d = std::abs(upperWidth / s - lowerWidth / (total - s));
        if (std::isnan(d)) d = kInfinity;  // only with non-finite widths; never wins over a number
        if (!haveBest || d < best) {
            m = j;
            best = d;
            haveBest = true;
        }
    }
    if (m == n && upperHasChars && lowerHasChars) m = n - 1;
    return m;
}

double groupingScore(const std::vector<double>& wordWidths, const std::vector<double>& sideLengths,
                     const std::vector<int>& cuts) {
    const std::size_t groups = cuts.empty() ? 0 : cuts.size() - 1;
    const double overall = perLength(foldSum(wordWidths, wordWidths.size()), foldSum(sideLengths, groups));
    double score = 0.0;
    for (std::size_t c = 1; c <= groups; ++c) {
        double groupWidth = 0.0;
        for (int w = cuts[c - 1] + 1; w <= cuts[c]; ++w) groupWidth += wordWidths[static_cast<std::size_t>(w - 1)];
        score += groupTerm(overall, groupWidth, sideLengths[c - 1]);
    }
    return score;
}

std::vector<int> bestGroupingReference(const std::vector<double>& wordWidths, const std::vector<double>& sideLengths) {
    const int words = static_cast<int>(wordWidths.size());
    const int sides = static_cast<int>(sideLengths.size());
    std::vector<int> cut(static_cast<std::size_t>(sides) + 1, 0);
    std::vector<int> bestCuts;
    double bestScore = 0.0;

    // cut[c] runs over prev + 1..words; a branch reaching the last word ends
    // there, a branch that would need more than `sides` groups is abandoned.
    const auto enumerate = [&](const auto& self, int c) -> void {
        for (int v = cut[static_cast<std::size_t>(c - 1)] + 1; v <= words; ++v) {
            cut[static_cast<std::size_t>(c)] = v;
            if (v == words) {
                if (c == sides || (words < sides && c == words)) {
                    const std::vector<int> candidate(cut.begin(), cut.begin() + c + 1);
                    const double score = groupingScore(wordWidths, sideLengths, candidate);
                    if (bestCuts.empty() || score < bestScore) {
                        bestCuts = candidate;
                        bestScore = score;
                    }
                }
            } else if (c < sides) {
                self(self, c + 1);
            }
        }
    };
    if (sides > 0) enumerate(enumerate, 1);
    return bestCuts;
}

std::vector<int> bestGrouping(const std::vector<double>& wordWidths, const std::vector<double>& sideLengths) {
    const int W = static_cast<int>(wordWidths.size());
    const int K = static_cast<int>(sideLengths.size());
    if (W == 0 || K == 0) return {};
    if (W <= K) return oneWordPerGroup(W);  // the only complete grouping

    const double overall = perLength(foldSum(wordWidths, wordWidths.size()), foldSum(sideLengths, sideLengths.size()));
    const auto width = [&](int w) { return wordWidths[static_cast<std::size_t>(w - 1)]; };
    const auto side = [&](int c) { return sideLengths[static_cast<std::size_t>(c - 1)]; };
    const auto at = [W](int c, int j) {
        return static_cast<std::size_t>(c) * static_cast<std::size_t>(W + 1) + static_cast<std::size_t>(j);
    };
    // State (c, j): c groups hold words 1..j. Before the last group j is in
    // [c, W - K + c] so the remaining words can still fill the remaining
    // sides; after it only (K, W) is complete.
    const auto lowCut = [](int c) { return c; };
    const auto highCut = [W, K](int c) { return c == 0 ? 0 : W - K + c; };

    // 1. Smallest partial score per state.
    std::vector<double> least(static_cast<std::size_t>(K + 1) * static_cast<std::size_t>(W + 1), kInfinity);
    least[at(0, 0)] = 0.0;
    for (int c = 1; c <= K; ++c) {
        for (int i = lowCut(c - 1); i <= highCut(c - 1); ++i) {
            const double from = least[at(c - 1, i)];
            double groupWidth = 0.0;
            for (int j = i + 1; j <= highCut(c); ++j) {
                groupWidth += width(j);
                if (c == K && j != W) continue;
                const double partial = from + groupTerm(overall, groupWidth, side(c));
                if (partial < least[at(c, j)]) least[at(c, j)] = partial;
            }
        }
    }
    const double bestScore = least[at(K, W)];

    // 2. Largest partial score per state that can still end at bestScore.
    std::vector<double> bound(least.size(), kUnreachable);
    bound[at(K, W)] = bestScore;
    for (int c = K; c >= 1; --c) {
        for (int i = lowCut(c - 1); i <= highCut(c - 1); ++i) {
            double groupWidth = 0.0;
            double largest = kUnreachable;
            for (int j = i + 1; j <= highCut(c); ++j) {
                groupWidth += width(j);
                const double next = bound[at(c, j)];
                if (next == kUnreachable) continue;
                const double start = largestFittingStart(groupTerm(overall, groupWidth, side(c)), next);
                if (start > largest) largest = start;
            }
            bound[at(c - 1, i)] = largest;
        }
    }

    // 3. Smallest cut at each group that keeps the best score in reach. Step
    //    2 guarantees one exists: the start state fits (0 <= its bound since
    //    bestScore is reached from it) and each chosen state fits again.
    std::vector<int> cuts(static_cast<std::size_t>(K) + 1, 0);
    double partial = 0.0;
    for (int c = 1; c <= K; ++c) {
        const int i = cuts[static_cast<std::size_t>(c - 1)];
        double groupWidth = 0.0;
        for (int j = i + 1; j <= highCut(c); ++j) {
            groupWidth += width(j);
            const double next = partial + groupTerm(overall, groupWidth, side(c));
            if (next <= bound[at(c, j)]) {
                cuts[static_cast<std::size_t>(c)] = j;
                partial = next;
                break;
            }
        }
    }
    return cuts;
}

}  // namespace orvex::render
