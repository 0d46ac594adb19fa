// libFuzzer entry for parameter files: read -> write -> read -> write. An
// accepted file must come back as the same document and the same bytes;
// anything else (a crash, a sanitizer report, a broken round trip) is a finding.
#include "properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!orvex::fuzz::checkParameterRoundTrip(data, size).empty()) __builtin_trap();
    return 0;
}
