# The core's libraries on the desktop: Debian's packages.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(LIBPNG REQUIRED libpng)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET GLOBAL libtiff-4)
# librsvg draws SVG logos; GObject frees its handles.
pkg_check_modules(RSVG REQUIRED librsvg-2.0)
pkg_check_modules(GOBJECT REQUIRED gobject-2.0)
# libpotrace ships no pkg-config file.
find_path(POTRACE_INCLUDE_DIR potracelib.h REQUIRED)
find_library(POTRACE_LIBRARY potrace REQUIRED)
# dxflib writes the DXF files; its static archive is linked in whole.
find_path(DXFLIB_INCLUDE_DIR dl_dxf.h PATH_SUFFIXES dxflib REQUIRED)
find_library(DXFLIB_LIBRARY NAMES libdxflib.a dxflib REQUIRED)
find_package(ZLIB REQUIRED)


# Cairo, potrace and libtiff serve only the vector and TIFF exports: they are
# opened by name when first called (core/platform/libraries.h), so only their
# headers are used here and every other command starts without them.
orvex_soname(cairo_soname "${CAIRO_LINK_LIBRARIES}")
orvex_soname(potrace_soname "${POTRACE_LIBRARY}")
orvex_soname(tiff_soname "${TIFF_LINK_LIBRARIES}")
orvex_soname(rsvg_soname "${RSVG_LINK_LIBRARIES}")
orvex_soname(gobject_soname "${GOBJECT_LINK_LIBRARIES}")
target_compile_definitions(orvex_core PRIVATE ORVEX_CAIRO_SONAME="${cairo_soname}"
                                              ORVEX_POTRACE_SONAME="${potrace_soname}"
                                              ORVEX_TIFF_SONAME="${tiff_soname}"
                                              ORVEX_RSVG_SONAME="${rsvg_soname}"
                                              ORVEX_GOBJECT_SONAME="${gobject_soname}")
target_include_directories(orvex_core PRIVATE ${POTRACE_INCLUDE_DIR} ${CAIRO_INCLUDE_DIRS} ${TIFF_INCLUDE_DIRS}
                                              ${RSVG_INCLUDE_DIRS}
                                              ${DXFLIB_INCLUDE_DIR})
target_link_libraries(orvex_core PRIVATE ${DXFLIB_LIBRARY} ZLIB::ZLIB)
set(ORVEX_LAZY_SONAMES ${cairo_soname} ${potrace_soname} ${tiff_soname} ${rsvg_soname} CACHE INTERNAL "")

# The libraries every program needs. A program with the ORVEX_STATIC_LIBS
# property (orvex-cli) takes their static archives, which saves it the
# loading of a dozen shared libraries on every start; the window and the
# tests share the system's copies with Qt.
orvex_static_archives(static_libs ${FONTCONFIG_STATIC_LIBRARIES} ${FREETYPE_STATIC_LIBRARIES}
                                  ${LIBPNG_STATIC_LIBRARIES} jpeg)
set(shared_libs PkgConfig::FREETYPE PkgConfig::FONTCONFIG PNG::PNG JPEG::JPEG)
set(use_static "$<BOOL:$<TARGET_PROPERTY:ORVEX_STATIC_LIBS>>")
if(static_libs)
  target_link_libraries(orvex_core PUBLIC
    "$<${use_static}:-Wl,--start-group;${static_libs};-Wl,--end-group>"
    "$<$<NOT:${use_static}>:${shared_libs}>"
    ${CMAKE_DL_LIBS} m)
  target_include_directories(orvex_core PRIVATE ${FREETYPE_INCLUDE_DIRS} ${FONTCONFIG_INCLUDE_DIRS})
else()
  target_link_libraries(orvex_core PUBLIC ${shared_libs} ${CMAKE_DL_LIBS})
endif()

