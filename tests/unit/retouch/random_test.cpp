/*
 * Checks Random as a 32-bit linear congruential generator. Each draw first advances the state to
 * state * 134775813 + 1, wrapping modulo 2^32, and then returns the high 32 bits of state * k,
 * which lies in 0..k-1. The tests pin the exact sequence from seed 0, compare it with the formula
 * from edge seeds, and show that setState reproduces later draws.
 */
#include "core/retouch/random.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace orvex::retouch {
namespace {

TEST(Random, FollowsTheCongruentialSequence) {
    // From state 0: the states are 1, 134775814, 3698175007, 870078620, 1172187917;
    // each draw is the high half of state * k.
    Random r(0);
    EXPECT_EQ(r.random(10000), 0u);  // 1 * 10000 >> 32
    EXPECT_EQ(r.state(), 1u);
    EXPECT_EQ(r.random(10000), 313u);  // 134775814 * 10000 >> 32
    EXPECT_EQ(r.random(40), 34u);      // 3698175007 * 40 >> 32
    EXPECT_EQ(r.random(1000), 202u);   // 870078620 * 1000 >> 32
    EXPECT_EQ(r.state(), 870078620u);
    EXPECT_EQ(r.random(0), 0u);  // random(0) is 0 but still advances
    EXPECT_EQ(r.state(), 1172187917u);
}

TEST(Random, MatchesTheFormulaFromAnyState) {
    for (uint32_t seed : {1u, 14u, 0x80000000u, 0xFFFFFFFFu}) {
        Random r(seed);
        uint32_t state = seed;
        for (uint32_t k : {1u, 3u, 40u, 2800u, 10000u, 0xFFFFFFFFu}) {
            state = state * 134775813u + 1u;
            EXPECT_EQ(r.random(k), static_cast<uint32_t>((uint64_t{state} * k) >> 32)) << seed << " k " << k;
        }
    }
}

TEST(Random, SettingTheStateRepeatsTheDraws) {
    Random a(0);
    // One draw first, so the copied state differs from the seed both started with.
    a.random(7);
    Random b(0);
    b.setState(a.state());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.random(1000), b.random(1000));
}

}  // namespace
}  // namespace orvex::retouch
