#!/usr/bin/env bash
# The shipped libraries export the public API only, whatever the build options: the symbols of a
# build with the tests on (./test.sh's build/) must equal those of a build with them off, and no
# internal name may be among them.
#   scripts/check-exports.sh [BUILD-WITH-TESTS]     default build
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
ensure_packages "${ORVELLE_BUILD_PACKAGES[@]}" binutils

with_tests=${1:-build}
without=${ORVELLE_EXPORTS_DIR:-build-exports}
[ -d "$with_tests" ] || { echo "no build in $with_tests: run ./test.sh first" >&2; exit 1; }
cmake -S . -B "$without" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVELLE_BUILD_TESTS=OFF \
    -DORVELLE_BUILD_TOOL=OFF >/dev/null
extra_targets=()
extra_libraries=()
# The HTML library is there where gumbo is.
if [ -n "$(find "$with_tests" -name 'libOrvelleHtml.so.*' -type f | head -n 1)" ]; then
    extra_targets+=(OrvelleHtml)
    extra_libraries+=(libOrvelleHtml)
fi
cmake --build "$without" -j"${ORVELLE_JOBS:-$(nproc 2>/dev/null || echo 2)}" \
    --target Orvelle OrvelleNetwork "${extra_targets[@]}" >/dev/null

library() { find "$1" -name "$2.so.*" -type f | head -n 1; }
symbols() { nm -DC --defined-only "$1" | cut -d' ' -f3- | sort -u; }

status=0
denied=$(grep -vE '^(#|!|$)' scripts/internal-symbols.txt)
allowed=$(sed -n 's/^!//p' scripts/internal-symbols.txt)
[ -n "$allowed" ] || allowed='^$'
for name in libOrvelle libOrvelleNetwork "${extra_libraries[@]}"; do
    a=$(library "$with_tests" "$name")
    b=$(library "$without" "$name")
    if [ -z "$a" ] || [ -z "$b" ]; then
        echo "$name not built in $with_tests or $without" >&2
        status=1
        continue
    fi
    if ! diff <(symbols "$a") <(symbols "$b") >"$without/$name.diff"; then
        echo "$name exports differ with the tests on (<) and off (>):" >&2
        head -n 40 "$without/$name.diff" >&2
        status=1
    fi
    # Parameter types may be internal (the visitors take each format's document); names may not.
    if leaked=$(symbols "$a" | sed 's/(.*//' | sort -u | grep -E -f <(printf '%s\n' "$denied") |
        grep -vE -f <(printf '%s\n' "$allowed")); then
        echo "$name exports internal names:" >&2
        head -n 40 <<<"$leaked" >&2
        status=1
    fi
    echo "$name: $(symbols "$a" | wc -l) symbols"
done
exit $status
