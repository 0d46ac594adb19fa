// libFuzzer entry for the writer's promise: designs built from the bytes,
// large pictures included, are either refused by the writer (exactly those
// past a design file's limits) or written and read back the same.
#include "properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!orvex::fuzz::checkDocumentWrite(data, size).empty()) __builtin_trap();
    return 0;
}
