#!/usr/bin/env bash
# The long forms of the reliability tests, for a scheduled run (an hour or
# more; the README's test command runs the short forms):
#   1,000 SIGKILLs of a playing child, 1,000,000 monkey events per scene
#   (release build; 100,000 under the sanitizers), 10,000,000 executions per
#   fuzz target, and the hour
#   of endless play with its memory curve (release build), then the soak
#   label (autoplayer soaks) under the sanitizers.
# Usage: scripts/long-tests.sh [kills|monkey|fuzz|soak]...   (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

parts=("$@")
[ "${#parts[@]}" -eq 0 ] && parts=(kills monkey fuzz soak)
for part in "${parts[@]}"; do
  case "$part" in
    kills)
      scripts/build.sh release
      HARVEST_KILLS="${HARVEST_KILLS:-1000}" HARVEST_KILL_SEED="${HARVEST_KILL_SEED:-$RANDOM}" \
        build/tests/test_frontends --gtest_filter='KillTest.*' ;;
    monkey)
      # 1,000,000 events per scene in the release build, 100,000 under the
      # sanitizers (about eight times slower); the shards play side by side.
      scripts/build.sh release
      scripts/build.sh sanitize
      # (The shard processes directly: ctest's five-minute limit is for the short form.)
      seed="${HARVEST_MONKEY_SEED:-$RANDOM}"
      for form in "build ${HARVEST_MONKEY_EVENTS:-1000000}" "build-sanitize ${HARVEST_MONKEY_SANITIZED_EVENTS:-100000}"; do
        read -r dir events <<<"$form"
        pids=()
        for shard in 0 1 2 3 4 5 6 7; do
          HARVEST_MONKEY_EVENTS="$events" HARVEST_MONKEY_SEED="$seed" \
            "$dir/tests/test_frontends" --gtest_filter="Shard/MonkeyTest.*/$shard" &
          pids+=("$!")
        done
        for pid in "${pids[@]}"; do wait "$pid"; done
      done ;;
    fuzz)
      scripts/fuzz.sh long "${HARVEST_FUZZ_RUNS:-10000000}" ;;
    soak)
      scripts/build.sh release
      HARVEST_SOAK_SECONDS="${HARVEST_SOAK_SECONDS:-3600}" build/tests/test_soak --gtest_filter='Endurance.*'
      scripts/build.sh sanitize
      ctest --test-dir build-sanitize --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" -L soak ;;
    *) echo "usage: $0 [kills|monkey|fuzz|soak]..." >&2; exit 2 ;;
  esac
done
