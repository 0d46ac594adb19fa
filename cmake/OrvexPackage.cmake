# The Debian package: `cpack -G DEB` in the build folder makes orvex_<version>_<arch>.deb.
# Library dependencies come from dpkg-shlibdeps; the fonts the renderer finds
# by name through fontconfig are named here, since no library links them.
set(CPACK_PACKAGE_NAME orvex)
set(CPACK_PACKAGE_VENDOR "Orvex team")
set(CPACK_PACKAGE_CONTACT "Orvex team <seals@orvex.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "designer for round office seals")
set(CPACK_PACKAGE_DESCRIPTION
  "Orvex composes round office seals from parameters with a live preview, renders\n\
the seal bitmap, ages it by hand and prints it on a sheet. orvex-cli does the\n\
same from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://orvex.example)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries opened only when an export needs them are not linked, so
# dpkg-shlibdeps cannot see them: their packages by Debian's naming rule
# (libcairo.so.2 is in libcairo2).
set(lazy_packages "")
foreach(soname IN LISTS ORVEX_LAZY_SONAMES)
  if(soname MATCHES "^(lib[^.]+)\\.so\\.([0-9]+)$")
    set(stem "${CMAKE_MATCH_1}")
    set(version "${CMAKE_MATCH_2}")
    if(stem MATCHES "[0-9]$")
      string(APPEND stem "-")
    endif()
    string(TOLOWER "${stem}${version}" package)
    string(APPEND lazy_packages ", ${package}")
  endif()
endforeach()
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, fonts-dejavu-core, fonts-symbola, qt6-translations-l10n${lazy_packages}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, shared-mime-info, desktop-file-utils")
include(CPack)
