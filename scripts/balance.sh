#!/usr/bin/env bash
# The balance report of the garden days with the draw oracle, one process a
# day, JOBS days side by side (the game keeps one scene per process, so the
# days run as processes, not threads). Needs a build in build/ (see README).
# Usage: scripts/balance.sh [FIRST-LAST] [SEEDS] [JOBS]
#   defaults: days 1-12 (levels 0-11), 50 seeds a day, 4 processes.
set -euo pipefail
cd "$(dirname "$0")/.."
range="${1:-0-11}"
seeds="${2:-50}"
jobs="${3:-4}"
bin=build/frontends/harvestday
if [ ! -x "$bin" ]; then
  echo "balance: $bin is missing; build first (README: Building)" >&2
  exit 1
fi
first="${range%-*}"
last="${range#*-}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# Each day prints the two header lines and its row; the log goes to stderr.
seq "$first" "$last" | xargs -P "$jobs" -I{} sh -c \
  "'$bin' --headless --balance {}-{} --seeds '$seeds' --oracle 2>/dev/null | grep -E '^ *(level|[0-9]+ )|player' > '$out/{}'"
head -n 2 "$out/$first"
for level in $(seq "$first" "$last"); do tail -n +3 "$out/$level"; done
echo "winnable: lost by the strong player, won by the oracle with the pairs that game dealt;"
echo "draw: the oracle cannot win with them either; unknown: its search budget ran out."
