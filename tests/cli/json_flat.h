// A small JSON reader for the tests: flattens a document into its scalar
// leaves, keyed by path ("ringLines.1.topOffset", array items from 0), with
// numbers as written and strings unescaped. Enough to compare two dumps
// entry by entry; malformed input fails the parse.
#pragma once

#include <cctype>
#include <map>
#include <stdexcept>
#include <string>

using JsonLeaves = std::map<std::string, std::string>;

// Parses recursively from the current position in s_. Each object key or array index adds one
// segment to the path, and each scalar writes one entry into the map, so the map ends up sorted by
// path.
class JsonFlattener {
public:
    // Only a reference to the text is kept, so the string must outlive the flattener and every
    // call to leaves().
    explicit JsonFlattener(const std::string& text) : s_(text) {}

    // i_ is not reset, so a second call on the same flattener starts at the end of the text and
    // fails with "unexpected end".
    JsonLeaves leaves() {
        JsonLeaves out;
        // The root path is empty, so a document that is a bare scalar such as 42 yields the single
        // entry "" → "42".
        value("", out);
        skipSpace();
        // Only whitespace may follow the one top-level value; "{} {}" fails here.
        if (i_ != s_.size()) fail("text after the document");
        return out;
    }

private:
    // The message carries the byte offset reached when the error was found.
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("JSON at " + std::to_string(i_) + ": " + why);
    }
    void skipSpace() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    void expect(char c) {
        skipSpace();
        if (i_ >= s_.size() || s_[i_] != c) fail(std::string("expected ") + c);
        ++i_;
    }
    // With an empty path the key stands alone: join("", "a") is "a", and join("a", "0") is "a.0".
    static std::string join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    std::string string() {
        expect('"');
        std::string out;
        // An unterminated string runs to the end of the text, and the closing expect then fails.
        // Raw bytes outside escapes, UTF-8 included, are copied unchanged.
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c == '\\') {
                if (i_ >= s_.size()) fail("escape at the end");
                const char e = s_[i_++];
                switch (e) {
                    case 'n': c = '\n'; break;
                    case 't': c = '\t'; break;
                    case 'r': c = '\r'; break;
                    case 'u': {
                        if (i_ + 4 > s_.size()) fail("short \\u escape");
                        const unsigned code = std::stoul(s_.substr(i_, 4), nullptr, 16);
                        i_ += 4;
                        // One char cannot hold a code point of 0x80 or above, so any such escape
                        // is refused.
                        if (code >= 0x80) fail("only ASCII \\u escapes are expected");
                        c = static_cast<char>(code);
                        break;
                    }
                    default: c = e;  // \" \\ \/
                }
            }
            out += c;
        }
        expect('"');
        return out;
    }

    void value(const std::string& path, JsonLeaves& out) {
        skipSpace();
        if (i_ >= s_.size()) fail("unexpected end");
        const char c = s_[i_];
        if (c == '{') {
            ++i_;
            skipSpace();
            // When '{' is the last character, s_[i_] reads the terminating '\0', which is not '}',
            // so string() then fails with "expected \"".
            if (s_[i_] == '}') {
                ++i_;
                return;
            }
            do {
                const std::string key = string();
                expect(':');
                // A key that repeats overwrites the entry of the earlier one.
                value(join(path, key), out);
                skipSpace();
            } while (i_ < s_.size() && s_[i_] == ',' && ++i_);
            expect('}');
        } else if (c == '[') {
            ++i_;
            skipSpace();
            if (s_[i_] == ']') {
                // An empty array leaves a "[]" entry so that a list emptied by an edit shows up as
                // changed, while an empty object leaves no entry at all.
                out[path] = "[]";
                ++i_;
                return;
            }
            // Items count from 0, so "a":[x,y] gives "a.0" and "a.1".
            int index = 0;
            do {
                value(join(path, std::to_string(index++)), out);
                skipSpace();
            } while (i_ < s_.size() && s_[i_] == ',' && ++i_);
            expect(']');
        } else if (c == '"') {
            out[path] = string();
        } else {
            // Numbers, true, false and null are taken as the raw run of letters, digits, '-', '+'
            // and '.', kept as written: "1.50" stays "1.50".
            const size_t start = i_;
            while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' ||
                                      s_[i_] == '+' || s_[i_] == '.'))
                ++i_;
            if (start == i_) fail("expected a value");
            out[path] = s_.substr(start, i_ - start);
        }
    }

    const std::string& s_;
    size_t i_ = 0;
};

// The temporary flattener lives until the end of the full expression, which covers the whole
// parse.
inline JsonLeaves jsonLeaves(const std::string& text) { return JsonFlattener(text).leaves(); }
