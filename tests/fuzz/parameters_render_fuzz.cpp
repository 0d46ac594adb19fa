// libFuzzer entry for parameter files: read -> render the seal bitmap at a
// small size. A file is refused with orvex::Error or drawn; anything else
// (a crash, a sanitizer report, a render that throws) is a finding.
#include "properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!orvex::fuzz::checkParameterRender(data, size).empty()) __builtin_trap();
    return 0;
}
