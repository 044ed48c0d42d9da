#!/usr/bin/env bash
# Builds the library and runs the whole test suite.
#   ./test.sh             normal build, all tests
#   ./test.sh --sanitize  the same under AddressSanitizer + UndefinedBehaviorSanitizer (clang)
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh

sanitize=0
for arg in "$@"; do
    case "$arg" in
        --sanitize) sanitize=1 ;;
        *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
    esac
done

jobs=$(nproc 2>/dev/null || echo 2)
if [ "$sanitize" -eq 1 ]; then
    ensure_packages "${ORVELLE_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
    dir=build-sanitize
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
        -DORVELLE_SANITIZE=ON -DORVELLE_BUILD_TOOL=ON >/dev/null
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export ORVELLE_SANITIZED=1
else
    ensure_packages "${ORVELLE_BUILD_PACKAGES[@]}"
    dir=build
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" -j"$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure -j"$jobs"
