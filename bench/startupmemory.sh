#!/bin/bash
# Peak memory of the program started on a remembered list, on a screen of
# its own (xvfb-run): the start-up benchmark's child run once through
# /usr/bin/time -v (its maximum resident size) and, with "heaptrack", once
# more through the heap profiler (its peak heap and where it was taken).
#
#   bench/startupmemory.sh BUILD_DIR [sqlite|pg] [full|div10] [Items|Customers|Invoices] [heaptrack]
#
# For pg the server of TIZ_PG_HOST/TIZ_PG_PORT is used (./test.sh's, or
# start_private_postgres of scripts/postgres.sh); the company is generated
# there on first use, as the benchmarks do.
set -euo pipefail

build=${1:?build folder}
engine=${2:-sqlite}
size=${3:-full}
entry=${4:-Items}
profile=${5:-}
bench="$build/bench/startup_bench"
[ -x "$bench" ] || { echo "no $bench: build the startup_bench target" >&2; exit 2; }
if [ "$engine" = pg ] && [ -z "${TIZ_PG_HOST:-}" ]; then
  echo "pg needs TIZ_PG_HOST/TIZ_PG_PORT (scripts/postgres.sh: start_private_postgres)" >&2
  exit 2
fi
[ "$engine" = sqlite ] && unset TIZ_PG_HOST
filter="^StartUp/$engine/$size/$entry/"
out=$(mktemp -d /tmp/tiz-startupmemory.XXXXXX)
trap 'rm -rf "$out"' EXIT

run() {
  QT_QPA_PLATFORM=xcb TIZ_STARTUP_WRAPPER="$1" \
    xvfb-run -a -s "-screen 0 1600x1000x24" "$bench" --benchmark_filter="$filter" \
    --benchmark_min_time=1x --benchmark_counters_tabular=true 2>"$out/stderr" | grep -E "StartUp|peak" || true
}

echo "== $engine/$size starting on $entry"
run "/usr/bin/time -v"
grep -E "Maximum resident set size|Elapsed \(wall" "$out/stderr" | sed 's/^\s*/   /'
if [ "$profile" = heaptrack ]; then
  run "heaptrack -o $out/heap"
  file=$(ls "$out"/heap*.zst "$out"/heap*.gz 2>/dev/null | head -n 1)
  [ -n "$file" ] && heaptrack_print -f "$file" -p 0 -a 0 -T 0 -l 0 -n 12 -s 12 2>/dev/null \
    | sed -n '/^PEAK MEMORY CONSUMERS/,/^$/p;/^total runtime/,$p' | head -n 80
fi
