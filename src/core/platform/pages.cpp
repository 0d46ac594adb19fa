#include "core/platform/pages.h"

#include <new>

#if !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace orvex::platform {

#if defined(__EMSCRIPTEN__)

// The browser's memory is one growing heap; a mapping there could not be given
// back in part anyway.
Pages mapPages(size_t) { return {}; }
void releasePages(const Pages&) {}
bool populatePages(const Pages&) { return false; }

#else

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kPage = size_t(4) << 10;

}  // namespace

Pages mapPages(size_t size) {
    // Map a huge page more than needed and trim both ends, so the block starts
    // on a huge-page boundary and the kernel can back it with 2 MiB pages; the
    // tail past the last whole huge page takes 4 KiB pages, so a 2800-pixel
    // seal does not hold a megabyte it never uses.
    const size_t rounded = (size + kPage - 1) / kPage * kPage;
    const size_t span = rounded + kHugePage;
    void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    auto* base = static_cast<uint8_t*>(p);
    const auto addr = reinterpret_cast<uintptr_t>(base);
    const size_t lead = (kHugePage - addr % kHugePage) % kHugePage;
    if (lead) munmap(base, lead);
    const size_t tail = span - lead - rounded;
    if (tail) munmap(base + lead + rounded, tail);
    Pages pages{base + lead, rounded};
#ifdef MADV_HUGEPAGE
    madvise(pages.data, pages.mapped, MADV_HUGEPAGE);  // a hint: where the kernel refuses, 4 KiB pages serve
#endif
    return pages;
}

void releasePages(const Pages& pages) {
    if (pages.data) munmap(pages.data, pages.mapped);
}

bool populatePages(const Pages& pages) {
#ifdef MADV_POPULATE_WRITE
    return pages.data && madvise(pages.data, pages.mapped, MADV_POPULATE_WRITE) == 0;
#else
    (void)pages;
    return false;
#endif
}

#endif

}  // namespace orvex::platform
