#!/bin/sh
# Scripted play through the real binary: commands on stdin, one JSON line per
# command on stdout, nothing read after "quit", exit status 0.
# Usage: automation_pipe.sh HARVESTDAY
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

printf 'state\njump\nstep 1.5\nstate\nquit\nstate\n' |
    "$bin" --headless --automation --seed 3 --level 2 --data-dir "$dir/data" >"$dir/out" 2>"$dir/err"
status=$?
fail() { echo "automation_pipe: $1"; echo "--- stdout"; cat "$dir/out"; exit 1; }
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(wc -l <"$dir/out")" -eq 5 ] || fail "expected 5 answers (none after quit)"
# The start scene hands over to the puzzle on the first frame.
sed -n 1p "$dir/out" | grep -q '"scene":"start"' || fail "the first state is not the start scene"
sed -n 1p "$dir/out" | grep -q '"level":2' || fail "the stored level is not 2"
sed -n 2p "$dir/out" | grep -q '^{"error":"unknown command.*"ok":false}$' || fail "an unknown command was not refused"
sed -n 3p "$dir/out" | grep -q '"frames":90' || fail "1.5 s is not 90 frames"
sed -n 4p "$dir/out" | grep -q '"scene":"crop"' || fail "the puzzle scene did not load"
sed -n 4p "$dir/out" | grep -q '"pair":\[[0-9],[0-9]\]' || fail "no pair dealt after 1.5 s"
sed -n 4p "$dir/out" | grep -q '"crop":{"color":1,"count":3},"row":1' || fail "day 3 has no ripe yellow crop at 1,1"
sed -n 5p "$dir/out" | grep -q '^{"ok":true}$' || fail "quit was not acknowledged"

# The autoplayer through the binary: one line per level, saved progress kept.
"$bin" --headless --autoplay 3 --seed 1 --data-dir "$dir/data2" >"$dir/out" 2>"$dir/err"
status=$?
[ "$status" -eq 0 ] || fail "autoplay exit status $status"
[ "$(wc -l <"$dir/out")" -eq 3 ] || fail "expected 3 autoplay lines"
grep -qv '^level [0-9]*: \(won\|lost\) score [0-9]* placements [0-9]* bombs [0-9]* seconds [0-9.]*$' "$dir/out" &&
    fail "malformed autoplay line"
sed -n 1p "$dir/out" | grep -q '^level 1: won' || fail "day 1 was not won"
grep -q '^error:' "$dir/err" && fail "error lines in the log: $(grep '^error:' "$dir/err")"
exit 0
