#!/bin/sh
# 40 processes each add 25 of today's runs to one record file, every run in
# its own locked update, while rankings are read meanwhile and every core of
# the machine is busy with other work. The updates wait as the program does
# (no longer wait is given): every line must arrive exactly once, the file
# must stay sorted, and no ranking read may fail.
# Then a smaller race with some of the adding processes killed (SIGKILL) in
# the middle: the file is never torn, no line is written twice, and each
# killed process's lines are the first ones it added.
set -u
dev="$1"
. "$(dirname "$0")/../support/cpu-load.sh"
dir=$(mktemp -d)
trap 'stop_cpu_load; [ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT
[ -n "${KEEP:-}" ] && echo "$dir"
today=26/12/14

runs() {  # the 25 lines of process $1
  j=0
  while [ $j -lt 25 ]; do
    printf '%02d:%02d.%d,9990,9990,0025,%s,10:%02d:%02d,07,01,P%02d p%02d\n' \
      $((j % 60)) $(($1 % 60)) $((j % 10)) "$today" $1 $j $1 $1
    j=$((j + 1))
  done
}

# Every line whole ("mm:ss.t,....,P<i> p<i>"), sorted, none twice.
check_file() {
  file="$1"
  tr -d '\r' < "$file" | LC_ALL=C sort -c || { echo "not sorted"; return 1; }
  bad=$(tr -d '\r' < "$file" | grep -cv '^[0-9][0-9]:[0-9][0-9]\.[0-9],9990,9990,0025,26/12/14,10:[0-9][0-9]:[0-9][0-9],07,01,P[0-9][0-9] p[0-9][0-9]$')
  [ "$bad" = 0 ] || { echo "$bad torn lines"; return 1; }
  dup=$(tr -d '\r' < "$file" | LC_ALL=C sort | uniq -d | grep -c .)
  [ "$dup" = 0 ] || { echo "$dup lines twice"; return 1; }
  [ -z "$(tail -c 2 "$file" | tr -d '\r\n')" ] || { echo "no line end at the end"; return 1; }
}

start_cpu_load

# --- the race -------------------------------------------------------------
file="$dir/key_25.txt"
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
  runs $i | "$dev" record add "$file" --today "$today" > "$dir/out.$i" 2>&1 &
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
check_file "$file" || exit 1

# --- the race with processes killed ---------------------------------------
# 20 processes; every fourth is killed as soon as the first one to finish
# (a process adding the same 25 runs from the start) is done, so that the
# others are in the middle of their adds.
file="$dir/killed_25.txt"
pids=""
i=0
while [ $i -lt 20 ]; do
  runs $i | "$dev" record add "$file" --today "$today" > /dev/null 2>&1 &
  pids="$pids $!"
  i=$((i + 1))
done
runs 20 | "$dev" record add "$file" --today "$today" > /dev/null 2>&1 || { echo "the pacer failed"; exit 1; }
killed=""
i=0
for pid in $pids; do
  if [ $((i % 4)) = 1 ]; then
    kill -9 "$pid" 2>/dev/null && killed="$killed $i"
  fi
  i=$((i + 1))
done
for pid in $pids; do wait "$pid"; done
check_file "$file" || exit 1
i=0
while [ $i -lt 21 ]; do
  mine=$(printf 'P%02d p%02d' $i $i)
  got=$(tr -d '\r' < "$file" | grep -c "$mine\$")
  case " $killed " in
    *" $i "*)
      # The lines kept are the first ones the process added, in its order.
      want=$(runs $i | head -n "$got" | LC_ALL=C sort)
      have=$(tr -d '\r' < "$file" | grep "$mine\$" | LC_ALL=C sort)
      [ "$want" = "$have" ] || { echo "process $i (killed): not its first $got lines"; exit 1; } ;;
    *)
      [ "$got" = 25 ] || { echo "process $i: $got of 25 lines"; exit 1; } ;;
  esac
  i=$((i + 1))
done
echo ok
