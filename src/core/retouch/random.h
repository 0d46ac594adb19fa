// The pseudo-random generator of the retouching tools: a 32-bit linear
// congruential generator whose exact sequence is part of the program's
// behaviour (a seed given on the command line must reproduce a picture bit for
// bit), so it is written out here rather than taken from <random>.
#pragma once

#include <cstdint>

namespace orvex::retouch {

class Random {
public:
    explicit Random(uint32_t state = 0) : state_(state) {}

    uint32_t state() const { return state_; }
    void setState(uint32_t state) { state_ = state; }

    // A uniform integer in 0..k - 1 (0 for k = 0): the state advances first,
    // then the high half of the 64-bit product state * k is the draw.
    uint32_t random(uint32_t k) {
        state_ = state_ * 134775813u + 1u;
        return static_cast<uint32_t>((static_cast<uint64_t>(state_) * k) >> 32);
    }

    // A start state from the wall clock, for runs nobody asked to reproduce.
    static uint32_t clockSeed();

private:
    uint32_t state_;
};

}  // namespace orvex::retouch
