#!/usr/bin/env bash
# One line per test suite (the CTest label: unit, golden, cli, gui, ...) and
# the total, from the console output of a ctest run.
# Usage: test-summary.sh BUILD_DIR CTEST_LOG
set -euo pipefail
build=$1
log=$2

# Result of every test that ran, by name: passed, skipped or failed.
results=$(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.*[ *]*([A-Za-z][A-Za-z ]*[A-Za-z]).*$/\1 \2/p' "$log" |
  awk '{ r = ($2 == "Passed") ? "passed" : ($2 == "Skipped") ? "skipped" : "failed"; print $1, r }')

summarise() {  # label, names (one a line) on stdin
  awk -v label="$1" 'NR == FNR { result[$1] = $2; next }
    { n++; r = ($1 in result) ? result[$1] : "failed"; count[r]++ }
    END {
      line = sprintf("%-8s %4d passed, %d failed", label, count["passed"], count["failed"])
      if (count["skipped"]) line = line sprintf(", %d skipped", count["skipped"])
      if (n) print line
    }' <(printf '%s\n' "$results") -
}

names() {  # the tests of a label, or all tests without one
  ctest --test-dir "$build" -N "$@" | sed -nE 's/^ *Test +#[0-9]+: ([^ ]+)$/\1/p'
}

echo
echo "Suites:"
labels=$(ctest --test-dir "$build" --print-labels | sed -nE 's/^ +([^ ]+)$/\1/p')
for label in unit golden cli gui $(printf '%s\n' $labels | grep -vxE 'unit|golden|cli|gui' || true); do
  printf '%s\n' $labels | grep -qx "$label" || continue
  names -L "^${label}\$" | summarise "$label"
done
names | summarise "total"
