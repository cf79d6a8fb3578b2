#!/bin/sh
# Bad command lines and raw bytes on scripted play, through the real binary:
# a bad flag value is one clear line and exit status 2; raw input never ends
# the game, and every answer is a line of valid JSON.
# Usage: bad_command_lines.sh HARVESTDAY
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
: >"$dir/a-file"
tried=0
fail() { echo "bad_command_lines: $1"; echo "--- stderr"; cat "$dir/err"; exit 1; }

expect_refused() {
    tried=$((tried + 1))
    "$bin" --headless --seconds 0.1 --data-dir "$dir/data" "$@" >/dev/null 2>"$dir/err"
    status=$?
    [ "$status" -eq 2 ] || fail "$* exited with $status, not 2"
    grep -q '^harvestday: ' "$dir/err" || fail "$* gave no harvestday: line"
}

for flag in --level --seed --frames --seconds; do
    for value in -1 -99999999999999999999 99999999999999999999 1e308 nan inf abc '' 0x10 '3 4'; do
        expect_refused "$flag" "$value"
    done
done
expect_refused --level 10000001
# ...while the largest allowed level plays.
"$bin" --headless --seconds 0.1 --data-dir "$dir/data" --level 10000000 >/dev/null 2>"$dir/err" ||
    fail "--level 10000000, the largest allowed, was refused"
expect_refused --seconds 86401
expect_refused --data-dir "$dir/a-file"
expect_refused --data-dir "$dir/a-file/below"
expect_refused --data-dir ''
expect_refused --scene no-such-scene
expect_refused --screenshot "$dir/shot.png"  # headless draws nothing to save
[ ! -e "$dir/shot.png" ] || fail "a headless run wrote a screenshot"
# Without a display the window falls back to headless play: a screenshot asked for is said not to be written.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$bin" --screenshot "$dir/shot.png" --data-dir "$dir/data" \
    >/dev/null 2>"$dir/err"
status=$?
[ "$status" -eq 1 ] || fail "a screenshot without a display exited with $status, not 1"
grep -q '^harvestday: no screenshot written' "$dir/err" || fail "a screenshot without a display: no clear line"
# The data folder named by the environment is held to the same rule as the flag.
tried=$((tried + 1))
HARVESTDAY_DATA_DIR="$dir/a-file" "$bin" --headless --seconds 0.1 >/dev/null 2>"$dir/err"
status=$?
[ "$status" -eq 2 ] || fail "HARVESTDAY_DATA_DIR naming a file exited with $status, not 2"
grep -q '^harvestday: HARVESTDAY_DATA_DIR .*a-file cannot be used' "$dir/err" || fail "HARVESTDAY_DATA_DIR: no clear line"

# Raw bytes: invalid UTF-8, NUL, a 1 MB line (over the 64 KiB a line may be), huge and negative steps, then a real command.
{
    printf '\377\376\n'
    printf 'step \000\001\n'
    head -c 1048576 /dev/zero | tr '\000' 'x'
    printf '\nstep 1e9\nstep 1e20\nstep -1\nstep nan\nstep inf\nstep 1e308\n\n'
    printf 'state\nquit\n'
} | "$bin" --headless --automation --seed 3 --data-dir "$dir/data" >"$dir/out" 2>"$dir/err"
status=$?
[ "$status" -eq 0 ] || fail "automation exited with $status"
[ "$(wc -l <"$dir/out")" -eq 12 ] || fail "expected 12 answers, got $(wc -l <"$dir/out")"
[ "$(grep -c '"ok":false' "$dir/out")" -eq 10 ] || fail "not every bad line was refused"
python3 -c 'import json,sys; [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]' "$dir/out" ||
    fail "an answer is not valid JSON"
echo "bad_command_lines: $tried bad command lines and 10 bad automation lines refused"
exit 0
