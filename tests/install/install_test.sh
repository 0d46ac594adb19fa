#!/usr/bin/env bash
# install_test.sh CMAKE BUILD_DIR WORK_DIR
# Installs the build into WORK_DIR/prefix and checks what a desktop needs of it.
set -euo pipefail
cmake_bin=$1 build=$2 work=$3
id=example.orvex.Orvex
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }
have() { command -v "$1" >/dev/null 2>&1; }

rm -rf "$work"
mkdir -p "$work"
"$cmake_bin" --install "$build" --prefix "$prefix" >/dev/null

for f in bin/orvex bin/orvex-cli share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/mime/packages/orvex.xml share/man/man1/orvex-cli.1.gz; do
  [ -f "$prefix/$f" ] || fail "$f not installed"
done
[ -x "$prefix/bin/orvex" ] && [ -x "$prefix/bin/orvex-cli" ] || fail "programs not executable"
[ "$("$prefix/bin/orvex-cli" --version)" = "Orvex 0.82" ] || fail "installed orvex-cli --version"

# The template gallery is installed, found by the installed program (not the
# build tree's), and fills.
[ -f "$prefix/share/orvex/templates/Печать организации.rvx" ] || fail "templates not installed"
templates=$(HOME="$work" XDG_DATA_HOME= "$prefix/bin/orvex-cli" templates) || fail "orvex-cli templates failed"
[ "$(grep -c "$prefix/share/orvex/templates/" <<<"$templates")" = 8 ] || fail "installed templates: $templates"
HOME="$work" "$prefix/bin/orvex-cli" fill 'Оплачено' "$work/paid.rvx" 'Название=ООО «РОМАШКА»' 'Дата=01.02.2027' \
  || fail "orvex-cli fill from the installed gallery"

# Every hicolor size is a PNG of exactly that size (width and height from IHDR).
for size in 16 22 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "icon ${size}x${size} missing"
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "icon ${size}x${size} is ${w}x${h}"
done

desktop=$prefix/share/applications/$id.desktop
grep -qx 'Exec=orvex %f' "$desktop" || fail "desktop entry does not pass the file to orvex"
grep -qx 'MimeType=application/x-orvex-design;' "$desktop" || fail "desktop entry lacks the .rvx type"
grep -q '^Name\[ru\]=' "$desktop" && grep -q '^Comment\[ru\]=' "$desktop" || fail "desktop entry not in Russian"
if have desktop-file-validate; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if have appstreamcli; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
fi

# The file type compiles into a MIME database and claims *.rvx.
if have update-mime-database; then
  mkdir -p "$work/mime"
  cp -r "$prefix/share/mime/packages" "$work/mime/"
  XDG_DATA_HOME=$work update-mime-database "$work/mime" 2>"$work/mime.log" || fail "update-mime-database: $(cat "$work/mime.log")"
  [ ! -s "$work/mime.log" ] || fail "update-mime-database: $(cat "$work/mime.log")"
  [ -f "$work/mime/application/x-orvex-design.xml" ] || fail "no application/x-orvex-design in the database"
  grep -q 'application/x-orvex-design:\*\.rvx' "$work/mime/globs2" || fail "*.rvx not in globs2"
fi

# The man page reads without groff warnings.
if have man; then
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/orvex-cli.1.gz" >"$work/man.txt" \
    2>"$work/man.log" || fail "man: $(cat "$work/man.log")"
  [ ! -s "$work/man.log" ] || fail "man warnings: $(cat "$work/man.log")"
  grep -q 'retouch IN OUT' "$work/man.txt" || fail "man page lacks the retouch command"
fi

# The Debian package: its name, its files under /usr and its dependencies.
if have cpack && have dpkg-deb && have dpkg-shlibdeps; then
  cpack_bin=$(dirname "$cmake_bin")/cpack
  (cd "$work" && "$cpack_bin" -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log") \
    || fail "cpack: $(cat "$work/cpack.log")"
  deb=$(ls "$work"/deb/orvex_0.82_*.deb) || fail "no orvex_0.82_*.deb"
  depends=$(dpkg-deb -f "$deb" Depends)
  for dep in libqt6widgets6 libfreetype6 libfontconfig1 fonts-liberation fonts-symbola; do
    grep -q "$dep" <<<"$depends" || fail "package does not depend on $dep: $depends"
  done
  dpkg-deb -c "$deb" > "$work/contents"
  for f in ./usr/bin/orvex ./usr/bin/orvex-cli ./usr/share/applications/$id.desktop \
           ./usr/share/mime/packages/orvex.xml ./usr/share/icons/hicolor/512x512/apps/$id.png \
           "./usr/share/orvex/templates/Копия верна.rvx"; do
    grep -q " $f\$" "$work/contents" || fail "package lacks $f"
  done
fi
echo "installed tree checked in $prefix"
