#!/usr/bin/env bash
# The C libraries of the browser build (zlib, libpng, FreeType, libjpeg-turbo,
# potrace), built from Debian's own source packages as static wasm with
# Debian's emscripten into build-web/deps (include/, lib/, lib/pkgconfig).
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

packages=(emscripten node-acorn dpkg-dev cmake make)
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

libs=(zlib libpng freetype libjpeg potrace)
declare -A source_pkg=(
  [zlib]=zlib [libpng]=libpng1.6 [freetype]=freetype
  [libjpeg]=libjpeg-turbo [potrace]=potrace
)
# A file the library installs and a symbol it must define: the check that
# what was built is the library, and built as wasm.
declare -A product=(
  [zlib]=lib/libz.a [libpng]=lib/libpng16.a [freetype]=lib/libfreetype.a
  [libjpeg]=lib/libjpeg.a [potrace]=lib/libpotrace.a
)
declare -A symbol=(
  [zlib]=deflate [libpng]=png_create_read_struct [freetype]=FT_Init_FreeType
  [libjpeg]=jpeg_CreateDecompress [potrace]=potrace_trace
)
declare -A headers=(
  [zlib]=include/zlib.h [libpng]=include/png.h [freetype]=include/freetype2/ft2build.h
  [libjpeg]=include/jpeglib.h [potrace]=include/potracelib.h
)
declare -A recipe=(
  [zlib]="configure --static | $cflags"
  [libpng]="${cmake_common[*]} ${png_args[*]}"
  [freetype]="${cmake_common[*]} ${freetype_args[*]}"
  [libjpeg]="${cmake_common[*]} ${jpeg_args[*]} | jpeg-static"
  [potrace]="${potrace_args[*]} | $cflags | src/libpotrace.la"
)

# The newest Debian source of a package that was downloaded, or nothing.
dsc_of() {
  local found
  found=$(find "$downloads" -maxdepth 1 -name "${source_pkg[$1]}_*.dsc" 2>/dev/null | sort -V | tail -n 1)
  printf '%s' "$found"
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
  if ! { $SUDO "${apt[@]}" update &&
    (cd "$downloads" && apt-get -o APT::Sandbox::User=root source --download-only "${need[@]}"); } >"$log" 2>&1; then
    echo "Debian sources: download failed; the end of $log:" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
}

unpack() {
  rm -rf "${srcdir:?}/$1"
  dpkg-source --no-copy -x "$(dsc_of "$1")" "$srcdir/$1"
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
  rebuild=0
  for lib in "${libs[@]}"; do
    # A new zlib rebuilds the libraries compiled against its headers; the
    # others stand alone.
    if [ $rebuild -eq 1 ] || ! is_present "$lib"; then
      build "$lib"
      if [ "$lib" = zlib ]; then rebuild=1; fi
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
