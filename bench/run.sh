#!/usr/bin/env bash
# Builds the benchmarks in Release, writes the generated feeds once, runs every case and prints the
# table. Extra arguments go to the benchmark program (for example --sizes 1000,10000 --no-peak).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
ensure_packages "${ORVELLE_BUILD_PACKAGES[@]}" libbenchmark-dev python3

dir=${ORVELLE_BENCH_DIR:-build-bench}
cmake -S bench -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
# The registry picks up format folders through __has_include, which no dependency tracks: build
# from clean whenever the set of folders under src/ changed since the last build.
folders=$(ls src | tr '\n' ' ')
clean=()
[ "$(cat "$dir/.src-folders" 2>/dev/null)" = "$folders" ] || clean=(--clean-first)
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8
cmake --build "$dir" -j"$jobs" "${clean[@]}"
echo "$folders" >"$dir/.src-folders"

# The generator is deterministic: regenerate only when it changed.
feeds="$dir/feeds"
stamp="$feeds/.generated"
if [ ! -f "$stamp" ] || [ bench/gen_feeds.py -nt "$stamp" ]; then
    python3 bench/gen_feeds.py "$feeds" 1000 10000 50000
    touch "$stamp"
fi

# Interleaved repetitions spread drifting load on a shared machine over all cases.
exec "$dir/orvelle_bench" --feeds "$feeds" --benchmark_enable_random_interleaving=true "$@"
