#!/usr/bin/env bash
# Builds the library and runs the whole test suite.
#   ./test.sh             normal build, all tests, then the API reference (fails on a warning)
#   ./test.sh --sanitize  the same under AddressSanitizer + UndefinedBehaviorSanitizer (clang)
#   ./test.sh --tsan      the concurrency test under ThreadSanitizer (clang); only the library
#                         and that test are built, in build-tsan/
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh

sanitize=0
tsan=0
for arg in "$@"; do
    case "$arg" in
        --sanitize) sanitize=1 ;;
        --tsan) tsan=1 ;;
        *) echo "usage: $0 [--sanitize | --tsan]" >&2; exit 2 ;;
    esac
done

jobs=${ORVELLE_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ "$tsan" -eq 1 ]; then
    ensure_packages "${ORVELLE_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
    dir=build-tsan
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DORVELLE_TSAN=ON -DORVELLE_BUILD_TOOL=OFF >/dev/null
    # The concurrency test is what races; the rest of the suite would only cost CI time.
    cmake --build "$dir" -j"$jobs" --target robust_tst_concurrency
    # Qt itself is not instrumented: what it synchronises inside its own code is invisible
    # to ThreadSanitizer. The suppressions name those places, and nothing of the library.
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"
    export ORVELLE_SANITIZED=1
    export QT_QPA_PLATFORM=offscreen
    exec ctest --test-dir "$dir" --output-on-failure --no-tests=error -R '^robust/tst_concurrency$'
elif [ "$sanitize" -eq 1 ]; then
    ensure_packages "${ORVELLE_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
    dir=build-sanitize
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
        -DORVELLE_SANITIZE=ON -DORVELLE_BUILD_TOOL=ON >/dev/null
    # Every report fails its test: ASan and LSan abort, and UBSan halts (the build also passes
    # -fno-sanitize-recover=all). Settings from the caller's environment are not inherited.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
    export LSAN_OPTIONS=report_objects=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:report_error_type=1
    export ORVELLE_SANITIZED=1
else
    ensure_packages "${ORVELLE_BUILD_PACKAGES[@]}" "${ORVELLE_DOCS_PACKAGES[@]}"
    dir=build
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" -j"$jobs"
if [ "$sanitize" -eq 1 ]; then
    # A stale cache or a compiler without the runtimes would otherwise pass silently.
    lib=$(find "$dir" -maxdepth 2 -name 'libOrvelle.so*' -type f | head -n 1)
    symbols=$(nm -D --undefined-only "$lib")
    for symbol in __asan_init __ubsan_handle_; do
        if ! grep -q "$symbol" <<<"$symbols"; then
            echo "$lib is not instrumented ($symbol missing)" >&2
            exit 1
        fi
    done
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs"
if [ "$sanitize" -eq 0 ]; then
    # The API reference: a Doxygen warning (an undocumented public name, say) fails the run.
    cmake --build "$dir" --target docs
fi
