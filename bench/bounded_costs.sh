#!/usr/bin/env bash
# Wall time, peak memory and outcome of orvex-cli on legal but hostile inputs
# made in a temporary folder: tables of 20,004 columns and of 31 million
# separators, a table of 1.5 million rows all lacking a value, plates of 2,800
# seals (PDF, and DXF flattened to 0.0005 mm) and one at its limit, an SVG
# logo of 300 blurred circles and a 24 KB PNG of 10000 x 10000. Each should be
# made or refused within 10 s and 500 MB; the ones that are not are flagged.
#   bench/bounded_costs.sh [build-folder]
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cli="$PWD/$build/bin/orvex-cli"
if [ ! -x "$cli" ] || [ ! -d "$build/templates" ]; then
  echo "build orvex-cli and orvex_data first" >&2
  exit 2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$out"

python3 - <<'PY'
import struct, zlib
# 20,004 columns x 1,566 rows, about 60 MB.
with open("wide.csv", "w") as f:
    f.write(";".join(f"К{i}" for i in range(20004)) + "\n")
    row = ";".join("x" for _ in range(20004)) + "\n"
    for _ in range(1565):
        f.write(row)
# One row of 31 million separators.
with open("separators.csv", "w") as f:
    f.write("Название;ИНН;Город;ОГРН\n")
    f.write(";" * 31_000_000 + "\n")
# 1.5 million rows, each without an ИНН: read and skipped, none made.
with open("tall.csv", "w") as f:
    f.write("Название;ИНН;Город;ОГРН\n")
    f.write("РОМАШКА;;Москва;1027700132195\n" * 1_500_000)
# 300 blurred circles.
svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">',
       '<defs><filter id="f"><feGaussianBlur stdDeviation="5"/></filter></defs>']
for i in range(300):
    svg.append(f'<circle cx="{20 + i * 37 % 160}" cy="{20 + i * 53 % 160}" r="60" filter="url(#f)"/>')
open("blur.svg", "w").write("\n".join(svg) + "</svg>")
# A 10000 x 10000 grey PNG that packs into a few KB.
w = h = 10000
raw = zlib.compressobj(9)
data = b"".join(raw.compress(b"\0" + b"\x80" * w) for _ in range(h)) + raw.flush()
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
open("bomb.png", "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0))
                             + chunk(b"IDAT", data) + chunk(b"IEND", b""))
PY
"$cli" new seal.rvx >/dev/null
"$cli" set seal.rvx small.rvx outline.formSizeMm=30 outline.outlineRadius=14 >/dev/null

bad=0
printf '%-26s %7s %6s  %s\n' case wall-s MB outcome
measure() {
  local name="$1"
  shift
  /usr/bin/time -f '%e %M' -o time "$@" >stdout 2>stderr
  local status=$?
  local wall kb
  read -r wall kb < <(tail -n 1 time) || true
  local mb=$((kb / 1024))
  local outcome="made"
  [ "$status" -ne 0 ] && outcome="refused: $(grep -v '^Command exited' stderr | tail -n 1)"
  local flag=""
  if awk -v s="$wall" 'BEGIN { exit !(s > 10) }' || [ "$mb" -gt 500 ]; then flag=" <-- over 10 s or 500 MB"; bad=1; fi
  printf '%-26s %7s %6s  %s%s\n' "$name" "$wall" "$mb" "$outcome" "$flag"
}
measure "csv 20004 columns" "$cli" batch "Печать организации" wide.csv 'o/{ИНН}.rvx'
measure "csv 31 M separators" "$cli" batch "Печать организации" separators.csv 'o/{ИНН}.rvx'
measure "csv 1.5 M rows skipped" "$cli" batch "Печать организации" tall.csv 'o/{ИНН}.rvx'
measure "plate 2800 pdf" "$cli" plate --plate 2000x2000 p.pdf small.rvx:1000 small.rvx:1000 small.rvx:800
measure "plate 2800 dxf 0.0005" "$cli" plate --plate 2000x2000 --flatten 0.0005 p.dxf small.rvx:1000 small.rvx:1000 small.rvx:800
measure "plate 5001 pdf" "$cli" plate --plate 2000x2000 p.pdf small.rvx:1000 small.rvx:1000 small.rvx:1000 small.rvx:1000 small.rvx:1000 small.rvx:1
measure "plate 120 pdf (made)" "$cli" plate --plate 2000x2000 p120.pdf small.rvx:120
measure "plate 40 dxf 0.0005 (made)" "$cli" plate --plate 2000x2000 --flatten 0.0005 p40.dxf small.rvx:40
measure "svg 300 blurred circles" "$cli" set seal.rvx s.rvx centerPictures.1.bitmap=@blur.svg
measure "png 10000² in 24 KB" "$cli" set seal.rvx b.rvx centerPictures.1.bitmap=@bomb.png
exit "$bad"
