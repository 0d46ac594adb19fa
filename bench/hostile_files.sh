#!/usr/bin/env bash
# Time and peak memory of orvex-cli reading and rendering the hostile files
# the unit tests write into build/hostile (picture bombs, 40,000 center
# lines, glyph sizes no drawing can use). Each must take under a second of
# processor time (user + system: on a busy machine the wall clock says
# little) and 200 MB, rendered or refused with its message.
#   bench/hostile_files.sh [build-folder]
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cli="$build/bin/orvex-cli"
dir="$build/hostile"
if [ ! -x "$cli" ] || [ -z "$(ls "$dir"/*.rvx 2>/dev/null)" ]; then
  echo "build first and run unit_io (it writes $dir)" >&2
  exit 2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bad=0
printf '%-22s %7s %7s %6s  %s\n' file cpu-s wall-s MB outcome
for f in "$dir"/*.rvx; do
  name=$(basename "$f" .rvx)
  /usr/bin/time -f '%e %U %S %M' -o "$out/time" "$cli" render --design "$f" --size 250 "$out/$name.png" \
      >/dev/null 2>"$out/err"
  status=$?
  read -r wall user sys kb < <(tail -n 1 "$out/time") || true
  secs=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
  mb=$((kb / 1024))
  outcome="rendered"
  [ "$status" -ne 0 ] && outcome="refused: $(tail -n 1 "$out/err")"
  printf '%-22s %7s %7s %6s  %s\n' "$name" "$secs" "$wall" "$mb" "$outcome"
  if awk -v s="$secs" 'BEGIN { exit !(s >= 1.0) }' || [ "$mb" -ge 200 ]; then bad=1; fi
done
exit "$bad"
