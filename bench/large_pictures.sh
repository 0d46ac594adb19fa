#!/usr/bin/env bash
# Time and peak memory of `orvex-cli set` importing pictures far larger than
# a design file holds: a 10000 x 10000 PNG and JPEG (the seal rendered at
# its largest), the same PNG interlaced when ImageMagick is at hand, an RLE
# BMP declaring 10000 x 10000 in a few bytes, and a 2897 x 2897 PNG just
# over the limit. Each is brought down while it is read; each import must
# stay under 500 MB and a few seconds of processor time.
#   bench/large_pictures.sh [build-folder]
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cli="$build/bin/orvex-cli"
if [ ! -x "$cli" ]; then
  echo "build orvex-cli first" >&2
  exit 2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$cli" new "$out/start.rvx"
"$cli" render --size 10000 "$out/seal10000.png" >/dev/null
"$cli" render --size 10000 "$out/seal10000.jpg" >/dev/null
"$cli" render --size 2897 "$out/seal2897.png" >/dev/null
python3 - "$out/interlaced10000.png" <<'PY'
import struct, sys, zlib
# RGBA, Adam7-interlaced: the one kind a reader needs whole before any row is done.
side = 10000
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
z = zlib.compressobj(1)
idat = []
for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)):
    w, h = (side - x0 + dx - 1) // dx, (side - y0 + dy - 1) // dy
    row = b'\0' + bytes([30, 60, 200, 255]) * w
    for _ in range(h):
        idat.append(z.compress(row))
idat.append(z.flush())
ihdr = struct.pack('>IIBBBBB', side, side, 8, 6, 0, 0, 1)
with open(sys.argv[1], 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', b''.join(idat)) + chunk(b'IEND', b''))
PY
python3 - "$out/rle10000.bmp" <<'PY'
import struct, sys
# 8-bit RLE: one run of black across the middle row, then the end of the bitmap.
pixels = bytes([0, 2, 0, 50, 200, 1, 0, 1])
header = struct.pack('<2sIHHI', b'BM', 14 + 40 + 8 + len(pixels), 0, 0, 14 + 40 + 8)
info = struct.pack('<IiiHHIIiiII', 40, 10000, 10000, 1, 8, 1, len(pixels), 0, 0, 2, 0)
open(sys.argv[1], 'wb').write(header + info + struct.pack('<II', 0xFFFFFF, 0) + pixels)
PY
bad=0
printf '%-20s %7s %7s %6s  %s\n' picture cpu-s wall-s MB outcome
for f in "$out"/seal10000.png "$out"/seal10000.jpg "$out"/interlaced10000.png "$out"/rle10000.bmp "$out"/seal2897.png; do
  [ -f "$f" ] || continue
  name=$(basename "$f")
  /usr/bin/time -f '%e %U %S %M' -o "$out/time" "$cli" set "$out/start.rvx" "$out/out.rvx" \
      "centerPictures.1.bitmap=@$f" >/dev/null 2>"$out/err"
  status=$?
  read -r wall user sys kb < <(tail -n 1 "$out/time") || true
  secs=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
  mb=$((kb / 1024))
  outcome="$(grep -v '^Command' "$out/err" | tail -n 1)"
  [ "$status" -ne 0 ] && outcome="failed: $outcome"
  printf '%-20s %7s %7s %6s  %s\n' "$name" "$secs" "$wall" "$mb" "$outcome"
  if [ "$status" -ne 0 ] || [ "$mb" -ge 500 ]; then bad=1; fi
done
exit "$bad"
