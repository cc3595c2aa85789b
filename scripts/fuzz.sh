#!/bin/sh
# The longer fuzz campaign of `make fuzz`: every fuzz target of the sanitizer build, one after the
# other, for FUZZ_SECONDS each on FUZZ_JOBS processes. Each target's corpus lives in
# tests/fuzz/corpus/<target>: the campaign starts from it and the committed seeds, and afterwards
# merges into it only the new inputs that reach code the corpus did not reach yet.
# Usage: scripts/fuzz.sh BUILD_DIR
set -eu
build=${1:?usage: scripts/fuzz.sh BUILD_DIR}
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
top=$(cd "$(dirname "$0")/.." && pwd)
list="$build/fuzz_targets.txt"
[ -r "$list" ] || { echo "fuzz.sh: $list missing: configure $build with -DVELODAT_FUZZ=ON" >&2; exit 2; }

export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
work="$build/fuzz-campaign"
mkdir -p "$work"
summary="$work/summary.txt"
: >"$summary"
status=0
while read -r name program seeds; do
    [ -n "$name" ] || continue
    kept="$top/tests/fuzz/corpus/$name"
    scratch="$work/$name.corpus"
    mkdir -p "$kept" "$scratch" "$work/$name.artifacts"
    echo "== $name: $seconds s on $jobs processes"
    if ! "$program" -fork="$jobs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$work/$name.artifacts/" "$scratch" "$kept" "$seeds" \
            >"$work/$name.log" 2>&1; then
        echo "$name: FAILED, see $work/$name.log and $work/$name.artifacts" >&2
        status=1
    fi
    # The last status line of fork mode: "#EXECS: cov: C ft: F corp: N ...".
    last=$(grep -E '^#[0-9]+: cov:' "$work/$name.log" | tail -n 1 || true)
    "$program" -merge=1 "$kept" "$scratch" >"$work/$name.merge.log" 2>&1 || true
    execs=$(echo "$last" | sed -n 's/^#\([0-9]*\):.*/\1/p')
    cov=$(echo "$last" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
    ft=$(echo "$last" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
    printf '%-22s executions %10s  coverage %6s edges  %7s features  kept corpus %5s files\n' \
        "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$(ls "$kept" | wc -l)" | tee -a "$summary"
done <"$list"
echo "summary in $summary"
exit $status
