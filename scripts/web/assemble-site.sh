#!/usr/bin/env bash
# assemble-site.sh MODULE_DIR SITE_DIR: the static site of the browser
# edition: the page (web/site), the module (orvex.js, orvex.wasm) and the
# font faces the seals are drawn in, with their index (fonts.index: file,
# family, bold, italic), so the page fetches a face only when a seal needs it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
module=$1 site=$2

rm -rf "$site.new"
mkdir -p "$site.new/fonts"
cp -r "$root/web/site/." "$site.new/"
cp "$module/orvex.js" "$module/orvex.wasm" "$site.new/"

# The faces Arial, Times New Roman and Courier New draw from, the symbol and
# star pictures, and the sans-serif every other family falls back to.
faces=(
  /usr/share/fonts/truetype/liberation/Liberation{Sans,Serif,Mono}-{Regular,Bold,Italic,BoldItalic}.ttf
  /usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans{,-Bold,-Oblique,-BoldOblique}.ttf
)
: >"$site.new/fonts/fonts.index"
for face in "${faces[@]}"; do
  [ -f "$face" ] || { echo "missing font $face (scripts/deps.sh installs it)" >&2; exit 1; }
  cp "$face" "$site.new/fonts/"
  # fontconfig's weight 180 is demibold, slant 0 roman: as the desktop decides.
  fc-scan --format '%{family[0]}\t%{weight}\t%{slant}\n' "$face" | head -1 |
    awk -F'\t' -v file="$(basename "$face")" '{ printf "%s\t%s\t%d\t%d\n", file, $1, ($2 >= 180), ($3 != 0) }' \
      >>"$site.new/fonts/fonts.index"
done

rm -rf "$site"
mv "$site.new" "$site"
