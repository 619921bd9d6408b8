#!/bin/sh
# 20 processes award 4 slots to one player at the same moment: the counts
# and points of both item files add up exactly.
set -u
dev="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/休み時間"
pids=""
i=0
while [ $i -lt 20 ]; do
  # Every computer player sits out (draw 1 of 2), so only the player counts.
  "$dev" items award --data "$dir" --player はなこ --year 3 --class 2 --slots 0,0,1,7 --pcs 2 \
    --draws 1,1,1,1,1,1,1,1,1 > "$dir/out$i" 2>&1 &
  pids="$pids $!"
  i=$((i + 1))
done
fail=0
for p in $pids; do wait "$p" || fail=1; done
[ $fail -eq 0 ] || { echo "a process failed" >&2; cat "$dir"/out* >&2; exit 1; }
for f in アイテム.txt アイテム_積算.txt; do
  line=$("$dev" crypt decode "$dir/休み時間/$f" | grep 'はなこ')
  want="0000000040,0000000020,0000000000,0000000000,0000000000,0000000000,0000000000,0000000020,0000000000,0000000000,0000000000,0000000000,0000000000,0000000000,0000000000,0000000000,0000002600,0"
  case "$line" in
    "$want",*) ;;
    *) echo "$f: $line" >&2; exit 1 ;;
  esac
done
exit 0
