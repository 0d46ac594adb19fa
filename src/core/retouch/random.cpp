#include "core/retouch/random.h"

#include <chrono>

namespace orvex::retouch {

uint32_t Random::clockSeed() {
    // Milliseconds since the epoch, folded to 32 bits: a new picture each run.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return static_cast<uint32_t>(static_cast<uint64_t>(ms) ^ (static_cast<uint64_t>(ms) >> 32));
}

}  // namespace orvex::retouch
