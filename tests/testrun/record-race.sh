#!/bin/sh
# 40 processes each add 25 of today's runs to one record file, every run in
# its own locked update, while rankings are read meanwhile: every line must
# arrive, the file must stay sorted, and no ranking read may fail. (Updates
# wait longer for the lock than the program's 3 s: 40 processes queue on one
# file of a loaded test machine.)
set -u
dev="$1"
dir=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT
[ -n "${KEEP:-}" ] && echo "$dir"
file="$dir/key_25.txt"
today=26/12/14

reader() {
  while [ ! -e "$dir/done" ]; do
    "$dev" record rank "$file" > /dev/null || { echo "record rank failed" >&2; touch "$dir/rank-failed"; }
  done
}
reader &
readerpid=$!

pids=""
i=0
while [ $i -lt 40 ]; do
  (
    j=0
    while [ $j -lt 25 ]; do
      printf '%02d:%02d.%d,9990,9990,0025,%s,10:%02d:%02d,07,01,P%02d p%02d\n' \
        $((j % 60)) $((i % 60)) $((j % 10)) "$today" $i $j $i $i
      j=$((j + 1))
    done
  ) | "$dev" record add "$file" --today "$today" --wait 120000 > "$dir/out.$i" 2>&1 &
  pids="$pids $!"
  i=$((i + 1))
done
wait_failed=0
for pid in $pids; do
  wait "$pid" || wait_failed=1
done
touch "$dir/done"
wait "$readerpid"

[ "$wait_failed" = 0 ] || { echo "an add failed"; cat "$dir"/out.*; exit 1; }
[ ! -e "$dir/rank-failed" ] || exit 1
lines=$(tr -d '\r' < "$file" | grep -c .)
[ "$lines" = 1000 ] || { echo "expected 1000 lines, found $lines"; exit 1; }
tr -d '\r' < "$file" | LC_ALL=C sort -c || { echo "not sorted"; exit 1; }
echo ok
