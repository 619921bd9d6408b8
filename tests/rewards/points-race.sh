#!/bin/sh
# 20 processes each add 5 points to one computer player and one news event
# at the same moment: exactly +100 points and 20 news lines arrive.
set -u
dev="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/休み時間"
# The item file must exist for an add to write; make it with a first save.
"$dev" points save --data "$dir" --player x > /dev/null 2>&1
"$dev" points add --data "$dir" ロボ 0 > /dev/null || exit 1
pids=""
i=0
while [ $i -lt 20 ]; do
  ( "$dev" points add --data "$dir" ロボ 5 > /dev/null &&
    "$dev" news add --data "$dir" 3 "event $i" --name ロボ --only news > /dev/null ) &
  pids="$pids $!"
  i=$((i + 1))
done
fail=0
for p in $pids; do wait "$p" || fail=1; done
[ $fail -eq 0 ] || { echo "a process failed" >&2; exit 1; }
got=$("$dev" points get --data "$dir" ロボ)
[ "$got" = "100" ] || { echo "points: $got" >&2; exit 1; }
lines=$("$dev" news show --data "$dir" --player x --boxes 001000 | grep -c 'event')
[ "$lines" = "20" ] || { echo "news lines: $lines" >&2; exit 1; }
exit 0
