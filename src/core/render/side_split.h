// Ring text laid side by side on a segment outline: the upper text takes the
// first sides, the lower text the last ones, each text is cut into words at
// its spaces and the words are grouped so that every side carries whole
// words. These are the pure decisions of that layout; drawing stays with the
// ring line stage.
//
// Conventions shared by every function here:
// - Character and word positions are 1-based, as the ring line buffers count
//   them; vectors are 0-based copies (element 0 is position 1).
// - A length of exactly zero used as a divisor counts as 1e-06 mm, the same
//   stand-in the side choice uses for an empty run of sides. A degenerate
//   (zero-length) side therefore costs a lot per millimetre of text put on
//   it instead of turning the score into an infinity or a NaN, and the
//   grouping still prefers the narrowest text for such a side.
// - A score term that is still not a number (only possible with non-finite
//   widths or lengths) counts as +infinity, so every score is a number in
//   [0, +inf] and comparisons stay total.
#pragma once

#include <vector>

namespace orvex::render {

// One word of a ring text: characters first..last of the text (1-based) and
// the sum of their advances in mm. last == first - 1 is an empty word (a text
// starting with spaces has one); it has width 0.
struct SideWord {
    int first;
    int last;
    double width;
};

// The stand-in divisor for a zero length (mm).
inline constexpr double kZeroLengthStandIn = 1e-06;

// Cuts a text into words. isSpace[k] and advances[k] describe character k + 1;
// the text has isSpace.size() characters (a missing advance counts as 0).
// A word ends where a space is followed by a non-space, or at the last
// character. Of the r spaces that end a word, r / 2 (rounded down) stay with
// it as trailing spaces; the next word starts two positions after this one's
// last character, so one space belongs to no word and the remaining spaces
// lead the next word. The last word always runs to the last character.
std::vector<SideWord> splitIntoWords(const std::vector<bool>& isSpace, const std::vector<double>& advances);

// The split side m: the upper text goes on sides 1..m (forwards), the lower
// text on sides n..m + 1 (backwards), n = sideLengths.size(). m balances the
// two texts' widths per millimetre of side (smallest j wins a tie). Then:
// both texts present and m = n (only when n = 1) gives m = n - 1; an upper
// text without a lower one takes every side (m = n); a lower text without an
// upper one takes every side (m = 0). No sides at all gives 0.
int chooseSplitSide(const std::vector<double>& sideLengths, double upperWidth, double lowerWidth, bool upperHasChars,
                    bool lowerHasChars);

// Score of one grouping of words onto sides, exactly as the grouping search
// forms it: with A the sum of all word widths, B the sum of the first G side
// lengths, the sum in group order of |A/B - groupWidth_c / sideLength_c|.
// cuts[0] = 0 and cuts[c] is the last word (1-based) of group c = 1..G;
// cuts must be strictly increasing, end at wordWidths.size() and G must not
// exceed sideLengths.size().
double groupingScore(const std::vector<double>& wordWidths, const std::vector<double>& sideLengths,
                     const std::vector<int>& cuts);

// The grouping of W words onto K sides with the smallest score; among equal
// scores the smallest cut sequence (shorter first group, then shorter second
// group, ...), i.e. the first one a depth-first enumeration would meet.
// Complete groupings have exactly K groups, or, with fewer words than sides,
// one word per group. Returns {0, cut[1], ..., cut[G]}; empty when there is no
// complete grouping (no words or no sides). O(K * W^2) time, O(K * W) memory.
std::vector<int> bestGrouping(const std::vector<double>& wordWidths, const std::vector<double>& sideLengths);

// The same result by enumerating every grouping depth first and keeping the
// first strictly smaller score. Exponential; kept to check bestGrouping.
std::vector<int> bestGroupingReference(const std::vector<double>& wordWidths, const std::vector<double>& sideLengths);

}  // namespace orvex::render
