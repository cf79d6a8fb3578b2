#!/bin/sh
# Progress files through the real binary: a player on day 3 with a best
# score exports, a fresh data directory imports, and the game starts there on
# day 3 with that best; an import over saved progress keeps the old store
# aside; an import while another copy plays on the folder is refused and
# leaves its store as it was.
# Usage: progress_round_trip.sh HARVESTDAY
set -u
bin="$1"
dir=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "progress_round_trip: $1"; [ -f "$dir/err" ] && { echo "--- stderr"; cat "$dir/err"; }; exit 1; }
key() { sqlite3 "$1" "select coalesce(int_value, text_value) from kv where key = '$2'"; }
# The options the game started with, as the state answer gives them.
started() { printf 'state\nquit\n' | "$bin" --headless --automation --seed 3 --data-dir "$1" 2>/dev/null | head -n 1; }

# Day 3 stored as the game stores it, and the bests a won day and an endless run leave.
"$bin" --headless --seconds 0.1 --level 2 --data-dir "$dir/home" >/dev/null 2>&1 || fail "could not start on day 3"
sqlite3 "$dir/home/options.db" "insert into kv values('DayBest.2', 4321, null), ('BestScore', 900, null)
    on conflict(key) do update set int_value = excluded.int_value" || fail "could not store the bests"

"$bin" --data-dir "$dir/home" --export-progress "$dir/progress.json" >"$dir/out" 2>"$dir/err" || fail "export failed"
[ "$(wc -l <"$dir/out")" -eq 1 ] && grep -q "^harvestday: exported 5 keys .* to $dir/progress.json\$" "$dir/out" ||
    fail "export said: $(cat "$dir/out")"

"$bin" --data-dir "$dir/new" --import-progress "$dir/progress.json" >"$dir/out" 2>"$dir/err" || fail "import failed"
[ "$(wc -l <"$dir/out")" -eq 1 ] && grep -q "^harvestday: imported 5 keys from $dir/progress.json" "$dir/out" ||
    fail "import said: $(cat "$dir/out")"
state=$(started "$dir/new")
echo "$state" | grep -q '"level":2,' || fail "the imported game did not start on day 3: $state"
echo "$state" | grep -q '"bestScore":900,' || fail "the imported game lost the best score: $state"
[ "$(key "$dir/new/options.db" DayBest.2)" = 4321 ] || fail "day 3's best did not arrive"

# Over saved progress: the old store is kept aside, whole.
"$bin" --headless --seconds 0.1 --level 7 --data-dir "$dir/other" >/dev/null 2>&1 || fail "could not start on day 8"
"$bin" --data-dir "$dir/other" --import-progress "$dir/progress.json" >"$dir/out" 2>"$dir/err" || fail "import failed"
kept=$(ls "$dir/other" | grep '^options\.db\.before-import-[0-9]\{8\}-[0-9]\{6\}$')
[ -n "$kept" ] || fail "no options.db.before-import-<time> in $(ls "$dir/other")"
[ "$(key "$dir/other/$kept" Level)" = 7 ] || fail "the kept store does not hold day 8"
[ "$(key "$dir/other/options.db" Level)" = 2 ] || fail "the import did not replace the level"

# While another copy plays on the folder, the import is refused and changes nothing.
mkfifo "$dir/in" "$dir/answers"
"$bin" --headless --automation --data-dir "$dir/other" <"$dir/in" >"$dir/answers" 2>/dev/null &
exec 3>"$dir/in" 4<"$dir/answers"
echo state >&3
# Its first answer means it is up and holds the folder.
read -r answer <&4 || fail "the other copy did not start"
# The playing copy may checkpoint its file at any time: its rows are compared, not its bytes.
rows() { sqlite3 "$dir/other/options.db" "select * from kv order by key"; ls "$dir/other" | grep -c before-import; }
rows >"$dir/before"
"$bin" --data-dir "$dir/other" --import-progress "$dir/progress.json" >"$dir/out" 2>"$dir/err" &&
    fail "an import while another copy plays was not refused"
grep -q "^harvestday: not imported: another copy of the game is using" "$dir/err" || fail "refused without the reason"
rows | cmp -s "$dir/before" - || fail "the refused import changed the store"
echo quit >&3
exec 3>&- 4<&-
wait
echo "progress_round_trip: ok"
