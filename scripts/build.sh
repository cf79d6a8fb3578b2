#!/usr/bin/env bash
# Configures and builds one build folder. Usage: scripts/build.sh [release|sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."

kind="${1:-release}"
jobs="$(nproc 2>/dev/null || echo 2)"
# Debug information as line tables only: sanitizer reports, profiles and
# backtraces keep their files and lines, and the builds take about a quarter less.
case "$kind" in
  release)  dir=build;          flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG") ;;
  # clang, so the same build also gives the libFuzzer targets scripts/fuzz.sh short runs.
  sanitize) dir=build-sanitize; flags=(-DCMAKE_BUILD_TYPE=Debug -DHARVEST_SANITIZE=ON -DHARVEST_FUZZ=ON
                                      -DHARVEST_BENCHMARKS=OFF -DCMAKE_CXX_COMPILER=clang++
                                      -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only) ;;
  *) echo "usage: $0 [release|sanitize]" >&2; exit 2 ;;
esac

cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
