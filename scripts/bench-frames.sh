#!/usr/bin/env bash
# Every frame benchmark twice: with Mesa's default raster threads (one per
# core) and with one (LP_NUM_THREADS=1, closer to a phone's few cores). Each
# prints the process CPU per frame (all threads) beside the wall time:
# median, p95, minimum. Extra arguments go to every benchmark, e.g.
#   bash scripts/bench-frames.sh --benchmark_filter=Full7x7
# Then the static screens' CPU over 10 s each (bench_IdleScreensBench).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${HARVEST_BUILD_DIR:-build}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
columns='s/\(first_ms\|worst_ms\|cpu_first_ms\|cpu_worst_ms\)=[^ ]* //g'
for bench in CropSceneFrameBench MiniPuzzleFrameBench WindowFrameBench; do
    for threads in default 1; do
        echo "== bench_$bench, LP_NUM_THREADS=$threads"
        if [ "$threads" = default ]; then
            env -u LP_NUM_THREADS "$build/bench/bench_$bench" "$@" 2>/dev/null | grep '^BM_' | sed "$columns"
        else
            LP_NUM_THREADS=$threads "$build/bench/bench_$bench" "$@" 2>/dev/null | grep '^BM_' | sed "$columns"
        fi
    done
done
if [ -z "${HARVEST_SKIP_IDLE:-}" ]; then
    echo "== bench_IdleScreensBench (percent of one core over ${HARVEST_IDLE_SECONDS:-10} s)"
    "$build/bench/bench_IdleScreensBench" 2>/dev/null | grep '^BM_'
fi
