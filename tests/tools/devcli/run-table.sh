#!/bin/sh
# Runs a table of pelmora-dev cases and compares each case's output and
# exit status. Usage: run-table.sh PELMORA_DEV TABLE FIXTURES
#
# A table is a list of cases, each a block of lines:
#   # NAME            the case's name (starts a case)
#   ! SHELL           a command run before the case (to prepare files)
#   $ ARGS            the command line, evaluated by sh in "$T"
#   < LINE            a line of standard input (as many as needed)
#   > LINE            a line of the expected standard output, in order
#   ? STATUS          the expected exit status (0 without this line)
#   2 TEXT            text that must stand in standard error
# "$DEV" is pelmora-dev, "$T" a scratch folder kept for the whole table,
# "$FIX" the fixtures folder; "mkprogram DIR" makes a program folder with the
# installed settings file. Output lines have "$T" written as "$T".
DEV="$1"
TABLE="$2"
FIX="$3"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
export DEV T FIX QT_QPA_PLATFORM=offscreen

mkprogram() {
  mkdir -p "$1/設定/環境設定" "$1/テスト" "$1/テスト成績" "$1/休み時間" "$1/画像と音声" "$1/作りかけテスト" \
    "$1/ちょい置き" "$1/テスト素材/画像" "$1/テスト素材/音声"
  "$DEV" crypt encode --form data "$FIX/../../../resources/initial-settings/ぺるもら環境設定.txt" \
    "$1/設定/環境設定/ぺるもら環境設定.now" >/dev/null
}

failed=0
cases=0
name=""
cmd=""
status=0
: >"$T/.in"
: >"$T/.expect"
: >"$T/.stderr"

finish() {
  [ -n "$cmd" ] || return 0
  cases=$((cases + 1))
  (cd "$T" && eval "$cmd") <"$T/.in" >"$T/.out" 2>"$T/.err"
  rc=$?
  sed "s|$T|\$T|g" "$T/.out" >"$T/.outT"
  bad=""
  [ "$rc" = "$status" ] || bad="exit status $rc, expected $status"
  if ! diff "$T/.expect" "$T/.outT" >"$T/.diff"; then bad="$bad; output differs"; fi
  while IFS= read -r want; do
    grep -qF -- "$want" "$T/.err" || bad="$bad; standard error lacks: $want"
  done <"$T/.stderr"
  if [ -n "$bad" ]; then
    failed=$((failed + 1))
    echo "FAIL: $name"
    echo "  \$ $cmd"
    echo "  $bad"
    sed 's/^/  /' "$T/.diff"
    sed 's/^/  stderr: /' "$T/.err" | head -20
  fi
  cmd=""
  status=0
  : >"$T/.in"
  : >"$T/.expect"
  : >"$T/.stderr"
}

while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in
    "# "*) finish; name="${line#\# }" ;;
    "! "*) (cd "$T" && eval "${line#! }") >/dev/null 2>&1 || { echo "FAIL: $name: setup failed: ${line#! }"; failed=$((failed + 1)); } ;;
    "\$ "*) cmd="${line#\$ }" ;;
    "<"*) line="${line#<}"; printf '%s\n' "${line# }" >>"$T/.in" ;;
    ">"*) line="${line#>}"; printf '%s\n' "${line# }" >>"$T/.expect" ;;
    "? "*) status="${line#? }" ;;
    "2 "*) printf '%s\n' "${line#2 }" >>"$T/.stderr" ;;
    *) ;;
  esac
done <"$TABLE"
finish
echo "$cases cases, $failed failed"
[ "$failed" = 0 ] && [ "$cases" -gt 0 ]
