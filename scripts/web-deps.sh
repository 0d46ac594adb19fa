#!/usr/bin/env bash
# The C libraries of the browser build (zlib, libpng, FreeType, libjpeg-turbo,
# potrace, pixman, Cairo), built from Debian's own source packages as static
# wasm with Debian's emscripten into build-web/deps (include/, lib/,
# lib/pkgconfig).
#
# Only Debian's archive is used: emscripten's "ports" (-sUSE_ZLIB and the
# like) download from the internet, which a CI machine may not reach.
# A library whose stamp matches its recipe is left alone, so a rerun with
# everything built takes well under a second. JOBS=n sets the parallelism.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
web=$root/build-web
srcdir=$web/src
downloads=$srcdir/debian
work=$web/work
prefix=$web/deps
stamps=$prefix/.stamps
logs=$web/logs
jobs=${JOBS:-$(nproc)}
emulator=$root/scripts/web/node-emulator.sh
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "JOBS must be a positive number, not '$jobs'" >&2
  exit 1
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -o DPkg::Lock::Timeout=900)

# ---------------------------------------------------------------- packages --

# fontconfig: fc-scan, which indexes the site's font faces (scripts/web/assemble-site.sh).
packages=(emscripten node-acorn dpkg-dev cmake make fontconfig)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO "${apt[@]}" update -qq
  $SUDO "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# ---------------------------------------------------------------- recipes --

# -fexceptions: the core is built with C++ exceptions and may throw them
# through callbacks these libraries call (libpng's read and write functions);
# libpng's and FreeType's setjmp then use the same catching runtime, so a
# program linked against them must be linked with -fexceptions as well.
# No pthreads: the page runs the core on one thread.
cflags="-O2 -fexceptions -DNDEBUG"

cmake_common=(
  -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_C_FLAGS=-fexceptions"
  "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG"
  "-DCMAKE_INSTALL_PREFIX=$prefix"
  -DBUILD_SHARED_LIBS=OFF
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$emulator"
)

png_args=(
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  -DPNG_FRAMEWORK=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_EXECUTABLES=ON
  "-DZLIB_LIBRARY=$prefix/lib/libz.a" "-DZLIB_INCLUDE_DIR=$prefix/include"
)

freetype_args=(
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
  "-DZLIB_LIBRARY=$prefix/lib/libz.a" "-DZLIB_INCLUDE_DIR=$prefix/include"
)

jpeg_args=(
  -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DENABLE_SHARED=OFF -DENABLE_STATIC=ON
  -DWITH_JAVA=OFF -DWITH_ARITH_ENC=ON -DWITH_ARITH_DEC=ON
)

potrace_args=(--disable-shared --enable-static --with-libpotrace --disable-zlib)

# Plain C paths only: wasm has none of these instruction sets, and for the
# solid fills drawn here pixman's C paths give the pixels its SIMD ones give
# the desktop build.
pixman_args=(
  --disable-shared --enable-static --disable-openmp --disable-loongson-mmi
  --disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx --disable-arm-simd
  --disable-arm-neon --disable-arm-a64-neon --disable-arm-iwmmxt --disable-mips-dspr2
  --disable-gcc-inline-asm --disable-gtk --disable-libpng
)

# Cairo is here for its image surface alone: paths filled into A8 and RGB24
# pixels. Every other backend, the fonts of the system (the toy font API
# stays, on its built-in font), PNG and the tools are left out.
cairo_args=(
  --disable-shared --enable-static --disable-gtk-doc --disable-valgrind
  --disable-xlib --disable-xlib-xrender --disable-xcb --disable-xlib-xcb
  --disable-xcb-shm --disable-qt --disable-quartz --disable-quartz-font
  --disable-quartz-image --disable-win32 --disable-win32-font --disable-os2
  --disable-beos --disable-drm --disable-gallium --disable-png --disable-gl
  --disable-glesv2 --disable-glesv3 --disable-cogl --disable-directfb --disable-vg
  --disable-egl --disable-glx --disable-wgl --disable-script --disable-ft
  --disable-fc --disable-ps --disable-pdf --disable-svg --disable-test-surfaces
  --disable-tee --disable-xml --disable-pthread --disable-gobject --disable-trace
  --disable-interpreter --disable-symbol-lookup
  # configure looks for the order of a double's words by reading a compiled
  # program's bytes, and finds the program's JS, not its wasm; wasm is
  # little-endian throughout.
  ax_cv_c_float_words_bigendian=no
)
# With no pthread Cairo wants its mutexes waived by name; one thread draws.
cairo_cppflags="-DCAIRO_NO_MUTEX=1"
# Callbacks of the exact type wasm's indirect calls demand; see the patch.
cairo_patch=$root/scripts/web/cairo-callback-types.patch

