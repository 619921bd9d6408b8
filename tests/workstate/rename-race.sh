#!/bin/sh
# While a player is renamed, 10 processes add runs to the same record files:
# no line is lost, and the lines of the old name written before the rename
# carry the new name afterwards.
set -u
dev="$1"
dir=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT
mkdir -p "$dir/設定/環境設定" "$dir/テスト成績" "$dir/休み時間"
today=26/12/14
for f in 1 2 3; do
  printf '00:10.0,0001,0001,0001,%s,09:00:00,01,01,小1-1組 たろう\n' "$today" |
    "$dev" record add "$dir/テスト成績/key_$f.txt" --today "$today" > /dev/null
done
pids=""
i=0
while [ $i -lt 10 ]; do
  (
    for f in 1 2 3; do
      printf '00:%02d.0,0002,0002,0002,%s,10:00:%02d,01,01,小1-1組 P%02d\n' $i "$today" $i $i |
        "$dev" record add "$dir/テスト成績/key_$f.txt" --today "$today" > /dev/null || exit 1
    done
  ) &
  pids="$pids $!"
  i=$((i + 1))
done
"$dev" playerfiles rename --data "$dir" たろう じろう || { echo "rename failed"; exit 1; }
for pid in $pids; do wait "$pid" || { echo "an add failed"; exit 1; }; done
for f in 1 2 3; do
  file="$dir/テスト成績/key_$f.txt"
  lines=$(iconv -f CP932 -t UTF-8 "$file" | tr -d '\r' | grep -c .)
  [ "$lines" = 11 ] || { echo "key_$f: expected 11 lines, found $lines"; exit 1; }
  iconv -f CP932 -t UTF-8 "$file" | grep -q ' じろう' || { echo "key_$f: the new name is missing"; exit 1; }
  if iconv -f CP932 -t UTF-8 "$file" | grep -q ' たろう'; then echo "key_$f: the old name stayed"; exit 1; fi
done
echo ok
