#!/bin/sh
# 40 processes each add 1 point to one computer player 25 times, each in its
# own locked update of the item file and of the cumulative file, and one news
# event each, while every core of the machine is busy with other work. The
# updates wait as the program does: exactly +1000 points arrive in both files
# and 40 news lines.
set -u
dev="$1"
. "$(dirname "$0")/../support/cpu-load.sh"
dir=$(mktemp -d)
trap 'stop_cpu_load; rm -rf "$dir"' EXIT
mkdir -p "$dir/休み時間"
# The item file must exist for an add to write; make it with a first save.
"$dev" points save --data "$dir" --player x > /dev/null 2>&1
"$dev" points add --data "$dir" ロボ 0 > /dev/null || exit 1
start_cpu_load
pids=""
i=0
while [ $i -lt 40 ]; do
  (
    out=$("$dev" points add --data "$dir" ロボ 1 --times 25) || exit 1
    [ "$(echo "$out" | grep -c '^ok=1$')" = 25 ] || { echo "points add: $out" >&2; exit 1; }
    "$dev" news add --data "$dir" 3 "event $i" --name ロボ --only news > /dev/null
  ) &
  pids="$pids $!"
  i=$((i + 1))
done
fail=0
for p in $pids; do wait "$p" || fail=1; done
stop_cpu_load
[ $fail -eq 0 ] || { echo "a process failed" >&2; exit 1; }
got=$("$dev" points get --data "$dir" ロボ)
[ "$got" = "1000" ] || { echo "points: $got" >&2; exit 1; }
# The cumulative file: the computer player's points field (the 17th).
total=$("$dev" crypt decode "$dir/休み時間/アイテム_積算.txt" | grep 'ロボ' | cut -d, -f17)
[ "$total" = "0000001000" ] || { echo "total points: $total" >&2; exit 1; }
lines=$("$dev" news show --data "$dir" --player x --boxes 001000 | grep -c 'event')
[ "$lines" = "40" ] || { echo "news lines: $lines" >&2; exit 1; }
exit 0
