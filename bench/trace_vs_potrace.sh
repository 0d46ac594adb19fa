#!/usr/bin/env bash
# The vector export against potrace's own command line on the same bitmap:
# orvex-cli renders the start-up seal at 2800 px, smooths its pictures,
# traces and writes the SVG; potrace reads that 2800 px render as a PBM,
# traces it and writes its SVG. Median wall time of 9 runs each, and the
# ratio (the target is at most 1.6).
#   bench/trace_vs_potrace.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cli="$build/bin/orvex-cli"
command -v potrace >/dev/null || { echo "potrace is not installed (scripts/deps.sh installs it)" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$cli" render --size 2800 "$out/seal.bmp"
convert "$out/seal.bmp" -threshold 50% "$out/seal.pbm"
median() {
  for _ in 1 2 3 4 5 6 7 8 9; do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
  done | sort -n | sed -n 5p
}
p=$(median potrace -s "$out/seal.pbm" -o "$out/potrace.svg")
o=$(median "$cli" render "$out/orvex.svg")
awk -v p="$p" -v o="$o" 'BEGIN { printf "potrace %.1f ms, orvex-cli %.1f ms, ratio %.2f\n", p / 1000, o / 1000, o / p }'
