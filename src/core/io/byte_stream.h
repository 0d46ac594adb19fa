// Little-endian byte streams for the binary parameter file. The reader checks
// the bytes left before every read and fails the way a short file does.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/error.h"

namespace orvex::io {

// Appends values in little-endian byte order to a growing buffer; data() hands that buffer to the
// caller to take or change.
class ByteWriter {
public:
    void u8(uint8_t v) { out_.push_back(v); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    // The double's bit pattern is copied whole, so NaN and infinities round-trip byte for byte.
    void f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), p, p + n);
    }
    void zeros(size_t n) { out_.insert(out_.end(), n, 0); }
    std::vector<uint8_t>& data() { return out_; }

private:
    std::vector<uint8_t> out_;
};

class ByteReader {
public:
    // The reader does not own data; pointers from take stay valid only while the caller's bytes
    // do.
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t left() const { return size_ - pos_; }
    size_t position() const { return pos_; }
    uint8_t u8() {
        need(1);
        return data_[pos_++];
    }
    uint32_t u32() {
        need(4);
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(data_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return v;
    }
    // The sign comes from the same bits as u32, so writing i32 and reading it back is exact.
    int32_t i32() { return static_cast<int32_t>(u32()); }
    double f64() {
        need(8);
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= uint64_t(data_[pos_ + i]) << (8 * i);
        pos_ += 8;
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    const uint8_t* take(size_t n) {
        need(n);
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    // skip shares take's bounds check.
    void skip(size_t n) { take(n); }

private:
    // n is compared against the remainder, which cannot underflow because pos_ never passes size_.
    // A failed check leaves pos_ unchanged.
    void need(size_t n) const {
        if (n > size_ - pos_) throw IoError(kReadBeyondEnd);
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace orvex::io
