#!/bin/sh
# 40 processes each save the operation state of 10 players of their own into
# the same two state files at once, while every core of the machine is busy
# with other work: every save is a whole read-modify-write under the lock,
# waiting as the program does, so all 400 lines must arrive in each file.
# Then a smaller race with some of the processes killed (SIGKILL) in the
# middle: both files still decode to whole lines, each player at most once.
set -u
dev="$1"
. "$(dirname "$0")/../support/cpu-load.sh"
dir=$(mktemp -d)
trap 'stop_cpu_load; [ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT
mkdir -p "$dir/設定/環境設定" "$dir/テスト"
start_cpu_load

race() {  # $1: a tag of the player names, $2: the number of processes
  pids=""
  i=0
  while [ $i -lt "$2" ]; do
    names=""
    j=0
    while [ $j -lt 10 ]; do
      names="$names $1${i}_$j"
      j=$((j + 1))
    done
    "$dev" opstate save --data "$dir" --volume $i $names > "$dir/out.$i" 2>&1 &
    pids="$pids $!"
    i=$((i + 1))
  done
}

# Lines of a state file for the names with tag $2: count, distinct names.
count() { "$dev" crypt decode "$dir/設定/ぺるもら$1.txt" | tr -d '\r' | grep -c "^$2"; }
distinct() { "$dev" crypt decode "$dir/設定/ぺるもら$1.txt" | tr -d '\r' | grep "^$2" | cut -d, -f1 | sort -u | grep -c .; }

race P 40
failed=0
for pid in $pids; do
  wait "$pid" || failed=1
done
[ "$failed" = 0 ] || { echo "a save failed"; cat "$dir"/out.*; exit 1; }
for f in 操作保存 操作保存2; do
  [ "$(count $f P)" = 400 ] || { echo "$f: expected 400 lines, found $(count $f P)"; exit 1; }
  [ "$(distinct $f P)" = 400 ] || { echo "$f: expected 400 names, found $(distinct $f P)"; exit 1; }
done

race K 20
# A pacer saving 10 players from the start: when it is done, the others are
# in the middle of their saves.
"$dev" opstate save --data "$dir" --volume 0 K40_0 K40_1 K40_2 K40_3 K40_4 K40_5 K40_6 K40_7 K40_8 K40_9   > /dev/null 2>&1 || { echo "the pacer failed"; exit 1; }
i=0
for pid in $pids; do
  [ $((i % 4)) = 1 ] && kill -9 "$pid" 2>/dev/null
  i=$((i + 1))
done
for pid in $pids; do wait "$pid"; done
for f in 操作保存 操作保存2; do
  "$dev" crypt decode "$dir/設定/ぺるもら$f.txt" > "$dir/decoded" || { echo "$f does not decode"; exit 1; }
  # The first run's lines all stay, every line has the fields of a state line.
  [ "$(count $f P)" = 400 ] || { echo "$f: the first race's lines: $(count $f P)"; exit 1; }
  [ "$(count $f K)" = "$(distinct $f K)" ] || { echo "$f: a player twice"; exit 1; }
  bad=$(tr -d '\r' < "$dir/decoded" | grep -v '^[PK][0-9]*_[0-9],' | grep -c .)
  [ "$bad" = 0 ] || { echo "$f: $bad torn lines"; exit 1; }
done
echo ok
