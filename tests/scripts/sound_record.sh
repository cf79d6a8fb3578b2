#!/bin/sh
# The window records what it plays through SDL's disk audio driver (48 kHz
# float stereo): a run with sound on writes sound, and once the Sound button
# has switched it off, a whole later run is silent. Played in real time with
# no touch at all, the menu's music is heard from the first screen.
# Usage: sound_record.sh HARVESTDAY
set -u
bin="$1"
dir=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$dir"' EXIT
fail() { echo "sound_record: $1"; cat "$dir/err" 2>/dev/null; exit 1; }

# stdin stays open (a fifo held by this shell), so the run ends after its frames, not at end of input.
mkfifo "$dir/in"
exec 3<>"$dir/in"

record() {  # record OUT COMMANDS
    printf '%b' "$2" >&3
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$1" \
        "$bin" --automation --frames 60 --seed 3 --data-dir "$dir/data" <&3 >"$dir/out" 2>"$dir/err" ||
        fail "exit status $? recording $1"
    [ -s "$1" ] || fail "nothing recorded into $1"
    ! grep -q '"ok":false' "$dir/out" || fail "a command was refused: $(grep '"ok":false' "$dir/out")"
}
nonzero() { tr -d '\000' <"$1" | wc -c; }

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/first.raw" \
    "$bin" --frames 120 --seed 3 --data-dir "$dir/first" </dev/null >"$dir/out" 2>"$dir/err" ||
    fail "exit status $? playing the first screen"
# The last 0.4 s (48 kHz, two 4-byte channels): the music, not the chime of a hint.
tail -c 153600 "$dir/first.raw" >"$dir/first-end.raw"
[ "$(nonzero "$dir/first-end.raw")" -gt 1000 ] || fail "the first screen, untouched, played no music"

record "$dir/on.raw" 'step 0.5\npress Settings\nstep 0.6\npress SettingsSound\nstep 0.2\n'
[ "$(nonzero "$dir/on.raw")" -gt 1000 ] || fail "the run with sound on recorded silence"
record "$dir/off.raw" 'step 0.5\npress Endless\nstep 0.5\n'
[ "$(nonzero "$dir/off.raw")" -eq 0 ] || fail "the run with sound off recorded sound"
exit 0
