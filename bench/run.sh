#!/usr/bin/env bash
# Builds the benchmarks in Release, writes the generated feeds once, runs every case and prints the
# table. Extra arguments go to the benchmark program (for example --sizes 1000,10000 --no-peak).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
ensure_packages "${ORVELLE_BUILD_PACKAGES[@]}" libbenchmark-dev python3

dir=${ORVELLE_BENCH_DIR:-build-bench}
cmake -S bench -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8
cmake --build "$dir" -j"$jobs"

# The generator is deterministic: regenerate only when it changed.
feeds="$dir/feeds"
stamp="$feeds/.generated"
if [ ! -f "$stamp" ] || [ bench/gen_feeds.py -nt "$stamp" ]; then
    python3 bench/gen_feeds.py "$feeds" 1000 10000 50000
    touch "$stamp"
fi

# The sanitiser against reading, on the 10,000-item feeds (when the HTML library is built).
if [ -x "$dir/html_bench" ]; then
    "$dir/html_bench" "$feeds" --size 10000
fi
# Each repetition runs every case in a fresh process, in an order of its own (see README.md).
exec "$dir/orvelle_bench" --feeds "$feeds" "$@"
