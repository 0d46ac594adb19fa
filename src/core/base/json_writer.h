// A small streaming JSON writer: objects, arrays, strings (UTF-8, escaped),
// integers and doubles in their shortest round-trip form.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/decimal.h"

namespace orvex {

// Builds JSON text by appending to out_. Each end call must match an earlier begin, because close
// reads stack_.back(). Inside objects, each value must follow a key.
class JsonWriter {
public:
    // Once the outermost container closes, the buffer ends with a newline.
    std::string& str() { return out_; }

    // Containers opened inline keep their items on one line: short arrays of
    // numbers and small records read better that way.
    void beginObject(bool inlined = false) { open('{', inlined); }
    void endObject() { close('}'); }
    void beginArray(bool inlined = false) { open('[', inlined); }
    void endArray() { close(']'); }
    void key(const std::string& k) {
        separate();
        string(k);
        out_ += ": ";
        // The next separate() sees afterKey_ and skips its comma and newline, so the value stays
        // on the key's line after ": ".
        afterKey_ = true;
    }
    void value(const std::string& s) {
        separate();
        string(s);
    }
    void value(const char* s) { value(std::string(s)); }
    void value(int64_t v) {
        separate();
        out_ += std::to_string(v);
    }
    void value(int32_t v) { value(int64_t(v)); }
    void value(uint8_t v) { value(int64_t(v)); }
    // A bool is written as 1 or 0, not as true or false.
    void value(bool v) { value(int64_t(v ? 1 : 0)); }
    void value(double v) {
        separate();
        // NaN and the infinities have no JSON form, so they become null.
        if (!std::isfinite(v)) {
            out_ += "null";
            return;
        }
        out_ += platform::shortestDecimal(v);
    }
    template <typename T>
    void field(const std::string& k, const T& v) {
        key(k);
        value(v);
    }

private:
    struct Level {
        bool empty = true;
        bool inlined = false;
    };
    void open(char c, bool inlined) {
        separate();
        out_ += c;
        // A container opened inside an inlined one is inlined too, so one inline item never breaks
        // across lines.
        stack_.push_back({true, inlined || (!stack_.empty() && stack_.back().inlined)});
        ++depth_;
    }
    void close(char c) {
        const Level level = stack_.back();
        stack_.pop_back();
        --depth_;
        // An empty container closes at once, giving "{}". A non-empty block container puts its
        // closing sign on a new line indented at the parent's depth, since depth_ is already
        // lowered.
        if (!level.empty && !level.inlined) newline();
        out_ += c;
        if (depth_ == 0) out_ += '\n';
    }
    void separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (stack_.empty()) return;
        Level& level = stack_.back();
        // An inline array of 1 and 2 gives "[1, 2]". Block items get "," and then a newline with
        // indentation.
        if (!level.empty) out_ += level.inlined ? ", " : ",";
        level.empty = false;
        if (!level.inlined) newline();
    }
    void newline() {
        out_ += '\n';
        // Indentation is two spaces per open container.
        out_.append(static_cast<size_t>(depth_) * 2, ' ');
    }
    void string(const std::string& s) {
        out_ += '"';
        for (unsigned char c : s) {
            switch (c) {
                case '"': out_ += "\\\""; break;
                case '\\': out_ += "\\\\"; break;
                case '\n': out_ += "\\n"; break;
                case '\r': out_ += "\\r"; break;
                case '\t': out_ += "\\t"; break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out_ += buf;
                    } else {
                        out_ += static_cast<char>(c);
                    }
            }
        }
        out_ += '"';
    }

    std::string out_;
    std::vector<Level> stack_;
    // depth_ always equals stack_.size().
    int depth_ = 0;
    bool afterKey_ = false;
};

}  // namespace orvex
