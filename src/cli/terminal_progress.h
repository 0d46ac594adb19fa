// Progress of long commands on stderr: one line rewritten in place, shown only
// when stderr is a terminal so that scripts and logs stay clean.
#pragma once

#include <cstdio>
#include <string_view>
#include <unistd.h>

#include "core/render/progress.h"

namespace orvex::cli {

class TerminalProgress : public render::ProgressSink {
public:
    void progress(std::string_view caption, int percent) override {
        std::fprintf(stderr, "\r%s\033[K", render::progressText(caption, percent).c_str());
        shown_ = true;
    }
    void clear() override {
        if (shown_) std::fputs("\r\033[K", stderr);
        shown_ = false;
    }
    // This sink when stderr is a terminal, else none.
    render::ProgressSink* ifTerminal() { return isatty(fileno(stderr)) ? this : nullptr; }

private:
    bool shown_ = false;
};

}  // namespace orvex::cli
