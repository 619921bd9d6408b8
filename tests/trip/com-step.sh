#!/bin/sh
# The computer players' round from the command line: on a client nothing
# changes; on the server ゼウス, the only default computer player with an
# item line and points enough for three places with their digs, moves one place per call whatever
# the seed, and its trip line holds the arrival's date.
set -u
dev="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/休み時間"
# The item file must exist for an add to write; make it with a first save.
"$dev" points save --data "$dir" --player x > /dev/null 2>&1
"$dev" points add --data "$dir" ゼウス 40000 > /dev/null || exit 1
out=$("$dev" trip com-step --data "$dir" --seed 9 --today 2024/06/01 --server 0) || exit 1
[ "$out" = "$(printf 'start=-1\nwritten=0')" ] || { echo "client: $out" >&2; exit 1; }
[ ! -e "$dir/休み時間/宝探し.txt" ] || { echo "client wrote the trip file" >&2; exit 1; }
for seed in 1 2 3; do
  out=$("$dev" trip com-step --data "$dir" --seed $seed --today 2024/06/0$seed --server 1) || exit 1
  echo "$out" | grep -q "^ゼウス place=$((seed - 1))>$seed .* arrived$" || { echo "call $seed: $out" >&2; exit 1; }
done
line=$("$dev" crypt decode "$dir/休み時間/宝探し.txt")
echo "$line" | grep -q ',ゼウス,0003,' || { echo "trip line: $line" >&2; exit 1; }
echo "$line" | grep -q '2024/06/03' || { echo "trip line: $line" >&2; exit 1; }
[ "$("$dev" points get --data "$dir" ゼウス)" -ge 0 ] || exit 1
exit 0
