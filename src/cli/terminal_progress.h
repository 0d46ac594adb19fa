// Progress of long commands on stderr: one line rewritten in place, shown only
// when stderr is a terminal so that scripts and logs stay clean.
#pragma once

#include <cstdio>
#include <string_view>
#include <unistd.h>

#include "core/base/progress.h"

namespace orvex::cli {

class TerminalProgress : public ProgressSink {
public:
    void progress(std::string_view caption, int percent) override {
        std::fprintf(stderr, "\r%s\033[K", progressText(caption, percent).c_str());
        shown_ = true;
    }
    void clear() override {
        if (shown_) std::fputs("\r\033[K", stderr);
        shown_ = false;
    }
    // This sink when stderr is a terminal, else none.
    ProgressSink* ifTerminal() { return isatty(fileno(stderr)) ? this : nullptr; }

private:
    bool shown_ = false;
};

}  // namespace orvex::cli
