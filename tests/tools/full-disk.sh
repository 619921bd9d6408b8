#!/bin/sh
# A full disk never tears a shared file. On a small file system of the
# test's own, first with every inode used up and then with every block used
# up, each update of the record file, the user file and the two item files,
# and the first write of a new record file and of the two news files, is
# refused and every file of the program folder is left byte-identical (and
# nothing new is left in it, not even an empty file); once room is made again
# the same updates go through.
# The file system is a tmpfs mounted in a mount namespace private to the
# test (unshare -m), so that nothing outside sees it and it goes with the
# test. Where the machine allows no such mount the test is skipped (status
# 77) with the reason.
# Usage: full-disk.sh PELMORA_DEV INITIAL_SETTINGS_TEXT
set -u
dev="$1"
initial="$2"
if [ -z "${FULL_DISK_INSIDE:-}" ]; then
  if ! why=$(unshare -m --propagation private true 2>&1); then
    echo "skipped: no private mount namespace here: $why"
    exit 77
  fi
  FULL_DISK_INSIDE=1 exec unshare -m --propagation private sh "$0" "$@"
fi
work=$(mktemp -d)
trap 'umount "$work/disk" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/disk"
if ! why=$(mount -t tmpfs -o size=1m,nr_inodes=400 tmpfs "$work/disk" 2>&1); then
  echo "skipped: no tmpfs can be mounted here: $why"
  exit 77
fi
export QT_QPA_PLATFORM=offscreen
p="$work/disk/p"
mkdir -p "$p/設定/環境設定" "$p/テスト成績" "$p/休み時間"
"$dev" crypt encode --form data "$initial" "$p/設定/環境設定/ぺるもら環境設定.now" > /dev/null || exit 1
code=ABCDEFGHIJ0123456789
today=26/12/14
record="$p/テスト成績/key_25.txt"

# The files as a classroom leaves them: players, runs, points.
"$dev" user add --data "$p" はなこ 3 2 1 pw > "$work/hanako" || { echo "user add failed"; exit 1; }
"$dev" user add --data "$p" たろう 3 2 2 pw > /dev/null || { echo "user add failed"; exit 1; }
for t in 01:10.0 01:05.5 00:59.9; do
  "$dev" record add "$record" --today "$today" "$t,9990,9990,0025,$today,10:00:00,03,02,はなこ" > /dev/null ||
    { echo "record add failed"; exit 1; }
done
line="0000000002,0000000001,0000000000,0000000004,0000000000,0000000000,0000000000,0000000000,0000000000,0000000000"
line="$line,0000000000,0000000000,0000000000,0000000000,0000000000,0000000000,0000000060,0,11,$code,03,02,小３-２組,はなこ"
printf '%s\r\n' "$line" > "$work/items.txt"
"$dev" crypt encode --form data "$work/items.txt" "$p/休み時間/アイテム.txt" > /dev/null || exit 1
"$dev" crypt encode --form data "$work/items.txt" "$p/休み時間/アイテム_積算.txt" > /dev/null || exit 1
"$dev" points add --data "$p" ロボ 30 > /dev/null || { echo "points add failed"; exit 1; }

# Every update, each expected to end with the given status.
updates() {  # $1: the status each must end with
  failed=0
  expect() {
    if [ "$1" != "$2" ]; then echo "FAIL: $3: status $2, expected $1"; failed=1; fi
  }
  out=$("$dev" record add "$record" --today "$today" "00:50.0,9990,9990,0025,$today,10:10:00,03,02,たろう" 2>&1)
  expect "$1" $? "record add ($out)"
  out=$("$dev" user add --data "$p" じろう 3 2 3 pw 2>&1)
  expect "$1" $? "user add ($out)"
  out=$("$dev" user rename --data "$p" "$(cat "$work/hanako")" はなちゃん 2>&1)
  expect "$1" $? "user rename ($out)"
  out=$("$dev" points save --data "$p" --player はなこ --code "$code" --year 3 --class 2 count.16=40 2>&1)
  case "$out" in
    *item=1*total=1*) st=0 ;;
    *) st=1 ;;
  esac
  expect "$1" $st "points save ($out)"
  out=$("$dev" points add --data "$p" ロボ 10 2>&1)
  case "$out" in
    ok=1) st=0 ;;
    *) st=1 ;;
  esac
  expect "$1" $st "points add ($out)"
  # Files that do not exist yet: a refused write leaves none behind.
  out=$("$dev" record add "$p/テスト成績/NEW_5.txt" --today "$today" "01:00.0,9990,9990,0005,$today,10:20:00,03,02,たろう" 2>&1)
  expect "$1" $? "record add to a new file ($out)"
  out=$("$dev" news add --data "$p" 1 "「九九」で，新記録を達成" --player たろう --year 3 --now 2026-12-14T10:20 2>&1)
  case "$out" in
    *ok=1*) st=0 ;;
    *) st=1 ;;
  esac
  expect "$1" $st "news add to new files ($out)"
  return $failed
}

status=0
for full in inodes space; do
  cp -a "$p" "$work/before"
  case "$full" in
    inodes)
      i=0
      while touch "$work/disk/.fill-$i" 2>/dev/null; do i=$((i + 1)); done ;;
    space)
      dd if=/dev/zero of="$work/disk/.fill-space" bs=4k > /dev/null 2>&1
      # The last part of a page too.
      while printf x >> "$work/disk/.fill-space" 2>/dev/null; do :; done ;;
  esac
  updates 1 || status=1
  if ! diff -r "$work/before" "$p" > "$work/diff"; then
    echo "FAIL: no $full left: the program folder changed:"
    cat "$work/diff"
    status=1
  fi
  rm -rf "$work/before" "$work"/disk/.fill-*
done
# With room again the same updates go through.
updates 0 || status=1
[ "$status" = 0 ] && echo "every update refused on a full disk, every file left as it was"
exit $status
