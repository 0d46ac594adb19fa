// The memory behind a bitmap's pixels. It is not zeroed on allocation: every
// bitmap fills its pixels at once, and touching 15 MB twice costs a 2800 px
// seal more than drawing it. Large blocks come straight from the system (see
// core/platform/pages.h), so filling them takes a few page faults instead
// of thousands.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvex::raster {

class PixelMemory {
public:
    PixelMemory() = default;
    explicit PixelMemory(size_t size);  // contents undefined; throws std::bad_alloc
    // The memory of another block, not owned: it must outlive this one. A
    // copy of a borrowed block owns its bytes.
    static PixelMemory borrowed(uint8_t* data, size_t size);
    PixelMemory(const PixelMemory& other);
    PixelMemory(PixelMemory&& other) noexcept;
    PixelMemory& operator=(const PixelMemory& other);
    PixelMemory& operator=(PixelMemory&& other) noexcept;
    ~PixelMemory();

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

    bool operator==(const PixelMemory& other) const;

    // Faults every page in (contents stay undefined): a thread with nothing
    // else to do pays the first touch of a large block instead of the drawing.
    void touch();

private:
    void release();

    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;  // bytes mapped with mmap, 0 for blocks from operator new
    bool borrowed_ = false;
};

}  // namespace orvex::raster
