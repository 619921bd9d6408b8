#!/bin/sh
# 20 processes each save the operation state of 10 players of their own into
# the same two state files at once: every save is a whole read-modify-write
# under the lock, so all 200 lines must arrive in each file.
set -u
dev="$1"
dir=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT
mkdir -p "$dir/設定/環境設定" "$dir/テスト"
pids=""
i=0
while [ $i -lt 20 ]; do
  names=""
  j=0
  while [ $j -lt 10 ]; do
    names="$names P${i}_$j"
    j=$((j + 1))
  done
  "$dev" opstate save --data "$dir" --wait 120000 --volume $i $names > "$dir/out.$i" 2>&1 &
  pids="$pids $!"
  i=$((i + 1))
done
failed=0
for pid in $pids; do
  wait "$pid" || failed=1
done
[ "$failed" = 0 ] || { echo "a save failed"; cat "$dir"/out.*; exit 1; }
for f in 操作保存 操作保存2; do
  lines=$("$dev" crypt decode "$dir/設定/ぺるもら$f.txt" | tr -d '\r' | grep -c .)
  [ "$lines" = 200 ] || { echo "$f: expected 200 lines, found $lines"; exit 1; }
  names=$("$dev" crypt decode "$dir/設定/ぺるもら$f.txt" | tr -d '\r' | cut -d, -f1 | sort -u | grep -c .)
  [ "$names" = 200 ] || { echo "$f: expected 200 names, found $names"; exit 1; }
done
echo ok