libs=(zlib libpng freetype libjpeg potrace pixman cairo)
declare -A source_pkg=(
  [zlib]=zlib [libpng]=libpng1.6 [freetype]=freetype
  [libjpeg]=libjpeg-turbo [potrace]=potrace [pixman]=pixman [cairo]=cairo
)
# The libraries whose headers a library is compiled against: a rebuilt one
# rebuilds these dependents.
declare -A built_on=(
  [libpng]=zlib [freetype]=zlib [cairo]=pixman
)
# A file the library installs and a symbol it must define: the check that
# what was built is the library, and built as wasm.
declare -A product=(
  [zlib]=lib/libz.a [libpng]=lib/libpng16.a [freetype]=lib/libfreetype.a
  [libjpeg]=lib/libjpeg.a [potrace]=lib/libpotrace.a
  [pixman]=lib/libpixman-1.a [cairo]=lib/libcairo.a
)
declare -A symbol=(
  [zlib]=deflate [libpng]=png_create_read_struct [freetype]=FT_Init_FreeType
  [libjpeg]=jpeg_CreateDecompress [potrace]=potrace_trace
  [pixman]=pixman_image_composite32 [cairo]=cairo_image_surface_create
)
declare -A headers=(
  [zlib]=include/zlib.h [libpng]=include/png.h [freetype]=include/freetype2/ft2build.h
  [libjpeg]=include/jpeglib.h [potrace]=include/potracelib.h
  [pixman]=include/pixman-1/pixman.h [cairo]=include/cairo/cairo.h
)
declare -A recipe=(
  [zlib]="configure --static | $cflags"
  [libpng]="${cmake_common[*]} ${png_args[*]}"
  [freetype]="${cmake_common[*]} ${freetype_args[*]}"
  [libjpeg]="${cmake_common[*]} ${jpeg_args[*]} | jpeg-static"
  [potrace]="${potrace_args[*]} | $cflags | src/libpotrace.la"
  [pixman]="${pixman_args[*]} | $cflags | pixman/libpixman-1.la"
  [cairo]="${cairo_args[*]} | $cflags | $cairo_cppflags | src/libcairo.la | $(sha256sum <"$cairo_patch" | cut -c1-16)"
)

# pixman's Debian source is of format 1.0, and the archive answers "not
# found" for its .diff.gz. Debian's 0.42.2-1 patches nothing in the library
# (its changelog drops the one patch the previous version had, as fixed
# upstream), so the upstream tarball, checked against the .dsc, is the very
# library Debian compiles; the diff adds only Debian's packaging.
declare -A diff_optional=([pixman]=1)

# The files a .dsc lists that are not among the downloads.
missing_parts() { # dsc
  local name
  awk '/^Files:/ { f = 1; next } /^[^ ]/ { f = 0 } f && NF == 3 { print $3 }' "$1" |
    while read -r name; do
      [ -f "$downloads/$name" ] || printf '%s\n' "$name"
    done
}

# The newest Debian source of a package that was downloaded whole, or nothing.
dsc_of() {
  local found missing
  found=$(find "$downloads" -maxdepth 1 -name "${source_pkg[$1]}_*.dsc" 2>/dev/null | sort -V | tail -n 1)
  [ -n "$found" ] || return 0
  missing=$(missing_parts "$found")
  if [ -z "$missing" ] ||
    { [ -n "${diff_optional[$1]:-}" ] && [ "$missing" = "$(basename "$found" .dsc).diff.gz" ]; }; then
    printf '%s' "$found"
  fi
}

