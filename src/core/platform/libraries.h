// Libraries only a few commands need (Cairo for vector pages, potrace for
// tracing, libtiff for TIFF) are opened on the first call into them, not at
// every start of the program: loading them costs a process more than the
// whole of `orvex-cli new` does.
//
// A file calls them through a namespace of forwarders, declared once per
// function with the real declaration's type:
//
//     namespace lazy {
//     ORVEX_LAZY_FUNCTION(ORVEX_CAIRO_SONAME, cairo_create)
//     }
//     cairo_t* cr = lazy::cairo_create(surface);
//
// Where a library is not part of a build at all (no Cairo, libtiff or librsvg
// in the browser), CMake compiles the feature's "_absent" file in place of the
// one that calls it.
#pragma once

namespace orvex {

// The address of `symbol` in the library `soname`, opened once per process.
// Throws orvex::Error naming the library when it or the symbol cannot be found.
void* lazySymbol(const char* soname, const char* symbol);

}  // namespace orvex

#if defined(ORVEX_LIBRARIES_LINKED_IN)
// A build without a dynamic loader (the browser's) links the libraries it has
// into the program; the forwarder is then the function itself.
#define ORVEX_LAZY_FUNCTION(soname, fn) using ::fn;
#else
#define ORVEX_LAZY_FUNCTION(soname, fn)                                                              \
    template <typename... Args>                                                                      \
    auto fn(Args... args) {                                                                          \
        static const auto real = reinterpret_cast<decltype(&::fn)>(::orvex::lazySymbol(soname, #fn)); \
        return real(args...);                                                                        \
    }
#endif
