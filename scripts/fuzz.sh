#!/usr/bin/env bash
# Runs each libFuzzer target (clang++, AddressSanitizer and UBSan).
#   scripts/fuzz.sh short        a short run of each target (the test command runs this),
#                                with the targets of the sanitizer build (scripts/build.sh sanitize)
#   scripts/fuzz.sh long [RUNS] [SECONDS]
#                                RUNS executions of each (default 10,000,000), at most
#                                SECONDS each (default: no limit), in HARVEST_FUZZ_WORKERS
#                                processes (default: one a core), growing a working corpus
#                                in build-fuzz/corpus from the seeds in fuzz/corpus;
#                                built optimised in build-fuzz, with nothing but the targets
# HARVEST_FUZZ_TARGETS="Json Automation" runs only those.
# Every run first replays fuzz/crashes/<target>/* (inputs that once crashed it)
# and the corpus, so old faults stay fixed. A new crash input is written to
# fuzz/crashes/<target>/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-short}"
runs="${2:-10000000}"
seconds="${3:-0}"
jobs="$(nproc 2>/dev/null || echo 2)"
targets=(Settings Json Automation OpenSysTime PathLevel Course ProgressFile)

if [ "$mode" = long ]; then
  build=build-fuzz
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DHARVEST_FUZZ=ON \
    -DHARVEST_WINDOW=OFF -DHARVEST_BENCHMARKS=OFF -DBUILD_TESTING=OFF \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
  cmake --build "$build" -j "$jobs" $(printf -- '--target fuzz_%s ' "${targets[@]}")
else
  build=build-sanitize
  [ -x "$build/fuzz/fuzz_${targets[0]}" ] || scripts/build.sh sanitize
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
repo="$PWD"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
workers="${HARVEST_FUZZ_WORKERS:-$jobs}"
status=0
for target in ${HARVEST_FUZZ_TARGETS:-${targets[@]}}; do
  lower=$(echo "$target" | tr '[:upper:]' '[:lower:]')
  bin="$repo/$build/fuzz/fuzz_$target"
  corpus="$repo/fuzz/corpus/$lower"
  crashes="$repo/fuzz/crashes/$lower"
  log="$scratch/$lower"
  mkdir -p "$corpus" "$crashes" "$log"
  # Regression cases: every kept crash input must run clean now.
  shopt -s nullglob
  kept=("$crashes"/*)
  shopt -u nullglob
  if [ "${#kept[@]}" -gt 0 ]; then
    "$bin" "${kept[@]}" >"$log/replay" 2>&1 || { echo "fuzz: $target fails a kept crash input"; tail -30 "$log/replay"; exit 1; }
  fi
  case "$mode" in
    # Short: a fixed number of runs, new finds go to a scratch folder, not the repo.
    # (scripted play steps a live game, so it gets fewer runs in the same time).
    short) mkdir -p "$log/new"; n=20000; [ "$target" = Automation ] && n=4000
           args=(-runs="$n" -seed=1 "$log/new" "$corpus") ;;
    # Long: independent workers, RUNS among them, each writing its own
    # fuzz-N.log where it runs. What they find grows a working corpus in the
    # build folder, kept for the next long run; the seeds in fuzz/corpus stay
    # small enough for the short runs to replay.
    # (-reload=0: rereading what the others found cost the scripted-play
    # target most of its time; each worker keeps to its own finds.)
    long)  mkdir -p "$repo/$build/corpus/$lower"
           args=(-jobs="$workers" -workers="$workers" -runs="$(( (runs + workers - 1) / workers ))" -reload=0
                 -max_total_time="$seconds" "$repo/$build/corpus/$lower" "$corpus") ;;
    *) echo "usage: $0 [short|long [RUNS]]" >&2; exit 2 ;;
  esac
  before=$(ls "$crashes" | wc -l)
  if (cd "$log" && "$bin" -artifact_prefix="$crashes/" -max_len=4096 -timeout=10 -print_final_stats=1 "${args[@]}" \
        >"$log/run.log" 2>&1) && [ "$(ls "$crashes" | wc -l)" = "$before" ]; then
    # Workers write fuzz-N.log (their parent echoes them into run.log); a single run only run.log.
    execs=$(cat "$log"/fuzz-*.log 2>/dev/null || cat "$log/run.log")
    execs=$(echo "$execs" | grep -oE 'stat::number_of_executed_units: *[0-9]+' | grep -oE '[0-9]+$' |
            awk '{n += $1} END {print n + 0}')
    echo "fuzz: $target ok, $execs executions"
  else
    echo "fuzz: $target FAILED (crash input kept in $crashes/)"
    cat "$log"/*.log | grep -E 'ERROR|SUMMARY|#[0-9]+ ' | head -20
    status=1
  fi
done
exit "$status"
