#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each one for SECONDS (default 60).
#   fuzz/run.sh [SECONDS] [TARGET...]     targets: parse dates person text discovery http opml
#                                         html tree json treedom (default all)
# At most ORVELLE_FUZZ_WORKERS targets (default 4) run at once, one process each, built in
# ORVELLE_FUZZ_DIR (default build-fuzz; a long run can go on while another one builds). Findings
# land in <dir>/artifacts/<target>/, logs in <dir>/logs/<target>.log, the growing corpus in
# <dir>/corpus/<target>/. Seeds are read in place from the test fixtures and from the shared
# feed corpus (ORVELLE_CORPUS_DIR, from the environment or the CMake cache variable of that
# name, default ../shared/corpus); nothing is copied from there.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh

seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
workers=${ORVELLE_FUZZ_WORKERS:-4}
root=$PWD
dir=${ORVELLE_FUZZ_DIR:-build-fuzz}

ensure_packages "${ORVELLE_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DORVELLE_BUILD_FUZZERS=ON -DORVELLE_BUILD_TESTS=OFF -DORVELLE_BUILD_TOOL=OFF >/dev/null
cmake --build "$dir" -j"${ORVELLE_JOBS:-$workers}"
# The corpus as the build locates it for the tests; the environment overrides it the same way.
corpus_dir=${ORVELLE_CORPUS_DIR:-$(sed -n 's/^ORVELLE_CORPUS_DIR:PATH=//p' "$dir/CMakeCache.txt")}

