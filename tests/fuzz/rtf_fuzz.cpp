// libFuzzer entry for the RTF reader and writer; the property is checkRtf's.
// Anything else (a crash, a sanitizer report, another exception) is a finding too.
#include "properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!orvex::fuzz::checkRtf(data, size).empty()) __builtin_trap();
    return 0;
}
