#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test twice: once in the normal
# build and once under AddressSanitizer and UndefinedBehaviorSanitizer, where
# any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs="$(nproc 2>/dev/null || echo 2)"

# Tests never need a display or a sound card.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

scripts/build.sh release
ctest --test-dir build --output-on-failure -j "$jobs"

# The soaks (long autoplayer runs) play in the release build only here; under
# the sanitizers they run from scripts/long-tests.sh, and the monkey covers
# random play of every scene in this build.
scripts/build.sh sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE soak

# A short run of each libFuzzer target (clang), replaying the kept crash inputs first.
scripts/fuzz.sh short

# The browser build, played in Debian's headless Chromium as a phone. Its
# libraries built from Debian's source packages are cached in
# ${XDG_CACHE_HOME:-~/.cache}/harvestday-web/ (about 7 minutes on 2 cores the
# first time on a machine), so a fresh clone on a used machine reuses them.
scripts/test-web.sh
