#!/bin/sh
# 20 pupils book a league duel each at the same moment: the league file ends
# with all 20 pupil lines (the computer players sit every duel out). They
# wait for the lock as the program does.
set -u
dev="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/休み時間"
pids=""
i=0
while [ $i -lt 20 ]; do
  "$dev" league book --data "$dir" --player "せいと$i" --code "ABCDEFGHIJ01234567$((10 + i))" --year 3 --class 1 \
    0x2001 --draws 0,0,0,0,0,0,0,0,0 > "$dir/out$i" 2>&1 &
  pids="$pids $!"
  i=$((i + 1))
done
fail=0
for p in $pids; do wait "$p" || fail=1; done
[ $fail -eq 0 ] || { echo "a process failed" >&2; cat "$dir"/out* >&2; exit 1; }
lines=$("$dev" crypt decode "$dir/休み時間/リーグ戦.txt" | grep -c 'せいと')
[ "$lines" -eq 20 ] || { echo "pupil lines: $lines" >&2; exit 1; }
exit 0
