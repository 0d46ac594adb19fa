# The core's libraries in the browser: static wasm archives that
# scripts/web-deps.sh builds from Debian's source packages into one prefix.
set(ORVEX_WEB_DEPS "${PROJECT_SOURCE_DIR}/build-web/deps" CACHE PATH "Prefix of the libraries built for the browser")

set(web_deps z png16 freetype jpeg potrace)
if(ORVEX_WITH_CAIRO)
  list(PREPEND web_deps cairo pixman-1)
endif()
foreach(lib ${web_deps})
  string(TOUPPER "ORVEX_WEB_${lib}" var)
  find_library(${var} NAMES lib${lib}.a PATHS "${ORVEX_WEB_DEPS}/lib" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  list(APPEND web_libs ${${var}})
endforeach()
target_include_directories(orvex_core SYSTEM PUBLIC "${ORVEX_WEB_DEPS}/include" "${ORVEX_WEB_DEPS}/include/freetype2"
                                                  "${ORVEX_WEB_DEPS}/include/cairo")
target_link_libraries(orvex_core PUBLIC ${web_libs})
# potrace and Cairo are linked in and called directly (core/platform/libraries.h).
target_compile_definitions(orvex_core PRIVATE ORVEX_LIBRARIES_LINKED_IN ORVEX_POTRACE_SONAME="potrace"
                                              ORVEX_CAIRO_SONAME="cairo")
# Errors are exceptions throughout the core: caught, not aborted on.
target_compile_options(orvex_core PUBLIC -fexceptions)
target_link_options(orvex_core PUBLIC -fexceptions)
