// libFuzzer entry for the BMP reader; the property is checkBmp's. Anything
// else (a crash, a sanitizer report, another exception) is a finding too.
#include "properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!orvex::fuzz::checkBmp(data, size).empty()) __builtin_trap();
    return 0;
}
