#!/usr/bin/env bash
# Time from exec to the first frame on screen in a window (SDL's offscreen
# driver), over 20 starts (HARVEST_STARTS): median and worst. Each start
# uses the same data directory, as a player's second and later starts do.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${HARVEST_BUILD_DIR:-build}
starts=${HARVEST_STARTS:-20}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
times=()
for _ in $(seq "$starts"); do
    line=$("$build/frontends/harvestday" --first-frame --frames 1 --data-dir "$data" "$@" 2>/dev/null | grep '^first frame after')
    times+=("$(echo "$line" | awk '{print $4}')")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END {
    printf "starts %d: median %.1f ms, best %.1f ms, worst %.1f ms\n", NR, (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2), a[1], a[NR] }'