# A library's stamp records the Debian source and the options it was built
# with; any change to either rebuilds it.
wanted_stamp() {
  local dsc
  dsc=$(dsc_of "$1")
  [ -n "$dsc" ] || return 1
  printf '%s\n%s\n' "$(basename "$dsc")" "${recipe[$1]}"
}

is_present() {
  local want
  want=$(wanted_stamp "$1") || return 1
  [ -f "$stamps/$1" ] && [ "$(cat "$stamps/$1")" = "$want" ] &&
    [ -f "$prefix/${product[$1]}" ] && [ -f "$prefix/${headers[$1]}" ]
}

# ----------------------------------------------------------------- sources --

# Debian 12 images describe the archive in deb822 form without source
# entries; the same archive, suites and key serve the sources.
ensure_deb_src() {
  local targets
  # shellcheck disable=SC2016 # apt's own $(…) placeholders
  targets=$(apt-get indextargets --format '$(IDENTIFIER) $(RELEASE)' 2>/dev/null || true)
  if grep -qx 'Sources bookworm' <<<"$targets"; then
    return
  fi
  local stanza=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    stanza=$(awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && suites ~ /(^| )bookworm( |$)/) {
          print "Types: deb-src"; print uris; print "Suites:" suites_raw; print comps
          if (signed != "") print signed
          print ""
        }
        types = suites = suites_raw = uris = comps = signed = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^Types:/ { types = $0; sub(/^Types:[ \t]*/, "", types) }
      /^URIs:/ { uris = $0 }
      /^Suites:/ { suites = $0; sub(/^Suites:[ \t]*/, "", suites); suites_raw = " " suites }
      /^Components:/ { comps = $0 }
      /^Signed-By:/ { signed = $0 }
      END { flush() }
    ' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -n "$stanza" ]; then
    printf '# Sources of the libraries the browser build compiles (scripts/web-deps.sh)\n%s\n' "$stanza" |
      $SUDO tee /etc/apt/sources.list.d/orvex-src.sources >/dev/null
  elif grep -qsE '^deb[[:space:]].*[[:space:]]bookworm[[:space:]]' /etc/apt/sources.list; then
    grep -E '^deb[[:space:]].*[[:space:]]bookworm[[:space:]]' /etc/apt/sources.list | sed 's/^deb\b/deb-src/' |
      $SUDO tee /etc/apt/sources.list.d/orvex-src.list >/dev/null
  else
    echo "No bookworm entry found in /etc/apt to add a deb-src entry after" >&2
    exit 1
  fi
}

