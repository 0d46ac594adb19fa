#!/usr/bin/env bash
# orvex-cli batch against a shell loop of fill + render over the same 200-row
# client table (Windows-1251, semicolons, quoted names, one broken row), once
# writing 600 px PNGs and once the makers' PDFs (traced at the default
# tracing size). Prints both wall times, their ratio (the target is at most
# 0.5) and batch's time per PDF row (the target is at most 150 ms).
#   bench/batch_vs_loop.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cli="$PWD/$build/bin/orvex-cli"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$out"
python3 - <<'PY'
rows = ["Название;ОГРН;ИНН;Город"]
for i in range(200):
    if i == 57:
        rows.append(f'"РОМАШКА {i}";1027700132{i:03d};')
        continue
    name = f'"ООО ""Ромашка {i}"""' if i % 10 == 0 else f"РОМАШКА {i}"
    rows.append(f'{name};1027700132{i:03d};77070838{i:03d};"г. Москва"')
open("clients.csv", "wb").write(("\r\n".join(rows) + "\r\n").encode("cp1251"))
with open("rows.tsv", "w") as f:
    for i in range(200):
        if i != 57:
            f.write(f"РОМАШКА {i}\t1027700132{i:03d}\t77070838{i:03d}\tг. Москва\n")
PY
ms() { local s e; s=$(date +%s%N); "$@" >/dev/null 2>&1 || true; e=$(date +%s%N); echo $(((e - s) / 1000000)); }
loop() {  # loop EXT [render options]
  local ext=$1; shift
  mkdir -p loop
  while IFS=$'\t' read -r n o i g; do
    "$cli" fill "Печать организации" loop/t.rvx "Название=$n" "ОГРН=$o" "ИНН=$i" "Город=$g" &&
      "$cli" render --design loop/t.rvx "$@" "loop/$i.$ext"
  done < rows.tsv
}
for ext in png pdf; do
  size=(); [ "$ext" = png ] && size=(--size 600)
  b=$(ms "$cli" batch "Печать организации" clients.csv "batch/{ИНН}.$ext" "${size[@]}")
  made=$(ls batch/*."$ext" | wc -l)
  l=$(ms loop "$ext" "${size[@]}")
  awk -v x="$ext" -v b="$b" -v l="$l" -v n="$made" -v c="$(nproc)" 'BEGIN {
    printf "%s: batch %d ms (%d rows, %.0f ms a row on %d cores), loop of fill + render %d ms, ratio %.2f\n",
           x, b, n, b * c / n, c, l, b / l }'
done
