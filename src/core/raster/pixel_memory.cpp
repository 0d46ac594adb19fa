#include "core/raster/pixel_memory.h"

#include <cstring>
#include <new>
#include <utility>

#include "core/platform/pages.h"

namespace orvex::raster {

namespace {

// From here on a block is worth its own mapping: a preview or a picture stays
// on the heap, a full-size seal bitmap gets huge pages.
constexpr size_t kMapFrom = size_t(1) << 20;
constexpr size_t kPage = size_t(4) << 10;

}  // namespace

PixelMemory::PixelMemory(size_t size) : size_(size) {
    if (size == 0) return;
    if (size >= kMapFrom) {
        const platform::Pages pages = platform::mapPages(size);
        data_ = pages.data;
        mapped_ = pages.mapped;
        if (data_) return;
    }
    data_ = new uint8_t[size];  // default-initialised: not zeroed
}

PixelMemory PixelMemory::borrowed(uint8_t* data, size_t size) {
    PixelMemory view;
    view.data_ = data;
    view.size_ = size;
    view.borrowed_ = true;
    return view;
}

PixelMemory::PixelMemory(const PixelMemory& other) : PixelMemory(other.size_) {
    if (size_) std::memcpy(data_, other.data_, size_);
}

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)),
      borrowed_(std::exchange(other.borrowed_, false)) {}

PixelMemory& PixelMemory::operator=(const PixelMemory& other) {
    if (this == &other) return *this;
    if (size_ == other.size_ && !borrowed_) {
        if (size_) std::memcpy(data_, other.data_, size_);
        return *this;
    }
    PixelMemory copy(other);
    return *this = std::move(copy);
}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept {
    if (this == &other) return *this;
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
    borrowed_ = std::exchange(other.borrowed_, false);
    return *this;
}

PixelMemory::~PixelMemory() { release(); }

void PixelMemory::release() {
    if (borrowed_) borrowed_ = false;
    else if (mapped_) platform::releasePages({data_, mapped_});
    else delete[] data_;
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

void PixelMemory::touch() {
    if (!data_ || borrowed_) return;
    if (mapped_ && platform::populatePages({data_, mapped_})) return;
    // Older kernels: one write per small page (a huge page comes in whole at its first).
    for (size_t at = 0; at < size_; at += kPage) data_[at] = 0;
}

bool PixelMemory::operator==(const PixelMemory& other) const {
    return size_ == other.size_ && (size_ == 0 || std::memcmp(data_, other.data_, size_) == 0);
}

}  // namespace orvex::raster