fetch_sources() {
  local need=()
  for lib in "${libs[@]}"; do
    [ -n "$(dsc_of "$lib")" ] || need+=("${source_pkg[$lib]}")
  done
  [ ${#need[@]} -gt 0 ] || return 0
  mkdir -p "$downloads" "$logs"
  ensure_deb_src
  local log=$logs/sources.log
  # apt fails the whole download for pixman's missing diff, after fetching
  # everything else; what counts is whether each source is now whole.
  { $SUDO "${apt[@]}" update &&
    (cd "$downloads" && apt-get -o APT::Sandbox::User=root source --download-only "${need[@]}"); } >"$log" 2>&1 || true
  for lib in "${libs[@]}"; do
    if [ -z "$(dsc_of "$lib")" ]; then
      echo "Debian sources: ${source_pkg[$lib]} could not be downloaded; the end of $log:" >&2
      tail -n 30 "$log" >&2
      exit 1
    fi
  done
}

unpack() {
  local dsc
  dsc=$(dsc_of "$1")
  rm -rf "${srcdir:?}/$1"
  if [ -z "$(missing_parts "$dsc")" ]; then
    dpkg-source --no-copy -x "$dsc" "$srcdir/$1"
    return
  fi
  # Only the Debian diff is missing (see diff_optional): the upstream tarball
  # alone, once its checksum matches the one the .dsc gives.
  local orig sum
  orig=$(awk '/^Checksums-Sha256:/ { f = 1; next } /^[^ ]/ { f = 0 } f && $3 ~ /\.orig\.tar\./ { print $3 }' "$dsc")
  sum=$(awk '/^Checksums-Sha256:/ { f = 1; next } /^[^ ]/ { f = 0 } f && $3 ~ /\.orig\.tar\./ { print $1 }' "$dsc")
  echo "$1: $(basename "$dsc" .dsc).diff.gz is not to be had; unpacking $orig alone"
  echo "$sum  $downloads/$orig" | sha256sum --check --strict -
  mkdir -p "$srcdir/$1"
  tar -xf "$downloads/$orig" -C "$srcdir/$1" --strip-components=1
}

# ------------------------------------------------------------------ builds --

# emcc runs its JS optimizer, and autoconf's test programs carry a #! line,
# through this node; see the wrapper for why it is needed.
export EM_NODE_JS=$emulator
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# pkg-config and CMake's searches see only our prefix, never the build
# machine's libraries.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=""
# emconfigure puts emscripten's own directory in PKG_CONFIG_LIBDIR and takes
# PKG_CONFIG_PATH from this one.
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig

cmake_build() { # lib, cmake arguments...
  local lib=$1
  shift
  rm -rf "${work:?}/$lib"
  emcmake cmake -S "$srcdir/$lib" -B "$work/$lib" "${cmake_common[@]}" \
    "-DCMAKE_FIND_ROOT_PATH=$prefix" "$@"
}

build_zlib() {
  unpack zlib
  cd "$srcdir/zlib"
  CFLAGS="$cflags" emconfigure ./configure --static "--prefix=$prefix"
  emmake make -j"$jobs" libz.a
  emmake make install-libs
  cp zlib.h zconf.h "$prefix/include/"
}

build_libpng() {
  unpack libpng
  cmake_build libpng "${png_args[@]}"
  cmake --build "$work/libpng" -j"$jobs" --target png_static
  cmake --install "$work/libpng"
}

build_freetype() {
  unpack freetype
  cmake_build freetype "${freetype_args[@]}"
  cmake --build "$work/freetype" -j"$jobs"
  cmake --install "$work/freetype"
}

build_libjpeg() {
  unpack libjpeg
  cmake_build libjpeg "${jpeg_args[@]}"
  # (libjpeg-turbo raises Release's -O2 to -O3 itself, as upstream wants for
  # its codec loops.)
  cmake --build "$work/libjpeg" -j"$jobs" --target jpeg-static
  # Its install rule wants the programs too; the library, its four headers
  # and its pkg-config file are all the core needs.
  local b=$work/libjpeg s=$srcdir/libjpeg
  install -D -m 644 "$b/libjpeg.a" "$prefix/lib/libjpeg.a"
  install -m 644 "$b/jconfig.h" "$s/jpeglib.h" "$s/jmorecfg.h" "$s/jerror.h" "$prefix/include/"
  install -D -m 644 "$b/pkgscripts/libjpeg.pc" "$prefix/lib/pkgconfig/libjpeg.pc"
  grep -qx '#define SIZEOF_SIZE_T  *4' "$b/jconfigint.h" ||
    { echo "libjpeg-turbo was configured for a size_t other than 4 bytes:"; grep SIZEOF_SIZE_T "$b/jconfigint.h"; exit 1; }
}

build_potrace() {
  unpack potrace
  cd "$srcdir/potrace"
  CFLAGS="$cflags" emconfigure ./configure "${potrace_args[@]}" "--prefix=$prefix"
  emmake make -C src -j"$jobs" libpotrace.la
  install -D -m 644 src/.libs/libpotrace.a "$prefix/lib/libpotrace.a"
  install -m 644 src/potracelib.h "$prefix/include/"
}

build_pixman() {
  unpack pixman
  cd "$srcdir/pixman"
  CFLAGS="$cflags" emconfigure ./configure "${pixman_args[@]}" "--prefix=$prefix"
  emmake make -C pixman -j"$jobs" libpixman-1.la
  install -D -m 644 pixman/.libs/libpixman-1.a "$prefix/lib/libpixman-1.a"
  install -D -m 644 -t "$prefix/include/pixman-1" pixman/pixman.h pixman/pixman-version.h
  # Cairo's configure finds pixman through this.
  install -D -m 644 pixman-1.pc "$prefix/lib/pkgconfig/pixman-1.pc"
}

build_cairo() {
  unpack cairo
  cd "$srcdir/cairo"
  # Debian's patches edit configure.ac and Makefile.am files for Debian's own
  # autoreconf; what they change there (its perf tools, its symbol export
  # list) does not touch this build, so the tarball's configure serves, and
  # make must not take the patched inputs for newer than what was generated
  # from them and call for autotools that are not installed.
  touch .generated
  find . \( -name configure -o -name aclocal.m4 -o -name config.h.in -o -name Makefile.in \) \
    -exec touch -r .generated {} +
  patch -p1 --forward <"$cairo_patch"
  CFLAGS="$cflags" CPPFLAGS="$cairo_cppflags" emconfigure ./configure "${cairo_args[@]}" "--prefix=$prefix"
  emmake make -C src -j"$jobs" libcairo.la
  install -D -m 644 src/.libs/libcairo.a "$prefix/lib/libcairo.a"
  emmake make -C src install-cairoincludeHEADERS install-nodist_cairoincludeHEADERS
  install -D -m 644 src/cairo.pc "$prefix/lib/pkgconfig/cairo.pc"
}

# The first member of an archive must be a wasm object, and the archive must
# define the library's main entry point.
check_wasm() {
  local lib=$1 a=$prefix/${product[$1]}
  local llvm
  llvm=$(em-config LLVM_ROOT)
  local first magic syms
  first=$("$llvm/llvm-ar" t "$a" | sed -n 1p)
  magic=$(od -An -c -N 4 < <("$llvm/llvm-ar" p "$a" "$first") | tr -d ' ')
  if [ "$magic" != '\0asm' ]; then
    echo "$lib: $a holds no wasm objects ($first starts with $magic)"
    return 1
  fi
  syms=$("$llvm/llvm-nm" --defined-only "$a" 2>/dev/null)
  if ! grep -qE "[[:space:]]T ${symbol[$lib]}\$" <<<"$syms"; then
    echo "$lib: $a does not define ${symbol[$lib]}"
    return 1
  fi
}

build() {
  local lib=$1 log=$logs/$1.log start=$SECONDS rc
  mkdir -p "$logs" "$stamps" "$prefix/include" "$prefix/lib"
  rm -f "$stamps/$lib"
  set +e
  (
    set -e
    "build_$lib"
    check_wasm "$lib"
  ) >"$log" 2>&1
  rc=$?
  set -e
  if [ $rc -ne 0 ]; then
    echo "$lib: FAILED; the end of $log:" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
  wanted_stamp "$lib" >"$stamps/$lib"
  echo "$lib: built ($((SECONDS - start)) s)"
}

all_present=1
for lib in "${libs[@]}"; do
  is_present "$lib" || all_present=0
done

if [ $all_present -eq 0 ]; then
  fetch_sources
  declare -A rebuilt=()
  for lib in "${libs[@]}"; do
    dep=${built_on[$lib]:-}
    if { [ -n "$dep" ] && [ -n "${rebuilt[$dep]:-}" ]; } || ! is_present "$lib"; then
      build "$lib"
      rebuilt[$lib]=1
    else
      echo "$lib: present"
    fi
  done
  # Manual pages, config scripts and programs have no place in a wasm prefix.
  rm -rf "${prefix:?}/share" "${prefix:?}/bin"
else
  for lib in "${libs[@]}"; do
    echo "$lib: present"
  done
fi
