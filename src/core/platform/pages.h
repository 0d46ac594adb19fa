// Large blocks of memory straight from the system, for the pixels of a
// full-size seal: aligned to 2 MiB with transparent huge pages asked for, so
// filling them takes a few page faults instead of thousands. Where the system
// cannot give such blocks (the browser), nothing, and the caller takes the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvex::platform {

struct Pages {
    uint8_t* data = nullptr;  // nullptr: take the heap instead
    size_t mapped = 0;        // what to give back to releasePages
};

// At least `size` bytes, contents undefined. Throws std::bad_alloc when the
// system refuses.
Pages mapPages(size_t size);
void releasePages(const Pages& pages);

// Faults the pages in at once (contents stay undefined); false where the
// system cannot, and the caller touches them itself.
bool populatePages(const Pages& pages);

}  // namespace orvex::platform
