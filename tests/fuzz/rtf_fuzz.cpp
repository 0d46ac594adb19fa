// libFuzzer entry for the RTF reader and writer: whatever the bytes, readRtf
// must either return a text within the reader's limits or throw orvex::Error;
// and what it returns must come back unchanged through writeRtf. Anything
// else (a crash, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>

#include "core/base/error.h"
#include "core/text/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvex::text;
    try {
        const StyledText text = readRtf(data, size);
        if (text.styles().size() != text.text().size() || text.text().size() > kMaxRtfChars) __builtin_trap();
        if (!(readRtf(writeRtf(text)) == text)) __builtin_trap();
    } catch (const orvex::Error&) {
    }
    return 0;
}
