#!/usr/bin/env bash
# The set-up of a program folder (packaging/setup-programfolder), as the
# package runs it and as a plain `cmake --install` runs it: the data copied
# where it is missing and the school's own files kept; with a group, the
# folder and its data the group's to write but the program and its modules
# not; links that a member of the group made are never followed; sample
# tests laid in only once.
#   setup-programfolder-test.sh SETUP_SCRIPT
set -euo pipefail
SETUP="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
mode() { stat -c %a "$1"; }
umask 022

data="$WORK/data"
folder="$WORK/pelmora"
outside="$WORK/outside"
mkdir -p "$data/設定/環境設定" "$data/テスト/10 サンプル" "$data/画像と音声" "$outside"
echo initial > "$data/設定/環境設定/ぺるもら環境設定.now"
echo sample > "$data/テスト/10 サンプル/01 社会.txt"
echo bird > "$data/画像と音声/鳥.bmp"
# An installed program folder whose school changed its settings and in which
# a user put links to a folder and a file outside.
mkdir -p "$folder/設定/環境設定" "$folder/テスト"
for program in pelmora libpelmora-sound-device.so; do
  echo program > "$folder/$program"
  chmod 755 "$folder/$program"
done
echo school > "$folder/設定/環境設定/ぺるもら環境設定.now"
echo private > "$outside/private"
chmod 600 "$outside/private"
ln -s "$outside" "$folder/画像と音声"
ln -s "$outside/private" "$folder/テスト/link"

sh "$SETUP" "$data" "$folder"
[ "$(cat "$folder/設定/環境設定/ぺるもら環境設定.now")" = school ] || fail "the school's settings were replaced"
[ "$(cat "$folder/テスト/10 サンプル/01 社会.txt")" = sample ] || fail "a missing sample test was not copied"
[ ! -e "$outside/鳥.bmp" ] || fail "the copy followed a link out of the folder"

group="$(id -gn)"
sh "$SETUP" "$data" "$folder" "$group"
sh "$SETUP" "$data" "$folder" "$group" # again, as an update of the package does
[ "$(mode "$folder")" = 3775 ] || fail "the program folder is $(mode "$folder"), not 3775"
[ "$(mode "$folder/設定/環境設定")" = 2775 ] || fail "a data folder is $(mode "$folder/設定/環境設定"), not 2775"
[ "$(mode "$folder/設定/環境設定/ぺるもら環境設定.now")" = 664 ] || fail "a data file is not the group's to write"
[ "$(stat -c %G "$folder/テスト/10 サンプル/01 社会.txt")" = "$group" ] || fail "a data file is not the group's"
for program in pelmora libpelmora-sound-device.so; do
  [ "$(mode "$folder/$program")" = 755 ] || fail "$program became $(mode "$folder/$program")"
done
[ "$(mode "$outside/private")" = 600 ] || fail "a linked file outside became $(mode "$outside/private")"
[ "$(cat "$folder/設定/環境設定/ぺるもら環境設定.now")" = school ] || fail "the settings changed on the second run"

# Sample tests are laid in once: one the school deleted stays deleted when
# the package is installed again or updated; a sample new to the data comes,
# in a folder of its own too. A sample folder the school deleted whole is not
# made again, empty.
record="$folder/.samples-laid-in"
grep -qxF "./テスト/10 サンプル/01 社会.txt" "$record" || fail "the record lacks the sample laid in: $(cat "$record")"
[ "$(mode "$record")" = 644 ] || fail "the record is $(mode "$record")"
rm "$folder/テスト/10 サンプル/01 社会.txt"
mkdir -p "$data/テスト/20 国語"
echo new > "$data/テスト/20 国語/01 漢字.txt"
sh "$SETUP" "$data" "$folder" "$group"
[ ! -e "$folder/テスト/10 サンプル/01 社会.txt" ] || fail "a deleted sample test came back"
[ "$(cat "$folder/テスト/20 国語/01 漢字.txt")" = new ] || fail "a sample new to the data was not laid in"
[ "$(mode "$folder/テスト/20 国語")" = 2775 ] || fail "the new sample's folder is $(mode "$folder/テスト/20 国語")"
rm -r "$folder/テスト/10 サンプル" "$folder/テスト/20 国語"
sh "$SETUP" "$data" "$folder" "$group"
[ ! -e "$folder/テスト/10 サンプル" ] && [ ! -e "$folder/テスト/20 国語" ] || fail "a deleted sample folder came back"
[ "$(cat "$folder/設定/環境設定/ぺるもら環境設定.now")" = school ] || fail "the settings changed"
# A record a member of the group planted as a link before the first set-up
# is neither followed nor believed.
fresh="$WORK/fresh"
mkdir "$fresh"
echo secret > "$outside/list"
ln -s "$outside/list" "$fresh/.samples-laid-in"
sh "$SETUP" "$data" "$fresh"
[ "$(cat "$outside/list")" = secret ] || fail "the set-up wrote through a planted record"
[ -f "$fresh/テスト/10 サンプル/01 社会.txt" ] && [ ! -L "$fresh/.samples-laid-in" ] || fail "the planted record was believed"

# What a user makes later is the group's to write too, whatever the umask,
# where the file system keeps access lists.
if command -v getfacl >/dev/null 2>&1 && getfacl -d "$folder" 2>/dev/null | grep -q '^group::rwx'; then
  mkdir "$folder/テスト成績"
  echo line > "$folder/テスト成績/record.txt"
  [ "$(mode "$folder/テスト成績")" = 2775 ] || fail "a folder made later is $(mode "$folder/テスト成績")"
  [ "$(mode "$folder/テスト成績/record.txt")" = 664 ] || fail "a file made later is $(mode "$folder/テスト成績/record.txt")"
else
  echo "no access lists here: files made later were not checked"
fi
echo "set-up ok"
