#include "core/platform/libraries.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <map>
#include <mutex>
#include <string>

#include "core/base/error.h"

namespace orvex {

void* lazySymbol(const char* soname, const char* symbol) {
#if defined(__EMSCRIPTEN__)
    // No dynamic loader in the browser: what the build did not link is not there.
    (void)symbol;
    throw Error(std::string("Библиотека ") + soname + " недоступна в браузере");
#else
    static std::mutex mutex;
    static std::map<std::string, void*> opened;  // kept open until the process ends
    const std::lock_guard<std::mutex> lock(mutex);
    void*& handle = opened[soname];
    if (!handle) {
        handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            throw Error(std::string("Не удаётся загрузить библиотеку ") + soname + (why ? std::string(": ") + why : ""));
        }
    }
    dlerror();
    void* address = dlsym(handle, symbol);
    if (!address) throw Error(std::string("В библиотеке ") + soname + " нет функции " + symbol);
    return address;
#endif
}

}  // namespace orvex