if [ ${#targets[@]} -eq 0 ]; then
    for t in parse dates person text discovery http opml html tree json treedom; do
        [ -x "$dir/fuzz/fuzz_$t" ] && targets+=("$t")
    done
fi

fixtures=()
for d in tests/*/data; do
    [ -d "$d" ] && fixtures+=("$root/$d")
done
shared=()
if [ -n "$corpus_dir" ] && [ -d "$corpus_dir" ]; then
    shared+=("$corpus_dir")
else
    echo "no shared feed corpus found; set ORVELLE_CORPUS_DIR" >&2
    [ "${ORVELLE_REQUIRE_CORPUS:-0}" = 0 ] || exit 1
fi

# Small hand-made seeds, written once into a target's working corpus. The text targets read
# their first byte as the text encoding: 0 is UTF-8.
seed()
{
    local target=$1 prefix=$2
    shift 2
    local i=0 line
    for line in "$@"; do
        printf "$prefix%s" "$line" >"$dir/corpus/$target/seed-$i"
        i=$((i + 1))
    done
}

mkdir -p "$dir/logs"
run_target()
{
    local t=$1
    local corpus="$dir/corpus/$t" artifacts="$dir/artifacts/$t/"
    mkdir -p "$corpus" "$artifacts"
    local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$artifacts")
    local seeds=()
    case $t in
        parse)
            args+=(-max_len=65536 -dict=fuzz/xml.dict)
            seeds=("${fixtures[@]}" "${shared[@]}")
            # The JSON fixtures are among the test data; these add the odd corners.
            [ -n "$(ls -A "$corpus")" ] || seed parse '' \
                '{"version":"https://jsonfeed.org/version/1","title":"t","author":{"name":"a"},"items":[{"id":1,"content_text":"x"}]}' \
                '{"version":"https://jsonfeed.org/version/1.1","title":"t","items":[{"id":1e20,"tags":["a",1],"attachments":[{"url":"u","size_in_bytes":3e9,"duration_in_seconds":1.5}],"_x":{"y":[null,true]}}]}' \
                ' {"version":"https://jsonfeed.org/version/1.1","title":"\u0000\ud800","items":[{"url":"","external_url":"e","date_published":"2020-01-01T00:00:00+01:00"}],"title":"dup"}'
            ;;
        tree | treedom)
            args+=(-max_len=65536 -dict=fuzz/xml.dict)
            seeds=("${fixtures[@]}" "${shared[@]}")
            ;;
        json)
            args+=(-max_len=65536 -dict=fuzz/json.dict)
            seeds=("${fixtures[@]}")
            [ -n "$(ls -A "$corpus")" ] || seed json '' \
                '{"a":[1,-0,1.0,1e2,-9223372036854775809,9223372036854775808,1e400,4.9e-324]}' \
                '["\ud800\u00e9\x\/", "caf\u00e9", true, false, null, {}]' \
                ' {"a":1,"a":{"b":[]}} '
            ;;
        text)
            args+=(-max_len=4096)
            seeds=("${shared[@]}")
            [ -n "$(ls -A "$corpus")" ] || seed text '\000' 'AT&amp;T &#38; &#x26;' \
                '&notin;&not;&#0;&#xD800;' '<p>Fish &amp; chips</p>' 'x > y'$'\n''z'
            ;;
        dates)
            args+=(-max_len=128 -dict=fuzz/dates.dict)
            [ -n "$(ls -A "$corpus")" ] || seed dates '\000' 'Sat, 13 Dec 2003 18:30:02 +0000' \
                '2003-12-13T18:30:02Z' '2004-03-15' 'Sat, 13 Dec 2003 18:30:02 GMT' \
                '2003-12-13T18:30:02.25+01:00'
            ;;
        person)
            args+=(-max_len=512)
            [ -n "$(ls -A "$corpus")" ] || seed person '\000' 'Jo Doe <jo@example.org>' \
                'jo@example.org (Jo Doe)' 'Jo Doe (jo@example.org)' 'mailto:jo@example.org' '(Jo)'
            ;;
        discovery)
            args+=(-max_len=16384 -dict=fuzz/html.dict)
            seeds=("${fixtures[@]}")
            [ -n "$(ls -A "$corpus")" ] || seed discovery '' \
                '<html><head><link rel="alternate" type="application/rss+xml" href="feed.xml"></head></html>' \
                '<a href="/atom.xml">feed</a>'
            ;;
        html)
            # The first byte picks the policy, the second how the rest becomes text.
            args+=(-max_len=16384 -dict=fuzz/sanitize.dict)
            [ -n "$(ls -A "$corpus")" ] || seed html '\001\000' \
                '<p onclick=x>a<b>b<a href="java&#x09;script:x">c</a><img srcset="a 1x, javascript:x 2x">' \
                '<svg><circle r=1 fill="url(#g)"/><foreignObject><p>x</p></foreignObject></svg><math><mtext><table><mglyph><style><img src=x onerror=1>' \
                '<table><tr><td>a<button><div>b</div></button></td></tr>t</table><pre>\n\nx</pre>' \
                '<noscript><p title="</noscript><img src=x>"><template><b>t</b></template><!--c-->' \
                '<ul><li><marquee><li>x</marquee><ruby><rt><button><rt>y<iframe src=https://www.youtube.com/x></iframe>'
            ;;
        opml)
            args+=(-max_len=16384 -dict=fuzz/xml.dict)
            seeds=("$root/tests/opml/data")
            ;;
        http)
            args+=(-max_len=65536 -dict=fuzz/http.dict)
            # The first byte is the size of the pieces the answer arrives in.
            [ -n "$(ls -A "$corpus")" ] || seed http '' \
                $'\x07HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello' \
                $'\x03HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=1\r\nhello\r\n0\r\nT: 1\r\n\r\n' \
                $'\x01HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 302 Found\r\nLocation: /x\r\n\r\n' \
                $'\x10HTTP/1.0 200 OK\nContent-Type: text/xml\n\n<rss/>'
            ;;
    esac
    rm -f "$dir/logs/$t.status"
    local rc=0
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$dir/fuzz/fuzz_$t" "${args[@]}" \
        "$corpus" "${seeds[@]}" >"$dir/logs/$t.log" 2>&1 || rc=$?
    echo "$rc" >"$dir/logs/$t.status"
}

for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$workers" ]; do
        wait -n || true
    done
    run_target "$t" &
done
wait
failed=0
clean=0
for t in "${targets[@]}"; do
    result=FOUND
    if [ "$(cat "$dir/logs/$t.status" 2>/dev/null)" = 0 ]; then
        result=clean
        clean=$((clean + 1))
    else
        failed=$((failed + 1))
    fi
    runs=$(grep -h 'stat::number_of_executed_units' "$dir/logs/$t.log" | awk '{print $2}' || true)
    echo "fuzz_$t: $result after ${runs:-?} runs (log $dir/logs/$t.log)"
done
echo "fuzz: $clean passed, $failed failed"
[ "$failed" -eq 0 ]
