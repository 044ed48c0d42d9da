#!/usr/bin/env bash
# Builds the orvelle tool (Release, in build-release/) and runs it.
#   ./run.sh                 prints the bundled sample feed
#   ./run.sh [orvelle arguments]   e.g. ./run.sh --format json https://example.org/feed.xml
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
. "$root/scripts/deps.sh"
ensure_packages "${ORVELLE_BUILD_PACKAGES[@]}"

dir="$root/build-release"
log="$dir/build.log"
mkdir -p "$dir"
jobs=$(nproc 2>/dev/null || echo 2)
if ! { cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DORVELLE_BUILD_TESTS=OFF \
        -DORVELLE_BUILD_TOOL=ON && cmake --build "$dir" --target orvelle -j"$jobs"; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "run.sh: the build failed; the whole log is in $log" >&2
    exit 1
fi

tool="$dir/src/tool/orvelle"
if [ $# -eq 0 ]; then
    set -- "$root/examples/sample-feed.xml"
fi
# Relative paths in the arguments stay relative to the caller's directory.
exec "$tool" "$@"
