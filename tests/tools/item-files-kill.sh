#!/bin/sh
# The two item files change as one. A writer killed (SIGKILL) at each step of
# an update of both (once its journal is written, once the item file is
# replaced, once the total file is replaced) leaves the journal behind; the
# next process that reads or updates either file makes both writes, so that
# what the program reads from the two files never differs and no point is
# lost or booked twice.
# Usage: item-files-kill.sh PELMORA_DEV INITIAL_SETTINGS_TEXT
set -u
dev="$1"
initial="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
p="$work/p"
rest="$p/休み時間"
journal="$rest/.pmpair.journal"
mkdir -p "$p/設定/環境設定" "$rest"
"$dev" crypt encode --form data "$initial" "$p/設定/環境設定/ぺるもら環境設定.now" > /dev/null || exit 1
code=ABCDEFGHIJ0123456789
line="0000000002,0000000001,0000000000,0000000004,0000000000,0000000000,0000000000,0000000000,0000000000,0000000000"
line="$line,0000000000,0000000000,0000000000,0000000000,0000000000,0000000000,0000000060,0,11,$code,03,02,小３-２組,はなこ"
printf '%s\r\n' "$line" > "$work/items.txt"
"$dev" crypt encode --form data "$work/items.txt" "$rest/アイテム.txt" > /dev/null || exit 1
"$dev" crypt encode --form data "$work/items.txt" "$rest/アイテム_積算.txt" > /dev/null || exit 1
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# The points field of NAME's line in one item file, as stored.
points_in() {  # $1 file, $2 name
  "$dev" crypt decode "$1" | tr -d '\r' | awk -F, -v n="$2" '$24 == n { print $17 + 0; exit }'
}

# Both files hold `want` for NAME (read without the program: what is on disk).
both_hold() {  # $1 name, $2 want, $3 what
  a=$(points_in "$rest/アイテム.txt" "$1")
  b=$(points_in "$rest/アイテム_積算.txt" "$1")
  [ "$a" = "$2" ] && [ "$b" = "$2" ] || fail "$3: item file $a, total file $b, expected $2"
}

expected=0
for step in journal first second; do
  # A computer player's gain goes to both files; the writer dies at the step.
  "$dev" points add --data "$p" ロボ 10 --kill-at "$step" > /dev/null 2>&1
  status=$?
  [ "$status" = 137 ] || fail "points add --kill-at $step: status $status, expected 137 (killed)"
  [ -f "$journal" ] || fail "no journal after a kill at $step"
  expected=$((expected + 10))
  # A reader in another process: the gain is there, and it has made the
  # journal's writes on disk (both files were free).
  got=$("$dev" points get --data "$p" ロボ)
  [ "$got" = "$expected" ] || fail "read after a kill at $step: $got, expected $expected"
  [ -f "$journal" ] && fail "the journal is left after the read ($step)"
  both_hold ロボ "$expected" "after a kill at $step and a read"
done

# A kill, then an update by another process (no read between): the update
# makes the killed writer's writes first, then its own, on both files.
"$dev" points add --data "$p" ロボ 5 --kill-at first > /dev/null 2>&1
[ -f "$journal" ] || fail "no journal after the kill before the update"
out=$("$dev" points add --data "$p" ロボ 7)
[ "$out" = "ok=1" ] || fail "points add after the kill: $out"
expected=$((expected + 12))
[ -f "$journal" ] && fail "the journal is left after the update"
both_hold ロボ "$expected" "after a kill and an update"

# A player's save of both files killed after the item file: 60 -> 45
# (spent 15) in both, as the save books it.
"$dev" points save --data "$p" --player はなこ --code "$code" --year 3 --class 2 count.16=45 total.16=45 \
  --kill-at first > /dev/null 2>&1
status=$?
[ "$status" = 137 ] || fail "points save --kill-at first: status $status, expected 137"
out=$("$dev" points save --data "$p" --player はなこ --code "$code" --year 3 --class 2 count.16=40 total.16=40 2>&1)
[ "$out" = "$(printf 'item=1\ntotal=1')" ] || fail "points save after the kill: $out"
# The killed save booked -15 on both; the next loaded 45 and booked -5.
both_hold はなこ 40 "the player's save after a kill"

[ "$failed" = 0 ] && echo "item files killed at every step: both always agree"
exit "$failed"
